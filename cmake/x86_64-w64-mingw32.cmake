# SPDX-License-Identifier: MIT
# Windows x86-64 with Debian's mingw-w64 (g++-mingw-w64-x86-64-posix), run here
# under Wine:
#   cmake -S . -B build-windows/osago -DCMAKE_TOOLCHAIN_FILE=cmake/x86_64-w64-mingw32.cmake \
#     [-DOSAGO_WINDOWS_QT=PREFIX] [-DOSAGO_QT=OFF]
# OSAGO_WINDOWS_QT: the prefix of a Qt built for Windows (scripts/windows-qt
# makes one and prints it); CMAKE_PREFIX_PATH naming it works too. Without it
# only the toolkit-free layers and tools are built, linked statically, so the
# executables need no DLL beside them. With it the compiler's runtime is the
# DLLs Qt's own libraries use, so that both share one C++ runtime.
#
# The emulator (ctest, the build's own steps, the tests that start a tool) is
# wine through scripts/windows-run, in a Wine prefix of the build's own,
# OSAGO_WINEPREFIX (by default wineprefix/ in the build folder), with Qt's DLLs
# and the compiler's on the program's search path.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(OSAGO_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${OSAGO_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${OSAGO_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${OSAGO_TRIPLET}-windres)
set(OSAGO_TARGET_ROOT /usr/${OSAGO_TRIPLET})

set(OSAGO_WINDOWS_QT "" CACHE PATH "The prefix of Qt built for Windows")
set(OSAGO_WINEPREFIX "${CMAKE_BINARY_DIR}/wineprefix" CACHE PATH "The Wine prefix the build runs its programs in")

set(CMAKE_FIND_ROOT_PATH ${OSAGO_TARGET_ROOT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The compiler's runtime DLLs (libstdc++-6, libgcc_s_seh-1) and winpthread's.
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libstdc++-6.dll
                OUTPUT_VARIABLE osago_stdcxx_dll OUTPUT_STRIP_TRAILING_WHITESPACE)
get_filename_component(OSAGO_MINGW_RUNTIME_DIR "${osago_stdcxx_dll}" DIRECTORY)
set(wine_dlls "${OSAGO_MINGW_RUNTIME_DIR}:${OSAGO_TARGET_ROOT}/lib")

if(OSAGO_WINDOWS_QT)
  list(APPEND CMAKE_PREFIX_PATH ${OSAGO_WINDOWS_QT})
endif()
# Qt's folder as the prefix path names it, whichever way it was given.
foreach(prefix IN LISTS CMAKE_PREFIX_PATH)
  if(EXISTS ${prefix}/lib/cmake/Qt6/Qt6Config.cmake)
    list(APPEND CMAKE_FIND_ROOT_PATH ${prefix})
    set(wine_dlls "${prefix}/bin:${wine_dlls}")
    set(osago_windows_qt_found ON)
  endif()
endforeach()
if(osago_windows_qt_found)
  # The tools that run during the build (moc, rcc, uic) are this machine's.
  set(QT_HOST_PATH /usr CACHE PATH "")
  set(QT_HOST_PATH_CMAKE_DIR /usr/lib/${CMAKE_HOST_SYSTEM_PROCESSOR}-linux-gnu/cmake CACHE PATH "")
else()
  set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
endif()

set(CMAKE_CROSSCOMPILING_EMULATOR env "OSAGO_WINEPREFIX=${OSAGO_WINEPREFIX}" "OSAGO_WINE_DLLS=${wine_dlls}"
    ${CMAKE_CURRENT_LIST_DIR}/../scripts/windows-run)
