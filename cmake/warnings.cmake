# Warnings on for the project's own code; kept clean, and errors in CI.
function(puckvale_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
                                           -Wno-unused-parameter)
  if(PUCKVALE_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
