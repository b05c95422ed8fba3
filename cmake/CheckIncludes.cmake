# Fails when a file of LIBRARY includes a header of a library that LIBRARY does not declare, or a
# private header of another library. Run by the build before the library compiles (see
# ew_check_includes in Emberwild.cmake), and by the tests on small fixtures.
#   -DLIBRARY=name -DTABLE=file ("name folder dep,dep" a line) -DSOURCE_ROOT=src -DSTAMP=file
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/LayerIncludes.cmake)
ew_read_layer_table(${TABLE})
set(allowed ${layer_deps_${LIBRARY}} ${LIBRARY})

ew_library_files(${SOURCE_ROOT} ${layer_folder_${LIBRARY}} files)
set(errors "")
foreach(f IN LISTS files)
  file(RELATIVE_PATH rel ${SOURCE_ROOT} ${f})
  ew_includes_of(${f} paths)
  foreach(path IN LISTS paths)
    ew_header_folder(${path} dir)
    if(NOT DEFINED owner_${dir})
      list(APPEND errors "${rel}: \"${path}\" is not a header of ${LIBRARY} or of a library declared before it")
      continue()
    endif()
    set(owner ${owner_${dir}})
    if(NOT owner IN_LIST allowed)
      list(APPEND errors "${rel}: \"${path}\" belongs to ${owner}, which ${LIBRARY} does not declare")
    elseif(path MATCHES "/private/" AND NOT owner STREQUAL LIBRARY)
      list(APPEND errors "${rel}: \"${path}\" is private to ${owner}")
    endif()
  endforeach()
endforeach()
if(errors)
  list(JOIN errors "\n  " text)
  message(FATAL_ERROR "Layer check of ${LIBRARY} failed:\n  ${text}\n"
                      "Declare the dependency in src/CMakeLists.txt and src/README.md, or move the code.")
endif()
file(TOUCH ${STAMP})
