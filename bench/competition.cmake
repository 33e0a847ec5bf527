# The competition model: ranking a large field.
quillmark_bench(bench_competition_ranking SOURCES ${CMAKE_CURRENT_LIST_DIR}/competition_ranking.cpp LIBS quillmark_competition)
