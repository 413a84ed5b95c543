# Helpers that keep the per-folder CMake files short: sources are found by globbing, so adding a file
# to a subsystem folder needs no build edit.

# A sanitized build's static libraries are thin archives, naming their objects instead of holding a
# second copy of them (the game library's alone took 1.4 GB); the release build keeps whole archives.
if(ANT_SANITIZE)
  foreach(lang C CXX)
    set(CMAKE_${lang}_ARCHIVE_CREATE "<CMAKE_AR> qcT <TARGET> <LINK_FLAGS> <OBJECTS>")
    set(CMAKE_${lang}_ARCHIVE_APPEND "<CMAKE_AR> qT <TARGET> <LINK_FLAGS> <OBJECTS>")
  endforeach()
endif()

# ant_glob_sources(<out-var> <dir>... [EXCLUDE <dir>...]): every .cpp below the given folders, less
# those below the excluded ones (a folder that is a target of its own).
function(ant_glob_sources out)
  cmake_parse_arguments(ARG "" "" "EXCLUDE" ${ARGN})
  set(result)
  foreach(dir IN LISTS ARG_UNPARSED_ARGUMENTS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/${dir}/*.cpp")
    list(APPEND result ${found})
  endforeach()
  foreach(dir IN LISTS ARG_EXCLUDE)
    list(FILTER result EXCLUDE REGEX "^${PROJECT_SOURCE_DIR}/${dir}/")
  endforeach()
  list(SORT result)
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# ant_add_layer(<target> DIRS <dir>... [EXCLUDE <dir>...] [LINKS <lib>...] [OWN_INCLUDE_ROOT]): one
# static library over whole folders (less the excluded ones). With OWN_INCLUDE_ROOT the layer's own sources see only its folders
# (<build>/include_roots/<target>/<dir> links to each), so an include of another layer fails to
# compile; the layer's users still include from the repository root.
function(ant_add_layer target)
  cmake_parse_arguments(ARG "OWN_INCLUDE_ROOT" "" "DIRS;EXCLUDE;LINKS" ${ARGN})
  ant_glob_sources(sources ${ARG_DIRS} EXCLUDE ${ARG_EXCLUDE})
  if(NOT sources)
    # A layer whose folders hold no code yet still links.
    set(stub "${CMAKE_CURRENT_BINARY_DIR}/${target}_empty.cpp")
    file(WRITE "${stub}" "// ${target} has no sources yet.\n")
    set(sources "${stub}")
  endif()
  add_library(${target} STATIC ${sources})
  if(ARG_OWN_INCLUDE_ROOT)
    set(root "${PROJECT_BINARY_DIR}/include_roots/${target}")
    file(MAKE_DIRECTORY "${root}")
    foreach(dir IN LISTS ARG_DIRS)
      # A nested folder ("car_playtest/rules") needs its parent in the root first.
      get_filename_component(parent "${root}/${dir}" DIRECTORY)
      file(MAKE_DIRECTORY "${parent}")
      file(CREATE_LINK "${PROJECT_SOURCE_DIR}/${dir}" "${root}/${dir}" SYMBOLIC)
    endforeach()
    set_property(TARGET ${target} PROPERTY ANT_INCLUDE_ROOT "${root}")
    target_include_directories(${target} PRIVATE "${root}" INTERFACE "${PROJECT_SOURCE_DIR}")
  else()
    target_include_directories(${target} PUBLIC "${PROJECT_SOURCE_DIR}")
  endif()
  if(ARG_LINKS)
    target_link_libraries(${target} PUBLIC ${ARG_LINKS})
  endif()
endfunction()

# How CTest runs the suites: each test binary as one process per shard, its tests in an order shuffled
# with a fixed seed (GoogleTest prints it), so that a test that leans on another's leftovers fails
# here rather than in some later order. ANT_TEST_EACH_CASE gives one CTest test per case instead, as
# separate processes (for `ctest -R Name`, or to tell a leak of state from a fault).
set(ANT_TEST_SEED 4657 CACHE STRING "Seed of the tests' shuffled order (GoogleTest's 1..99999)")
option(ANT_TEST_SHUFFLE "Run each test binary's tests in the order ANT_TEST_SEED shuffles" ON)
option(ANT_TEST_EACH_CASE "One CTest test (and process) per test case instead of one per binary shard" OFF)

# ant_add_test_suite(<folder> [NAME <name>] [SHARDS <n>] [ALONE <filter>...] [EXCLUDE <folder>...]
#                    LINKS <lib>...):
# one GoogleTest executable (<name>_tests, by default <folder>_tests; a folder may be a path such as
# engine/window when a name is given) over tests/<folder>/, less the excluded sub-folders, its tests
# labelled by that name; one that links the game resets its state before and after each case
# (tests/support/ResetGameStateEachTest.cpp). CTest runs it as <n> processes (default 1),
# "<name>.1of<n>" ..., each a GoogleTest shard; a suite whose shard stands out in scripts/ci-times
# gets more of them. A case that takes a shard's time by itself is named in ALONE: each entry (a
# GoogleTest filter, "Suite.Case", "Suite.*" or several joined by ":") runs as a process of its own,
# "<name>.<entry>", and the shards leave out what the entries match. An entry that no longer matches
# leaves its cases in the shards, so none is ever skipped.
function(ant_add_test_suite folder)
  cmake_parse_arguments(ARG "" "NAME;SHARDS" "ALONE;EXCLUDE;LINKS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/tests/${folder}/*.cpp")
  foreach(dir IN LISTS ARG_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "^${PROJECT_SOURCE_DIR}/tests/${folder}/${dir}/")
  endforeach()
  if(NOT sources)
    return()
  endif()
  list(SORT sources)
  set(name "${folder}")
  if(ARG_NAME)
    set(name "${ARG_NAME}")
  endif()
  set(shards 1)
  if(ARG_SHARDS)
    set(shards ${ARG_SHARDS})
  endif()
  set(exe "${name}_tests")
  # A binary of the game starts each case from ResetGameState(), whatever the cases before it left.
  if("game" IN_LIST ARG_LINKS)
    list(APPEND sources "${PROJECT_SOURCE_DIR}/tests/support/ResetGameStateEachTest.cpp")
  endif()
  add_executable(${exe} ${sources})
  # Test files share most of their headers and template instances, so compiling them a few to a unit
  # takes about a third of the time. GCC then sees a fixture's lambdas outside their own main file and
  # warns about their linkage (-Wsubobject-linkage), which a unit of several files makes meaningless.
  if(ANT_UNITY_TESTS)
    set_target_properties(${exe} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE BATCH
                                            UNITY_BUILD_BATCH_SIZE ${ANT_UNITY_TESTS_BATCH})
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      target_compile_options(${exe} PRIVATE -Wno-subobject-linkage)
    endif()
  endif()
  target_link_libraries(${exe} PRIVATE ${ARG_LINKS} GTest::gmock GTest::gtest_main Threads::Threads)
  target_include_directories(${exe} PRIVATE "${PROJECT_SOURCE_DIR}")
  target_compile_definitions(${exe} PRIVATE
    ANT_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    ANT_RESOURCES_DIR="${PROJECT_SOURCE_DIR}/resources"
    ANT_TEST_FIXTURES_DIR="${PROJECT_SOURCE_DIR}/tests/${folder}")
  if(ANT_TEST_EACH_CASE)
    gtest_discover_tests(${exe}
      DISCOVERY_MODE PRE_TEST
      PROPERTIES LABELS "${name}"
      WORKING_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}")
    return()
  endif()
  set(order)
  if(ANT_TEST_SHUFFLE)
    set(order "GTEST_SHUFFLE=1" "GTEST_RANDOM_SEED=${ANT_TEST_SEED}")
  endif()
  # Each process writes GoogleTest's report (every test's name, result and time) for ci-times.
  set(alone_filters)
  foreach(filter IN LISTS ARG_ALONE)
    string(REGEX REPLACE "\\.\\*" "" shown "${filter}")
    string(REPLACE ":" "+" shown "${shown}")
    string(REGEX REPLACE "[^A-Za-z0-9_.+-]+" "_" shown "${shown}")
    set(test "${name}.${shown}")
    add_test(NAME ${test}
             COMMAND "${PROJECT_SOURCE_DIR}/scripts/ci-times" test "${name}" "${test}" --
                     "$<TARGET_FILE:${exe}>" "--gtest_output=xml:${PROJECT_BINARY_DIR}/test-results/${test}.xml"
             WORKING_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}")
    # A fresh build folder has no CTest timings; the cost starts the slow processes first.
    set_tests_properties(${test} PROPERTIES LABELS "${name}" ENVIRONMENT "GTEST_FILTER=${filter};${order}" COST 30)
    string(APPEND alone_filters ":${filter}")
  endforeach()
  set(shard_environment ${order})
  if(alone_filters)
    string(SUBSTRING "${alone_filters}" 1 -1 alone_filters)
    list(APPEND shard_environment "GTEST_FILTER=-${alone_filters}")
  endif()
  math(EXPR last "${shards} - 1")
  foreach(index RANGE ${last})
    math(EXPR shown "${index} + 1")
    set(test "${name}.${shown}of${shards}")
    add_test(NAME ${test}
             COMMAND "${PROJECT_SOURCE_DIR}/scripts/ci-times" test "${name}" "${test}" --
                     "$<TARGET_FILE:${exe}>" "--gtest_output=xml:${PROJECT_BINARY_DIR}/test-results/${test}.xml"
             WORKING_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}")
    set_tests_properties(${test} PROPERTIES
      LABELS "${name}"
      ENVIRONMENT "GTEST_TOTAL_SHARDS=${shards};GTEST_SHARD_INDEX=${index};${shard_environment}"
      COST 10)
  endforeach()
endfunction()
