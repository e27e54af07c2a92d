# SPDX-License-Identifier: MIT
# What a Windows user gets, made by the target windows_package (not part of
# the default build) into package/ of the build folder: the folder itself,
# package/osago2006/, an NSIS installer of it and a portable zip of it.
find_program(OSAGO_MAKENSIS makensis)
set(package_dir ${CMAKE_BINARY_DIR}/package)
set(stage ${package_dir}/osago2006)
set(OSAGO_WINDOWS_SETUP ${package_dir}/osago2006-${PROJECT_VERSION}-setup.exe)
set(OSAGO_WINDOWS_ZIP ${package_dir}/osago2006-${PROJECT_VERSION}-windows-x64.zip)

# The notice names the Qt source by Debian's version of it, the version of the
# Qt tools the build runs (scripts/windows-qt builds that source).
execute_process(COMMAND dpkg-query -W -f=\${Version} qt6-base-dev-tools
  OUTPUT_VARIABLE OSAGO_QT_SOURCE_VERSION ERROR_QUIET)
if(NOT OSAGO_QT_SOURCE_VERSION)
  set(OSAGO_QT_SOURCE_VERSION ${Qt6_VERSION})
endif()
set(OSAGO_QT_VERSION ${Qt6_VERSION})
if(TARGET Qt6::QWindowsVistaStylePlugin)
  set(OSAGO_STYLE_NOTICE ", styles\\qwindowsvistastyle.dll")
endif()
configure_file(${windows_dir}/NOTICE.txt.in ${package_dir}/NOTICE.txt @ONLY)

# Licence texts as Debian ships them, for the same sources as the DLLs.
set(licenses
  osago2006-LICENSE.txt=${PROJECT_SOURCE_DIR}/LICENSE
  LGPL-3.txt=/usr/share/common-licenses/LGPL-3
  GPL-3.txt=/usr/share/common-licenses/GPL-3
  qt6-base-copyright.txt=/usr/share/doc/libqt6core6/copyright
  gcc-runtime-copyright.txt=/usr/share/doc/gcc-mingw-w64-base/copyright
  mingw-w64-copyright.txt=/usr/share/doc/mingw-w64-common/copyright)
if(EXISTS ${OSAGO_WINDOWS_QT}/BUILT-FROM.txt)
  list(APPEND licenses qt6-build.txt=${OSAGO_WINDOWS_QT}/BUILT-FROM.txt)
endif()

set(package_steps
  COMMAND ${CMAKE_COMMAND} -DBIN=${OSAGO_BIN_DIR} -DSTAGE=${stage} -DSTRIP=${CMAKE_STRIP}
    "-DLICENSES=${licenses}" -DNOTICE=${package_dir}/NOTICE.txt
    -DFILES_NSH=${package_dir}/files.nsh -P ${windows_dir}/stage.cmake
  COMMAND ${CMAKE_COMMAND} -E rm -f ${OSAGO_WINDOWS_ZIP}
  COMMAND ${CMAKE_COMMAND} -E chdir ${package_dir}
    ${CMAKE_COMMAND} -E tar cf ${OSAGO_WINDOWS_ZIP} --format=zip osago2006)
if(OSAGO_MAKENSIS)
  list(APPEND package_steps
    COMMAND ${OSAGO_MAKENSIS} -V2 -INPUTCHARSET UTF8 -DVERSION=${PROJECT_VERSION}
      -DSTAGE=${stage} -DFILES_NSH=${package_dir}/files.nsh -DICON=${OSAGO_ICO}
      -DOUTFILE=${OSAGO_WINDOWS_SETUP} ${windows_dir}/osago2006.nsi)
else()
  message(STATUS "makensis (Debian's nsis) is missing: windows_package makes the zip only")
endif()
add_custom_target(windows_package ${package_steps}
  DEPENDS osago2006 towns_data ${OSAGO_ICO}
  COMMENT "Making the Windows folder, its installer and its zip in ${package_dir}"
  VERBATIM)
