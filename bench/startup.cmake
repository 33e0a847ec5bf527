# Start-up: the program started as a process to its main window's first paint, against
# the least Qt Widgets program that shows a main window, and against the floor (the
# least program with the program's shared libraries and a line of text); and the
# program started on an evening's results file, to its exit.
add_executable(bench_startup_minimal ${CMAKE_CURRENT_LIST_DIR}/startup_minimal.cpp)
target_include_directories(bench_startup_minimal PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(bench_startup_minimal PRIVATE Qt6::Widgets)
set_target_properties(bench_startup_minimal PROPERTIES AUTOMOC OFF)
# Every shared library on the program's link line is named by the floor (no
# --as-needed: the floor calls none of them, yet the loader maps them as for the
# program); the project's static libraries add nothing the floor does not call.
add_executable(bench_startup_floor ${CMAKE_CURRENT_LIST_DIR}/startup_minimal.cpp)
target_include_directories(bench_startup_floor PRIVATE ${PROJECT_SOURCE_DIR})
target_compile_definitions(bench_startup_floor PRIVATE QUILLMARK_STARTUP_FLOOR)
target_link_libraries(bench_startup_floor PRIVATE quillmark_mainwindow_windows Qt6::Widgets)
target_link_options(bench_startup_floor PRIVATE -Wl,--no-as-needed)
set_target_properties(bench_startup_floor PROPERTIES AUTOMOC OFF)
quillmark_bench(bench_startup SOURCES ${CMAKE_CURRENT_LIST_DIR}/startup.cpp LIBS quillmark_mainwindow Qt6::Gui)
add_dependencies(bench_startup bench_startup_minimal bench_startup_floor quillmark)
