# Holds the sources to the house style in .clang-format, run by CTest (label "format"), one unit a test:
#   cmake -DSOURCE_DIR=<tree> [-DFOLDER=<unit>] [-DCLANG_FORMAT=<program>] [-DFIX=ON] -P cmake/CheckFormat.cmake
# A unit is a folder ("engine", "tests/engine") or a folder's loose files ("tests/*"); without FOLDER it
# holds every unit cmake/FormatSources.cmake names. It reports each file that differs as
# "<file>: differs from .clang-format" and fails; FIX=ON rewrites those files instead (formatting only).

cmake_minimum_required(VERSION 3.25)

if(NOT SOURCE_DIR)
  message(FATAL_ERROR "CheckFormat needs -DSOURCE_DIR=...")
endif()
get_filename_component(SOURCE_DIR "${SOURCE_DIR}" ABSOLUTE)
include("${CMAKE_CURRENT_LIST_DIR}/FormatSources.cmake")

# One version only: two versions lay the same code out apart, and the braces rule needs 15 or later.
set(ANT_CLANG_FORMAT_MAJOR 19)
if(NOT CLANG_FORMAT)
  find_program(CLANG_FORMAT NAMES clang-format-${ANT_CLANG_FORMAT_MAJOR})
endif()
if(NOT CLANG_FORMAT OR NOT EXISTS "${CLANG_FORMAT}")
  message(FATAL_ERROR "clang-format-${ANT_CLANG_FORMAT_MAJOR} is not installed: scripts/setup installs it "
                      "(Debian 12's package clang-format-${ANT_CLANG_FORMAT_MAJOR}).")
endif()
execute_process(COMMAND "${CLANG_FORMAT}" --version OUTPUT_VARIABLE version OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT version MATCHES "clang-format version ${ANT_CLANG_FORMAT_MAJOR}\\.")
  message(FATAL_ERROR "${CLANG_FORMAT} is not clang-format ${ANT_CLANG_FORMAT_MAJOR} (${version}): the house "
                      "style is written by clang-format-${ANT_CLANG_FORMAT_MAJOR}, which scripts/setup installs.")
endif()

if(FOLDER)
  set(units "${FOLDER}")
else()
  ant_format_units(units "${SOURCE_DIR}")
endif()

set(files)
foreach(unit IN LISTS units)
  ant_format_files(found "${SOURCE_DIR}" "${unit}")
  list(APPEND files ${found})
endforeach()
if(NOT files)
  message(STATUS "no sources to check under ${SOURCE_DIR} ${FOLDER}")
  return()
endif()
list(LENGTH files count)

if(FIX)
  execute_process(COMMAND "${CLANG_FORMAT}" -i --style=file ${files} RESULT_VARIABLE result ERROR_VARIABLE errors)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${CLANG_FORMAT} could not rewrite the sources:\n${errors}")
  endif()
  message(STATUS "formatted ${count} source(s)")
  return()
endif()

# One violation a file is enough to name it, and keeps the output of a large drift short.
execute_process(COMMAND "${CLANG_FORMAT}" --dry-run -Werror --ferror-limit=1 --style=file ${files}
                RESULT_VARIABLE result ERROR_VARIABLE errors)
if(result EQUAL 0)
  message(STATUS "${count} source(s) follow .clang-format")
  return()
endif()

# One line per drifted file rather than every hunk: the fix is the same for each.
string(REGEX MATCHALL "[^\n]+: error: code should be clang-formatted" violations "${errors}")
set(drifted)
foreach(violation IN LISTS violations)
  string(REGEX REPLACE ":[0-9]+:[0-9]+: error: code should be clang-formatted$" "" file "${violation}")
  file(RELATIVE_PATH shown "${SOURCE_DIR}" "${file}")
  list(APPEND drifted "${shown}")
endforeach()
list(REMOVE_DUPLICATES drifted)
if(NOT drifted)
  # Not a formatting difference (an unreadable .clang-format, a file that vanished): show it whole.
  message(FATAL_ERROR "${CLANG_FORMAT} failed:\n${errors}")
endif()
foreach(file IN LISTS drifted)
  message(NOTICE "${file}: differs from .clang-format")
endforeach()
list(LENGTH drifted drifted_count)
message(FATAL_ERROR "${drifted_count} of ${count} source(s) differ from the house style (${version}). "
                    "`clang-format-${ANT_CLANG_FORMAT_MAJOR} --dry-run FILE` shows where; from the repository root "
                    "`cmake -DSOURCE_DIR=. -DFIX=ON -P cmake/CheckFormat.cmake` rewrites them.")
