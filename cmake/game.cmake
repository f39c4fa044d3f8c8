# The game's components and scene content: one library so the app and the
# end-to-end tests share exactly the same build of them.
set(SIDECUT_GAME_DIRS session core track controls contact endrun garage settings ads loading scenes)
set(game_sources "")
foreach(dir IN LISTS SIDECUT_GAME_DIRS)
  file(GLOB_RECURSE dir_sources CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/${dir}/*.cpp")
  list(APPEND game_sources ${dir_sources})
endforeach()
add_library(sidecut_game STATIC ${game_sources})
target_include_directories(sidecut_game PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(sidecut_game PUBLIC sidecut_platform)
