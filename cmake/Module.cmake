# Warnings and sanitizer flags shared by every target of the project.
add_library(rambash_options INTERFACE)
target_compile_options(rambash_options INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Woverloaded-virtual
  -Wno-unused-parameter)
if(EMSCRIPTEN)
  # Exceptions as WebAssembly's own (no JavaScript round trips); the blitter's SSE2 through wasm SIMD.
  # Its clang 14 finds the coroutine names through <experimental/coroutine> (engine/core/compat).
  target_compile_options(rambash_options INTERFACE -fwasm-exceptions -msimd128 -msse2
                                                   -Wno-deprecated-experimental-coroutine)
  target_link_options(rambash_options INTERFACE -fwasm-exceptions)
  # Threads in the browser need shared memory (a cross-origin isolated page) and libraries built
  # with -pthread (web/deps/build-libs.sh --threads). Off by measurement (CONTRIBUTING.md).
  option(RAMBASH_WEB_THREADS "Browser build with threads" OFF)
  if(RAMBASH_WEB_THREADS)
    target_compile_options(rambash_options INTERFACE -pthread)
    target_link_options(rambash_options INTERFACE -pthread -sPTHREAD_POOL_SIZE=4)
  endif()
endif()
if(RAMBASH_SANITIZE)
  target_compile_options(rambash_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(rambash_options INTERFACE -fsanitize=address,undefined)
  add_library(rambash_keep_libraries_loaded STATIC ${CMAKE_SOURCE_DIR}/cmake/KeepLibrariesLoaded.cpp)
  target_link_libraries(rambash_options INTERFACE "$<LINK_LIBRARY:WHOLE_ARCHIVE,rambash_keep_libraries_loaded>")
endif()

# rambash_module(<name> DIR <folder> [DEPS <targets>...])
# One library per folder; sources are globbed so that adding a file needs no CMake edit.
function(rambash_module name)
  cmake_parse_arguments(M "" "DIR" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS "${M_DIR}/*.cpp")
  if(srcs)
    add_library(${name} STATIC ${srcs})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC rambash_options ${M_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE rambash_options ${M_DEPS})
  endif()
endfunction()

# rambash_test_suite(<name> DIR <folder> LABEL <label> DEPS <targets>...)
function(rambash_test_suite name)
  cmake_parse_arguments(T "" "DIR;LABEL" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS "${T_DIR}/*.cpp")
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE ${T_DEPS} GTest::gtest GTest::gmock)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/tests)
  # The end-to-end tests start the game itself, so building a suite builds it too.
  add_dependencies(${name} rambash)
  gtest_discover_tests(${name} PROPERTIES LABELS ${T_LABEL} DISCOVERY_TIMEOUT 60)
  # gtest_discover_tests (CMake 3.25) splits a list-valued ENVIRONMENT into separate properties, so that
  # only the first variable would reach the tests; a script run after the discovered tests sets it whole.
  set(env_script "${CMAKE_CURRENT_BINARY_DIR}/${name}_environment.cmake")
  file(GENERATE OUTPUT "${env_script}" CONTENT
    "if(${name}_TESTS)\n  set_tests_properties(\${${name}_TESTS} PROPERTIES ENVIRONMENT \"SDL_AUDIODRIVER=dummy;SDL_VIDEODRIVER=offscreen;XDG_CACHE_HOME=${RAMBASH_TEST_CACHE_HOME};RAMBASH_BIN=$<TARGET_FILE:rambash>\")\nendif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${env_script}")
endfunction()
