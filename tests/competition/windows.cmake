# The competition's windows: the numbering-scheme choice, the review of a
# competitor map and the sections list, offscreen with scripted prompts and dialogs.
quillmark_test(test_competition_windows LABEL competition
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_numberingwindow.cpp
          ${CMAKE_CURRENT_LIST_DIR}/test_checkmapping.cpp
          ${CMAKE_CURRENT_LIST_DIR}/test_sectionswindow.cpp
          ${CMAKE_CURRENT_LIST_DIR}/test_result_fixture.h
          ${PROJECT_SOURCE_DIR}/tests/support/FakeSectionDialogs.h
  LIBS quillmark_competition_windows quillmark_competition_fakes quillmark_testsupport Qt6::Test)
