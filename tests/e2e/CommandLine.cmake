# What the command line says when a run cannot do what it was asked, and that a script runs to
# its quit: a headless screenshot is refused (there is nothing drawn), a headless script goes on
# past 600 frames to its quit, a script without a quit ends the run and says so, --frames that
# cut a script short say so, and the save tool's help is no error.
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})
set(failures "")

execute_process(COMMAND ${EMBERWILD} --headless --frames 5 --data-dir ${OUT}/data --screenshot ${OUT}/shot.png
                RESULT_VARIABLE rc ERROR_VARIABLE err OUTPUT_QUIET)
if(NOT rc EQUAL 2 OR NOT err MATCHES "--screenshot needs a window" OR EXISTS ${OUT}/shot.png)
  list(APPEND failures "--headless --screenshot: exit ${rc}, said: ${err}")
endif()

# 13.5 s at 0.02 s a frame is 675 frames, past the 600 of a plain headless run
file(WRITE ${OUT}/long.txt "13.0 dump ${OUT}/late.json\n13.5 quit\n")
execute_process(COMMAND ${EMBERWILD} --headless --dt 0.02 --seed 7 --data-dir ${OUT}/data --script ${OUT}/long.txt
                RESULT_VARIABLE rc ERROR_VARIABLE err OUTPUT_QUIET)
if(NOT rc EQUAL 0 OR NOT EXISTS ${OUT}/late.json)
  list(APPEND failures "a script past 600 frames did not reach its line at 13 s (exit ${rc}): ${err}")
endif()

file(WRITE ${OUT}/noquit.txt "0.2 press Jump\n")
execute_process(COMMAND ${EMBERWILD} --headless --dt 0.02 --seed 7 --data-dir ${OUT}/data --script ${OUT}/noquit.txt
                RESULT_VARIABLE rc ERROR_VARIABLE err OUTPUT_QUIET)
if(NOT rc EQUAL 0 OR NOT err MATCHES "ended without 'quit'")
  list(APPEND failures "a script without quit: exit ${rc}, said: ${err}")
endif()

file(WRITE ${OUT}/cut.txt "5.0 quit\n")
execute_process(COMMAND ${EMBERWILD} --headless --dt 0.02 --frames 10 --seed 7 --data-dir ${OUT}/data
                        --script ${OUT}/cut.txt
                RESULT_VARIABLE rc ERROR_VARIABLE err OUTPUT_QUIET)
if(NOT rc EQUAL 0 OR NOT err MATCHES "before the script's end")
  list(APPEND failures "--frames cutting a script short: exit ${rc}, said: ${err}")
endif()

execute_process(COMMAND ${SAVE_TOOL} --help RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT out MATCHES "emberwild-save dump FILE")
  list(APPEND failures "emberwild-save --help: exit ${rc}, printed: ${out}${err}")
endif()

if(failures)
  string(JOIN "\n" text ${failures})
  message(FATAL_ERROR "${text}")
endif()
