# The movement wizard: the checks behind OK of a large arrow-switched Mitchell.
quillmark_bench(bench_wizard SOURCES ${CMAKE_CURRENT_LIST_DIR}/wizard_validate.cpp LIBS quillmark_wizards)
