# The master timer's scheduler with its countdowns, countdown actions and periodic jobs, the
# threaded timer, the notification strip and the modal bracket.
target_sources(corvalon_mainwindow PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/countdownactions.cpp
  ${CMAKE_CURRENT_LIST_DIR}/mastertimer.cpp ${CMAKE_CURRENT_LIST_DIR}/mastertimer.h
  ${CMAKE_CURRENT_LIST_DIR}/mastertimerjobs.cpp ${CMAKE_CURRENT_LIST_DIR}/mastertimerjobs.h
  ${CMAKE_CURRENT_LIST_DIR}/modalbracket.cpp ${CMAKE_CURRENT_LIST_DIR}/modalbracket.h
  ${CMAKE_CURRENT_LIST_DIR}/notifypanel.cpp ${CMAKE_CURRENT_LIST_DIR}/notifypanel.h
  ${CMAKE_CURRENT_LIST_DIR}/periodicpolls.cpp
  ${CMAKE_CURRENT_LIST_DIR}/threadedtimer.cpp ${CMAKE_CURRENT_LIST_DIR}/threadedtimer.h
)
