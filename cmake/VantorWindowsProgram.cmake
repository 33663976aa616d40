# The Windows form of a desktop program (cross or native Windows builds only):
#
#   vantor_windows_program(<exe target> ICON <file.ico>)
#
# makes <exe target> a GUI-subsystem program (no console window beside it) carrying, as resources
# compiled by windres, the icon file (made at build time, so it is a dependency of the resources
# and may be the output of a custom command of the calling directory), a version resource
# (${PROJECT_NAME}, ${PROJECT_VERSION}) and a manifest (current common controls, runs as the
# invoking user, Windows 7 to 11). The templates are app/resources/windows/Program.{rc,manifest}.in.
# The linked program is stripped: MinGW would otherwise keep the whole symbol table in it.
include_guard(GLOBAL)

if(WIN32)
  enable_language(RC)
endif()

set(_vantor_windows_program_templates "${CMAKE_CURRENT_LIST_DIR}/../app/resources/windows")
cmake_path(NORMAL_PATH _vantor_windows_program_templates)

function(vantor_windows_program target)
  cmake_parse_arguments(PROGRAM "" "ICON" "" ${ARGN})
  if(NOT WIN32)
    message(FATAL_ERROR "vantor_windows_program: '${target}' is not built for Windows")
  endif()
  if(NOT PROGRAM_ICON)
    message(FATAL_ERROR "vantor_windows_program: '${target}' needs an ICON")
  endif()
  # The version resource holds four numbers; the project has three.
  if(NOT PROJECT_VERSION MATCHES "^([0-9]+)\\.([0-9]+)\\.([0-9]+)$")
    message(FATAL_ERROR "vantor_windows_program: the project version '${PROJECT_VERSION}' is no major.minor.patch")
  endif()

  set(VANTOR_PROGRAM_NAME "${PROJECT_NAME}")
  set(VANTOR_PROGRAM_FILE_NAME "${target}${CMAKE_EXECUTABLE_SUFFIX}")
  set(VANTOR_PROGRAM_VERSION "${PROJECT_VERSION}")
  set(VANTOR_PROGRAM_VERSION_COMMAS "${CMAKE_MATCH_1},${CMAKE_MATCH_2},${CMAKE_MATCH_3},0")
  set(VANTOR_PROGRAM_VERSION_DOTS "${PROJECT_VERSION}.0")
  set(VANTOR_PROGRAM_ICON "${PROGRAM_ICON}")
  set(VANTOR_PROGRAM_MANIFEST "${CMAKE_CURRENT_BINARY_DIR}/${target}.manifest")
  set(resource_script "${CMAKE_CURRENT_BINARY_DIR}/${target}.rc")
  configure_file("${_vantor_windows_program_templates}/Program.manifest.in" "${VANTOR_PROGRAM_MANIFEST}" @ONLY)
  configure_file("${_vantor_windows_program_templates}/Program.rc.in" "${resource_script}" @ONLY)

  # The resources compile in a library of their own: the program's C++ options (warnings,
  # JUCE's definitions and include folders) are nothing windres understands.
  add_library(${target}_resources OBJECT "${resource_script}" "${PROGRAM_ICON}")
  set_source_files_properties("${resource_script}" PROPERTIES
    OBJECT_DEPENDS "${PROGRAM_ICON};${VANTOR_PROGRAM_MANIFEST}")
  target_link_libraries(${target} PRIVATE ${target}_resources)

  set_target_properties(${target} PROPERTIES WIN32_EXECUTABLE ON)
  target_link_options(${target} PRIVATE -s)
endfunction()
