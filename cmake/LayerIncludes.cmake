# Shared by the include check and the table comparison: what the files of a library include.
#   ew_read_layer_table(TABLE)  sets owner_<folder> = library for every row, and for every library
#                               layer_folder_<lib>, layer_deps_<lib> (sorted), and layer_libraries
#   ew_library_files(ROOT FOLDER OUT)  the .cpp and .h files of a library's folder and private/
#   ew_includes_of(FILE OUT)    the quoted include paths of one file
macro(ew_read_layer_table table)
  file(STRINGS ${table} _rows)
  set(layer_libraries "")
  foreach(_row IN LISTS _rows)
    string(REPLACE " " ";" _cols "${_row}")
    list(GET _cols 0 _lib)
    list(GET _cols 1 _folder)
    set(_deps "")
    list(LENGTH _cols _n)
    if(_n GREATER 2)
      list(GET _cols 2 _d)
      string(REPLACE "," ";" _deps "${_d}")
    endif()
    list(SORT _deps)
    set(owner_${_folder} ${_lib})
    set(layer_folder_${_lib} ${_folder})
    set(layer_deps_${_lib} "${_deps}")
    list(APPEND layer_libraries ${_lib})
  endforeach()
endmacro()

function(ew_library_files root folder out)
  file(GLOB files ${root}/${folder}/*.cpp ${root}/${folder}/*.h ${root}/${folder}/private/*.cpp
       ${root}/${folder}/private/*.h)
  set(${out} "${files}" PARENT_SCOPE)
endfunction()

function(ew_includes_of file out)
  file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  set(paths "")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*$" "\\1" path "${line}")
    list(APPEND paths ${path})
  endforeach()
  set(${out} "${paths}" PARENT_SCOPE)
endfunction()

# The folder whose library owns an included header ("world/private/X.h" -> "world").
function(ew_header_folder path out)
  get_filename_component(dir ${path} DIRECTORY)
  string(REGEX REPLACE "/private$" "" dir "${dir}")
  set(${out} "${dir}" PARENT_SCOPE)
endfunction()
