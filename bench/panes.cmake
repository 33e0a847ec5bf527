# The main window's panes over a real event: filling the grid, and a rescore-and-refresh cycle,
# plain and stratified with the real master-point calculator awarding.
quillmark_bench(bench_panes
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_panes.cpp ${PROJECT_SOURCE_DIR}/tests/support/FakeMovement.cpp
  LIBS quillmark_mainwindow)
add_dependencies(bench_panes ZelMP_EBU)
