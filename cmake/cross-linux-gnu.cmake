# SPDX-License-Identifier: MIT
# What the toolchain files for other machines share; each sets OSAGO_TRIPLET,
# OSAGO_DEBIAN_ARCH (the package's architecture) and CMAKE_SYSTEM_PROCESSOR
# first. Debian's cross compiler g++-TRIPLET builds, and qemu-PROCESSOR from
# qemu-user runs what it built (ctest, the build's own steps, the tests that
# start a tool) with the target's libraries from /usr/TRIPLET.
#
# OSAGO_CROSS_QT: a folder holding the target's Qt Core and Test as Debian ships
# them (usr/lib/TRIPLET, usr/include/TRIPLET), unpacked there rather than
# installed; with it the QtTest programs are built as well (scripts/cross-test).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_C_COMPILER ${OSAGO_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${OSAGO_TRIPLET}-g++)
set(OSAGO_TARGET_ROOT /usr/${OSAGO_TRIPLET})

set(CMAKE_FIND_ROOT_PATH ${OSAGO_TARGET_ROOT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(emulator_libraries "")
if(OSAGO_CROSS_QT)
  list(APPEND CMAKE_FIND_ROOT_PATH ${OSAGO_CROSS_QT})
  # Qt's own libraries need theirs (ICU, GLib, zlib, ...), unpacked beside them.
  set(qt_libraries ${OSAGO_CROSS_QT}/usr/lib/${OSAGO_TRIPLET}:${OSAGO_CROSS_QT}/lib/${OSAGO_TRIPLET})
  set(CMAKE_EXE_LINKER_FLAGS_INIT "-Wl,-rpath-link,${qt_libraries}")
  set(emulator_libraries -E LD_LIBRARY_PATH=${qt_libraries})
  # The tools that run during the build (moc) are this machine's.
  set(QT_HOST_PATH /usr CACHE PATH "")
  set(QT_HOST_PATH_CMAKE_DIR /usr/lib/${CMAKE_HOST_SYSTEM_PROCESSOR}-linux-gnu/cmake CACHE PATH "")
endif()
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-${CMAKE_SYSTEM_PROCESSOR} -L ${OSAGO_TARGET_ROOT}
    ${emulator_libraries})
