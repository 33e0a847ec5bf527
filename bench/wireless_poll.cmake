# The wireless session's results poll on the main window's tick: the first tick after
# every result was made unread again, and an idle tick.
quillmark_bench(bench_wireless_poll
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/wireless_poll.cpp
  LIBS quillmark_wireless)
