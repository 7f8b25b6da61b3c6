# The dictionary engine and its generator: the coder, the compressor, key forms, morphology,
# the sense order, and a database generated from a hand-written WordNet fixture looked up end to
# end (also damaged copies of it).
corvalon_add_test(wordprocessor_wwengine_test LABEL unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/wwcoder_test.cpp ${CMAKE_CURRENT_LIST_DIR}/wwmorph_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/wwdatabase_test.cpp
  LIBS corvalon_wwgen)
target_include_directories(wordprocessor_wwengine_test PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tools/wwgen)
target_compile_definitions(wordprocessor_wwengine_test PRIVATE
  CORVALON_WORDNET_FIXTURE="${CMAKE_CURRENT_LIST_DIR}/wordnet-fixture")
