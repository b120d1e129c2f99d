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
