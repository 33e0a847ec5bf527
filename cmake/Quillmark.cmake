# quillmark_test(<name> LABEL <area> SOURCES <files...> LIBS <targets...> [COST <seconds>]
#                [STDLIB_CHECKS] [NO_UNITY] [RUNNER <script> [<arguments>...]])
# Builds one GoogleTest executable and registers it with CTest as one test under the
# area's label, so `ctest -L hands` runs one area. All of a program's cases run in one
# process; the test main gives every case its own QUILLMARK_HOME, runtime folder and
# environment, so nothing carries over from one case to the next. To run one case:
#   build/test/bin/test_hands --gtest_filter='PbnFiles.*'
# A program's sources are compiled together, up to 24 in one unit (every library's up to
# eight, the top CMakeLists.txt): names at file scope (anonymous namespaces included) must
# differ between the sources of one program. NO_UNITY compiles each on its own.
# COST: about how many seconds the program runs on two cores of the sanitized build.
# CTest starts the costliest first; a build folder without timings of its own (a fresh
# clone's) would otherwise start the programs in the order they are declared and
# finish on a long one running alone.
function(quillmark_test name)
  cmake_parse_arguments(T "STDLIB_CHECKS;NO_UNITY" "LABEL;COST" "SOURCES;LIBS;RUNNER" ${ARGN})
  if(NOT T_LABEL)
    message(FATAL_ERROR "quillmark_test(${name}) needs a LABEL")
  endif()
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} quillmark_testmain GTest::gtest GTest::gmock)
  quillmark_test_link(${name})
  # Test sources declare no Qt meta-objects (the fakes that do live in libraries of
  # tests/support), so moc has nothing to scan in them.
  set_target_properties(${name} PROPERTIES AUTOMOC OFF)
  if(T_NO_UNITY)
    set_target_properties(${name} PROPERTIES UNITY_BUILD OFF)
  else()
    # A program's unit is not cut in two: a ninth source alone in a unit of its own
    # parses every header the other eight share again, and nothing else builds beside
    # the tests' units anyway (over a hundred programs).
    set_target_properties(${name} PROPERTIES UNITY_BUILD_BATCH_SIZE 24)
  endif()
  if(T_STDLIB_CHECKS)
    quillmark_stdlib_checks(${name})
  endif()
  if(QUILLMARK_SANITIZE)
    # The test code itself carries no line tables: a sanitizer's report still gives the
    # program's frames their lines and names the test's functions, and GoogleTest's own
    # messages give the test's file and line. The test programs, most of what the
    # sanitized build compiles, build about a tenth faster.
    target_compile_options(${name} PRIVATE -g0)
  endif()
  if(QUILLMARK_PCH)
    if(T_STDLIB_CHECKS AND QUILLMARK_SANITIZE)
      # The shared header was parsed without the standard library's checks: these
      # programs share a copy parsed with them.
      target_precompile_headers(${name} REUSE_FROM quillmark_test_pch_checked)
    else()
      # Every other test program shares the one precompiled header of tests/support.
      target_precompile_headers(${name} REUSE_FROM quillmark_test_pch)
    endif()
  endif()
  # A RUNNER (a script of scripts/, then its own arguments) runs the program in the
  # surroundings it needs, or watches it (trace-files).
  if(T_RUNNER)
    list(POP_FRONT T_RUNNER runner)
    add_test(NAME ${name} COMMAND ${PROJECT_SOURCE_DIR}/scripts/${runner} ${T_RUNNER} $<TARGET_FILE:${name}> --gtest_brief=1)
    set_tests_properties(${name} PROPERTIES SKIP_RETURN_CODE 77)
  else()
    add_test(NAME ${name} COMMAND ${name} --gtest_brief=1)
  endif()
  set_tests_properties(${name} PROPERTIES LABELS ${T_LABEL} ENVIRONMENT QT_QPA_PLATFORM=offscreen)
  if(T_COST)
    set_tests_properties(${name} PROPERTIES COST ${T_COST})
  endif()
endfunction()

