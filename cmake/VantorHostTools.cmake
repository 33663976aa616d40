# Programs of ours that the build runs, to draw a picture it embeds or ships.
#   vantor_add_host_tool(<name> SOURCES <files...> [INCLUDES <folders...>] [LIBRARIES <targets...>])
# defines the executable target <name> for custom commands to run. A native build compiles it; a
# cross build cannot run what it compiles, so there <name> is the same tool of a native build
# tree (VANTOR_HOST_BUILD_DIR), at the same place inside that tree.
set(VANTOR_HOST_BUILD_DIR "" CACHE PATH "A native build tree whose build-time tools a cross build runs")

function(vantor_add_host_tool name)
  cmake_parse_arguments(TOOL "" "" "SOURCES;INCLUDES;LIBRARIES" ${ARGN})
  if(CMAKE_CROSSCOMPILING)
    file(RELATIVE_PATH folder "${CMAKE_BINARY_DIR}" "${CMAKE_CURRENT_BINARY_DIR}")
    set(tool "${VANTOR_HOST_BUILD_DIR}/${folder}/${name}")
    if(NOT EXISTS "${tool}")
      message(FATAL_ERROR "A cross build needs VANTOR_HOST_BUILD_DIR, a built native tree holding ${tool}")
    endif()
    add_executable(${name} IMPORTED)
    set_target_properties(${name} PROPERTIES IMPORTED_LOCATION "${tool}")
  else()
    add_executable(${name} ${TOOL_SOURCES})
    target_include_directories(${name} PRIVATE ${TOOL_INCLUDES})
    target_link_libraries(${name} PRIVATE ${TOOL_LIBRARIES})
  endif()
endfunction()
