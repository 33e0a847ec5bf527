# The wireless progress window refreshed on a tick: 30 tables by 15 rounds in a wireless
# database, every cell changed, the round statuses noted in the event's movement and the
# grid shown again.
quillmark_bench(bench_progress
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_progress.cpp
  LIBS quillmark_wireless_windows Qt6::Widgets)
