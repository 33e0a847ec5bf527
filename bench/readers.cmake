# Text readers of outside input on large hostile inputs: each must stay linear; a
# text movement file as large as the import takes.
quillmark_bench(bench_readers SOURCES ${CMAKE_CURRENT_LIST_DIR}/readers_text.cpp LIBS quillmark_foundation quillmark_movements)
