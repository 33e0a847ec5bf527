# Wireless scoring: every section's movement written in the database's form with the
# results it expects, and the first incomplete round of every table.
quillmark_bench(bench_wireless_movement SOURCES ${CMAKE_CURRENT_LIST_DIR}/wireless_movement.cpp LIBS quillmark_movements)
