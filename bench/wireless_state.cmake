# The progress window's picture of a wireless session: the state tree built from the
# movement rows with 3,000 results marked, and the marks brought up to date.
quillmark_bench(bench_wireless_state
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/wireless_state.cpp
  LIBS quillmark_wirelessdb)
