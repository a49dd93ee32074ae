# Sanitizer and fuzzing builds: every target of ours and the tests under AddressSanitizer and
# UndefinedBehaviorSanitizer (make check-asan); with TARVEK_FUZZ also the libFuzzer targets (make fuzz).
option(TARVEK_SANITIZE "build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(TARVEK_FUZZ "also build the libFuzzer targets of tests/fuzz (clang only; turns the sanitizers on)" OFF)

if(TARVEK_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "TARVEK_FUZZ needs clang (libFuzzer): configure with CC=clang CXX=clang++")
  endif()
  set(TARVEK_SANITIZE ON)
endif()

if(TARVEK_SANITIZE)
  # Any undefined behaviour stops the program, so a test that meets it fails instead of printing a line.
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
  if(TARVEK_FUZZ)
    add_compile_options(-fsanitize=fuzzer-no-link)
  endif()
endif()
