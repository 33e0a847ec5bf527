# The HTML result report over a large real event.
quillmark_bench(bench_reports
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_reports.cpp ${PROJECT_SOURCE_DIR}/tests/support/FakeMovement.cpp
  LIBS quillmark_mainwindow quillmark_reports)
# A 30-table Mitchell's 60 travellers and 30 table cards printed to PDF files, offscreen.
quillmark_bench(bench_print_cards SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_print_cards.cpp
  LIBS quillmark_reports_windows quillmark_files)
