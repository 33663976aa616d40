# Packs plugin libraries into one zip archive, each at the archive's root under its file name.
#   cmake -DARCHIVE=<zip> -DLIBRARIES=<file;file;...> -P PackPluginArchive.cmake
# No libraries give an empty file, which readers take as an archive without entries.
set(stage "${ARCHIVE}.stage")
file(REMOVE_RECURSE "${stage}")
file(REMOVE "${ARCHIVE}")

if(NOT LIBRARIES)
  file(WRITE "${ARCHIVE}" "")
  return()
endif()

file(MAKE_DIRECTORY "${stage}")
set(names "")
foreach(library IN LISTS LIBRARIES)
  get_filename_component(name "${library}" NAME)
  file(COPY_FILE "${library}" "${stage}/${name}")
  list(APPEND names "${name}")
endforeach()

execute_process(COMMAND "${CMAKE_COMMAND}" -E tar cf "${ARCHIVE}" --format=zip -- ${names}
                WORKING_DIRECTORY "${stage}"
                RESULT_VARIABLE packed)
file(REMOVE_RECURSE "${stage}")
if(NOT packed EQUAL 0)
  file(REMOVE "${ARCHIVE}")
  message(FATAL_ERROR "Packing the plugin archive failed: ${packed}")
endif()
