# The print dialog asked through the modal seam: library corvalon_printdialog (files named
# printdialog* in this folder), so that programs that never print do not link Qt Print Support.
add_library(corvalon_printdialog STATIC ${CMAKE_CURRENT_SOURCE_DIR}/printdialog.cpp
                                        ${CMAKE_CURRENT_SOURCE_DIR}/printdialog.h)
target_link_libraries(corvalon_printdialog PUBLIC corvalon_platform Qt6::PrintSupport)
