# Runs 300 headless frames of low-quality streaming around a moving centre and checks the dump:
# chunks loaded and meshed, the loading overlay hidden.
execute_process(COMMAND ${EMBERWILD} --headless --frames 300 --seed 5 --quality low --centre 5,20,5
                        --centre-velocity 12,0 --data-dir ${OUT}.data --dump ${OUT}
                RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "emberwild exited with ${rc}")
endif()
file(READ ${OUT} dump)
string(JSON frame GET "${dump}" frame)
string(JSON chunks GET "${dump}" world chunkCount)
string(JSON showing GET "${dump}" loading showing)
string(JSON panel GET "${dump}" loading panelActive)
string(JSON first GET "${dump}" world chunks 0)
string(JSON opaque GET "${first}" vertices opaque)
string(JSON cells GET "${first}" nonEmptyCells)
if(NOT frame EQUAL 300 OR chunks LESS 9 OR NOT showing STREQUAL "OFF" OR NOT panel STREQUAL "OFF"
   OR opaque LESS 1 OR cells LESS 100)
  message(FATAL_ERROR "unexpected dump: frame ${frame}, ${chunks} chunks, showing ${showing}, panel ${panel}, "
                      "first chunk ${cells} cells ${opaque} opaque vertices")
endif()
