# Launching QuickGroups over a fake window: blank-tab re-use, running out of slots, the batch
# page counter and its overlay, checked-only launches, the start-up launch and the recovery of
# the layers' sessions.
corvalon_add_test(groups_qgrouplaunch_test LABEL unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/qgrouplaunch_test.cpp
  LIBS corvalon_mainwindow)
target_include_directories(groups_qgrouplaunch_test PRIVATE ${PROJECT_SOURCE_DIR}/src)
