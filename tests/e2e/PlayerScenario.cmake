# The player scenario, headless: from a fresh data folder the player takes the fly video, flies to
# land, falls, walks, jumps, digs a block and places one, and quits; a second run must find the
# player where it was and the placed block in the world (a save file of its chunk). A bad script
# line, or a step that cannot happen, exits with 2.
file(REMOVE_RECURSE ${DATA})
execute_process(COMMAND ${EMBERWILD} --headless --dt 0.02 --frames 1100 --seed 7 --data-dir ${DATA}
                        --script ${SCRIPTS}/player_first_run.txt --dump ${OUT}.first.json
                RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "first run exited with ${rc}")
endif()
file(READ ${OUT}.first.json first)
string(JSON grounded GET "${first}" player grounded)
string(JSON targetClass GET "${first}" player target class)
string(JSON cx GET "${first}" player target cell 0)
string(JSON cy GET "${first}" player target cell 1)
string(JSON cz GET "${first}" player target cell 2)
string(JSON px GET "${first}" player position 0)
string(JSON py GET "${first}" player position 1)
string(JSON pz GET "${first}" player position 2)
string(JSON flyTime GET "${first}" player flyTimeRemaining)
if(NOT grounded STREQUAL "ON" OR NOT targetClass STREQUAL "BlockBrick" OR py LESS 11)
  message(FATAL_ERROR "first run: grounded ${grounded}, looking at ${targetClass} at ${cx},${cy},${cz}, "
                      "player at ${px},${py},${pz}")
endif()
# the fly video at 1 s gave 600 s of flying, which count down until the quit at 19.5 s
if(flyTime LESS 575 OR flyTime GREATER 600)
  message(FATAL_ERROR "first run: ${flyTime} s of flying left at the quit; the fly video gives 600")
endif()
file(GLOB saves ${DATA}/voxelGameSaves/world2/*.bin)
if(NOT saves)
  message(FATAL_ERROR "first run: no chunk save file in ${DATA}/voxelGameSaves/world2")
endif()

execute_process(COMMAND ${EMBERWILD} --headless --dt 0.02 --frames 400 --seed 8 --data-dir ${DATA}
                        --script ${SCRIPTS}/player_second_run.txt --dump ${OUT}.second.json
                RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "second run exited with ${rc}")
endif()
file(READ ${OUT}.second.json second)
string(JSON targetClass2 GET "${second}" player target class)
string(JSON cx2 GET "${second}" player target cell 0)
string(JSON cy2 GET "${second}" player target cell 1)
string(JSON cz2 GET "${second}" player target cell 2)
string(JSON qx GET "${second}" player position 0)
string(JSON qy GET "${second}" player position 1)
string(JSON qz GET "${second}" player position 2)
# the body settles onto the ground after the restore: within 0.05 on every axis
function(hundredths value out)
  string(REGEX MATCH "^(-?)([0-9]+)\\.?([0-9]*)" _ "${value}")
  set(frac "${CMAKE_MATCH_3}00")
  string(SUBSTRING "${frac}" 0 2 frac)
  math(EXPR v "${CMAKE_MATCH_2} * 100 + 1${frac} - 100")
  if(CMAKE_MATCH_1)
    math(EXPR v "0 - ${v}")
  endif()
  set(${out} ${v} PARENT_SCOPE)
endfunction()
foreach(pair "${px};${qx}" "${py};${qy}" "${pz};${qz}")
  list(GET pair 0 a)
  list(GET pair 1 b)
  hundredths(${a} ha)
  hundredths(${b} hb)
  math(EXPR d "${ha} - ${hb}")
  if(d GREATER 5 OR d LESS -5)
    message(FATAL_ERROR "second run: the player is at ${qx},${qy},${qz}, the first run quit at ${px},${py},${pz}")
  endif()
endforeach()
if(NOT targetClass2 STREQUAL "BlockBrick" OR NOT cx2 EQUAL cx OR NOT cy2 EQUAL cy OR NOT cz2 EQUAL cz)
  message(FATAL_ERROR "second run: looking at ${targetClass2} at ${cx2},${cy2},${cz2}; "
                      "the first run left a brick at ${cx},${cy},${cz}")
endif()

# a malformed line, and a step that cannot happen (here a tap on a button that is not there: the
# fly question's answer is "Advert"), are reported with their line number and the run exits with 2
function(expect_script_fails name text line what)
  file(WRITE ${OUT}.${name}.txt "${text}")
  execute_process(COMMAND ${EMBERWILD} --headless --dt 0.02 --frames 200 --data-dir ${DATA}.bad
                          --script ${OUT}.${name}.txt
                  RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(NOT rc EQUAL 2 OR NOT err MATCHES "line ${line}: ${what}")
    message(FATAL_ERROR "${name} script: exit ${rc}, message '${err}'")
  endif()
endfunction()
expect_script_fails(malformed "0.0 equip BrickRed\n1.0 hold\n" 2 "'hold' takes 1")
expect_script_fails(missing-button "0.0 equip BrickRed\n0.5 toggle Fly on\n1.0 click ButtonAdvert\n1.5 quit\n" 3
                    "click ButtonAdvert: no active object")
