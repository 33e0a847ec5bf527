# The competitor map of a movement change.
quillmark_test(test_competition_map LABEL competition
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_competitormap.cpp
          ${CMAKE_CURRENT_LIST_DIR}/CompetitionFixture.h
  LIBS quillmark_competition quillmark_competition_fakes)
