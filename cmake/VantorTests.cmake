# Registering tests with CTest, natively and in the Windows cross build.
#
# A test program's own code is built for a quick build rather than a quick run: GCC spends most
# of a test unit's time optimising what GoogleTest's macros expand to, for code that runs once.
# The code under test keeps the build's optimisation in the libraries the test links.
#   vantor_optimise_test_code(<target>)
function(vantor_optimise_test_code target)
  target_compile_options(${target} PRIVATE $<$<CONFIG:Release,MinSizeRel>:-O1>)
endfunction()

# Natively every GoogleTest case is a test of its own. In the cross build the executables run
# under the emulator (Wine, see scripts/wine-run.sh), where each start costs about a second: an
# executable is then one test. Every emulated test needs the prefix the test run makes first
# (the fixture "wine_prefix") and runs alone in it, because tests redirect the user's shell
# folders, which belong to the prefix and not to the process.

#   vantor_add_gtests(<executable> LABELS <labels...>)
function(vantor_add_gtests executable)
  cmake_parse_arguments(TESTS "" "" "LABELS" ${ARGN})
  vantor_optimise_test_code(${executable})
  if(CMAKE_CROSSCOMPILING)
    add_test(NAME ${executable} COMMAND ${executable})
    vantor_set_emulated_test_properties(${executable} LABELS ${TESTS_LABELS})
  else()
    gtest_discover_tests(${executable} DISCOVERY_TIMEOUT 60 PROPERTIES LABELS "${TESTS_LABELS}")
  endif()
endfunction()

#   vantor_set_emulated_test_properties(<test> LABELS <labels...>)
function(vantor_set_emulated_test_properties test)
  cmake_parse_arguments(TEST "" "" "LABELS" ${ARGN})
  set_tests_properties(${test} PROPERTIES
    LABELS "${TEST_LABELS};windows"
    FIXTURES_REQUIRED wine_prefix
    RESOURCE_LOCK wine_prefix)
endfunction()

# A plugin library exports exactly plugMain and SetLogCallback; a Windows DLL besides imports
# nothing but system DLLs.
#   vantor_add_export_check(<plugin target>)
function(vantor_add_export_check plugin)
  if(WIN32)
    add_test(NAME plugin_exports_${plugin}
      COMMAND "${PROJECT_SOURCE_DIR}/tests/plugins/check_dll_tables.sh" "${CMAKE_OBJDUMP}" "$<TARGET_FILE:${plugin}>")
    set_tests_properties(plugin_exports_${plugin} PROPERTIES LABELS "plugins;windows")
  else()
    add_test(NAME plugin_exports_${plugin}
      COMMAND "${PROJECT_SOURCE_DIR}/tests/plugins/check_exports.sh" "$<TARGET_FILE:${plugin}>")
  endif()
endfunction()

# How a test program names a file of the build machine, as a prefix to its absolute path: Wine
# shows the build machine's root as drive Z:.
if(CMAKE_CROSSCOMPILING AND WIN32)
  set(VANTOR_TEST_PATH_PREFIX "Z:")
else()
  set(VANTOR_TEST_PATH_PREFIX "")
endif()

# Programs of the Windows build run under Wine, in the build tree's own prefix.
if(CMAKE_CROSSCOMPILING AND WIN32)
  set(CMAKE_CROSSCOMPILING_EMULATOR "${PROJECT_SOURCE_DIR}/scripts/wine-run.sh;${CMAKE_BINARY_DIR}/wine-prefix")
endif()
