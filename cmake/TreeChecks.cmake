# CTest checks of the tree that the compiler cannot make: the include rules between layers (label
# "layers": the tree's own includes, the checker against a fixture tree that breaks each rule, the
# puzzle model's include root, and the game library's links holding no game server library), the house
# style (label "format") and the guides' quoted examples (label "docs").

set(_layers_script "${PROJECT_SOURCE_DIR}/cmake/CheckLayers.cmake")
set(_layers_fixture "${PROJECT_SOURCE_DIR}/tests/cmake/fixtures/layers")

set(_layers_on_fixture "${CMAKE_COMMAND}" "-DSOURCE_DIR=${_layers_fixture}"
                       "-DFOUNDATION_CALLS=${_layers_fixture}/foundation-calls.txt"
                       "-DSERVICES_CALLS=${_layers_fixture}/services-calls.txt" -P "${_layers_script}")

add_test(NAME LayerRules.TheTreeKeepsItsLayers
         COMMAND "${CMAKE_COMMAND}" "-DSOURCE_DIR=${PROJECT_SOURCE_DIR}"
                 "-DFOUNDATION_CALLS=${PROJECT_SOURCE_DIR}/cmake/foundation-calls.txt"
                 "-DSERVICES_CALLS=${PROJECT_SOURCE_DIR}/cmake/services-calls.txt" -P "${_layers_script}")
add_test(NAME LayerRules.AnEngineIncludeUnderAntLogicIsCaught
         COMMAND ${_layers_on_fixture})
set_tests_properties(LayerRules.AnEngineIncludeUnderAntLogicIsCaught PROPERTIES
  PASS_REGULAR_EXPRESSION "ant_logic/Probe.h: includes engine/Probe.h")
add_test(NAME LayerRules.AnUnlistedCallFromFoundationIsCaught
         COMMAND ${_layers_on_fixture})
set_tests_properties(LayerRules.AnUnlistedCallFromFoundationIsCaught PROPERTIES
  PASS_REGULAR_EXPRESSION "foundation/Probe.h: includes services/Secret.h"
  FAIL_REGULAR_EXPRESSION "services/Listed.h|engine/Probe.h, which the foundation")

get_target_property(_ant_logic_root ant_logic ANT_INCLUDE_ROOT)
add_test(NAME LayerRules.AntLogicSeesNoEngineHeader
         COMMAND "${CMAKE_CXX_COMPILER}" -std=c++20 -fsyntax-only "-I${_ant_logic_root}"
                 "${PROJECT_SOURCE_DIR}/tests/cmake/fixtures/include_root/ReachesTheEngine.cpp")
set_tests_properties(LayerRules.AntLogicSeesNoEngineHeader PROPERTIES
  PASS_REGULAR_EXPRESSION "engine/core/Time.h")
add_test(NAME LayerRules.AntLogicSeesItsOwnHeaders
         COMMAND "${CMAKE_CXX_COMPILER}" -std=c++20 -fsyntax-only "-I${_ant_logic_root}"
                 "${PROJECT_SOURCE_DIR}/tests/cmake/fixtures/include_root/UsesTheModel.cpp")

add_test(NAME LayerRules.AnIncludeOutOfTheCarRulesIsCaught
         COMMAND ${_layers_on_fixture})
set_tests_properties(LayerRules.AnIncludeOutOfTheCarRulesIsCaught PROPERTIES
  PASS_REGULAR_EXPRESSION "car_playtest/rules/Probe.h: includes car_playtest/pieces/Piece.h"
  FAIL_REGULAR_EXPRESSION "includes car_playtest/rules/Own.h")
get_target_property(_car_rules_root car_rules ANT_INCLUDE_ROOT)
add_test(NAME LayerRules.CarRulesSeeNoEngineHeader
         COMMAND "${CMAKE_CXX_COMPILER}" -std=c++20 -fsyntax-only "-I${_car_rules_root}"
                 "${PROJECT_SOURCE_DIR}/tests/cmake/fixtures/include_root/ReachesTheEngine.cpp")
set_tests_properties(LayerRules.CarRulesSeeNoEngineHeader PROPERTIES PASS_REGULAR_EXPRESSION "engine/core/Time.h")
add_test(NAME LayerRules.CarRulesSeeTheirOwnHeaders
         COMMAND "${CMAKE_CXX_COMPILER}" -std=c++20 -fsyntax-only "-I${_car_rules_root}"
                 "${PROJECT_SOURCE_DIR}/tests/cmake/fixtures/include_root/UsesTheCarRules.cpp")

