# Fails when the link libraries listed in FILE (one target's, as generated at configure time) name the
# game server's libraries: the game library never links them.
#   cmake -DFILE=<list file> -P cmake/CheckNoServerLink.cmake
file(READ "${FILE}" links)
if(links MATCHES "(^|;)(server_routes|server_config)(;|$)")
  message(FATAL_ERROR "the game library links the game server (${CMAKE_MATCH_2}): ${links}")
endif()
message(STATUS "the game library links: ${links}")
