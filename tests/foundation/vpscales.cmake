# Victory-point scales and scale sets, and the built-in sets.
quillmark_test(test_foundation_vpscales LABEL foundation
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_vpscale.cpp ${CMAKE_CURRENT_LIST_DIR}/test_standardvpscales.cpp
  LIBS quillmark_foundation quillmark_testsupport)
