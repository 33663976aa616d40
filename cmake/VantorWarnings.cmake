# Compiler settings every target of our own links: warnings on, and the sanitizers when asked.
add_library(vantor_warnings INTERFACE)
target_compile_options(vantor_warnings INTERFACE -Wall -Wextra)

add_library(vantor_sanitizers INTERFACE)
if(VANTOR_SANITIZE)
  target_compile_options(vantor_sanitizers INTERFACE
    -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(vantor_sanitizers INTERFACE -fsanitize=address,undefined)
  # With clang everything under test (JUCE too) carries coverage instrumentation, so the fuzz
  # targets see the branches of the readers they drive and not only their own few.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    target_compile_options(vantor_sanitizers INTERFACE -fsanitize=fuzzer-no-link)
  endif()
endif()
