# A team's match scoring and the scoring run's view of the competition's teams.
quillmark_test(test_competition_teamscoring LABEL competition
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_teamscoring.cpp
          ${CMAKE_CURRENT_LIST_DIR}/test_scores_fixture.h
          ${CMAKE_CURRENT_LIST_DIR}/test_result_fixture.h
  LIBS quillmark_scoring quillmark_competition quillmark_competition_fakes quillmark_testsupport)
