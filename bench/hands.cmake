# Hand records: reading a many-board PBN file.
quillmark_bench(bench_hands SOURCES ${CMAKE_CURRENT_LIST_DIR}/hands_pbn.cpp LIBS quillmark_hands)
