# Victory-point scales and scale sets.
quillmark_test(test_foundation_vpscales LABEL foundation
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_vpscale.cpp
  LIBS quillmark_foundation quillmark_testsupport)
