# Result entry: rebuilding the lines of one board of a large event.
quillmark_bench(bench_entry_summary
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_entry_summary.cpp ${PROJECT_SOURCE_DIR}/tests/support/FakeMovement.cpp
  LIBS quillmark_entry)
