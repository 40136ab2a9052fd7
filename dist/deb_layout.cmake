# Runs inside cpack on the staged package tree: Debian keeps games in /usr/games (the game
# finds /usr/share/velloran from there as from /usr/bin), and its binaries are stripped of
# the sections nothing reads at run time, by the strip that reads the target's binaries.
set(usr ${CPACK_TEMPORARY_INSTALL_DIRECTORY}/usr)
file(MAKE_DIRECTORY ${usr}/games)
file(RENAME ${usr}/bin/velloran ${usr}/games/velloran)
file(GLOB left ${usr}/bin/*)
if(NOT left)
  file(REMOVE_RECURSE ${usr}/bin)
endif()
execute_process(COMMAND ${CPACK_VELLORAN_STRIP} --remove-section=.comment --remove-section=.note ${usr}/games/velloran
                COMMAND_ERROR_IS_FATAL ANY)
