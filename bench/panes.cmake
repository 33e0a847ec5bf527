# The main window's panes: filling the grid, and a rescore-and-refresh cycle.
quillmark_bench(bench_panes SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_panes.cpp LIBS quillmark_mainwindow)
