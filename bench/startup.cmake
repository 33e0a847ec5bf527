# Start-up: the program started as a process to its main window's first paint, against
# the least Qt Widgets program that shows a main window, against the least program with
# a line of text, and against the floor (that program with the program's shared
# libraries); and the program started on an evening's results file, to its exit.
function(quillmark_startup_yardstick name)
  cmake_parse_arguments(PARSE_ARGV 1 YARDSTICK "TEXT" "" "LIBS")
  add_executable(${name} ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/startup_minimal.cpp)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  if(YARDSTICK_TEXT)
    target_compile_definitions(${name} PRIVATE QUILLMARK_STARTUP_TEXT)
  endif()
  target_link_libraries(${name} PRIVATE ${YARDSTICK_LIBS} Qt6::Widgets)
  set_target_properties(${name} PROPERTIES AUTOMOC OFF)
endfunction()

quillmark_startup_yardstick(bench_startup_minimal)
quillmark_startup_yardstick(bench_startup_text TEXT)
# Every shared library on the program's link line is named by the floor (no
# --as-needed: the floor calls none of them, yet the loader maps them as for the
# program); the project's static libraries add nothing the floor does not call.
quillmark_startup_yardstick(bench_startup_floor TEXT LIBS quillmark_mainwindow_windows)
target_link_options(bench_startup_floor PRIVATE -Wl,--no-as-needed)
quillmark_bench(bench_startup SOURCES ${CMAKE_CURRENT_LIST_DIR}/startup.cpp LIBS quillmark_mainwindow Qt6::Gui)
add_dependencies(bench_startup bench_startup_minimal bench_startup_text bench_startup_floor quillmark)
