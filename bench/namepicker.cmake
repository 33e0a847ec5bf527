# The name picker filled with a club's whole membership.
quillmark_bench(bench_namepicker SOURCES bench_namepicker.cpp LIBS namepicker_control)
