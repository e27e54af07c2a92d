# SPDX-License-Identifier: MIT
# cmake -DCHECK=check_layers.cmake -DWORK=DIR -P check_layers_selftest.cmake
# The layer check on small trees written into WORK: each case is one file with one
# include, which the check must pass or fail.
cmake_minimum_required(VERSION 3.25)

# FILE|INCLUDE LINE|pass or fail
set(cases
  "engine/a.cpp|#include \"engine/premium.h\"|pass"
  "engine/a.cpp|#include <cmath>|pass"
  "engine/a.cpp|#include \"tables/vehicle_types.h\"|fail"
  "engine/a.h|#include <tables/vehicle_types.h>|fail"
  "engine/a.cpp|  #  include \"app/startup.h\"|fail"
  "engine/a.cpp|// #include \"app/startup.h\"|pass"
  "engine/a.cpp|#include \"premium.h\"|fail"
  "engine/a.h|#include \"engine/a.h\"|fail"
  "engine/a.h|#include \"engine/base.h\"|pass"
  "engine/a.cpp|#include <QString>|fail"
  "tables/a.cpp|#include \"engine/number_text.h\"|pass"
  "tables/a.cpp|#include \"dialogs/uSelBase.h\"|fail"
  "tables/a.cpp|#include <QtCore/QString>|fail"
  "look/a.cpp|#include <QPalette>|pass"
  "look/a.cpp|#include \"dialogs/dialog_look.h\"|fail"
  "look/a.cpp|#include \"window/uMain.h\"|fail"
  "dialogs/a.cpp|#include \"look/design_scale.h\"|pass"
  "window/a.cpp|#include \"look/window_fonts.h\"|pass"
  "controller/a.cpp|#include \"look/window_fonts.h\"|fail"
  "dialogs/a.cpp|#include \"tables/table_choice.h\"|pass"
  "dialogs/a.cpp|#include <QDialog>|pass"
  "dialogs/a.cpp|#include \"window/uMain.h\"|fail"
  "dialogs/a.cpp|#include \"app/startup.h\"|fail"
  "dialogs/a.cpp|#include \"controller/selection_operations.h\"|fail"
  "controller/a.cpp|#include \"controller/controls.h\"|pass"
  "controller/a.cpp|#include \"tables/table_choice.h\"|pass"
  "controller/a.cpp|#include <functional>|pass"
  "controller/a.cpp|#include \"dialogs/uSelBase.h\"|fail"
  "controller/a.cpp|#include \"window/uMain.h\"|fail"
  "controller/a.cpp|#include <QString>|fail"
  "controller/a.cpp|#include \"window/controller/controls.h\"|fail"
  "window/a.cpp|#include \"controller/main_controller.h\"|pass"
  "window/a.cpp|#include \"dialogs/uSelBase.h\"|pass"
  "window/a.cpp|#include \"app/startup.h\"|fail"
  "app/a.cpp|#include \"window/uMain.h\"|pass"
  "app/a.cpp|#include \"engine/premium.h\"|pass"
  "other/a.cpp|#include <cmath>|fail"
  "a.cpp|#include <cmath>|fail"
)

set(failed "")
set(index 0)
foreach(entry ${cases})
  math(EXPR index "${index} + 1")
  string(REPLACE "|" ";" parts "${entry}")
  list(GET parts 0 file)
  list(GET parts 1 line)
  list(GET parts 2 want)
  set(tree "${WORK}/case-${index}")
  file(REMOVE_RECURSE "${tree}")
  # A well-behaved file beside the case, so only the case's line can fail.
  file(WRITE "${tree}/engine/base.h" "#pragma once\n#include <string>\n")
  file(WRITE "${tree}/${file}" "#pragma once\n\n${line}\n")
  execute_process(COMMAND ${CMAKE_COMMAND} -DSRC=${tree} -P ${CHECK}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(rc EQUAL 0)
    set(got pass)
  else()
    set(got fail)
  endif()
  if(NOT got STREQUAL want)
    list(APPEND failed "${file} with '${line}': ${got}ed, should ${want}\n${err}")
  endif()
endforeach()

if(failed)
  list(JOIN failed "\n" text)
  message(FATAL_ERROR "${text}")
endif()
message(STATUS "${index} cases judged as they should be")
