# orv_add_fuzzer(<target> CORPUS <folder> SOURCES ... LIBRARIES ...): one libFuzzer harness
# (a file defining LLVMFuzzerTestOneInput). Under ORV_FUZZ it links libFuzzer and is run by
# hand with its corpus; otherwise it becomes a replay program whose run over the committed
# seed corpus is a CTest test, so every build compiles and exercises the harness.
function(orv_add_fuzzer target)
  cmake_parse_arguments(ARG "" "CORPUS" "SOURCES;LIBRARIES" ${ARGN})
  add_executable(${target} ${ARG_SOURCES})
  orv_target_defaults(${target})
  target_link_libraries(${target} PRIVATE ${ARG_LIBRARIES})
  if(ORV_FUZZ)
    target_link_options(${target} PRIVATE -fsanitize=fuzzer)
  else()
    target_link_libraries(${target} PRIVATE orv_fuzz_replay_main)
    add_test(NAME ${target}.SeedCorpus COMMAND ${target} ${ARG_CORPUS})
  endif()
endfunction()
