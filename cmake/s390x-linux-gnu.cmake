# SPDX-License-Identifier: MIT
# s390x, big-endian: cmake -S . -B build-s390x -DCMAKE_TOOLCHAIN_FILE=cmake/s390x-linux-gnu.cmake -DOSAGO_QT=OFF
set(CMAKE_SYSTEM_PROCESSOR s390x)
set(OSAGO_TRIPLET s390x-linux-gnu)
set(OSAGO_DEBIAN_ARCH s390x)
include(${CMAKE_CURRENT_LIST_DIR}/cross-linux-gnu.cmake)
