# The fewest-replays proposal of a large Swiss pairs session.
quillmark_bench(bench_swiss_seating SOURCES ${CMAKE_CURRENT_LIST_DIR}/swiss_seating.cpp LIBS quillmark_wizards)
