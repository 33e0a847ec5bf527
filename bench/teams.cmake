# The teams of a teams event: default members for a large field.
quillmark_bench(bench_teams_default_members SOURCES ${CMAKE_CURRENT_LIST_DIR}/teams_default_members.cpp
  LIBS quillmark_competition)

# The next round's draw of a large Swiss teams event.
quillmark_bench(bench_teams_draw SOURCES ${CMAKE_CURRENT_LIST_DIR}/teams_draw.cpp
  LIBS quillmark_mainwindow)
