# SPDX-License-Identifier: MIT
# The Windows program: a GUI-subsystem executable with its icon and version
# resource, and beside it in bin/ everything it loads, as it is shipped: Qt's
# DLLs, the windows platform plugin and the style plugin, and the compiler's
# runtime DLLs that Qt's DLLs use too. Included by src/app for the target
# osago2006.
enable_language(RC)
set(windows_dir ${PROJECT_SOURCE_DIR}/packaging/windows)
set(icons_dir ${OSAGO_SRC_DIR}/window/icons)

set(OSAGO_ICO ${CMAKE_CURRENT_BINARY_DIR}/osago2006.ico)
set(ico_images "")
set(ico_pngs "")
foreach(size 16 24 32 48)
  list(APPEND ico_images ${size}=${icons_dir}/osago2006-${size}.png)
  list(APPEND ico_pngs ${icons_dir}/osago2006-${size}.png)
endforeach()
add_custom_command(OUTPUT ${OSAGO_ICO}
  COMMAND ${windows_dir}/make-ico ${OSAGO_ICO} ${ico_images}
  DEPENDS ${windows_dir}/make-ico ${ico_pngs}
  COMMENT "Making the program's icon from its PNG sizes"
  VERBATIM)
configure_file(${windows_dir}/osago2006.rc.in ${CMAKE_CURRENT_BINARY_DIR}/osago2006.rc @ONLY)
set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/osago2006.rc
  PROPERTIES OBJECT_DEPENDS ${OSAGO_ICO})
target_sources(osago2006 PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/osago2006.rc)
# No console window beside the program's own.
set_target_properties(osago2006 PROPERTIES WIN32_EXECUTABLE ON)

# What the program loads, from Qt's prefix and the compiler's folders; Windows
# finds DLLs beside the executable and Qt its plugins in folders beside it.
set(OSAGO_WINDOWS_DLLS $<TARGET_FILE:Qt6::Core> $<TARGET_FILE:Qt6::Gui> $<TARGET_FILE:Qt6::Widgets>)
foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
  # The compiler names the file it would link, or only the name when it has none.
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
    OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT IS_ABSOLUTE "${path}" OR NOT EXISTS "${path}")
    message(FATAL_ERROR "${dll}, which Qt's DLLs load, is not found")
  endif()
  get_filename_component(path "${path}" REALPATH)
  list(APPEND OSAGO_WINDOWS_DLLS ${path})
endforeach()
set(OSAGO_WINDOWS_PLUGINS "platforms=$<TARGET_FILE:Qt6::QWindowsIntegrationPlugin>")
if(TARGET Qt6::QWindowsVistaStylePlugin)
  list(APPEND OSAGO_WINDOWS_PLUGINS "styles=$<TARGET_FILE:Qt6::QWindowsVistaStylePlugin>")
endif()
set(copies "")
foreach(dll ${OSAGO_WINDOWS_DLLS})
  list(APPEND copies COMMAND ${CMAKE_COMMAND} -E copy_if_different ${dll} ${OSAGO_BIN_DIR}/)
endforeach()
foreach(plugin ${OSAGO_WINDOWS_PLUGINS})
  string(REGEX REPLACE "=.*" "" folder "${plugin}")
  string(REGEX REPLACE "^[^=]*=" "" file "${plugin}")
  list(APPEND copies
    COMMAND ${CMAKE_COMMAND} -E make_directory ${OSAGO_BIN_DIR}/${folder}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${file} ${OSAGO_BIN_DIR}/${folder}/)
endforeach()
add_custom_command(TARGET osago2006 POST_BUILD ${copies} VERBATIM)

include(${windows_dir}/installer.cmake)
