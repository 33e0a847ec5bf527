# The competition's team record: members, captain, names, line-ups, twins, file record.
quillmark_test(test_competition_teamrecord LABEL competition
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_teamrecord.cpp
          ${CMAKE_CURRENT_LIST_DIR}/test_result_fixture.h
  LIBS quillmark_competition quillmark_competition_fakes quillmark_testsupport)
