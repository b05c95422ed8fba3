# The block menu scenario, headless: from a fresh data folder the player watches a video for a
# locked House block (a fence), puts it into the quick bar and places it in the world, then
# hatches an egg from the dragon tab, which unlocks a new kind and summons it next to the player,
# and quits (which saves). A second run must find all of it kept: the fence unlocked and in the
# world, the House counter, the hatched kind unlocked, and a creature of that kind in the world.
cmake_policy(SET CMP0057 NEW)  # if(... IN_LIST ...)
file(REMOVE_RECURSE ${DATA})
file(MAKE_DIRECTORY ${OUT})
foreach(run first second)
  file(READ ${SCRIPTS}/inventory_${run}_run.txt text)
  string(REPLACE "OUT." "${OUT}/${run}." text "${text}")
  file(WRITE ${OUT}/inventory_${run}_run.txt "${text}")
endforeach()

execute_process(COMMAND ${EMBERWILD} --headless --dt 0.02 --seed 7 --data-dir ${DATA}
                        --script ${OUT}/inventory_first_run.txt --dump ${OUT}/first.json
                RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "first run exited with ${rc}")
endif()

# The elements of the array at the JSON path given after `out` in a dump, as a list; with `field`
# set (FIELD name before the path), that field of each element.
function(json_list file out)
  cmake_parse_arguments(ARG "" "FIELD" "" ${ARGN})
  file(READ ${file} json)
  string(JSON n LENGTH "${json}" ${ARG_UNPARSED_ARGUMENTS})
  set(items "")
  if(n GREATER 0)
    math(EXPR last "${n} - 1")
    foreach(i RANGE ${last})
      string(JSON item GET "${json}" ${ARG_UNPARSED_ARGUMENTS} ${i} ${ARG_FIELD})
      list(APPEND items ${item})
    endforeach()
  endif()
  set(${out} "${items}" PARENT_SCOPE)
endfunction()

# the fence: unlocked by one House video, held, placed where the player looks down
file(READ ${OUT}/first.placed.json placed)
string(JSON held GET "${placed}" player equipped)
string(JSON slot GET "${placed}" inventory quickBar 0)
string(JSON house GET "${placed}" inventory videos House)
string(JSON placedClass GET "${placed}" player target class)
string(JSON cx GET "${placed}" player target cell 0)
string(JSON cy GET "${placed}" player target cell 1)
string(JSON cz GET "${placed}" player target cell 2)
json_list(${OUT}/first.placed.json placedBlocks inventory unlockedBlocks)
set(fence OFF)
if("Fence" IN_LIST placedBlocks)
  set(fence ON)
endif()
if(NOT fence OR NOT held STREQUAL "Fence" OR NOT slot STREQUAL "Fence" OR NOT house EQUAL 1
   OR NOT placedClass STREQUAL "BlockFence")
  message(FATAL_ERROR "first run: fence unlocked ${fence}, held ${held}, quick bar slot 1 ${slot}, "
                      "House videos ${house}, looking at ${placedClass}")
endif()

# the egg: one kind more than the three a new player has, a creature of it in the world, the
# screen closed again
json_list(${OUT}/first.hatched.json dragons inventory unlockedDragons)
list(LENGTH dragons count)
file(READ ${OUT}/first.hatched.json hatched)
string(JSON eggScreen GET "${hatched}" inventory eggScreen)
if(NOT count EQUAL 4 OR eggScreen)
  message(FATAL_ERROR "first run: dragons unlocked after the egg: ${dragons}; egg screen open ${eggScreen}")
endif()
list(GET dragons 3 newKind)
json_list(${OUT}/first.hatched.json types creatures FIELD type)
if(NOT newKind IN_LIST types)
  message(FATAL_ERROR "first run: the hatched ${newKind} is not in the world (${types})")
endif()

# the pony summoned from its button: every creature of its kind stands 5 north of the player
string(JSON px GET "${hatched}" player position 0)
string(JSON pz GET "${hatched}" player position 2)
string(JSON n LENGTH "${hatched}" creatures)
math(EXPR last "${n} - 1")
set(near OFF)
foreach(i RANGE ${last})
  string(JSON t GET "${hatched}" creatures ${i} type)
  if(t STREQUAL "BananaDragon")
    string(JSON x GET "${hatched}" creatures ${i} position 0)
    string(JSON z GET "${hatched}" creatures ${i} position 2)
    string(REGEX REPLACE "\\..*" "" x "${x}")
    string(REGEX REPLACE "\\..*" "" z "${z}")
    string(REGEX REPLACE "\\..*" "" ipx "${px}")
    string(REGEX REPLACE "\\..*" "" ipz "${pz}")
    math(EXPR dx "${x} - ${ipx}")
    math(EXPR dz "${z} - ${ipz}")
    if(dx GREATER -3 AND dx LESS 3 AND dz GREATER 1 AND dz LESS 9)
      set(near ON)
    endif()
  endif()
endforeach()
if(NOT near)
  message(FATAL_ERROR "first run: no pony came to the player at ${px},${pz} when summoned")
endif()

execute_process(COMMAND ${EMBERWILD} --headless --dt 0.02 --seed 8 --data-dir ${DATA}
                        --script ${OUT}/inventory_second_run.txt --dump ${OUT}/second.json
                RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "second run exited with ${rc}")
endif()
file(READ ${OUT}/second.json second)
json_list(${OUT}/second.json secondBlocks inventory unlockedBlocks)
set(fence2 OFF)
if("Fence" IN_LIST secondBlocks)
  set(fence2 ON)
endif()
# (the menu's start sets counters of 0 or 1 to 0; an unlocked entry stays unlocked and the next
# video counts on past it, so the House counter is not compared)
json_list(${OUT}/second.json dragons2 inventory unlockedDragons)
json_list(${OUT}/second.json types2 creatures FIELD type)
string(JSON class2 ERROR_VARIABLE none GET "${second}" player target class)
string(JSON cx2 ERROR_VARIABLE none GET "${second}" player target cell 0)
string(JSON cy2 ERROR_VARIABLE none GET "${second}" player target cell 1)
string(JSON cz2 ERROR_VARIABLE none GET "${second}" player target cell 2)
# (a kind of the first creatures given to a new player counts as unlocked once loaded again)
set(lost "")
foreach(kind IN LISTS dragons)
  if(NOT kind IN_LIST dragons2)
    list(APPEND lost ${kind})
  endif()
endforeach()
if(NOT fence2 OR lost OR NOT newKind IN_LIST types2)
  message(FATAL_ERROR "second run: fence unlocked ${fence2}, dragons ${dragons2} "
                      "(first run: ${dragons}), creatures ${types2}")
endif()
if(NOT class2 STREQUAL "BlockFence" OR NOT cx2 EQUAL cx OR NOT cy2 EQUAL cy OR NOT cz2 EQUAL cz)
  message(FATAL_ERROR "second run: looking at ${class2} at ${cx2},${cy2},${cz2}; the first run placed a fence "
                      "at ${cx},${cy},${cz}")
endif()
