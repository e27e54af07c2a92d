# SPDX-License-Identifier: MIT
# cmake -DSRC=DIR -P check_layers.cmake
# Fails when a file under DIR (the src folder) includes a header of a layer above
# its own. The layers, bottom-up, and what each may include:
#   engine      engine                        (standard library only)
#   tables      engine tables                 (standard library only)
#   look        engine tables look            (the scale, faces and colours of every window)
#   dialogs     engine tables look dialogs
#   controller  engine tables controller      (window/controller: standard library only)
#   window      all of the above and window   (binds the controller to the dialogs;
#                                              neither of them sees the window)
#   app         all of them
# A header that comes back to itself through the headers it includes fails too.
# An include in quotes names its layer ("engine/premium.h", the controller's
# "window/controller/main_controller.h"); a file outside these folders, an include
# in quotes that names no layer, and a Qt header in engine, tables or the
# controller fail too. tools/, tests/, bench/ and fuzz/ may use every layer and are not read.
cmake_minimum_required(VERSION 3.25)

set(layers engine tables look dialogs controller window app)
set(allowed_engine engine)
set(allowed_tables engine tables)
set(allowed_look engine tables look)
set(allowed_dialogs engine tables look dialogs)
set(allowed_controller engine tables controller)
set(allowed_window engine tables look dialogs controller window)
set(allowed_app engine tables look dialogs controller window app)
set(std_only engine tables controller)

# The layer of a path under src/ or of an include: its first folder, but
# window/controller/ is the controller's own, and a top folder "controller"
# is none.
function(layer_of path out)
  string(REGEX MATCH "^[^/]+" first "${path}")
  if(path MATCHES "^window/controller/")
    set(first controller)
  elseif(first STREQUAL "controller")
    set(first "")
  endif()
  set(${out} "${first}" PARENT_SCOPE)
endfunction()

if(NOT IS_DIRECTORY "${SRC}")
  message(FATAL_ERROR "usage: cmake -DSRC=DIR -P check_layers.cmake (no folder ${SRC})")
endif()

set(faults "")
file(GLOB_RECURSE files RELATIVE "${SRC}" "${SRC}/*.h" "${SRC}/*.cpp")
list(SORT files)
foreach(file ${files})
  layer_of("${file}" layer)
  if(NOT layer IN_LIST layers OR NOT file MATCHES "/")
    list(APPEND faults "${file}: not in a layer folder (${layers})")
    continue()
  endif()
  file(STRINGS "${SRC}/${file}" includes REGEX "^[ \t]*#[ \t]*include")
  foreach(line ${includes})
    if(NOT line MATCHES "^[ \t]*#[ \t]*include[ \t]*([<\"])([^>\"]+)[>\"]")
      list(APPEND faults "${file}: an include that cannot be read: ${line}")
      continue()
    endif()
    set(quoted "${CMAKE_MATCH_1}")
    set(header "${CMAKE_MATCH_2}")
    set(top "")
    if(header MATCHES "/")
      layer_of("${header}" top)
    endif()
    if(EXISTS "${SRC}/${header}" AND file MATCHES "[.]h$")
      string(MAKE_C_IDENTIFIER "${file}" id)
      list(APPEND includes_${id} "${header}")
    endif()
    if(top IN_LIST layers)
      if(NOT top IN_LIST allowed_${layer})
        list(APPEND faults "${file}: includes ${header} of the layer ${top}, which ${layer} may not use")
      endif()
    elseif(quoted STREQUAL "\"")
      list(APPEND faults "${file}: the include \"${header}\" names no layer")
    elseif(layer IN_LIST std_only AND header MATCHES "^(Q|qt)")
      list(APPEND faults "${file}: includes the Qt header ${header} in ${layer}, which is standard library only")
    endif()
  endforeach()
endforeach()

# No header may come back to itself through the headers it includes.
foreach(file ${files})
  if(NOT file MATCHES "[.]h$")
    continue()
  endif()
  string(MAKE_C_IDENTIFIER "${file}" id)
  set(seen "")
  set(pending ${includes_${id}})
  while(pending)
    list(POP_FRONT pending next)
    if(next STREQUAL file)
      list(APPEND faults "${file}: comes back to itself through the headers it includes")
      break()
    endif()
    if(NOT next IN_LIST seen)
      list(APPEND seen "${next}")
      string(MAKE_C_IDENTIFIER "${next}" next_id)
      list(APPEND pending ${includes_${next_id}})
    endif()
  endwhile()
endforeach()

if(faults)
  list(LENGTH faults count)
  list(JOIN faults "\n  " text)
  message(FATAL_ERROR "${count} include(s) against the layers in ${SRC}:\n  ${text}")
endif()
list(LENGTH files count)
message(STATUS "${count} files under ${SRC} include only their own layer and those below it, in no circle")
