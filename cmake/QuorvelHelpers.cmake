# Shared build helpers: warning flags, tests with CTest labels, fuzz targets.

# -Wnull-dereference is left out, -Wrestrict and -Wmaybe-uninitialized switched off: g++ 12
# reports them falsely inside libstdc++ (std::variant moves, GCC bug 105329 for -Wrestrict) and
# nlohmann_json once optimisation inlines them.
set(QUORVEL_WARNINGS -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast
    -Wcast-align -Woverloaded-virtual -Wimplicit-fallthrough)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  list(APPEND QUORVEL_WARNINGS -Wno-restrict -Wno-maybe-uninitialized)
endif()

function(quorvel_warnings target)
  target_compile_options(${target} PRIVATE ${QUORVEL_WARNINGS})
  if(QUORVEL_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# quorvel_add_library(name [STATIC|SHARED|INTERFACE] SOURCES ... PUBLIC_LIBS ... PRIVATE_LIBS ... INCLUDE_ROOT dir)
function(quorvel_add_library name)
  cmake_parse_arguments(ARG "STATIC;SHARED;INTERFACE" "INCLUDE_ROOT" "SOURCES;PUBLIC_LIBS;PRIVATE_LIBS" ${ARGN})
  if(ARG_INTERFACE)
    add_library(${name} INTERFACE)
    if(ARG_INCLUDE_ROOT)
      target_include_directories(${name} INTERFACE ${ARG_INCLUDE_ROOT})
    endif()
    target_link_libraries(${name} INTERFACE ${ARG_PUBLIC_LIBS})
    return()
  endif()
  set(kind STATIC)
  if(ARG_SHARED)
    set(kind SHARED)
  endif()
  add_library(${name} ${kind} ${ARG_SOURCES})
  if(ARG_INCLUDE_ROOT)
    target_include_directories(${name} PUBLIC ${ARG_INCLUDE_ROOT})
  endif()
  target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_LIBS} PRIVATE ${ARG_PRIVATE_LIBS})
  quorvel_warnings(${name})
endfunction()

# quorvel_add_test(name LABEL area SOURCES ... LIBS ...)
# One gtest binary per call; every test case is registered with CTest under the label.
function(quorvel_add_test name)
  if(NOT QUORVEL_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "LABEL" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gmock GTest::gtest_main)
  quorvel_warnings(${name})
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
    PROPERTIES LABELS "${ARG_LABEL}")
endfunction()

# quorvel_add_fuzzer(name SOURCE file LIBS ... CORPUS dir)
# With QUORVEL_FUZZ and clang: a libFuzzer binary. Always: a replay program that runs every
# file of the corpus through the target once, registered with CTest under the label "fuzz".
function(quorvel_add_fuzzer name)
  cmake_parse_arguments(ARG "" "SOURCE;CORPUS" "LIBS" ${ARGN})
  if(QUORVEL_FUZZ)
    add_executable(${name} ${ARG_SOURCE})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS})
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
  endif()
  if(QUORVEL_BUILD_TESTS)
    add_executable(${name}_replay ${ARG_SOURCE} ${PROJECT_SOURCE_DIR}/fuzz/replay_main.cpp)
    target_link_libraries(${name}_replay PRIVATE ${ARG_LIBS})
    quorvel_warnings(${name}_replay)
    add_test(NAME fuzz_replay.${name} COMMAND ${name}_replay ${ARG_CORPUS})
    set_tests_properties(fuzz_replay.${name} PROPERTIES LABELS fuzz)
  endif()
endfunction()