# quillmark_test_link(<targets...>)
# How the test programs and the programs only tests start (stand-ins, pollers, lockers)
# are linked; the program and the tools it ships stay as they are.
# - At a fixed address: a position-independent program carries a relocation for every
#   pointer in its data (the sanitizers' records of each global and each check hold
#   several), some 850,000 in the larger test programs, and the loader applied them at
#   every start, a test's own and each child it starts again: about a tenth of a
#   processor-second each in the sanitized build. The code is still compiled
#   position-independent, as Qt asks.
# - By one linker thread (mold or lld): a hundred of them link side by side with the
#   build's other steps, and a linker's threads cost more processor time than they save
#   (a large test program: 1.6 processor-seconds on one thread, 2.1 on two, 5 on eight).
function(quillmark_test_link)
  foreach(target ${ARGN})
    target_link_options(${target} PRIVATE -no-pie ${QUILLMARK_ONE_THREAD_LINK})
  endforeach()
endfunction()

# quillmark_component(<target> SOURCES <files...> LIBS <targets...>)
# A component is a shared library loaded at run time through the component registry.
function(quillmark_component name)
  cmake_parse_arguments(C "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} MODULE ${C_SOURCES})
  target_link_libraries(${name} PRIVATE quillmark_platform ${C_LIBS})
  set_target_properties(${name} PROPERTIES PREFIX "")
endfunction()

# quillmark_model_library(<target> LIBS <targets...> [SOURCES <files...>] [EXCLUDE <files...>])
# A subsystem's model library: every .cpp/.h of the calling folder (model code,
# never QtWidgets), or only the SOURCES named, less the files EXCLUDEd (those another
# library of the folder builds), plus its windows/ folder when it has one.
function(quillmark_model_library name)
  cmake_parse_arguments(M "" "" "LIBS;SOURCES;EXCLUDE" ${ARGN})
  if(M_SOURCES)
    list(TRANSFORM M_SOURCES PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/ OUTPUT_VARIABLE sources)
  else()
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  endif()
  foreach(excluded ${M_EXCLUDE})
    list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/${excluded})
  endforeach()
  add_library(${name} STATIC ${sources})
  set_property(GLOBAL APPEND PROPERTY QUILLMARK_MODEL_LIBRARIES ${name})
  # A header added to the folder is scanned by moc in a build folder that exists already.
  set_property(TARGET ${name} APPEND PROPERTY AUTOGEN_TARGET_DEPENDS ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${M_LIBS} quillmark_platform Qt6::Core)
  # Its precompiled header is the tree's shared one (quillmark_share_precompiled_headers).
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

# The libraries a target links, directly or through others, into the variable out.
function(quillmark_linked_closure target out)
  set(seen "")
  set(pending ${target})
  while(pending)
    list(POP_FRONT pending current)
    if(current IN_LIST seen OR NOT TARGET ${current})
      continue()
    endif()
    list(APPEND seen ${current})
    get_target_property(aliased ${current} ALIASED_TARGET)
    if(aliased)
      list(APPEND pending ${aliased})
    endif()
    foreach(property LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
      get_target_property(libs ${current} ${property})
      if(NOT libs)
        continue()
      endif()
      foreach(lib IN LISTS libs)
        string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" lib "${lib}")
        if(NOT lib MATCHES "^\\$<")
          list(APPEND pending ${lib})
        endif()
      endforeach()
    endforeach()
  endwhile()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

# Model code never reaches QtWidgets: configuring fails when a model library links
# it, directly or through another library.
function(quillmark_check_model_libraries)
  get_property(models GLOBAL PROPERTY QUILLMARK_MODEL_LIBRARIES)
  foreach(model IN LISTS models)
    quillmark_linked_closure(${model} linked)
    foreach(widgets Qt6::Widgets Qt::Widgets)
      if(widgets IN_LIST linked)
        message(FATAL_ERROR "${model} is a model library and must not link QtWidgets")
      endif()
    endforeach()
  endforeach()
endfunction()

# The folders of the tree that define targets: dir and every folder below it, into out.
function(quillmark_folders_below dir out)
  set(found ${dir})
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdir IN LISTS subdirs)
    quillmark_folders_below(${subdir} below)
    list(APPEND found ${below})
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# The build system targets of a folder and of every folder below it, into out.
function(quillmark_targets_below dir out)
  quillmark_folders_below(${dir} folders)
  set(found "")
  foreach(folder IN LISTS folders)
    get_property(targets DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
    list(APPEND found ${targets})
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# quillmark_precompiled_header(<name> HEADER <file> LIBS <targets...> [CHECKED])
# An object library that only builds one precompiled header for others to reuse. It has
# no definitions of its own beyond its libraries', so each user may add its own on top.
function(quillmark_precompiled_header name)
  cmake_parse_arguments(P "CHECKED" "HEADER" "LIBS" ${ARGN})
  add_library(${name} OBJECT ${PROJECT_SOURCE_DIR}/platform/Precompiled.cpp)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${P_LIBS})
  set_target_properties(${name} PROPERTIES AUTOMOC OFF)
  target_precompile_headers(${name} PRIVATE ${P_HEADER})
  if(P_CHECKED)
    quillmark_stdlib_checks(${name})
  endif()
