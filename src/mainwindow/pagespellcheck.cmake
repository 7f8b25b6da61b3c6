# The spell check of the page menus: the page's text box or selection through the spelling dialog.
target_sources(corvalon_mainwindow PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/pagespellcheck.cpp ${CMAKE_CURRENT_LIST_DIR}/pagespellcheck.h
)
