# SPDX-License-Identifier: MIT
# Precompiled Qt headers (OSAGO_PCH). Qt's headers are most of what a widget
# source or a QtTest source costs to compile, so the targets of one kind share
# one precompiled set: the Qt modules a target links (through our libraries too)
# choose the set, and each set is made once for the whole build.
#   osago_precompile_qt()   in a folder's CMakeLists.txt: its targets, once the
#                           folder is read
option(OSAGO_PCH "Precompile the Qt headers the sources of a kind share" ON)

# Qt's package defines QT_TESTCASE_BUILDDIR and QT_TESTCASE_SOURCEDIR for each
# test as its own folders, and QtTest's headers read them: a precompiled set
# with QtTest would serve the tests of one folder only, and each set costs as
# much to make as four tests save. The tests find their files beside their
# sources (QFINDTESTDATA looks beside __FILE__), so the two are left out.
if(TARGET Qt6::Test)
  get_target_property(osago_test_definitions Qt6::Test INTERFACE_COMPILE_DEFINITIONS)
  list(FILTER osago_test_definitions EXCLUDE REGEX "^QT_TESTCASE_(BUILD|SOURCE)DIR=")
  set_property(TARGET Qt6::Test PROPERTY INTERFACE_COMPILE_DEFINITIONS ${osago_test_definitions})
endif()

set(OSAGO_PCH_HOST_SOURCE ${CMAKE_CURRENT_LIST_DIR}/pch_host.cpp)
set(OSAGO_PCH_CORE <QByteArray> <QDir> <QFile> <QList> <QString> <QStringList>
  <QTemporaryDir> <functional> <memory> <string> <string_view> <vector>)
set(OSAGO_PCH_WIDGETS <QAbstractItemView> <QAccessible> <QApplication> <QCheckBox>
  <QComboBox> <QDialog> <QEvent> <QHeaderView> <QKeyEvent> <QLabel> <QLineEdit> <QLocale>
  <QPushButton> <QStyle> <QTableView> <QWidget>)
set(OSAGO_PCH_TEST <QSignalSpy> <QTest>)

# The Qt modules `target` compiles against, as a key: Widgets, Test, Widgets_Test
# or empty (Qt Core alone, or no Qt).
function(osago_pch_key target out)
  set(seen)
  set(todo ${target})
  set(modules)
  while(todo)
    list(POP_FRONT todo t)
    if(t IN_LIST seen OR NOT TARGET ${t})
      continue()
    endif()
    list(APPEND seen ${t})
    if(t MATCHES "^Qt6::(Widgets|Test)$")
      list(APPEND modules ${CMAKE_MATCH_1})
      continue()
    endif()
    get_target_property(imported ${t} IMPORTED)
    if(imported)
      continue()
    endif()
    get_target_property(type ${t} TYPE)
    set(libs)
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(libs ${t} LINK_LIBRARIES)
    endif()
    get_target_property(interface ${t} INTERFACE_LINK_LIBRARIES)
    foreach(lib IN LISTS libs interface)
      if(lib AND NOT lib MATCHES "NOTFOUND$")
        list(APPEND todo ${lib})
      endif()
    endforeach()
  endwhile()
  list(REMOVE_DUPLICATES modules)
  list(SORT modules)
  string(REPLACE ";" "_" key "${modules}")
  set(${out} "${key}" PARENT_SCOPE)
endfunction()

# The target holding the set for `key`, made on first use, one in the whole build.
function(osago_pch_host key out)
  set(host osago_pch_${key})
  if(NOT TARGET ${host})
    add_library(${host} OBJECT ${OSAGO_PCH_HOST_SOURCE})
    set_target_properties(${host} PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
    set(headers ${OSAGO_PCH_CORE})
    foreach(module IN ITEMS Widgets Test)
      if(key MATCHES ${module})
        string(TOUPPER ${module} upper)
        list(APPEND headers ${OSAGO_PCH_${upper}})
        target_link_libraries(${host} PRIVATE Qt6::${module})
      endif()
    endforeach()
    target_precompile_headers(${host} PRIVATE ${headers})
  endif()
  set(${out} ${host} PARENT_SCOPE)
endfunction()

function(osago_precompile_qt)
  if(OSAGO_PCH)
    cmake_language(DEFER CALL osago_precompile_qt_targets)
  endif()
endfunction()

function(osago_precompile_qt_targets)
  if(NOT OSAGO_PCH)
    return()
  endif()
  get_property(targets DIRECTORY PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|OBJECT_LIBRARY)$"
       OR target MATCHES "^osago_pch_")
      continue()
    endif()
    # Qt's entry point for a Windows program defines QT_NEEDS_QMAIN.
    get_target_property(windows_program ${target} WIN32_EXECUTABLE)
    if(windows_program)
      continue()
    endif()
    osago_pch_key(${target} key)
    if(NOT key)
      continue()
    endif()
    osago_pch_host(${key} host)
    target_precompile_headers(${target} REUSE_FROM ${host})
    # A program's moc file is empty where its sources include their own moc
    # output, and loading the set would cost more than the file.
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "EXECUTABLE")
      set_source_files_properties(
        ${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/mocs_compilation.cpp
        TARGET_DIRECTORY ${target} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
    endif()
  endforeach()
endfunction()
