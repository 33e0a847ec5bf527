# The pay-to-play report of a large real event, written to memory.
quillmark_bench(bench_p2p
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_p2p.cpp ${PROJECT_SOURCE_DIR}/tests/support/FakeMovement.cpp
  LIBS quillmark_mainwindow quillmark_exports)
