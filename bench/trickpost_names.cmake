# The national membership list written for the Android app: 60,000 members escaped,
# encoded and written through the exchange's temporary file.
quillmark_bench(bench_trickpost_names
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_trickpost_names.cpp
  LIBS quillmark_wireless quillmark_names)
