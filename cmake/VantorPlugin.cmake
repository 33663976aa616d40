# FFGL plugin libraries.
#   vantor_add_plugin(<Name> SOURCES <files...> [LIBRARIES <targets...>])
# builds <Name>.so: the plugin's sources, the plugMain dispatcher and our FFGL layer, plus the
# given static libraries (the runtime, JUCE), all position independent and linked into this one
# library. It exports only plugMain and SetLogCallback (hidden visibility and a version script)
# and binds its own symbols (-Bsymbolic), so two plugins loaded into one host keep separate
# library-wide state. Hosts should still load plugins with RTLD_LOCAL.
function(vantor_add_plugin name)
  set(exports_map "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/../plugins/ffgl/PluginExports.map")
  cmake_parse_arguments(PLUGIN "" "" "SOURCES;LIBRARIES" ${ARGN})
  add_library(${name} MODULE ${PLUGIN_SOURCES} "${VANTOR_FFGL_ENTRY_SOURCE}")
  set_target_properties(${name} PROPERTIES
    PREFIX ""
    POSITION_INDEPENDENT_CODE ON
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON
    LINK_DEPENDS "${exports_map}")
  target_link_libraries(${name} PRIVATE ${PLUGIN_LIBRARIES} vantor_ffgl vantor_warnings vantor_sanitizers)
  target_link_options(${name} PRIVATE
    "-Wl,--version-script=${exports_map}"
    -Wl,-Bsymbolic
    -Wl,--no-undefined)
endfunction()
