# The names window over a large club: Initialise and the first paint.
quillmark_bench(bench_names_window SOURCES bench_names_window.cpp LIBS quillmark_names_windows quillmark_competition_fakes)
