# Start-up: the program started as a process to its main window's first paint, against
# the least Qt Widgets program that shows a main window; and the program started on an
# evening's results file, to its exit.
add_executable(bench_startup_minimal ${CMAKE_CURRENT_LIST_DIR}/startup_minimal.cpp)
target_include_directories(bench_startup_minimal PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(bench_startup_minimal PRIVATE Qt6::Widgets)
set_target_properties(bench_startup_minimal PROPERTIES AUTOMOC OFF)
quillmark_bench(bench_startup SOURCES ${CMAKE_CURRENT_LIST_DIR}/startup.cpp LIBS quillmark_mainwindow)
add_dependencies(bench_startup bench_startup_minimal quillmark)
