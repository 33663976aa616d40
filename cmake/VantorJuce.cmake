# JUCE is compiled once into static libraries that every target of ours links:
#   vantor_juce      core, events, data structures and graphics; position independent so the
#                    plugins can link it into their shared libraries; usable without a display.
#   vantor_juce_gui  gui_basics on top of vantor_juce, for the desktop program and its tests.
# JUCE's headers are included as system headers so that its own warnings stay out of ours.
# The Windows build compiles the same modules with MinGW-w64 against static libpng, libjpeg and
# zlib built for it (scripts/setup-windows.sh); fonts come from GDI there and the network from
# WinINet, so it needs neither freetype nor curl.
# JUCE's package describes module sources (and juceaide, a program of this machine): a cross build
# takes it from the host too, where Debian keeps it under the host's multiarch folder.
if(CMAKE_CROSSCOMPILING)
  file(GLOB _juce_host_packages LIST_DIRECTORIES true "/usr/lib/*/cmake/JUCE-*")
  find_package(JUCE CONFIG REQUIRED NO_CMAKE_FIND_ROOT_PATH HINTS ${_juce_host_packages})
  unset(_juce_host_packages)
else()
  find_package(JUCE CONFIG REQUIRED)
endif()
find_package(Threads REQUIRED)
if(WIN32)
  find_package(PNG REQUIRED)
  find_package(JPEG REQUIRED)
  add_library(vantor_juce_platform INTERFACE)
  target_link_libraries(vantor_juce_platform INTERFACE PNG::PNG JPEG::JPEG ZLIB::ZLIB
    uuid wsock32 wininet version ole32 ws2_32 oleaut32 imm32 comdlg32 shlwapi rpcrt4 winmm
    gdi32 user32 shell32 advapi32)
  set(_juce_platform_definitions JUCE_USE_CURL=0)
else()
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(VANTOR_GRAPHICS_DEPS REQUIRED IMPORTED_TARGET libpng libjpeg freetype2 zlib libcurl)
  add_library(vantor_juce_platform INTERFACE)
  target_link_libraries(vantor_juce_platform INTERFACE PkgConfig::VANTOR_GRAPHICS_DEPS ${CMAKE_DL_LIBS} rt)
  set(_juce_platform_definitions JUCE_USE_CURL=1 JUCE_LOAD_CURL_SYMBOLS_LAZILY=0 JUCE_USE_XRANDR=1)
endif()

set(_juce_dir "${JUCE_MODULES_DIR}")

add_library(vantor_juce STATIC
  "${_juce_dir}/juce_core/juce_core.cpp"
  "${_juce_dir}/juce_events/juce_events.cpp"
  "${_juce_dir}/juce_data_structures/juce_data_structures.cpp"
  "${_juce_dir}/juce_graphics/juce_graphics.cpp")
set_target_properties(vantor_juce PROPERTIES POSITION_INDEPENDENT_CODE ON)
# JUCE's own sources are not ours to fix: keep their warnings out of the build log.
target_compile_options(vantor_juce PRIVATE -w)
target_include_directories(vantor_juce SYSTEM PUBLIC "${_juce_dir}")
target_compile_definitions(vantor_juce PUBLIC
  JUCE_GLOBAL_MODULE_SETTINGS_INCLUDED=1
  JUCE_MODULE_AVAILABLE_juce_core=1
  JUCE_MODULE_AVAILABLE_juce_events=1
  JUCE_MODULE_AVAILABLE_juce_data_structures=1
  JUCE_MODULE_AVAILABLE_juce_graphics=1
  JUCE_STANDALONE_APPLICATION=1
  JUCE_INCLUDE_ZLIB_CODE=0
  JUCE_INCLUDE_PNGLIB_CODE=0
  JUCE_INCLUDE_JPEGLIB_CODE=0
  ${_juce_platform_definitions}
  JUCE_WEB_BROWSER=0
  JUCE_MODAL_LOOPS_PERMITTED=1
  JUCE_DISPLAY_SPLASH_SCREEN=0
  JUCE_STRICT_REFCOUNTEDPOINTER=1
  $<IF:$<CONFIG:Debug>,DEBUG=1 _DEBUG=1,NDEBUG=1>)
target_link_libraries(vantor_juce PUBLIC vantor_juce_platform Threads::Threads vantor_sanitizers)

# Only the desktop program and its tests need the GUI module.
if(VANTOR_BUILD_APP)
add_library(vantor_juce_gui STATIC "${_juce_dir}/juce_gui_basics/juce_gui_basics.cpp")
target_compile_options(vantor_juce_gui PRIVATE -w)
target_compile_definitions(vantor_juce_gui PUBLIC JUCE_MODULE_AVAILABLE_juce_gui_basics=1)
target_link_libraries(vantor_juce_gui PUBLIC vantor_juce)
if(WIN32)
  target_link_libraries(vantor_juce_gui PUBLIC dxgi)
endif()
endif()

unset(_juce_dir)
unset(_juce_platform_definitions)
