# Movements: a large arrow-switched Mitchell generated, checked and round-tripped through its card.
quillmark_bench(bench_movements SOURCES ${CMAKE_CURRENT_LIST_DIR}/movements_generation.cpp LIBS quillmark_movements)
