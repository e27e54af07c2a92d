# SPDX-License-Identifier: MIT
# Lays out the folder a Windows user gets, the same for the installer and the
# zip, and lists its files for the installer:
#   cmake -DBIN=DIR -DSTAGE=DIR -DSTRIP=PROGRAM -DLICENSES=NAME=FILE;... -DNOTICE=FILE
#     -DFILES_NSH=FILE -P stage.cmake
# BIN is the build's bin/: the program, its DLLs and plugins, Towns\city.dat.
file(REMOVE_RECURSE ${STAGE})
file(MAKE_DIRECTORY ${STAGE}/Towns ${STAGE}/licenses)
file(GLOB dlls ${BIN}/*.dll)
file(COPY ${BIN}/osago2006.exe ${dlls} DESTINATION ${STAGE})
foreach(folder platforms styles)
  if(IS_DIRECTORY ${BIN}/${folder})
    file(COPY ${BIN}/${folder} DESTINATION ${STAGE})
  endif()
endforeach()
# The example territories, and a copy of them that stays the shipped one: the
# installer and the uninstaller tell by it whether the user has replaced city.dat.
configure_file(${BIN}/Towns/city.dat ${STAGE}/Towns/city.dat COPYONLY)
configure_file(${BIN}/Towns/city.dat ${STAGE}/Towns/example-city.dat COPYONLY)
foreach(entry ${LICENSES})
  string(REGEX REPLACE "=.*" "" name "${entry}")
  string(REGEX REPLACE "^[^=]*=" "" source "${entry}")
  configure_file(${source} ${STAGE}/licenses/${name} COPYONLY)
endforeach()
configure_file(${NOTICE} ${STAGE}/NOTICE.txt COPYONLY)
# Without their debugging information (the compiler's runtime DLLs carry theirs).
file(GLOB_RECURSE binaries ${STAGE}/*.exe ${STAGE}/*.dll)
execute_process(COMMAND ${STRIP} --strip-debug ${binaries} COMMAND_ERROR_IS_FATAL ANY)

# For the installer: each file to install, and each file and folder the
# uninstaller removes. Towns\city.dat is left to the script itself: it is the
# user's to replace.
file(GLOB_RECURSE files RELATIVE ${STAGE} ${STAGE}/*)
list(SORT files)
set(install "")
set(uninstall "")
set(folders "")
foreach(file ${files})
  if(file STREQUAL "Towns/city.dat")
    continue()
  endif()
  string(REPLACE "/" "\\" windows "${file}")
  get_filename_component(folder "${windows}" DIRECTORY)
  if(folder)
    string(APPEND install "  SetOutPath \"$INSTDIR\\${folder}\"\n")
    list(APPEND folders "${folder}")
  else()
    string(APPEND install "  SetOutPath \"$INSTDIR\"\n")
  endif()
  string(APPEND install "  File \"${STAGE}/${file}\"\n")
  string(APPEND uninstall "  Delete \"$INSTDIR\\${windows}\"\n")
endforeach()
list(REMOVE_DUPLICATES folders)
foreach(folder ${folders})
  string(APPEND uninstall "  RMDir \"$INSTDIR\\${folder}\"\n")
endforeach()
file(WRITE ${FILES_NSH} "!macro InstallFiles\n${install}!macroend\n"
  "!macro UninstallFiles\n${uninstall}!macroend\n")
