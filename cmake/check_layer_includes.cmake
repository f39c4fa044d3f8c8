# The include check of one layer (cmake/layers.cmake), run as a build step before the layer's
# library compiles:
#   cmake -DSOURCE_ROOT=<tree> -DFOLDER=<folder> -DALLOWED=<folder>,<folder>... -DSTAMP=<file>
#         -P check_layer_includes.cmake
# Every file under <tree>/<folder> may include a path whose first part names a folder of the
# tree only when that folder is ALLOWED, and no include may climb with "..". On success it
# writes STAMP; otherwise it names each offending include (file:line) and fails.

cmake_minimum_required(VERSION 3.25)

string(REPLACE "," ";" allowed "${ALLOWED}")
file(GLOB tree_entries RELATIVE ${SOURCE_ROOT} ${SOURCE_ROOT}/*)
set(tree_folders "")
foreach(entry IN LISTS tree_entries)
  if(IS_DIRECTORY ${SOURCE_ROOT}/${entry})
    list(APPEND tree_folders ${entry})
  endif()
endforeach()

set(include_regex "^[ \t]*#[ \t]*include[ \t]*[\"<]([^\">]*)[\">]")

# Why `path` may not be included, or "" when it may.
function(refusal path out)
  set(${out} "" PARENT_SCOPE)
  if(path MATCHES "(^|/)\\.\\.(/|$)")
    set(${out} "climbs out of the folder with \"..\"" PARENT_SCOPE)
    return()
  endif()
  if(path MATCHES "^([^/]+)/")
    set(first ${CMAKE_MATCH_1})
    if(first IN_LIST tree_folders AND NOT first IN_LIST allowed)
      set(${out} "${first}/ is not a layer ${FOLDER}/ may use" PARENT_SCOPE)
    endif()
  endif()
endfunction()

file(GLOB_RECURSE files ${SOURCE_ROOT}/${FOLDER}/*)
set(faults "")
foreach(file IN LISTS files)
  file(READ ${file} text)
  # Semicolons, brackets and backslashes would change how the text splits into lines.
  string(REGEX REPLACE "[];[\\]" "" text "${text}")
  string(REPLACE "\n" ";" lines "${text}")
  file(RELATIVE_PATH shown ${SOURCE_ROOT} ${file})
  set(number 0)
  foreach(line IN LISTS lines)
    math(EXPR number "${number} + 1")
    if(line MATCHES "${include_regex}")
      set(path "${CMAKE_MATCH_1}")
      refusal("${path}" why)
      if(why)
        string(APPEND faults "  ${shown}:${number}: includes \"${path}\": ${why}\n")
      endif()
    endif()
  endforeach()
endforeach()

if(faults)
  list(REMOVE_ITEM allowed ${FOLDER})
  string(REPLACE ";" ", " uses "${allowed}")
  message(FATAL_ERROR "Includes that break the layering of ${FOLDER}/ (it sees: ${uses}):\n"
                      "${faults}")
endif()
file(WRITE ${STAMP} "")
