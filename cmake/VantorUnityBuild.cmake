# Unity builds for the libraries of the program and of the plugins. Their units include and
# instantiate much the same (JUCE's ValueTree, String, Array and the like), which the compiler
# would otherwise parse and optimise again for every unit; CMake joins a target's units into
# batches (of eight units unless VANTOR_UNITY_BUILD_BATCH_SIZE says otherwise; 0 puts all of a
# target's units in one) and compiles each batch as one.
# The units of such a target share a batch's scope, so they keep names of their own: no two of
# them define the same name at namespace scope, anonymous namespaces included (a name used twice
# stops the build, since their definitions meet). A unit that sets a switch before a header is
# read, or that includes headers whose macros would reach the units after it, is compiled alone:
#   vantor_unity_build(<target> [ALONE <sources...>] [WINDOWS_ALONE <sources...>])
# WINDOWS_ALONE names the units that include windows.h (its min and max, among others), alone in
# the Windows build only.
option(VANTOR_UNITY_BUILD "Compile the program's and the plugins' libraries in batches of units" ON)
set(VANTOR_UNITY_BUILD_BATCH_SIZE 8 CACHE STRING "Units in one batch of a unity build; 0 for all of a target's")

function(vantor_unity_build target)
  if(NOT VANTOR_UNITY_BUILD)
    return()
  endif()
  cmake_parse_arguments(UNITY "" "" "ALONE;WINDOWS_ALONE" ${ARGN})
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${VANTOR_UNITY_BUILD_BATCH_SIZE})
  if(WIN32)
    list(APPEND UNITY_ALONE ${UNITY_WINDOWS_ALONE})
  endif()
  if(UNITY_ALONE)
    set_source_files_properties(${UNITY_ALONE} TARGET_DIRECTORY ${target} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  endif()
endfunction()
