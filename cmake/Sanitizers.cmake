# Sanitizer and fuzzing instrumentation for the whole build.
if(QE_SANITIZE)
  # Every finding stops the program, so a test that meets one fails instead of printing on.
  add_compile_options(-fsanitize=${QE_SANITIZE} -fno-omit-frame-pointer -fno-sanitize-recover=all)
  add_link_options(-fsanitize=${QE_SANITIZE})
endif()
if(QE_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "QE_FUZZ needs clang (libFuzzer): configure with CC=clang CXX=clang++")
  endif()
  # Coverage feedback from every library; the fuzz programs themselves link libFuzzer's main.
  add_compile_options(-fsanitize=fuzzer-no-link -g)
endif()
