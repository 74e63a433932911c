# Runs the tarvol executable (under Wine for the Windows build, with Unix paths) and checks its exit
# statuses and its output streams.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/res")
file(WRITE "${WORK}/d.dict" "[Vocabra 1.0]\n[French]\n[]\n[]\n;x\n\nOpen\nOuvrir\n\n")
file(WRITE "${WORK}/res/a.rc" [=[${Save} ${ Lead}
]=])
file(WRITE "${WORK}/bad.dict" "nothing\n")
file(WRITE "${WORK}/check.dict" "[Vocabra 1.0]\n[]\n[]\n[]\n;x\n\n%d files\nfichiers\n\nName: \nNom:\n\n")
file(WRITE "${WORK}/warn.dict" "[Vocabra 1.0]\n[]\n[]\n[]\n;x\n\nName: \nNom:\n\n")

set(failures "")
function(expect status stdout_regex stderr_regex)
  # No input, and a bound per run. Under Wine a run has (rarely, under load) hung after its work was
  # done: one that runs out of time is run once more and named in the list of repeated tests.
  foreach(try 1 2)
    execute_process(COMMAND ${EMULATOR} "${TARVOL}" ${ARGN} INPUT_FILE /dev/null TIMEOUT 60
                    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT rc MATCHES "timeout" OR NOT RETRIED OR try EQUAL 2)
      break()
    endif()
    string(TIMESTAMP now "%H:%M:%S")
    file(APPEND "${RETRIED}" "${now} TarvolExecutable: tarvol ${ARGN} ran out of time; run again\n")
  endforeach()
  string(REPLACE "\r" "" out "${out}")
  string(REPLACE "\r" "" err "${err}")
  if(NOT rc STREQUAL "${status}" OR NOT out MATCHES "${stdout_regex}" OR NOT err MATCHES "${stderr_regex}")
    set(failures "${failures}\ntarvol ${ARGN}: status ${rc} (want ${status})\n--- stdout\n${out}--- stderr\n${err}"
        PARENT_SCOPE)
  endif()
endfunction()

expect(0 "^usage: tarvol COMMAND" "^$" --help)
expect(0 "^usage: tarvol scan DICT FOLDER" "^$" scan --help)
expect(2 "^$" "usage: tarvol")
expect(2 "^$" "unknown command 'nope'" nope)
expect(1 "^$" "bad.dict: not a dictionary" stats "${WORK}/bad.dict")
expect(1 "^$" "missing.dict: no such file" sort "${WORK}/missing.dict")
expect(0 "^$" "a.rc:1: ERROR! Invalid resource. Leading spaces will be deleted.\n$"
       scan "${WORK}/d.dict" "${WORK}/res" --masks "*.rc")
expect(0 "^Language: French\nAuthor: \nNote: \nEntries: 3\nTranslated: 1\nUntranslated: 2\nProblems: 0\n$" "^$"
       stats "${WORK}/d.dict")
expect(1 "^[^\n]*check.dict:7: error: format: translation lacks %d\n[^\n]*check.dict:10: warning: blanks: [^\n]*\n1 error, 1 warning in 2 entries\n$"
       "^$" check "${WORK}/check.dict")
expect(0 "^[^\n]*warn.dict:7: warning: blanks: [^\n]*\n0 errors, 1 warning in 1 entry\n$" "^$" check "${WORK}/warn.dict")
expect(1 "warn.dict:7: warning" "^$" check --warnings "${WORK}/warn.dict")
expect(2 "^$" "unknown check 'nope'" check --only nope "${WORK}/warn.dict")
expect(1 "^$" "bad.dict: not a dictionary" check "${WORK}/bad.dict")

