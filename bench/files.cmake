# Whole-file reads: time and the memory a read keeps.
quillmark_bench(bench_files SOURCES ${CMAKE_CURRENT_LIST_DIR}/files_read.cpp LIBS quillmark_platform)
