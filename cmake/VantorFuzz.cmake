# libFuzzer targets. They exist only in the sanitizer build made with clang (scripts/test.sh
# builds build-sanitize that way); each is registered as a test that runs a bounded number of
# iterations, so the test command fuzzes a little on every run.
#   vantor_add_fuzzer(<name> SOURCES <files...> LIBRARIES <targets...> [RUNS <n>])
function(vantor_add_fuzzer name)
  cmake_parse_arguments(FUZZ "" "RUNS" "SOURCES;LIBRARIES" ${ARGN})
  if(NOT (VANTOR_SANITIZE AND CMAKE_CXX_COMPILER_ID STREQUAL "Clang"))
    return()
  endif()
  if(NOT FUZZ_RUNS)
    set(FUZZ_RUNS 20000)
  endif()
  add_executable(${name} ${FUZZ_SOURCES})
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_libraries(${name} PRIVATE ${FUZZ_LIBRARIES} vantor_warnings vantor_sanitizers)
  add_test(NAME ${name} COMMAND ${name} -runs=${FUZZ_RUNS} -max_len=4096 -rss_limit_mb=1024 -timeout=10)
  set_tests_properties(${name} PROPERTIES LABELS fuzz)
endfunction()
