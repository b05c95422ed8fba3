# The graphics level is a setting that lasts: a run with --quality low, then a run in the same data
# folder without the option, must stream the same (low) number of chunks. A high run in a folder
# of its own streams more, so the equality is the level's doing.
file(REMOVE_RECURSE ${DATA} ${DATA}.high)
function(chunks_of name args out)
  execute_process(COMMAND ${EMBERWILD} --headless --frames 150 ${args} --dump ${OUT}.${name}.json
                  RESULT_VARIABLE rc OUTPUT_QUIET)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${name} run exited with ${rc}")
  endif()
  file(READ ${OUT}.${name}.json dump)
  string(JSON count GET "${dump}" world chunkCount)
  set(${out} ${count} PARENT_SCOPE)
endfunction()

chunks_of(low "--quality;low;--data-dir;${DATA}" low)
chunks_of(again "--data-dir;${DATA}" again)
chunks_of(high "--quality;high;--data-dir;${DATA}.high" high)
if(NOT again EQUAL low OR NOT low LESS high)
  message(FATAL_ERROR "chunks: ${low} with --quality low, ${again} in the next run without the option, "
                      "${high} with --quality high")
endif()
