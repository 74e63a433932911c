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

# Names that are a Unix file system's own: a newline, a byte that is not UTF-8, a '*'; and a path far
# longer than MAX_PATH. One such name used to end the whole scan under Wine ("invalid file name", nothing
# written), and the long path was passed over in silence. Natively every one is scanned; under Wine a
# name that Windows cannot open is named and passed over, and the rest is scanned and written.
file(MAKE_DIRECTORY "${WORK}/odd")
file(WRITE "${WORK}/odd/plain.rc" "\${Plain}\n")
execute_process(COMMAND sh -c "printf '\${Newline}\\n' > \"$1/odd/new
line.rc\"; printf '\${Not UTF-8}\\n' > \"$1/odd/bad$(printf '\\377')byte.rc\"; printf '\${Star}\\n' > \"$1/odd/st*r.rc\"" sh "${WORK}")
string(REPEAT "d" 100 part)
set(deep "${WORK}/odd/${part}1/${part}2/${part}3")
file(MAKE_DIRECTORY "${deep}")
file(WRITE "${deep}/deep.rc" "\${Deep}\n")
set(ENV{TARVOL_SCAN_READERS} "")
foreach(readers "" 0)
  set(ENV{TARVOL_SCAN_READERS} "${readers}")
  file(REMOVE "${WORK}/odd.dict")
  execute_process(COMMAND ${EMULATOR} "${TARVOL}" scan "${WORK}/odd.dict" "${WORK}/odd" --recurse --masks "*.rc"
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
  string(REPLACE "\r" "" err "${err}")
  set(dict "")
  if(EXISTS "${WORK}/odd.dict")
    file(READ "${WORK}/odd.dict" dict)
  endif()
  set(want "Plain;Deep;Not UTF-8")
  set(want_err "^$")
  if(EMULATOR)
    set(want_err "^tarvol: [^\n]*new\nline.rc: the name cannot be used on this system; not scanned\ntarvol: [^\n]*st.r.rc: the name cannot be used on this system; not scanned\n$|^tarvol: [^\n]*st.r.rc: the name cannot be used on this system; not scanned\ntarvol: [^\n]*new\nline.rc: the name cannot be used on this system; not scanned\n$")
  else()
    list(APPEND want "Newline" "Star")
  endif()
  set(missing "")
  foreach(text IN LISTS want)
    string(FIND "${dict}" "\n${text}\n" at)
    if(at EQUAL -1)
      list(APPEND missing "${text}")
    endif()
  endforeach()
  if(NOT rc STREQUAL "0" OR missing OR NOT err MATCHES "${want_err}")
    set(failures "${failures}\nodd names, readers '${readers}': status ${rc}, missing '${missing}'\n--- stderr\n${err}--- dict\n${dict}")
  endif()
endforeach()

file(REMOVE_RECURSE "${WORK}")
if(failures)
  message(FATAL_ERROR "${failures}")
endif()
