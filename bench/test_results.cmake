# The test results generator filling a large event of generated movements.
quillmark_bench(bench_test_results
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_test_results.cpp
  LIBS quillmark_mainwindow)
