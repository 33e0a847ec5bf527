# The HTML result report over a large real event.
quillmark_bench(bench_reports
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_reports.cpp ${PROJECT_SOURCE_DIR}/tests/support/FakeMovement.cpp
  LIBS quillmark_mainwindow quillmark_reports)