endfunction()

# With QUILLMARK_PCH, every library and program of the tree that has no precompiled
# header of its own reuses one of two shared ones, each compiled once: the Qt Widgets one
# when it links Qt Widgets (directly or through another library), else the Qt Core one.
# Targets with the standard library's checks reuse a copy parsed with them. Called once
# every target is known.
function(quillmark_share_precompiled_headers)
  if(NOT QUILLMARK_PCH)
    return()
  endif()
  quillmark_targets_below(${PROJECT_SOURCE_DIR} targets)
  set(made "")
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$")
      continue()
    endif()
    get_target_property(own ${target} PRECOMPILE_HEADERS)
    get_target_property(reused ${target} PRECOMPILE_HEADERS_REUSE_FROM)
    get_target_property(standard ${target} CXX_STANDARD)
    if(own OR reused OR (standard AND NOT standard EQUAL CMAKE_CXX_STANDARD))
      continue()
    endif()
    quillmark_linked_closure(${target} linked)
    if(Qt6::Widgets IN_LIST linked)
      set(kind widgets)
      set(header ${PROJECT_SOURCE_DIR}/platform/ui/PrecompiledWidgets.h)
      set(libs Qt6::Widgets)
    elseif(Qt6::Core IN_LIST linked)
      set(kind core)
      set(header ${PROJECT_SOURCE_DIR}/platform/PrecompiledCore.h)
      set(libs Qt6::Core)
    else()
      continue()
    endif()
    get_target_property(definitions ${target} COMPILE_DEFINITIONS)
    set(checked "")
    if("_GLIBCXX_ASSERTIONS" IN_LIST definitions)
      set(kind ${kind}_checked)
      set(checked CHECKED)
    endif()
    if(NOT kind IN_LIST made)
      quillmark_precompiled_header(quillmark_pch_${kind} HEADER ${header} LIBS ${libs} ${checked})
      list(APPEND made ${kind})
    endif()
    target_precompile_headers(${target} REUSE_FROM quillmark_pch_${kind})
  endforeach()
endfunction()

# Every source scripts/symbol-rules.tsv allows a call the rest of its rule's sources may
# not make, and every source a rule polices by its own name (not by a folder's), is built
# as an object of its own, outside the unity batches: a batch would mix the place with the
# code its rule polices, and scripts/check-symbols reads objects.
# Called once every target is known.
function(quillmark_objects_of_their_own)
  set(table ${PROJECT_SOURCE_DIR}/scripts/symbol-rules.tsv)
  set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${table})
  file(STRINGS ${table} lines REGEX "^(allow|rule)\t")
  quillmark_folders_below(${PROJECT_SOURCE_DIR} folders)
  set(sources "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^allow\t+[^\t]+\t+([^\t]+)\t")
      list(APPEND sources ${PROJECT_SOURCE_DIR}/${CMAKE_MATCH_1})
    elseif(line MATCHES "^rule\t+[^\t]+\t+([^\t]+)\t")
      string(REPLACE " " ";" policed "${CMAKE_MATCH_1}")
      foreach(source IN LISTS policed)
        if(NOT source MATCHES "\\*")
          list(APPEND sources ${PROJECT_SOURCE_DIR}/${source})
        endif()
      endforeach()
    endif()
  endforeach()
  list(REMOVE_DUPLICATES sources)
  if(sources)
    set_source_files_properties(${sources} DIRECTORY ${folders} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  endif()
endfunction()
