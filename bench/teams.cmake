# The teams of a teams event: default members for a large field.
quillmark_bench(bench_teams_default_members SOURCES ${CMAKE_CURRENT_LIST_DIR}/teams_default_members.cpp
  LIBS quillmark_competition)
