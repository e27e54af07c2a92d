# SPDX-License-Identifier: MIT
# cmake -DTOOL=calc-script -DSCRIPT=x.txt -DEXPECTED=x.out -DACTUAL=x.actual
#       [-DSTDIN=ON] [-DREFUSED=ON] [-DEMULATOR=qemu-s390x|-L|/usr/s390x-linux-gnu]
#       -P run_scenario.cmake
# Runs the script (as an argument, or on stdin) and compares byte for byte: stdout
# with EXPECTED after exit code 0, or, with REFUSED, stderr with EXPECTED after
# exit code 2 and no output at all. A difference is shown with diff -u.
cmake_minimum_required(VERSION 3.25)

string(REPLACE "|" ";" emulator "${EMULATOR}")

if(STDIN)
  execute_process(COMMAND ${emulator} ${TOOL} INPUT_FILE ${SCRIPT}
    OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
else()
  execute_process(COMMAND ${emulator} ${TOOL} ${SCRIPT}
    OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
endif()

file(READ ${EXPECTED} expected)
if(REFUSED)
  set(want_rc 2)
  set(got "${err}")
  if(NOT out STREQUAL "")
    message(FATAL_ERROR "a refused script printed:\n${out}")
  endif()
else()
  set(want_rc 0)
  set(got "${out}")
  if(NOT err STREQUAL "")
    message(FATAL_ERROR "stderr:\n${err}")
  endif()
endif()

if(NOT rc STREQUAL want_rc)
  message(FATAL_ERROR "exit code ${rc}, expected ${want_rc}\nstderr:\n${err}")
endif()
if(NOT got STREQUAL expected)
  file(WRITE ${ACTUAL} "${got}")
  execute_process(COMMAND diff -u ${EXPECTED} ${ACTUAL})
  message(FATAL_ERROR "output differs from ${EXPECTED} (actual in ${ACTUAL})")
endif()
