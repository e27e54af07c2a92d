# SPDX-License-Identifier: MIT
# arm64: cmake -S . -B build-arm64 -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake -DOSAGO_QT=OFF
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(OSAGO_TRIPLET aarch64-linux-gnu)
set(OSAGO_DEBIAN_ARCH arm64)
include(${CMAKE_CURRENT_LIST_DIR}/cross-linux-gnu.cmake)
