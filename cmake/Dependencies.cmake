# Every library comes from Debian's packages; the list to install lives in packages.txt. The
# WebAssembly build takes the same libraries built from Debian's sources (cmake/WebDependencies.cmake).
if(EMSCRIPTEN)
  include(${CMAKE_CURRENT_LIST_DIR}/WebDependencies.cmake)
  return()
endif()

find_package(SDL2 REQUIRED CONFIG)
find_package(SDL2_image REQUIRED CONFIG)   # no version: its version file is broken
find_package(SDL2_ttf REQUIRED CONFIG)
find_package(SDL2_mixer REQUIRED CONFIG)
find_package(box2d REQUIRED CONFIG)
find_package(SQLite3 REQUIRED)
find_package(nlohmann_json REQUIRED CONFIG)
find_package(Threads REQUIRED)

# Recast/Detour ship neither a CMake config nor a pkg-config file.
find_path(RECAST_INCLUDE_DIR Recast.h PATH_SUFFIXES recastnavigation REQUIRED)
foreach(lib Recast Detour DetourCrowd)
  find_library(${lib}_LIBRARY ${lib} REQUIRED)
  add_library(recast::${lib} UNKNOWN IMPORTED)
  set_target_properties(recast::${lib} PROPERTIES
    IMPORTED_LOCATION "${${lib}_LIBRARY}"
    INTERFACE_INCLUDE_DIRECTORIES "${RECAST_INCLUDE_DIR}")
endforeach()
set_property(TARGET recast::DetourCrowd PROPERTY INTERFACE_LINK_LIBRARIES recast::Detour)

if(RAMBASH_TESTS)
  find_package(GTest REQUIRED)
endif()
if(RAMBASH_BENCH)
  find_package(benchmark REQUIRED)
endif()
