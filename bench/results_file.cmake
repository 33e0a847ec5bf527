# The results file: saving and reading a 20-session event of 100,000 score lines.
quillmark_bench(bench_results_file
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/results_file.cpp ${PROJECT_SOURCE_DIR}/tests/support/QuietReaderHost.h
    ${PROJECT_SOURCE_DIR}/tests/support/MovementBuilder.cpp
  LIBS quillmark_mainwindow quillmark_movements)
