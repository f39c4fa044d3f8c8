# The browser build's libraries, under the names the desktop's find modules give them. SDL2,
# SDL2_mixer, SDL2_ttf with FreeType, Bullet and SQLite are built for the web by scripts/web
# from Debian's source packages; GLM, CLI11 and nlohmann-json are the host's header-only
# packages, seen through a folder that holds only them.
set(SIDECUT_WEB_PREFIXES "" CACHE STRING "Install prefixes of the libraries built for the web")
set(SIDECUT_WEB_FONTS "/usr/share/fonts/truetype/dejavu" CACHE PATH
    "Folder holding DejaVuSans.ttf and DejaVuSans-Bold.ttf, packed with the page")

# Exceptions are caught as on the desktop (a script error, a renderer that cannot start).
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

function(sidecut_web_library variable name)
  find_library(${variable} ${name} PATHS ${SIDECUT_WEB_PREFIXES} PATH_SUFFIXES lib
               NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
endfunction()
function(sidecut_web_headers variable header suffix)
  find_path(${variable} ${header} PATHS ${SIDECUT_WEB_PREFIXES} PATH_SUFFIXES ${suffix}
            NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
endfunction()

sidecut_web_library(SIDECUT_WEB_SDL2 SDL2)
sidecut_web_library(SIDECUT_WEB_SDL2_MIXER SDL2_mixer)
sidecut_web_library(SIDECUT_WEB_SDL2_TTF SDL2_ttf)
sidecut_web_library(SIDECUT_WEB_FREETYPE freetype)
sidecut_web_library(SIDECUT_WEB_SQLITE sqlite3)
sidecut_web_headers(SIDECUT_WEB_SDL2_INCLUDE SDL.h include/SDL2)
sidecut_web_headers(SIDECUT_WEB_SDL2_MIXER_INCLUDE SDL_mixer.h include/SDL2)
sidecut_web_headers(SIDECUT_WEB_SDL2_TTF_INCLUDE SDL_ttf.h include/SDL2)
sidecut_web_headers(SIDECUT_WEB_SQLITE_INCLUDE sqlite3.h include)
sidecut_web_headers(SIDECUT_WEB_BULLET_INCLUDE btBulletDynamicsCommon.h include/bullet)
sidecut_web_headers(SIDECUT_WEB_HEADER_ONLY glm/glm.hpp "")

# Plain (not imported) interface libraries, so that the SDL built from source comes before the
# old SDL headers of the toolchain's own sysroot.
add_library(sidecut_web_sdl2 INTERFACE)
target_include_directories(sidecut_web_sdl2 INTERFACE ${SIDECUT_WEB_SDL2_INCLUDE}
                           ${SIDECUT_WEB_SDL2_MIXER_INCLUDE} ${SIDECUT_WEB_SDL2_TTF_INCLUDE})
target_link_libraries(sidecut_web_sdl2 INTERFACE ${SIDECUT_WEB_SDL2_MIXER} ${SIDECUT_WEB_SDL2_TTF}
                      ${SIDECUT_WEB_FREETYPE} ${SIDECUT_WEB_SDL2})
add_library(PkgConfig::SDL2 ALIAS sidecut_web_sdl2)

add_library(sidecut_web_sqlite INTERFACE)
target_include_directories(sidecut_web_sqlite SYSTEM INTERFACE ${SIDECUT_WEB_SQLITE_INCLUDE})
target_link_libraries(sidecut_web_sqlite INTERFACE ${SIDECUT_WEB_SQLITE})
add_library(SQLite::SQLite3 ALIAS sidecut_web_sqlite)

add_library(sidecut_web_header_only INTERFACE)
target_include_directories(sidecut_web_header_only SYSTEM INTERFACE ${SIDECUT_WEB_HEADER_ONLY})
add_library(glm::glm ALIAS sidecut_web_header_only)
add_library(CLI11::CLI11 ALIAS sidecut_web_header_only)
add_library(nlohmann_json::nlohmann_json ALIAS sidecut_web_header_only)

# A page has no threads: nothing to link for them.
add_library(sidecut_web_threads INTERFACE)
add_library(Threads::Threads ALIAS sidecut_web_threads)

set(BULLET_INCLUDE_DIRS ${SIDECUT_WEB_BULLET_INCLUDE})
set(BULLET_LIBRARIES)
foreach(part BulletDynamics BulletCollision LinearMath)
  sidecut_web_library(SIDECUT_WEB_${part} ${part})
  list(APPEND BULLET_LIBRARIES ${SIDECUT_WEB_${part}})
endforeach()

# clang 14 finds the coroutine machinery through platform/compat/coroutine.h and warns that the
# experimental names it stands on will go; they are what this toolchain has.
add_compile_options(-Wno-deprecated-experimental-coroutine)
