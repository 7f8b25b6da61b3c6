# The web-browser control in a real engine, against the loopback HTTP server.
# The print tests read the printed PDF files back.
find_package(Qt6 REQUIRED COMPONENTS Pdf)
corvalon_add_test(web_test LABEL web TIMEOUT 180
  SOURCES webtestkit.cpp webtestkit.h web_navigation_test.cpp web_document_test.cpp web_policy_test.cpp web_print_test.cpp
  LIBS corvalon_web corvalon_httpserver corvalon_webtestenv Qt6::Pdf)
# The cookie database of a profile read back, over files laid out as the engine's; the engine's
# set-up rules.
find_package(Qt6 REQUIRED COMPONENTS Sql)
corvalon_add_test(platform_webcookiefile_test LABEL unit
  SOURCES webcookiefile_test.cpp webengineenv_test.cpp
  LIBS corvalon_web Qt6::Sql)
