# orv_add_gtest(<target> [OWN_MAIN] SOURCES ... LIBRARIES ... [PROPERTIES ...]): one
# GoogleTest binary, its cases registered with CTest; OWN_MAIN for binaries whose main()
# must set something up first (a Qt application, say). Every test runs headless and with its own support folder,
# home and settings store (tests/support creates them), never the user's.
include(GoogleTest)

function(orv_add_gtest target)
  cmake_parse_arguments(ARG "OWN_MAIN" "" "SOURCES;LIBRARIES;PROPERTIES" ${ARGN})
  add_executable(${target} ${ARG_SOURCES})
  orv_target_defaults(${target})
  target_link_libraries(${target} PRIVATE ${ARG_LIBRARIES} orv_test_support GTest::gtest GTest::gmock)
  if(NOT ARG_OWN_MAIN)
    target_link_libraries(${target} PRIVATE GTest::gtest_main)
  endif()
  gtest_discover_tests(${target}
    DISCOVERY_TIMEOUT 120
    PROPERTIES
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;ORV_TEST_SOURCE_DIR=${PROJECT_SOURCE_DIR};ORV_TEST_BINARY_DIR=${PROJECT_BINARY_DIR}"
      ${ARG_PROPERTIES})
endfunction()
