# Warnings, sanitizers and fuzzing instrumentation for every target of the project.

add_library(orv_warnings INTERFACE)
target_compile_options(orv_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wcast-align
  $<$<COMPILE_LANGUAGE:CXX>:-Wnon-virtual-dtor -Woverloaded-virtual>
  $<$<BOOL:${ORV_WARNINGS_AS_ERRORS}>:-Werror>)

# orv_target_defaults(<target>): the project's warnings on one of its own targets.
function(orv_target_defaults target)
  target_link_libraries(${target} PRIVATE orv_warnings)
endfunction()

if(ORV_SANITIZE)
  # Address and undefined-behaviour checks on everything, plug-in modules included;
  # undefined behaviour aborts so that a test cannot pass over it.
  set(orv_sanitize_flags -fsanitize=address,undefined -fno-sanitize-recover=undefined
      -fno-omit-frame-pointer)
  add_compile_options(${orv_sanitize_flags})
  add_link_options(${orv_sanitize_flags})
endif()

if(ORV_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "ORV_FUZZ needs clang (configure with the fuzz preset)")
  endif()
  # Coverage instrumentation for the libraries under test; the harnesses add -fsanitize=fuzzer.
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
