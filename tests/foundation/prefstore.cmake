# The preference store: typed keys over uprf.ini and the announcement of a write.
corvalon_add_test(prefstore_test LABEL unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/prefstore_test.cpp
  LIBS corvalon_foundation)
