# Runs the windowed game under SDL's offscreen driver for a fixed number of frames over a fixed
# place, writes a screenshot and lets the checker judge it as a viewer would.
file(REMOVE ${OUT})
file(MAKE_DIRECTORY ${DATA})
execute_process(COMMAND ${EMBERWILD} --spectator --frames 240 --dt 0.0166 --seed 7 --data-dir ${DATA} --centre 5,30,5
                        --width 640 --height 360 --screenshot ${OUT}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "emberwild --screenshot failed (${rc}):\n${out}\n${err}")
endif()
if(NOT EXISTS ${OUT})
  message(FATAL_ERROR "no screenshot was written:\n${err}")
endif()
execute_process(COMMAND ${CHECK} ${OUT} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the screenshot does not look right:\n${out}\n${err}")
endif()
message(STATUS "${out}")
