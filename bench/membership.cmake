# The club database with a national list's worth of members.
quillmark_bench(bench_membership SOURCES bench_membership.cpp LIBS quillmark_names)
