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
