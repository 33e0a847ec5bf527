# One statement of the wireless database: a keyed query of a few columns, one of every
# column, and a keyed update, each on a file held open.
quillmark_bench(bench_wireless_statements
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/wireless_statements.cpp
  LIBS quillmark_wirelessdb)
