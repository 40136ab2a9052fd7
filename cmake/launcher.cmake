# VELLORAN_LAUNCHER: the command that starts a program of this build, as a list (empty for
# a native build). Window and package tests get it in their environment as VELLORAN_LAUNCHER,
# space-separated, and put it in front of the game they start (an installed copy too).
set(VELLORAN_LAUNCHER ${CMAKE_CROSSCOMPILING_EMULATOR})
string(JOIN " " VELLORAN_LAUNCHER_ENV ${VELLORAN_LAUNCHER})

# velloran_runnable(TARGET VAR): sets VAR to a path that runs TARGET when executed as it is,
# for tests that start a helper program themselves (fork and exec, std::system): the target's
# own file, or a small script that execs it through the launcher.
function(velloran_runnable target var)
  if(NOT VELLORAN_LAUNCHER)
    set(${var} $<TARGET_FILE:${target}> PARENT_SCOPE)
    return()
  endif()
  set(script ${CMAKE_BINARY_DIR}/launch/${target})
  string(JOIN "\" \"" command ${VELLORAN_LAUNCHER} $<TARGET_FILE:${target}>)
  file(GENERATE OUTPUT ${script} CONTENT "#!/bin/sh\nexec \"${command}\" \"$@\"\n"
       FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  set(${var} ${script} PARENT_SCOPE)
endfunction()
