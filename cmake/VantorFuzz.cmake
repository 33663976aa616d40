# libFuzzer targets. They exist only in the sanitizer build made with clang (scripts/test.sh
# builds build-sanitize that way), where the code under test is coverage-instrumented too; each is
# registered as a test that runs a bounded number of iterations, so the test command fuzzes a
# little on every run. A target starts from its hand-made seeds in corpus/<name> beside its
# source; what it finds goes to a folder of the build tree, never into the sources.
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
  set(seeds "${CMAKE_CURRENT_SOURCE_DIR}/corpus/${name}")
  if(NOT IS_DIRECTORY "${seeds}")
    message(FATAL_ERROR "fuzz target ${name} has no seed corpus at ${seeds}")
  endif()
  set(found "${CMAKE_CURRENT_BINARY_DIR}/corpus/${name}")
  file(MAKE_DIRECTORY "${found}")
  add_test(NAME ${name} COMMAND ${name} -runs=${FUZZ_RUNS} -max_len=4096 -rss_limit_mb=1024 -timeout=10
    "${found}" "${seeds}")
  set_tests_properties(${name} PROPERTIES LABELS fuzz)
endfunction()
