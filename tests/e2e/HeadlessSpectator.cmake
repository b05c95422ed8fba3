# --spectator without a window: the world alone, its streaming centre moved by --centre-velocity,
# and --dt taken as the game time of every frame even above the engine's usual 1/3 s cap.
execute_process(COMMAND ${EMBERWILD} --headless --spectator --frames 60 --dt 0.5 --quality low
                        --centre 0,20,0 --centre-velocity 10,-4 --data-dir ${OUT}.data --dump ${OUT}
                RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "emberwild exited with ${rc}")
endif()
file(READ ${OUT} dump)
string(JSON x GET "${dump}" centre 0)
string(JSON z GET "${dump}" centre 2)
string(JSON t GET "${dump}" time)
# 60 frames of 0.5 s: 30 s of game time, so the centre went 300 east and 120 south
if(x LESS 299 OR x GREATER 301 OR z LESS -121 OR z GREATER -119 OR t LESS 29.9)
  message(FATAL_ERROR "the centre is at ${x}, ${z} after ${t} s of game time (want 300, -120 after 30 s)")
endif()
