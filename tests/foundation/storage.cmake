# Archive primitives, paths, trace, settings, per-type options, wrappers, credentials.
quillmark_test(test_foundation_storage LABEL foundation
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/test_archive.cpp
    ${CMAKE_CURRENT_LIST_DIR}/test_paths.cpp
    ${CMAKE_CURRENT_LIST_DIR}/test_trace.cpp
    ${CMAKE_CURRENT_LIST_DIR}/test_registry.cpp
    ${CMAKE_CURRENT_LIST_DIR}/test_typeoptions.cpp
    ${CMAKE_CURRENT_LIST_DIR}/test_wrappers.cpp
    ${CMAKE_CURRENT_LIST_DIR}/test_credentials.cpp
    ${CMAKE_CURRENT_LIST_DIR}/test_setaside.cpp
    ${CMAKE_CURRENT_LIST_DIR}/test_codepage_roads.cpp
  LIBS quillmark_foundation quillmark_testsupport Qt6::Xml)
