# The results container, the competitor record and its file block, handicaps
# and selection criteria.
quillmark_test(test_competition_results LABEL competition
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_result.cpp
          ${CMAKE_CURRENT_LIST_DIR}/test_competitor.cpp
          ${CMAKE_CURRENT_LIST_DIR}/test_block.cpp
          ${CMAKE_CURRENT_LIST_DIR}/test_handicaps.cpp
          ${CMAKE_CURRENT_LIST_DIR}/test_criteria.cpp
          ${CMAKE_CURRENT_LIST_DIR}/test_posting.cpp
          ${CMAKE_CURRENT_LIST_DIR}/test_result_fixture.h
  LIBS quillmark_competition quillmark_competition_fakes quillmark_testsupport)