add_test(NAME LayerRules.AServerIncludeFromTheGameIsCaught
         COMMAND ${_layers_on_fixture})
set_tests_properties(LayerRules.AServerIncludeFromTheGameIsCaught PROPERTIES
  PASS_REGULAR_EXPRESSION "services/Client.h: includes server/Routes.h, which the game may not use")
add_test(NAME LayerRules.AGameIncludeFromTheServerIsCaught
         COMMAND ${_layers_on_fixture})
set_tests_properties(LayerRules.AGameIncludeFromTheServerIsCaught PROPERTIES
  PASS_REGULAR_EXPRESSION "server/Routes.h: includes services/Secret.h, which the server/ layer"
  FAIL_REGULAR_EXPRESSION "server/Routes.h: includes (engine/Probe.h|server/Store.h)")

# The game library's own link libraries, as the build has them, hold no game server library.
file(GENERATE OUTPUT "${PROJECT_BINARY_DIR}/game-link-libraries.txt"
     CONTENT "$<TARGET_PROPERTY:game,LINK_LIBRARIES>;$<TARGET_PROPERTY:game,INTERFACE_LINK_LIBRARIES>")
add_test(NAME LayerRules.TheGameLinksNoServerLibrary
         COMMAND "${CMAKE_COMMAND}" "-DFILE=${PROJECT_BINARY_DIR}/game-link-libraries.txt"
                 -P "${PROJECT_SOURCE_DIR}/cmake/CheckNoServerLink.cmake")
add_test(NAME LayerRules.AGameIncludeUnderTheEngineIsCaught
         COMMAND ${_layers_on_fixture})
set_tests_properties(LayerRules.AGameIncludeUnderTheEngineIsCaught PROPERTIES
  PASS_REGULAR_EXPRESSION "engine/math/Reach.cpp: includes foundation/Probe.h.*engine/math/Reach.cpp: includes services/Secret.h"
  FAIL_REGULAR_EXPRESSION "includes engine/Probe.h, which the engine")

add_test(NAME LayerRules.AnUnlistedScreenFromServicesIsCaught COMMAND ${_layers_on_fixture})
set_tests_properties(LayerRules.AnUnlistedScreenFromServicesIsCaught PROPERTIES
  PASS_REGULAR_EXPRESSION "services/Profile.cpp: includes home/ShopPanel.h, which the services/ layer"
  FAIL_REGULAR_EXPRESSION "includes (home/VotePanel.h|engine/Probe.h|foundation/Probe.h), which the services/")

set_tests_properties(LayerRules.TheTreeKeepsItsLayers LayerRules.AnEngineIncludeUnderAntLogicIsCaught
                     LayerRules.AnUnlistedCallFromFoundationIsCaught LayerRules.AntLogicSeesNoEngineHeader
                     LayerRules.AntLogicSeesItsOwnHeaders LayerRules.AnIncludeOutOfTheCarRulesIsCaught
                     LayerRules.CarRulesSeeNoEngineHeader LayerRules.CarRulesSeeTheirOwnHeaders
                     LayerRules.AServerIncludeFromTheGameIsCaught LayerRules.AGameIncludeFromTheServerIsCaught
                     LayerRules.TheGameLinksNoServerLibrary
                     LayerRules.AGameIncludeUnderTheEngineIsCaught LayerRules.AnUnlistedScreenFromServicesIsCaught
                     PROPERTIES LABELS "layers")

# The sources follow .clang-format (label "format"): one test a top folder (the tests' by their
# sub-folders), so that they run side by side and the name says where a file drifted. The fixture rows
# show that a drifted file is caught (a body without braces too), and that a generated file that is not C++ and the build folders'
# sources are left alone.
# Found by its versioned name (a cache of an older build folder may still name plain clang-format);
# when it is missing the tests still run and say how to install it.
find_program(ANT_CLANG_FORMAT_19 NAMES clang-format-19)
set(ANT_CLANG_FORMAT "${ANT_CLANG_FORMAT_19}")
include("${PROJECT_SOURCE_DIR}/cmake/FormatSources.cmake")
set(_format_script "${PROJECT_SOURCE_DIR}/cmake/CheckFormat.cmake")
set(_format_fixture "${PROJECT_SOURCE_DIR}/tests/cmake/fixtures/format")
ant_format_units(_format_units "${PROJECT_SOURCE_DIR}")
set(_format_tests Format.ADriftedFileIsCaught Format.WhatIsNotASourceIsLeftAlone)
foreach(_unit IN LISTS _format_units)
  string(REGEX REPLACE "/\\*$" "" _name "${_unit}")
  string(REPLACE "/" "." _name "${_name}")
  add_test(NAME Format.${_name}
           COMMAND "${CMAKE_COMMAND}" "-DSOURCE_DIR=${PROJECT_SOURCE_DIR}" "-DFOLDER=${_unit}"
                   "-DCLANG_FORMAT=${ANT_CLANG_FORMAT}" -P "${_format_script}")
  list(APPEND _format_tests Format.${_name})
