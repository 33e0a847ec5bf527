# quillmark_test(<name> LABEL <area> SOURCES <files...> LIBS <targets...>)
# Builds one GoogleTest executable and registers it with CTest as one test under the
# area's label, so `ctest -L hands` runs one area. All of a program's cases run in one
# process; the test main gives every case its own QUILLMARK_HOME, runtime folder and
# environment, so nothing carries over from one case to the next. To run one case:
#   build/test/bin/test_hands --gtest_filter='PbnFiles.*'
function(quillmark_test name)
  cmake_parse_arguments(T "" "LABEL" "SOURCES;LIBS" ${ARGN})
  if(NOT T_LABEL)
    message(FATAL_ERROR "quillmark_test(${name}) needs a LABEL")
  endif()
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} quillmark_testmain GTest::gtest GTest::gmock)
  if(QUILLMARK_PCH)
    target_precompile_headers(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support/PrecompiledTest.h)
  endif()
  add_test(NAME ${name} COMMAND ${name} --gtest_brief=1)
  set_tests_properties(${name} PROPERTIES LABELS ${T_LABEL} ENVIRONMENT QT_QPA_PLATFORM=offscreen)
endfunction()

# quillmark_component(<target> SOURCES <files...> LIBS <targets...>)
# A component is a shared library loaded at run time through the component registry.
function(quillmark_component name)
  cmake_parse_arguments(C "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} MODULE ${C_SOURCES})
  target_link_libraries(${name} PRIVATE quillmark_platform ${C_LIBS})
  set_target_properties(${name} PROPERTIES PREFIX "")
endfunction()

# quillmark_model_library(<target> LIBS <targets...>)
# A subsystem's model library: every .cpp/.h of the calling folder (model code,
# never QtWidgets), plus its windows/ folder when it has one.
function(quillmark_model_library name)
  cmake_parse_arguments(M "" "" "LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${M_LIBS} quillmark_platform Qt6::Core)
  if(QUILLMARK_PCH)
    target_precompile_headers(${name} PRIVATE ${PROJECT_SOURCE_DIR}/platform/PrecompiledCore.h)
  endif()
endfunction()

macro(quillmark_windows_folder)
  if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/windows/CMakeLists.txt)
    add_subdirectory(windows)
  endif()
endmacro()

# quillmark_stdlib_checks(<targets...>)
# In the sanitizer build, the standard library's own checks (bounds, empty containers,
# ranges) for the targets whose orderings and lookups they guard. They keep the
# library's ABI, so checked and unchecked code link together.
function(quillmark_stdlib_checks)
  if(QUILLMARK_SANITIZE)
    foreach(target ${ARGN})
      target_compile_definitions(${target} PRIVATE _GLIBCXX_ASSERTIONS)
    endforeach()
  endif()
endfunction()
