# Compiles `#include "HEADER"` with FLAGS; EXPECTED is "compiles" or "fails" (the header not
# found, not some other error).
file(WRITE ${SCRATCH} "#include \"${HEADER}\"\n")
execute_process(COMMAND ${COMPILER} -std=c++20 -fsyntax-only ${FLAGS} ${SCRATCH}
                RESULT_VARIABLE result ERROR_VARIABLE errors)
if(EXPECTED STREQUAL "compiles" AND NOT result EQUAL 0)
  message(FATAL_ERROR "${HEADER} should compile here:\n${errors}")
elseif(EXPECTED STREQUAL "fails")
  if(result EQUAL 0)
    message(FATAL_ERROR "${HEADER} compiled, but it lies above this layer")
  elseif(NOT errors MATCHES "${HEADER}: No such file|${HEADER}. file not found")
    message(FATAL_ERROR "${HEADER} failed for another reason than not being found:\n${errors}")
  endif()
endif()