# check --format json: standard output read by Python's JSON reader as UTF-8 (the file's e acute, 0xE9
# in code page 1252, as two bytes), the texts given back in ASCII.
find_program(PYTHON3 python3)
if(PYTHON3)
  string(ASCII 233 e_acute)
  file(WRITE "${WORK}/json.dict" "[Vocabra 1.0]\n[]\n[]\n[]\n;x\n\nCaf${e_acute} \"%s\"\nCaf${e_acute}\n\nFolder C:\\\\x:\nDossier C:\\\\x\n\n")
  execute_process(COMMAND ${EMULATOR} "${TARVOL}" check --format json "${WORK}/json.dict"
                  COMMAND "${PYTHON3}" -c "import json, sys\nfor o in json.loads(sys.stdin.buffer.read().decode('utf-8')):\n    print(o['line'], o['severity'], o['code'], ascii(o['source']), ascii(o['translation']))"
                  INPUT_FILE /dev/null TIMEOUT 60 RESULTS_VARIABLE statuses OUTPUT_VARIABLE out ERROR_VARIABLE err)
  string(REPLACE "\r" "" out "${out}")
  set(want "7 error format 'Caf\\xe9 \"%s\"' 'Caf\\xe9'\n10 warning punctuation 'Folder C:\\\\\\\\x:' 'Dossier C:\\\\\\\\x'\n")
  if(NOT statuses STREQUAL "1;0" OR NOT out STREQUAL want)
    set(failures "${failures}\ncheck --format json | python3: statuses ${statuses} (want 1;0)\n--- stdout\n${out}--- want\n${want}--- stderr\n${err}")
  endif()
endif()

# Twenty runs sorting one file at once used to collide on the temporary name ("no such file"). Each
# succeeds or fails cleanly: a run that finds the file written by another since it read it says so and
# writes nothing; the file is a whole dictionary afterwards and no temporary file is left.
set(big "[Vocabra 1.0]\n[]\n[]\n[]\n;x\n\n")
foreach(i RANGE 1 3000)
  string(APPEND big "Source text ${i}\nTranslation ${i}\n\n")
endforeach()
file(MAKE_DIRECTORY "${WORK}/many")
file(WRITE "${WORK}/many/big.dict" "${big}")
# The runs start together from one shell, each with its own error output and status.
string(REPLACE ";" " " emulator "${EMULATOR}")
execute_process(COMMAND sh -c "for i in 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20; do \
                  (${emulator} '${TARVOL}' sort '${WORK}/many/big.dict' </dev/null >/dev/null 2>\"${WORK}/err.$i\"; \
                   echo $? >\"${WORK}/status.$i\") & \
                done; wait"
                TIMEOUT 100)
set(err "")
set(results "")
foreach(i RANGE 1 20)
  file(READ "${WORK}/err.${i}" one)
  file(READ "${WORK}/status.${i}" status)
  string(STRIP "${status}" status)
  string(APPEND err "${one}")
  list(APPEND results "${status}")
endforeach()
string(REPLACE "\r" "" err "${err}")
string(REGEX REPLACE "tarvol: [^\n]*big.dict: the file has been changed by another program since it was read; nothing was written\n" "" unexpected "${err}")
list(FIND results 0 first_ok)
string(REGEX MATCHALL "[^;01]+" odd_results "${results}")
if(first_ok EQUAL -1 OR odd_results OR NOT unexpected STREQUAL "")
  set(failures "${failures}\n20 concurrent sorts: statuses ${results}\n--- stderr\n${err}")
endif()
file(GLOB left "${WORK}/many/*")
if(NOT left STREQUAL "${WORK}/many/big.dict")
  set(failures "${failures}\n20 concurrent sorts left: ${left}")
endif()
expect(0 "Entries: 3000\n" "^$" stats "${WORK}/many/big.dict")

# The Windows tool loads no library of the window system's dialogs: loading them brings up the
# desktop, and under Wine the desktop process started for it keeps the tool's error output open long
# after the tool has ended (a pipe reading it waits for that process).
if(OBJDUMP)
  execute_process(COMMAND "${OBJDUMP}" -p "${TARVOL}" RESULT_VARIABLE rc OUTPUT_VARIABLE imports)
  string(REGEX MATCHALL "DLL Name: [^\n]*" dlls "${imports}")
  string(TOLOWER "${dlls}" dlls)
  string(REPLACE "dll name: " "" dlls "${dlls}")
  if(NOT rc EQUAL 0 OR NOT dlls STREQUAL "kernel32.dll;msvcrt.dll;user32.dll")
    set(failures "${failures}\ntarvol.exe loads the libraries: ${dlls} (want kernel32.dll;msvcrt.dll;user32.dll)")
  endif()
endif()

file(REMOVE_RECURSE "${WORK}")
if(failures)
  message(FATAL_ERROR "${failures}")
endif()
