# Cross-compiles for 64-bit Windows with Debian's MinGW-w64 compilers (the posix-thread flavour,
# which std::thread and std::mutex need). Use with -DCMAKE_TOOLCHAIN_FILE=<this file>.
#
# Libraries built for Windows by scripts/setup-windows.sh (libpng, libjpeg, GLEW) live outside
# the MinGW sysroot; point VANTOR_WINDOWS_THIRD_PARTY_DIR at their prefix (the folder holding
# include/ and lib/) so that find_package and find_library see them.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(_vantor_mingw x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${_vantor_mingw}-gcc-posix)
set(CMAKE_CXX_COMPILER ${_vantor_mingw}-g++-posix)
set(CMAKE_RC_COMPILER ${_vantor_mingw}-windres)

set(VANTOR_WINDOWS_THIRD_PARTY_DIR "" CACHE PATH
  "Prefix of the libraries built for Windows by scripts/setup-windows.sh (include/, lib/)")
# try_compile projects re-read this file without our cache: hand the folder on to them too.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES VANTOR_WINDOWS_THIRD_PARTY_DIR)

# Debian installs the MinGW headers and import libraries (and libz-mingw-w64-dev's zlib) here.
set(CMAKE_FIND_ROOT_PATH /usr/${_vantor_mingw})
if(VANTOR_WINDOWS_THIRD_PARTY_DIR)
  list(APPEND CMAKE_FIND_ROOT_PATH "${VANTOR_WINDOWS_THIRD_PARTY_DIR}")
  if(NOT VANTOR_WINDOWS_THIRD_PARTY_DIR IN_LIST CMAKE_PREFIX_PATH)
    list(APPEND CMAKE_PREFIX_PATH "${VANTOR_WINDOWS_THIRD_PARTY_DIR}")
  endif()
endif()

# Build tools (juceaide, code generators) are programs of this machine; headers, libraries and
# package files must be the Windows ones, never the host's.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Link libstdc++, libgcc and winpthreads in, so that programs and plugins import only system
# DLLs and run on a bare Windows (or Wine) without the MinGW runtime DLLs beside them.
set(_vantor_static_runtime "-static -static-libgcc -static-libstdc++")
set(CMAKE_EXE_LINKER_FLAGS_INIT "${_vantor_static_runtime}")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "${_vantor_static_runtime}")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "${_vantor_static_runtime}")

# Debian's MinGW zlib comes as both libz.a and the zlib1.dll import library libz.dll.a, which
# FindZLIB (and so FindPNG) would otherwise pick: take the static one.
set(ZLIB_USE_STATIC_LIBS ON)

# JUCE's unity sources hold more sections than the default COFF object format allows ("file too
# big" from the assembler); the big-object format lifts that limit.
set(CMAKE_CXX_FLAGS_INIT "-Wa,-mbig-obj")

unset(_vantor_static_runtime)
unset(_vantor_mingw)
