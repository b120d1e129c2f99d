# orv_add_gtest(<target> [OWN_MAIN] SOURCES ... LIBRARIES ... [TEST_FILTER ...] [PROPERTIES ...]): one
# GoogleTest binary, its cases registered with CTest; OWN_MAIN for binaries whose main()
# must set something up first (a Qt application, say). Every test runs headless and with its own support folder,
# home and settings store (tests/support creates them), never the user's.
include(GoogleTest)

function(orv_add_gtest target)
  cmake_parse_arguments(ARG "OWN_MAIN" "TEST_FILTER" "SOURCES;LIBRARIES;PROPERTIES" ${ARGN})
  add_executable(${target} ${ARG_SOURCES})
  orv_target_defaults(${target})
  target_link_libraries(${target} PRIVATE ${ARG_LIBRARIES} orv_test_support GTest::gtest GTest::gmock)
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
  # The discovery script splits a list-valued property into further property names, so
  # the environment (a list) is set on the discovered cases by a script run after it.
  set(environment_script "${CMAKE_CURRENT_BINARY_DIR}/${target}_environment.cmake")
  file(WRITE "${environment_script}"
    "if(${target}_TESTS)\n"
    "  set_tests_properties(\${${target}_TESTS} PROPERTIES ENVIRONMENT\n"
    "    \"QT_QPA_PLATFORM=offscreen;ORV_TEST_SOURCE_DIR=${PROJECT_SOURCE_DIR};ORV_TEST_BINARY_DIR=${PROJECT_BINARY_DIR}\")\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${environment_script}")
endfunction()
