# The competitor map of a movement change: settling a large map.
quillmark_bench(bench_competitor_map
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/competitor_map.cpp ${PROJECT_SOURCE_DIR}/tests/support/FakeMovement.cpp
  LIBS quillmark_competition)
