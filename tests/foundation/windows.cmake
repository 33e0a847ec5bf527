# Window utilities, anomalies list, common dialogs, control procedures, seats,
# contract keys, print geometry, recent files, data-folder settling and the count spin box.
quillmark_test(test_foundation_windows LABEL foundation
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/test_sizemonitor.cpp
    ${CMAKE_CURRENT_LIST_DIR}/test_anomalies.cpp
    ${CMAKE_CURRENT_LIST_DIR}/test_dialogs.cpp
    ${CMAKE_CURRENT_LIST_DIR}/test_seats.cpp
    ${CMAKE_CURRENT_LIST_DIR}/test_contractkeys.cpp
    ${CMAKE_CURRENT_LIST_DIR}/test_geometry.cpp
    ${CMAKE_CURRENT_LIST_DIR}/test_recentfiles.cpp
    ${CMAKE_CURRENT_LIST_DIR}/test_datafolders.cpp
    ${CMAKE_CURRENT_LIST_DIR}/test_count_spin.cpp
  LIBS quillmark_foundation quillmark_foundation_windows quillmark_testsupport Qt6::PrintSupport Qt6::Test)
