# Subsystems 2 to 14 form one static library: they call each other both ways.
set(ANT_GAME_DIRS
  foundation services ads_analytics shell ant_view rewards home shop events progression_events
  car_playtest car_editor debug)
ant_add_layer(game DIRS ${ANT_GAME_DIRS} LINKS engine ant_logic)
