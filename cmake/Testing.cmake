# orv_add_gtest(<target> [OWN_MAIN] SOURCES ... LIBRARIES ... [TEST_FILTER ...] [PROPERTIES ...]): one
# GoogleTest binary, its cases registered with CTest; OWN_MAIN for binaries whose main()
# must set something up first (a Qt application, say). Every test runs headless and with its own support folder,
# home and settings store (tests/support creates them), never the user's; the binary knows
# the source and build folders of its tree, so it runs alike under CTest and from a shell.
include(GoogleTest)

function(orv_add_gtest target)
  cmake_parse_arguments(ARG "OWN_MAIN" "TEST_FILTER" "SOURCES;LIBRARIES;PROPERTIES" ${ARGN})
  add_executable(${target} ${ARG_SOURCES})
  orv_target_defaults(${target})
  target_link_libraries(${target} PRIVATE ${ARG_LIBRARIES} orv_test_environment orv_test_support GTest::gtest GTest::gmock)
  if(NOT ARG_OWN_MAIN)
    target_link_libraries(${target} PRIVATE GTest::gtest_main)
  endif()
  orv_discover_gtests(${target} TEST_FILTER "${ARG_TEST_FILTER}" PROPERTIES ${ARG_PROPERTIES})
endfunction()

# orv_discover_gtests(<target> [TEST_FILTER <gtest filter>] [PROPERTIES ...]): registers
# the cases of a test binary that match the filter (all when it is empty); a binary
# whose cases need different CTest properties (a fixture, say) is registered once per group.
# Parameterised cases keep the names gtest gives them (NO_PRETTY_VALUES), so that rows
# named by a name generator are not followed by a dump of their bytes.
function(orv_discover_gtests target)
  cmake_parse_arguments(ARG "" "TEST_FILTER" "PROPERTIES" ${ARGN})
  gtest_discover_tests(${target}
    DISCOVERY_TIMEOUT 120
    NO_PRETTY_VALUES
    TEST_FILTER "${ARG_TEST_FILTER}"
    PROPERTIES ${ARG_PROPERTIES})
endfunction()
