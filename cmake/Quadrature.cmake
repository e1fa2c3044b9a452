# Common compile settings and helpers for every target of the project.

add_library(quad_warnings INTERFACE)
target_compile_options(quad_warnings INTERFACE -Wall -Wextra)

# Several results rely on NaN comparisons: never let a fast-math flag in.
add_library(quad_strict_fp INTERFACE)
target_compile_options(quad_strict_fp INTERFACE -fno-fast-math
  $<$<CXX_COMPILER_ID:GNU>:-ffp-contract=off>
  $<$<CXX_COMPILER_ID:Clang>:-ffp-contract=off>)

# Precompiled headers: the standard headers most sources include, and for
# tests GoogleTest and GoogleMock, whose parsing otherwise dominates every
# test source's compile time. QUAD_PCH=OFF builds without them (e.g. to check
# that every source includes what it uses).
option(QUAD_PCH "Precompile the heavy common headers" ON)
set(QUAD_PCH_STD <algorithm> <cmath> <cstdint> <cstdio> <cstring> <functional>
  <map> <memory> <string> <vector>)
function(quad_pch target)
  if(QUAD_PCH)
    target_precompile_headers(${target} PRIVATE ${QUAD_PCH_STD} ${ARGN})
  endif()
endfunction()

# quad_sources(<var> <dir>...): every .cpp below the given folders.
# Folders are globbed so that subsystems can grow side by side without
# touching a shared list.
function(quad_sources out)
  set(files)
  foreach(dir IN LISTS ARGN)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS "${dir}/*.cpp")
    list(APPEND files ${found})
  endforeach()
  list(SORT files)
  set(${out} ${files} PARENT_SCOPE)
endfunction()

# quad_library(<name> <dir> [DEPS ...]): a static library of all sources
# below <dir>; the project root is its include root so that headers are
# included as "library/geometry/QelCoord.hpp".
function(quad_library name dir)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  quad_sources(srcs "${dir}")
  if(srcs)
    add_library(${name} STATIC ${srcs})
    target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}")
    target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE quad_warnings quad_strict_fp)
    quad_pch(${name})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE "${PROJECT_SOURCE_DIR}")
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# Tests are registered with CTest one by one, or, with QUAD_TEST_SHARDS > 0,
# as that many shards of each executable. A test process under the
# sanitizers costs a quarter of a second to start whatever it runs, which
# over two thousand tests outweighs the tests themselves.
set(QUAD_TEST_SHARDS 0 CACHE STRING
  "Run each test executable as this many CTest shards (0: test by test)")

# quad_test(<name> <dir> DEPS ...): one GoogleTest executable of every test
# source below <dir>, registered with CTest.
function(quad_test name dir)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  quad_sources(srcs "${dir}")
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_include_directories(${name} PRIVATE "${PROJECT_SOURCE_DIR}" "${dir}")
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gmock GTest::gtest_main
    quad_warnings quad_strict_fp)
  target_compile_definitions(${name} PRIVATE
    QUAD_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    QUAD_RESOURCE_DIR="${QUAD_RESOURCE_DIR}")
  quad_pch(${name} <gtest/gtest.h> <gmock/gmock.h>)
  set(tmp "QUAD_TEST_TMP=${CMAKE_BINARY_DIR}/test-tmp")
  if(QUAD_TEST_SHARDS GREATER 0)
    math(EXPR last "${QUAD_TEST_SHARDS} - 1")
    foreach(i RANGE ${last})
      add_test(NAME ${name}.shard${i} COMMAND ${name})
      set_tests_properties(${name}.shard${i} PROPERTIES ENVIRONMENT
        "${tmp};GTEST_TOTAL_SHARDS=${QUAD_TEST_SHARDS};GTEST_SHARD_INDEX=${i}")
    endforeach()
  else()
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST PROPERTIES ENVIRONMENT "${tmp}")
  endif()
endfunction()

# quad_fuzz(<name> <source> CORPUS <dir> DEPS ...): a libFuzzer target.
# With QUAD_FUZZ it is a real fuzzer; in every build a replay executable runs
# the seed corpus through the same entry point as a CTest test.
function(quad_fuzz name source)
  cmake_parse_arguments(ARG "" "CORPUS" "DEPS" ${ARGN})
  add_executable(${name}_replay ${source} "${PROJECT_SOURCE_DIR}/fuzz/ReplayMain.cpp")
  target_include_directories(${name}_replay PRIVATE "${PROJECT_SOURCE_DIR}")
  target_link_libraries(${name}_replay PRIVATE ${ARG_DEPS} quad_warnings quad_strict_fp)
  if(QUAD_BUILD_TESTS)
    add_test(NAME fuzz_replay.${name} COMMAND ${name}_replay "${ARG_CORPUS}")
  endif()
  if(QUAD_FUZZ)
    add_executable(${name} ${source})
    target_include_directories(${name} PRIVATE "${PROJECT_SOURCE_DIR}")
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_libraries(${name} PRIVATE ${ARG_DEPS} quad_warnings quad_strict_fp)
  endif()
endfunction()
