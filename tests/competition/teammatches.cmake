# A pair's teams matches: match results from its boards, IMP and won/drawn totals.
quillmark_test(test_competition_teammatches LABEL competition
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_teammatches.cpp
          ${CMAKE_CURRENT_LIST_DIR}/test_scores_fixture.h
          ${CMAKE_CURRENT_LIST_DIR}/test_result_fixture.h
  LIBS quillmark_competition quillmark_competition_fakes quillmark_testsupport)
