# The include rules between layers that the compiler alone cannot see, run by CTest:
#   cmake -DSOURCE_DIR=<tree> -DFOUNDATION_CALLS=<list file> -DSERVICES_CALLS=<list file> -P cmake/CheckLayers.cmake
# - ant_logic/ includes nothing of the tree but ant_logic/ (no engine, no game folder), in any
#   spelling, relative paths included;
# - foundation/ includes from the game folders only the headers that its list file names, one a
#   line ("services/GameData.h"); the engine and ant_logic are below it and always allowed;
# - services/ includes from the folders above it only the headers that its list file names
#   ("home/VoteUIPanel.h"); the engine, ant_logic and foundation are below it and always allowed;
# - car_playtest/rules/ includes nothing of the tree but car_playtest/rules/;
# - engine/ includes nothing of the tree but engine/ (the platform layer knows no game folder and
#   not the puzzle model).
# - server/ (the game server's routes) includes nothing of the tree but server/ and engine/, and no
#   folder of the game includes server/: the game talks to its server over HTTP only.
# Every offending include is reported as "<file>: includes <header> ..."; any makes it fail.

cmake_minimum_required(VERSION 3.25)

if(NOT SOURCE_DIR OR NOT FOUNDATION_CALLS OR NOT SERVICES_CALLS)
  message(FATAL_ERROR "CheckLayers needs -DSOURCE_DIR=..., -DFOUNDATION_CALLS=... and -DSERVICES_CALLS=...")
endif()
get_filename_component(SOURCE_DIR "${SOURCE_DIR}" ABSOLUTE)

# The headers a list file names, one a line; "#" starts a comment line.
function(read_calls out list_file)
  file(STRINGS "${list_file}" calls REGEX "^[^#].*")
  list(TRANSFORM calls STRIP)
  set(${out} ${calls} PARENT_SCOPE)
endfunction()
read_calls(foundation_calls "${FOUNDATION_CALLS}")
read_calls(services_calls "${SERVICES_CALLS}")

set(offences 0)

# Sets <out> to the tree path of an include written in <file> ("engine/core/Time.h"), resolving
# relative spellings the way the compiler looks first: beside the including file. Empty when the
# header is not in the tree (the standard library, packages).
function(tree_path out file header)
  get_filename_component(dir "${file}" DIRECTORY)
  set(candidates "${dir}/${header}" "${SOURCE_DIR}/${header}")
  foreach(candidate IN LISTS candidates)
    get_filename_component(candidate "${candidate}" ABSOLUTE)
    if(EXISTS "${candidate}" AND NOT IS_DIRECTORY "${candidate}")
      file(RELATIVE_PATH relative "${SOURCE_DIR}" "${candidate}")
      if(NOT relative MATCHES "^\\.\\./")
        set(${out} "${relative}" PARENT_SCOPE)
        return()
      endif()
    endif()
  endforeach()
  # A header the tree does not hold still names its layer by its first folder.
  if(header MATCHES "^([A-Za-z0-9_]+)/" AND IS_DIRECTORY "${SOURCE_DIR}/${CMAKE_MATCH_1}")
    set(${out} "${header}" PARENT_SCOPE)
  else()
    set(${out} "" PARENT_SCOPE)
  endif()
endfunction()

# check_layer(<layer> <allowed first folders> [ALLOW <headers>...] [UNDER <folders>...])
# UNDER allows the headers below whole folders ("car_playtest/rules") rather than first folders.
function(check_layer layer allowed_tops)
  cmake_parse_arguments(ARG "" "" "ALLOW;UNDER" ${ARGN})
  file(GLOB_RECURSE files "${SOURCE_DIR}/${layer}/*.h" "${SOURCE_DIR}/${layer}/*.hpp" "${SOURCE_DIR}/${layer}/*.cpp")
  list(SORT files)
  foreach(file IN LISTS files)
    file(RELATIVE_PATH shown "${SOURCE_DIR}" "${file}")
    file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include")
    foreach(line IN LISTS lines)
      if(NOT line MATCHES "^[ \t]*#[ \t]*include[ \t]*[\"<]([^\">]+)[\">]")
        continue()
      endif()
      set(header "${CMAKE_MATCH_1}")
      tree_path(path "${file}" "${header}")
      if(path STREQUAL "" OR NOT path MATCHES "^([A-Za-z0-9_]+)/")
        continue()
      endif()
      set(top "${CMAKE_MATCH_1}")
      if(top IN_LIST allowed_tops OR path IN_LIST ARG_ALLOW)
        continue()
      endif()
      set(under_allowed FALSE)
      foreach(folder IN LISTS ARG_UNDER)
        string(FIND "${path}" "${folder}/" at)
        if(at EQUAL 0)
          set(under_allowed TRUE)
        endif()
      endforeach()
      if(under_allowed)
        continue()
      endif()
      message(NOTICE "${shown}: includes ${path}, which the ${layer}/ layer may not use")
      math(EXPR offences "${offences} + 1")
      set(offences ${offences} PARENT_SCOPE)
    endforeach()
  endforeach()
  set(offences ${offences} PARENT_SCOPE)
endfunction()

# check_not_using(<layer> <folder>): no header of layer includes one below folder.
function(check_not_using layer folder)
  file(GLOB_RECURSE files "${SOURCE_DIR}/${layer}/*.h" "${SOURCE_DIR}/${layer}/*.hpp" "${SOURCE_DIR}/${layer}/*.cpp")
  list(SORT files)
  foreach(file IN LISTS files)
    file(RELATIVE_PATH shown "${SOURCE_DIR}" "${file}")
    file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include")
    foreach(line IN LISTS lines)
      if(NOT line MATCHES "^[ \t]*#[ \t]*include[ \t]*[\"<]([^\">]+)[\">]")
        continue()
      endif()
      tree_path(path "${file}" "${CMAKE_MATCH_1}")
      string(FIND "${path}" "${folder}/" at)
      if(at EQUAL 0)
        message(NOTICE "${shown}: includes ${path}, which the game may not use (its server is reached over HTTP)")
        math(EXPR offences "${offences} + 1")
      endif()
    endforeach()
  endforeach()
  set(offences ${offences} PARENT_SCOPE)
endfunction()

check_layer(ant_logic "ant_logic")
check_layer(foundation "foundation;engine;ant_logic" ALLOW ${foundation_calls})
check_layer(services "services;foundation;engine;ant_logic" ALLOW ${services_calls})
check_layer(car_playtest/rules "" UNDER car_playtest/rules)
check_layer(server "server;engine")
check_layer(engine "engine")
foreach(game_folder IN ITEMS ant_logic engine foundation services ads_analytics shell ant_view rewards home shop
                             events progression_events car_playtest car_editor debug)
  check_not_using(${game_folder} server)
endforeach()

if(offences GREATER 0)
  message(FATAL_ERROR "${offences} include(s) cross a layer. A call from foundation/ into a game folder "
                      "needs its header on a line of ${FOUNDATION_CALLS}, and one from services/ into a folder "
                      "above it a line of ${SERVICES_CALLS}, added in the change that needs it; "
                      "ant_logic/ includes only ant_logic/, car_playtest/rules/ only car_playtest/rules/, engine/ only engine/, "
                      "server/ only server/ and engine/, and the game nothing of server/.")
endif()
