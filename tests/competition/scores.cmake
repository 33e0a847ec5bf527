# A competitor's scores, totals, rankings and master points, and the container's
# queries across competitors.
quillmark_test(test_competition_scores LABEL competition
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_scores.cpp
          ${CMAKE_CURRENT_LIST_DIR}/test_ranking.cpp
          ${CMAKE_CURRENT_LIST_DIR}/test_masterpoints.cpp
          ${CMAKE_CURRENT_LIST_DIR}/test_result_queries.cpp
          ${CMAKE_CURRENT_LIST_DIR}/test_scores_fixture.h
          ${CMAKE_CURRENT_LIST_DIR}/test_result_fixture.h
  LIBS quillmark_competition quillmark_competition_fakes quillmark_scoring quillmark_testsupport
  STDLIB_CHECKS)
