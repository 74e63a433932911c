# Runs tarvol scan --recurse (under Wine for the Windows build) on a tree with folder links back to
# their ancestors, a link sideways, a link to a file and a named pipe: the scan ends, scans each text
# once, and reading ahead gives the same file as reading each file when it is scanned.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/res/sub" "${WORK}/res/other")
file(WRITE "${WORK}/res/a.rc" "\${Top}\n")
file(WRITE "${WORK}/res/other/c.rc" "\${Other}\n")
file(WRITE "${WORK}/res/sub/b.rc" "\${Deeper} \${ Blank}\n")
# Two links to ancestors in one folder used to make the walk exponential.
execute_process(COMMAND ln -s . "${WORK}/res/sub/X11")
execute_process(COMMAND ln -s .. "${WORK}/res/sub/Release")
execute_process(COMMAND ln -s ../other "${WORK}/res/sub/side")
execute_process(COMMAND ln -s b.rc "${WORK}/res/sub/link.rc")
# A named pipe used to keep the scan waiting for ever.
execute_process(COMMAND mkfifo "${WORK}/res/sub/pipe.rc")

set(failures "")
foreach(readers "" 0 3)
  set(ENV{TARVOL_SCAN_READERS} "${readers}")
  execute_process(COMMAND ${EMULATOR} "${TARVOL}" scan "${WORK}/out${readers}.dict" "${WORK}/res" --recurse
                          --masks "*.rc"
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
  string(REPLACE "\r" "" err "${err}")
  file(READ "${WORK}/out${readers}.dict" dict)
  string(REPLACE "\r" "" dict "${dict}")
  # Everything after the time line: the entries in the order found.
  string(FIND "${dict}" "\n;" time_line)
  math(EXPR time_line "${time_line} + 1")
  string(SUBSTRING "${dict}" ${time_line} -1 entries)
  string(FIND "${entries}" "\n" line_end)
  math(EXPR line_end "${line_end} + 1")
  string(SUBSTRING "${entries}" ${line_end} -1 entries)
  # The link to b.rc is scanned as a file too: its messages come twice, its texts are known by then.
  set(want_err "b.rc:1: [^\n]*Leading spaces[^\n]*\n[^\n]*link.rc:1: [^\n]*Leading spaces[^\n]*\n$")
  if(NOT rc STREQUAL "0" OR NOT entries STREQUAL "\nTop\n\nOther\n\nDeeper\n\nBlank\n\n" OR NOT err MATCHES "${want_err}")
    set(failures "${failures}\nreaders '${readers}': status ${rc}\n--- entries\n${entries}--- stderr\n${err}")
  endif()
endforeach()

file(REMOVE_RECURSE "${WORK}")
if(failures)
  message(FATAL_ERROR "${failures}")
endif()
