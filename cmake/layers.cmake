# Folders as layers the build enforces. A layer is one folder of the tree built as its own
# static library, which sees only the folders it may use:
#
#   sidecut_layer(<folder> [USES <folder>...] [LINKS <target>...])
#
# makes the library ${SIDECUT_LAYER_PREFIX}<folder> from <folder>/**.cpp, linked to the libraries
# of the folders it USES (each declared before it, so the layers cannot form a cycle) and to the
# LINKS targets. It may include its own folder and every folder its USES may include, and no
# other folder of the tree:
#
# - Its sources see the tree only through an include root of its own,
#   ${CMAKE_BINARY_DIR}/layer_roots/<folder>, holding a link to each folder it may include: an
#   include of any other folder ("contact/coin.h" in core/) does not resolve, and the compiler
#   stops there. (The LINKS targets bring their own roots: platform/'s holds platform/ only.)
# - What the compiler cannot see is checked before the library compiles
#   (cmake/check_layer_includes.cmake, over every file of the folder): a header that no source
#   of its folder includes, and an include that climbs out of the folder ("../core/x.h", which
#   resolves beside the including file, not through the include root).
#
# SIDECUT_LAYER_SOURCE_ROOT is the folder holding the layers (default: the project's source
# folder); SIDECUT_LAYER_PREFIX names the libraries (default: sidecut_game_).

set(SIDECUT_LAYER_CHECK ${CMAKE_CURRENT_LIST_DIR}/check_layer_includes.cmake)

# Makes the folder `root` hold a link to each of `source_root`/<folder> for the `folders`, and
# nothing else.
function(sidecut_include_root root source_root)
  file(REMOVE_RECURSE ${root})
  file(MAKE_DIRECTORY ${root})
  foreach(folder IN LISTS ARGN)
    file(CREATE_LINK ${source_root}/${folder} ${root}/${folder} SYMBOLIC)
  endforeach()
endfunction()

function(sidecut_layer folder)
  cmake_parse_arguments(ARG "" "" "USES;LINKS" ${ARGN})
  if(NOT DEFINED SIDECUT_LAYER_SOURCE_ROOT)
    set(SIDECUT_LAYER_SOURCE_ROOT ${CMAKE_SOURCE_DIR})
  endif()
  if(NOT DEFINED SIDECUT_LAYER_PREFIX)
    set(SIDECUT_LAYER_PREFIX sidecut_game_)
  endif()
  set(library ${SIDECUT_LAYER_PREFIX}${folder})

  # What it may include: its own folder, and what each folder it uses may include.
  set(allowed ${folder})
  set(uses_libraries "")
  foreach(used IN LISTS ARG_USES)
    get_property(used_allowed GLOBAL PROPERTY SIDECUT_LAYER_ALLOWED_${used})
    if(NOT used_allowed)
      message(FATAL_ERROR "layer ${folder}/ uses ${used}/, which is not a layer declared before "
                          "it: declare the layers lowest first")
    endif()
    list(APPEND allowed ${used_allowed})
    list(APPEND uses_libraries ${SIDECUT_LAYER_PREFIX}${used})
  endforeach()
  list(REMOVE_DUPLICATES allowed)
  set_property(GLOBAL PROPERTY SIDECUT_LAYER_ALLOWED_${folder} ${allowed})
  set_property(GLOBAL APPEND PROPERTY SIDECUT_LAYERS ${folder})

  set(root ${CMAKE_BINARY_DIR}/layer_roots/${folder})
  sidecut_include_root(${root} ${SIDECUT_LAYER_SOURCE_ROOT} ${allowed})

  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${SIDECUT_LAYER_SOURCE_ROOT}/${folder}/*.cpp")
  file(GLOB_RECURSE files CONFIGURE_DEPENDS "${SIDECUT_LAYER_SOURCE_ROOT}/${folder}/*")
  add_library(${library} STATIC ${sources})
  target_include_directories(${library} PRIVATE ${root})
  target_link_libraries(${library} PUBLIC ${uses_libraries} ${ARG_LINKS})

  # What the check lets it include: the same, and the folders that the LINKS targets of the
  # layer and of the layers it uses show through their own roots (platform/).
  set(seen ${allowed})
  foreach(target IN LISTS ARG_LINKS)
    get_property(target_folders GLOBAL PROPERTY SIDECUT_ROOT_FOLDERS_${target})
    list(APPEND seen ${target_folders})
  endforeach()
  foreach(used IN LISTS ARG_USES)
    get_property(used_seen GLOBAL PROPERTY SIDECUT_LAYER_SEEN_${used})
    list(APPEND seen ${used_seen})
  endforeach()
  list(REMOVE_DUPLICATES seen)
  set_property(GLOBAL PROPERTY SIDECUT_LAYER_SEEN_${folder} ${seen})

  string(REPLACE ";" "," seen_text "${seen}")
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/layer_checks/${folder}.checked)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DSOURCE_ROOT=${SIDECUT_LAYER_SOURCE_ROOT} -DFOLDER=${folder}
            -DALLOWED=${seen_text} -DSTAMP=${stamp} -P ${SIDECUT_LAYER_CHECK}
    DEPENDS ${files} ${SIDECUT_LAYER_CHECK}
    COMMENT "Checking the includes of ${folder}/"
    VERBATIM)
  add_custom_target(${library}_includes DEPENDS ${stamp})
  add_dependencies(${library} ${library}_includes)
endfunction()

# Records that `target` shows its users the `folders` through its include root, so that a
# layer linking it may include them.
function(sidecut_root_folders target)
  set_property(GLOBAL PROPERTY SIDECUT_ROOT_FOLDERS_${target} ${ARGN})
endfunction()
