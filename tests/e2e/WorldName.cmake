# A world name that is not a single safe path segment is refused with exit code 2.
foreach(name "../escape" "a/b" ".." "with space")
  execute_process(COMMAND ${EMBERWILD} --headless --frames 1 --world "${name}" RESULT_VARIABLE rc
                  ERROR_VARIABLE err OUTPUT_QUIET)
  if(NOT rc EQUAL 2 OR NOT err MATCHES "world name")
    message(FATAL_ERROR "--world '${name}' gave exit ${rc}: ${err}")
  endif()
endforeach()
