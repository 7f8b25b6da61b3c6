# Whether the pointer is over a page's content or its scroll-bar bands, as a table.
corvalon_add_test(pictures_pagecontent_test LABEL unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/pictures_pagecontent_test.cpp
  LIBS corvalon_mainwindow)
