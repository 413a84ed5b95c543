# The car puzzle's rules: their own layer, the standard library only, seeing none of the tree but
# themselves (like ant_logic). The game links them instead of compiling them a second time.
ant_add_layer(car_rules DIRS car_playtest/rules OWN_INCLUDE_ROOT)

# Subsystems 2 to 14 form one static library: they call each other both ways.
set(ANT_GAME_DIRS
  foundation services ads_analytics shell ant_view rewards home shop events progression_events
  car_playtest car_editor debug)
ant_add_layer(game DIRS ${ANT_GAME_DIRS} LINKS engine ant_logic car_rules)
get_target_property(_game_sources game SOURCES)
list(FILTER _game_sources EXCLUDE REGEX "/car_playtest/rules/")
set_property(TARGET game PROPERTY SOURCES ${_game_sources})

# A precompiled header of what most game sources include (the JSON library, the engine's objects and
# math, its JSON records, events and log): each game unit compiles in about two thirds of the time.
# Off by default: ccache cannot keep a unit that uses one (the header's image names its build folder),
# and on a machine with a warm cache that costs far more than it saves. CI starts without a cache and
# turns it on (.ci/run).
option(ANT_PCH "Compile the game library with a precompiled header of its common headers" OFF)
if(ANT_PCH)
  target_precompile_headers(game PRIVATE
    <nlohmann/json.hpp> <engine/json/Json.h> <engine/json/JsonRecord.h> <engine/core/GameObject.h>
    <engine/math/Color.h> <engine/math/Rect.h> <engine/arch/Event.h> <engine/log/Log.h>)
endif()