endforeach()
add_test(NAME Format.ADriftedFileIsCaught
         COMMAND "${CMAKE_COMMAND}" "-DSOURCE_DIR=${_format_fixture}/drift" "-DCLANG_FORMAT=${ANT_CLANG_FORMAT}"
                 -P "${_format_script}")
set_tests_properties(Format.ADriftedFileIsCaught PROPERTIES
  PASS_REGULAR_EXPRESSION "game/Drift.cpp: differs from .clang-format.*game/Unbraced.cpp: differs.*2 of 3 source"
  FAIL_REGULAR_EXPRESSION "Tidy.h: differs")
add_test(NAME Format.WhatIsNotASourceIsLeftAlone
         COMMAND "${CMAKE_COMMAND}" "-DSOURCE_DIR=${_format_fixture}/tree" "-DCLANG_FORMAT=${ANT_CLANG_FORMAT}"
                 -P "${_format_script}")
# Only the generated folder's one header is checked: the build folders' drifted sources are not.
set_tests_properties(Format.WhatIsNotASourceIsLeftAlone PROPERTIES
  PASS_REGULAR_EXPRESSION "1 source\\(s\\) follow .clang-format")
set_tests_properties(${_format_tests} PROPERTIES LABELS "format")

set(_guides_script "${PROJECT_SOURCE_DIR}/cmake/CheckGuideQuotes.cmake")
set(_guides_fixture "${PROJECT_SOURCE_DIR}/tests/cmake/fixtures/guide")
add_test(NAME GuideQuotes.TheGuidesQuoteTheirFilesAsTheyStand
         COMMAND "${CMAKE_COMMAND}" "-DSOURCE_DIR=${PROJECT_SOURCE_DIR}" -DGUIDES=docs/screens.md -P "${_guides_script}")
add_test(NAME GuideQuotes.AQuoteThatDiffersIsCaught
         COMMAND "${CMAKE_COMMAND}" "-DSOURCE_DIR=${_guides_fixture}" -DGUIDES=guide.md -P "${_guides_script}")
set_tests_properties(GuideQuotes.AQuoteThatDiffersIsCaught PROPERTIES
  PASS_REGULAR_EXPRESSION "guide.md: the quote of Example.cpp sum differs")
add_test(NAME GuideQuotes.AnIndentedBlockIsQuotedDedented
         COMMAND "${CMAKE_COMMAND}" "-DSOURCE_DIR=${_guides_fixture}" -DGUIDES=matching.md -P "${_guides_script}")
set_tests_properties(GuideQuotes.TheGuidesQuoteTheirFilesAsTheyStand GuideQuotes.AQuoteThatDiffersIsCaught
                     GuideQuotes.AnIndentedBlockIsQuotedDedented PROPERTIES LABELS "docs")

# The language tables' generator refuses sources it cannot write nine translated tables from, and
# writes good ones (label "language"; the tables' contents against their users are home_tests'
# LanguageTables cases).
find_package(Python3 COMPONENTS Interpreter)
if(Python3_Interpreter_FOUND)
  set(_language_script "${PROJECT_SOURCE_DIR}/scripts/write-language-tables")
  set(_language_fixture "${PROJECT_SOURCE_DIR}/tests/cmake/fixtures/language")
  set(_language_cases
    "AnEnglishCopyIsRefused|copy|Win_Title in jp is the English text"
    "AMissingLanguageIsRefused|missing|Win_Title has no kr text"
    "DifferentPlaceholdersAreRefused|placeholders|Level_Name in fr has the placeholders"
    "AKeyInTwoSourcesIsRefused|twice|Full is already in home.json")
  set(_language_tests LanguageSources.GoodSourcesAreWritten)
  foreach(_case IN LISTS _language_cases)
    string(REPLACE "|" ";" _parts "${_case}")
    list(GET _parts 0 _name)
    list(GET _parts 1 _folder)
    list(GET _parts 2 _message)
    add_test(NAME LanguageSources.${_name}
             COMMAND "${Python3_EXECUTABLE}" "${_language_script}" --sources "${_language_fixture}/${_folder}"
                     --out "${CMAKE_CURRENT_BINARY_DIR}/language-${_folder}")
    set_tests_properties(LanguageSources.${_name} PROPERTIES PASS_REGULAR_EXPRESSION "${_message}")
    list(APPEND _language_tests LanguageSources.${_name})
  endforeach()
  add_test(NAME LanguageSources.GoodSourcesAreWritten
           COMMAND "${Python3_EXECUTABLE}" "${_language_script}" --sources "${_language_fixture}/good"
                   --out "${CMAKE_CURRENT_BINARY_DIR}/language-good")
  set_tests_properties(${_language_tests} PROPERTIES LABELS "language")
