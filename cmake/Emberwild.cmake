# Shared build rules: warnings, sanitizers, and the one-library-per-folder helper.

set(EW_WARNINGS -Wall -Wextra -Wpedantic)

if(EW_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# ew_library(NAME FOLDER [DEPS lib...] [SYSTEM_DEPS target...])
# Builds every .cpp in src/FOLDER and src/FOLDER/private into the library emberwild_NAME.
#
# Layers are checked twice, so that an include the dependency table does not allow fails the build:
# - each library's include folder is generated: links to its own public headers (the .h files at
#   the root of its folder, never those of a library nested below it), its private/ headers for
#   itself only. A library sees the public headers of what it links, so a header from outside its
#   declared dependencies (and theirs) is not found by the compiler;
# - before a library compiles, tools/CheckIncludes.cmake reads every file of it and fails when one
#   includes a header of a library not named in DEPS (a dependency's dependency is not enough).
# Libraries must be declared after the libraries they depend on: the table is read in order.
set(EW_INCLUDE_ROOT ${CMAKE_BINARY_DIR}/include)
set_property(GLOBAL PROPERTY EW_LIBRARIES "")

function(ew_link_headers dir pattern out)
  file(GLOB headers CONFIGURE_DEPENDS ${EW_SOURCE_ROOT}/${pattern})
  file(REMOVE_RECURSE ${out})
  foreach(h IN LISTS headers)
    file(RELATIVE_PATH rel ${EW_SOURCE_ROOT} ${h})
    get_filename_component(parent ${out}/${rel} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${h} ${out}/${rel} SYMBOLIC)
  endforeach()
endfunction()

function(ew_library name folder)
  cmake_parse_arguments(ARG "" "" "DEPS;SYSTEM_DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS
    ${EW_SOURCE_ROOT}/${folder}/*.cpp
    ${EW_SOURCE_ROOT}/${folder}/private/*.cpp)
  file(GLOB own_files CONFIGURE_DEPENDS
    ${EW_SOURCE_ROOT}/${folder}/*.cpp ${EW_SOURCE_ROOT}/${folder}/*.h
    ${EW_SOURCE_ROOT}/${folder}/private/*.cpp ${EW_SOURCE_ROOT}/${folder}/private/*.h)
  set(target emberwild_${name})
  set(public_dir ${EW_INCLUDE_ROOT}/${name}/public)
  set(private_dir ${EW_INCLUDE_ROOT}/${name}/private)
  ew_link_headers(${folder} "${folder}/*.h" ${public_dir})
  ew_link_headers(${folder} "${folder}/private/*.h" ${private_dir})
  if(sources)
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC ${public_dir} PRIVATE ${private_dir})
    target_compile_options(${target} PRIVATE ${EW_WARNINGS})
    set(scope PUBLIC)
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${public_dir})
    set(scope INTERFACE)
  endif()
  foreach(dep IN LISTS ARG_DEPS)
    if(NOT TARGET emberwild_${dep})
      message(FATAL_ERROR "${name}: dependency ${dep} is not declared before it")
    endif()
    target_link_libraries(${target} ${scope} emberwild_${dep})
  endforeach()
  if(ARG_SYSTEM_DEPS)
    target_link_libraries(${target} ${scope} ${ARG_SYSTEM_DEPS})
  endif()
  target_compile_definitions(${target} ${scope} EW_ASSET_DIR="${EW_ASSET_DIR}")

  # the table as declared, for the include check and the README comparison
  set_property(GLOBAL APPEND PROPERTY EW_LIBRARIES ${name})
  set_property(GLOBAL PROPERTY EW_FOLDER_${name} ${folder})
  set_property(GLOBAL PROPERTY EW_DEPS_${name} "${ARG_DEPS}")
  set_property(GLOBAL PROPERTY EW_FILES_${name} "${own_files}")
  if(sources AND own_files)
    ew_check_includes(${name})
  endif()
endfunction()

# Writes the table of the libraries declared so far ("name folder dep,dep" a line) to `file`,
# touching it only when it changes.
function(ew_write_layer_table file)
  get_property(libs GLOBAL PROPERTY EW_LIBRARIES)
  set(table "")
  foreach(lib IN LISTS libs)
    get_property(f GLOBAL PROPERTY EW_FOLDER_${lib})
    get_property(d GLOBAL PROPERTY EW_DEPS_${lib})
    string(REPLACE ";" "," d "${d}")
    string(APPEND table "${lib} ${f} ${d}\n")
  endforeach()
  file(WRITE ${file}.new "${table}")
  configure_file(${file}.new ${file} COPYONLY)
endfunction()

# Adds the build-time include check of one library: a stamp that depends on the library's files
# and must be made before it compiles.
function(ew_check_includes name)
  set(table_file ${CMAKE_BINARY_DIR}/layers/${name}.table)
  ew_write_layer_table(${table_file})
  get_property(files GLOBAL PROPERTY EW_FILES_${name})
  set(stamp ${CMAKE_BINARY_DIR}/layers/${name}.checked)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DLIBRARY=${name} -DTABLE=${table_file} -DSOURCE_ROOT=${EW_SOURCE_ROOT}
            -DSTAMP=${stamp} -P ${CMAKE_SOURCE_DIR}/cmake/CheckIncludes.cmake
    DEPENDS ${files} ${table_file} ${CMAKE_SOURCE_DIR}/cmake/CheckIncludes.cmake
            ${CMAKE_SOURCE_DIR}/cmake/LayerIncludes.cmake
    COMMENT "Checking the includes of ${name} against its declared dependencies"
    VERBATIM)
  add_custom_target(${name}_layers DEPENDS ${stamp})
  add_dependencies(emberwild_${name} ${name}_layers)
endfunction()

# ew_test(NAME FOLDER DEPS ...)
# One GoogleTest binary per test folder: every .cpp in tests/FOLDER.
function(ew_test name folder)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp)
  if(NOT sources)
    return()
  endif()
  set(target test_${name})
  add_executable(${target} ${sources})
  target_compile_options(${target} PRIVATE ${EW_WARNINGS})
  target_include_directories(${target} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  foreach(dep IN LISTS ARG_DEPS)
    target_link_libraries(${target} PRIVATE emberwild_${dep})
  endforeach()
  target_link_libraries(${target} PRIVATE GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${target} PRIVATE EW_TEST_SOURCE_DIR="${CMAKE_CURRENT_SOURCE_DIR}")
  gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 PROPERTIES LABELS ${name})
endfunction()

# ew_bench(NAME SOURCES ... DEPS ...)
function(ew_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  set(target bench_${name})
  add_executable(${target} ${ARG_SOURCES})
  target_compile_options(${target} PRIVATE ${EW_WARNINGS})
  foreach(dep IN LISTS ARG_DEPS)
    target_link_libraries(${target} PRIVATE emberwild_${dep})
  endforeach()
  target_link_libraries(${target} PRIVATE benchmark::benchmark)
endfunction()
