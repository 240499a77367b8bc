# The libraries of the WebAssembly build: built from Debian's sources by web/deps/build-libs.sh into
# RAMBASH_WASM_PREFIX (a cache outside the build tree), plus Recast/Detour from its public source at
# the commit Debian packages, fetched by FetchContent or read from RAMBASH_THIRD_PARTY_DIR.
# The targets carry the names the native build gets from Debian's packages.
if(NOT RAMBASH_WASM_PREFIX OR NOT EXISTS "${RAMBASH_WASM_PREFIX}/.complete")
  message(FATAL_ERROR "RAMBASH_WASM_PREFIX must name the folder web/deps/build-libs.sh prints "
                      "(got '${RAMBASH_WASM_PREFIX}'); ./run web sets it.")
endif()
list(PREPEND CMAKE_FIND_ROOT_PATH "${RAMBASH_WASM_PREFIX}")
list(PREPEND CMAKE_PREFIX_PATH "${RAMBASH_WASM_PREFIX}")

find_package(SDL2 REQUIRED CONFIG NO_DEFAULT_PATH PATHS "${RAMBASH_WASM_PREFIX}")
find_package(SDL2_image REQUIRED CONFIG NO_DEFAULT_PATH PATHS "${RAMBASH_WASM_PREFIX}")
find_package(freetype REQUIRED CONFIG NO_DEFAULT_PATH PATHS "${RAMBASH_WASM_PREFIX}")
find_package(SDL2_ttf REQUIRED CONFIG NO_DEFAULT_PATH PATHS "${RAMBASH_WASM_PREFIX}")
find_package(SDL2_mixer REQUIRED CONFIG NO_DEFAULT_PATH PATHS "${RAMBASH_WASM_PREFIX}")
find_package(box2d REQUIRED CONFIG NO_DEFAULT_PATH PATHS "${RAMBASH_WASM_PREFIX}")
find_package(Threads REQUIRED)

# Static builds export "-static" names; the engine links the plain ones.
foreach(pair "SDL2::SDL2;SDL2::SDL2-static" "SDL2_image::SDL2_image;SDL2_image::SDL2_image-static"
             "SDL2_ttf::SDL2_ttf;SDL2_ttf::SDL2_ttf-static" "SDL2_mixer::SDL2_mixer;SDL2_mixer::SDL2_mixer-static")
  list(GET pair 0 plain)
  list(GET pair 1 static)
  if(NOT TARGET ${plain})
    add_library(${plain} INTERFACE IMPORTED)
    set_target_properties(${plain} PROPERTIES INTERFACE_LINK_LIBRARIES ${static})
  endif()
endforeach()
# SDL_ttf's static target names freetype by its config's target.
if(TARGET freetype AND NOT TARGET Freetype::Freetype)
  add_library(Freetype::Freetype INTERFACE IMPORTED)
  set_target_properties(Freetype::Freetype PROPERTIES INTERFACE_LINK_LIBRARIES freetype)
endif()

add_library(SQLite::SQLite3 STATIC IMPORTED)
set_target_properties(SQLite::SQLite3 PROPERTIES
  IMPORTED_LOCATION "${RAMBASH_WASM_PREFIX}/lib/libsqlite3.a"
  INTERFACE_INCLUDE_DIRECTORIES "${RAMBASH_WASM_PREFIX}/include")

add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES "${RAMBASH_WASM_PREFIX}/include")

# Recast/Detour: Debian lists its source but does not serve it.
set(RAMBASH_RECAST_COMMIT e75adf86f91eb3082220085e42dda62679f9a3ea)
set(RAMBASH_THIRD_PARTY_DIR "" CACHE PATH
    "Folder with source archives for offline builds (recastnavigation-e75adf8.tar.gz)")
if(DEFINED ENV{RAMBASH_THIRD_PARTY_DIR})
  get_filename_component(dir "$ENV{RAMBASH_THIRD_PARTY_DIR}" ABSOLUTE BASE_DIR "${CMAKE_SOURCE_DIR}")
  set(RAMBASH_THIRD_PARTY_DIR "${dir}" CACHE PATH "" FORCE)
endif()
include(FetchContent)
set(recast_archive "${RAMBASH_THIRD_PARTY_DIR}/recastnavigation-e75adf8.tar.gz")
if(RAMBASH_THIRD_PARTY_DIR AND EXISTS "${recast_archive}")
  FetchContent_Declare(recastnavigation URL "${recast_archive}"
    URL_HASH SHA256=8d7bbe78e587655168edc4818cdebf6f2134bd0cd5238a731f5d7c7d6d15215d)
elseif(RAMBASH_THIRD_PARTY_DIR)
  message(FATAL_ERROR "RAMBASH_THIRD_PARTY_DIR is ${RAMBASH_THIRD_PARTY_DIR}, but ${recast_archive} is not there")
else()
  FetchContent_Declare(recastnavigation
    GIT_REPOSITORY https://github.com/recastnavigation/recastnavigation.git
    GIT_TAG ${RAMBASH_RECAST_COMMIT})
endif()
FetchContent_GetProperties(recastnavigation)
if(NOT recastnavigation_POPULATED)
  FetchContent_Populate(recastnavigation)
  set(RECASTNAVIGATION_DEMO OFF CACHE BOOL "" FORCE)
  set(RECASTNAVIGATION_TESTS OFF CACHE BOOL "" FORCE)
  set(RECASTNAVIGATION_EXAMPLES OFF CACHE BOOL "" FORCE)
  add_subdirectory(${recastnavigation_SOURCE_DIR} ${recastnavigation_BINARY_DIR} EXCLUDE_FROM_ALL SYSTEM)
endif()
foreach(lib Recast Detour DetourCrowd)
  add_library(recast::${lib} ALIAS ${lib})
endforeach()
