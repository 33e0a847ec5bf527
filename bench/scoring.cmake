# Scoring: rescoring a large one-session event, against one sort of its score lines.
quillmark_bench(bench_rescore
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/rescore.cpp ${PROJECT_SOURCE_DIR}/tests/support/FakeMovement.cpp
  LIBS quillmark_scoring)
