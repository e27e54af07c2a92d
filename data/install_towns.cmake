# SPDX-License-Identifier: MIT
# Installs the territory file (data/CMakeLists.txt says where and why). Run by
# cmake --install and by cpack, with OSAGO_CITY_DAT, OSAGO_PROGRAM_DIR and
# OSAGO_TOWNS_ETC_DIR set.
set(towns "${CMAKE_INSTALL_PREFIX}/${OSAGO_PROGRAM_DIR}/Towns")
if(NOT CMAKE_INSTALL_PREFIX STREQUAL "/usr")
  file(INSTALL DESTINATION "${towns}" TYPE FILE FILES "${OSAGO_CITY_DAT}")
  return()
endif()

set(staged_towns "$ENV{DESTDIR}${towns}")
if(IS_DIRECTORY "${staged_towns}" AND NOT IS_SYMLINK "${staged_towns}")
  # An earlier install's folder, maybe with a real file in it: never removed here.
  message(FATAL_ERROR "${staged_towns} is a folder: move its city.dat to "
    "${OSAGO_TOWNS_ETC_DIR}/ and remove the folder, then install again")
endif()
# The example goes in only where no file is yet: a real one is kept.
if(EXISTS "$ENV{DESTDIR}${OSAGO_TOWNS_ETC_DIR}/city.dat")
  message(STATUS "Kept: $ENV{DESTDIR}${OSAGO_TOWNS_ETC_DIR}/city.dat")
  list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${OSAGO_TOWNS_ETC_DIR}/city.dat")
else()
  file(INSTALL DESTINATION "${OSAGO_TOWNS_ETC_DIR}" TYPE FILE FILES "${OSAGO_CITY_DAT}")
endif()
file(MAKE_DIRECTORY "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${OSAGO_PROGRAM_DIR}")
file(REMOVE "${staged_towns}")
message(STATUS "Installing: ${staged_towns} -> ${OSAGO_TOWNS_ETC_DIR}")
file(CREATE_LINK "${OSAGO_TOWNS_ETC_DIR}" "${staged_towns}" SYMBOLIC)
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${towns}")
