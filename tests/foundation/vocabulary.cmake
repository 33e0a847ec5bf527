# The shared vocabulary: text, keys, integer set, score codes, XML, URL, the edit interface
# and the pair-name tidy, and the readers of typed figures.
quillmark_test(test_foundation_vocabulary LABEL foundation
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/test_text.cpp
    ${CMAKE_CURRENT_LIST_DIR}/test_keys.cpp
    ${CMAKE_CURRENT_LIST_DIR}/test_integerlist.cpp
    ${CMAKE_CURRENT_LIST_DIR}/test_scorecodes.cpp
    ${CMAKE_CURRENT_LIST_DIR}/test_imptable.cpp
    ${CMAKE_CURRENT_LIST_DIR}/test_xml.cpp
    ${CMAKE_CURRENT_LIST_DIR}/test_url.cpp
    ${CMAKE_CURRENT_LIST_DIR}/test_filters.cpp
    ${CMAKE_CURRENT_LIST_DIR}/test_figure_readers.cpp
    ${CMAKE_CURRENT_LIST_DIR}/test_exact_points.cpp
  LIBS quillmark_foundation quillmark_foundation_windows quillmark_testsupport)
