# The wireless results poll: draining 2,000 results from the wireless database into
# the boards.
quillmark_bench(bench_wireless_results
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/wireless_results.cpp ${PROJECT_SOURCE_DIR}/tests/support/FakeMovement.cpp
  LIBS quillmark_entry quillmark_wirelessdb)