endif()

# The README and every page under docs/ name only what the tree holds (label "docs"): the keys, texts,
# paths, classes and options they quote, by scripts/check-doc-names. The fixture rows show a stale name
# caught and what the check reads past (fences, placeholders, key schemes, declared outside names).
if(Python3_Interpreter_FOUND)
  set(_names_script "${PROJECT_SOURCE_DIR}/scripts/check-doc-names")
  set(_names_fixture "${PROJECT_SOURCE_DIR}/tests/cmake/fixtures/docnames")
  file(GLOB _doc_pages CONFIGURE_DEPENDS RELATIVE "${PROJECT_SOURCE_DIR}" "${PROJECT_SOURCE_DIR}/docs/*.md")
  list(SORT _doc_pages)
  add_test(NAME DocNames.ThePagesNameWhatTheTreeHolds
           COMMAND "${Python3_EXECUTABLE}" "${_names_script}" --root "${PROJECT_SOURCE_DIR}" README.md
                   engine/README.md ${_doc_pages})
  add_test(NAME DocNames.AStaleNameIsCaught
           COMMAND "${Python3_EXECUTABLE}" "${_names_script}" --root "${_names_fixture}" stale.md good.md)
  set_tests_properties(DocNames.AStaleNameIsCaught PROPERTIES
    PASS_REGULAR_EXPRESSION "Widget::Hide.*OldPanel.json.*stale.md:4: `Widget::Open\\(name, now\\)`.*Bramblo_WidgetTotal.*4 name\\(s\\) of 10 quote")
  add_test(NAME DocNames.WhatIsNotANameIsReadPast
           COMMAND "${Python3_EXECUTABLE}" "${_names_script}" --root "${_names_fixture}" good.md)
  set_tests_properties(DocNames.ThePagesNameWhatTheTreeHolds DocNames.AStaleNameIsCaught
                       DocNames.WhatIsNotANameIsReadPast PROPERTIES LABELS "docs")
endif()

if(Python3_Interpreter_FOUND)
  # The committed templates are what their generators write (label "resources"): every
  # scripts/write-*-resources reruns into a temporary folder and each file it writes must equal resources/;
  # the second row shows that a hand edit and an uncommitted file are caught.
  set(_resources_fixture "${PROJECT_SOURCE_DIR}/tests/cmake/fixtures/resources")
  add_test(NAME ResourceGenerators.TheCommittedFilesAreWhatTheGeneratorsWrite
           COMMAND "${Python3_EXECUTABLE}" "${PROJECT_SOURCE_DIR}/scripts/check-resources")
  add_test(NAME ResourceGenerators.AHandEditAndAnUncommittedFileAreCaught
           COMMAND "${Python3_EXECUTABLE}" "${PROJECT_SOURCE_DIR}/scripts/check-resources"
                   --resources "${_resources_fixture}/committed" "${_resources_fixture}/write-probe-resources")
  set_tests_properties(ResourceGenerators.AHandEditAndAnUncommittedFileAreCaught PROPERTIES
    PASS_REGULAR_EXPRESSION "Extra.json, which is not committed.*Probe.json differs from what it writes")
  set_tests_properties(ResourceGenerators.TheCommittedFilesAreWhatTheGeneratorsWrite
                       ResourceGenerators.AHandEditAndAnUncommittedFileAreCaught PROPERTIES LABELS "resources")
  # Drawing every picture takes about a minute in one process: a parallel run starts it first (a fresh
  # build folder has no CTest timings to order by).
  set_tests_properties(ResourceGenerators.TheCommittedFilesAreWhatTheGeneratorsWrite PROPERTIES COST 80)
endif()
