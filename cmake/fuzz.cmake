# The fuzz build: clang's libFuzzer over code built with AddressSanitizer and
# UndefinedBehaviorSanitizer; every library carries the coverage the fuzzer
# steers by.
if(PUCKVALE_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "PUCKVALE_FUZZ needs clang (CC=clang CXX=clang++)")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
