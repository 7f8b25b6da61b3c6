# The tab model and the tab strip's geometry, without a window.
corvalon_add_test(slots_model_test LABEL unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tabmodel_test.cpp ${CMAKE_CURRENT_LIST_DIR}/tablayout_test.cpp
  LIBS corvalon_mainwindow)
