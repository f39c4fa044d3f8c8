# The game's folders, each its own library (sidecut_game_<folder>) that sees only the folders it
# uses (cmake/layers.cmake: an include of any other folder fails the build). Lowest first; the
# graph is drawn in docs/architecture.md ("The game's folders, as the build enforces them").
# The base: the game session, and the words every component shares (saved keys, scene names,
# saved counts, number formats, the tuning).
sidecut_layer(session LINKS sidecut_platform)
# The advert manager and the adverts the game shows.
sidecut_layer(ads USES session)
# The run controller, the car, the cameras.
sidecut_layer(core USES session ads)
sidecut_layer(track USES session core)
sidecut_layer(controls USES session core)
sidecut_layer(garage USES session controls)
sidecut_layer(endrun USES session core ads)
# The crash and the pickups: what a run's contacts set off.
sidecut_layer(contact USES session core controls ads garage endrun)
sidecut_layer(settings USES session)
sidecut_layer(loading USES session)
# The scenes build and wire everything.
sidecut_layer(scenes USES session ads core track controls garage endrun contact settings loading)

# The whole game, one name for the app, the tests, the benchmarks and the fuzzer; they see the
# tree from its root.
add_library(sidecut_game INTERFACE)
get_property(game_layers GLOBAL PROPERTY SIDECUT_LAYERS)
foreach(layer IN LISTS game_layers)
  target_link_libraries(sidecut_game INTERFACE sidecut_game_${layer})
endforeach()
target_include_directories(sidecut_game INTERFACE ${CMAKE_SOURCE_DIR})
target_link_libraries(sidecut_game INTERFACE sidecut_platform)
