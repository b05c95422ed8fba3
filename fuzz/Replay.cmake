# Every fuzz target's corpus replayed through its entry once per test run, in the ordinary
# builds (compiled without libFuzzer), so what fuzzing found and kept keeps reading cleanly.
set(ew_fuzz_dir ${PROJECT_SOURCE_DIR}/fuzz)
function(ew_fuzz_replay name source corpus)
  add_executable(replay_${name} ${ew_fuzz_dir}/${source} ${ew_fuzz_dir}/replay/ReplayMain.cpp)
  target_compile_options(replay_${name} PRIVATE ${EW_WARNINGS})
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # GCC 12 sees an overlap that cannot happen in std::string's copy when it inlines at -O3
    target_compile_options(replay_${name} PRIVATE -Wno-restrict)
  endif()
  target_include_directories(replay_${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(replay_${name} PRIVATE ${ARGN})
  add_test(NAME fuzz_replay_${name} COMMAND replay_${name} ${ew_fuzz_dir}/${corpus})
endfunction()
ew_fuzz_replay(nrbf nrbf/NrbfFuzz.cpp nrbf/corpus emberwild_engine_nrbf)
ew_fuzz_replay(xml xml/XmlFuzz.cpp xml/corpus emberwild_engine_xml)
ew_fuzz_replay(save_file saves/SaveFileFuzz.cpp saves/corpus emberwild_persistence emberwild_blocks emberwild_world
               emberwild_engine_scene emberwild_engine_core)
ew_fuzz_replay(net net/NetMessageFuzz.cpp net/corpus emberwild_netgame emberwild_engine_net emberwild_engine_scene
               emberwild_engine_core)
ew_fuzz_replay(netplay netplay/NetplayFuzz.cpp netplay/corpus emberwild_netplay emberwild_persistence emberwild_blocks
               emberwild_world emberwild_engine_scene emberwild_engine_core)
