# FFGL plugin libraries.
#   vantor_add_plugin(<Name> SOURCES <files...> [LIBRARIES <targets...>])
# builds <Name>.so (<Name>.dll on Windows): the plugin's sources, the plugMain dispatcher and our FFGL layer, plus the
# given static libraries (the runtime, JUCE), all position independent and linked into this one
# library. It exports only plugMain and SetLogCallback (hidden visibility and a version script)
# and binds its own symbols (-Bsymbolic), so two plugins loaded into one host keep separate
# library-wide state. Hosts should still load plugins with RTLD_LOCAL. A Windows DLL binds its
# own symbols anyway; a module-definition file names its two exports, and the C and C++
# runtimes are linked in statically (the toolchain's flags) so it needs only system DLLs.
# Plugins defined under plugins/ are the ones the program carries: they join the list
# VANTOR_SHIPPED_PLUGINS (a global property) from which the embedded plugin archive is packed.
# Test fixtures, defined elsewhere, stay out of it.
function(vantor_add_plugin name)
  cmake_parse_arguments(PLUGIN "" "" "SOURCES;LIBRARIES" ${ARGN})
  if(WIN32)
    set(exports_list "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/../plugins/ffgl/PluginExports.def")
    add_library(${name} MODULE ${PLUGIN_SOURCES} "${exports_list}")
    # MinGW keeps the whole symbol table in a DLL; a shipped plugin needs none of it.
    target_link_options(${name} PRIVATE -s)
  else()
    set(exports_list "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/../plugins/ffgl/PluginExports.map")
    add_library(${name} MODULE ${PLUGIN_SOURCES})
    target_link_options(${name} PRIVATE "-Wl,--version-script=${exports_list}" -Wl,-Bsymbolic)
  endif()
  _vantor_set_plugin_code_properties(${name})
  set_target_properties(${name} PROPERTIES PREFIX "" LINK_DEPENDS "${exports_list}")
  target_link_libraries(${name} PRIVATE ${PLUGIN_LIBRARIES} vantor_ffgl_entry vantor_ffgl vantor_warnings vantor_sanitizers)
  target_link_options(${name} PRIVATE -Wl,--no-undefined)

  string(FIND "${CMAKE_CURRENT_SOURCE_DIR}/" "${PROJECT_SOURCE_DIR}/plugins/" shipped_prefix)
  if(shipped_prefix EQUAL 0)
    set_property(GLOBAL APPEND PROPERTY VANTOR_SHIPPED_PLUGINS ${name})
  endif()
endfunction()

# Units that several plugin libraries share (the two builds of one plugin, or a plugin and its
# tests), compiled once as plugin code and linked into each as objects. Their headers are read
# from the folder that declares them.
#   vantor_add_plugin_objects(<name> SOURCES <files...> [LIBRARIES <targets...>])
function(vantor_add_plugin_objects name)
  cmake_parse_arguments(OBJECTS "" "" "SOURCES;LIBRARIES" ${ARGN})
  add_library(${name} OBJECT ${OBJECTS_SOURCES})
  _vantor_set_plugin_code_properties(${name})
  target_include_directories(${name} PUBLIC "${CMAKE_CURRENT_SOURCE_DIR}")
  target_link_libraries(${name} PUBLIC ${OBJECTS_LIBRARIES} PRIVATE vantor_warnings vantor_sanitizers)
endfunction()

# What every unit compiled into a plugin library has: position independent, and nothing visible
# outside the library but what the exports name.
function(_vantor_set_plugin_code_properties target)
  set_target_properties(${target} PROPERTIES
    POSITION_INDEPENDENT_CODE ON
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON)
endfunction()

# The plugin archive the program carries.
#   vantor_embed_plugin_archive(<target>)
# adds to <target> the symbols vantor_plugin_archive_begin and vantor_plugin_archive_end around
# a zip archive of every shipped plugin library, entries at the archive's root named like the
# library files. The archive is packed at build time (never kept in the sources) once all plugin
# targets are known, so plugins added anywhere under plugins/ enter it without further changes;
# without plugins it is empty. The bytes are included by the assembler (ELF, or PE on Windows),
# which keeps a multi-megabyte archive out of the C++ compiler.
function(vantor_embed_plugin_archive target)
  set(archive "${CMAKE_CURRENT_BINARY_DIR}/VantorPlugins.zip")
  set(data_source "${CMAKE_CURRENT_BINARY_DIR}/PluginArchiveData.S")
  if(WIN32)
    # PE objects: read-only data in .rdata, and no symbol visibility to set.
    set(section_line [[.section .rdata,"dr"]])
    set(hidden_begin "")
    set(hidden_end "")
    set(stack_note "")
  else()
    set(section_line ".section .rodata")
    set(hidden_begin ".hidden vantor_plugin_archive_begin")
    set(hidden_end ".hidden vantor_plugin_archive_end")
    set(stack_note [[.section .note.GNU-stack,"",@progbits]])
  endif()
  file(CONFIGURE OUTPUT "${data_source}" @ONLY CONTENT [[
    @section_line@
    .balign 16
    .globl vantor_plugin_archive_begin
    @hidden_begin@
vantor_plugin_archive_begin:
    .incbin "@archive@"
    .globl vantor_plugin_archive_end
    @hidden_end@
vantor_plugin_archive_end:
    .byte 0
    @stack_note@
]])
  target_sources(${target} PRIVATE "${data_source}")
  set_source_files_properties("${data_source}" PROPERTIES OBJECT_DEPENDS "${archive}")
  # A deferred call reads its arguments when it runs: expand them now.
  cmake_language(EVAL CODE
    "cmake_language(DEFER DIRECTORY [[${PROJECT_SOURCE_DIR}]] CALL _vantor_pack_plugin_archive [[${target}]] [[${archive}]])")
endfunction()

# Runs at the end of the top-level directory, when every plugin target exists.
function(_vantor_pack_plugin_archive target archive)
  get_property(plugins GLOBAL PROPERTY VANTOR_SHIPPED_PLUGINS)
  set(libraries "")
  foreach(plugin IN LISTS plugins)
    list(APPEND libraries "$<TARGET_FILE:${plugin}>")
  endforeach()
  add_custom_command(OUTPUT "${archive}"
    COMMAND "${CMAKE_COMMAND}" "-DARCHIVE=${archive}" "-DLIBRARIES=${libraries}"
            -P "${PROJECT_SOURCE_DIR}/cmake/PackPluginArchive.cmake"
    DEPENDS ${plugins} "${PROJECT_SOURCE_DIR}/cmake/PackPluginArchive.cmake"
    COMMENT "Packing the plugin archive"
    VERBATIM)
  add_custom_target(${target}_packing DEPENDS "${archive}")
  add_dependencies(${target} ${target}_packing)
endfunction()
