# Shared library of the end-to-end tests, sourced by each test script.
#
# A test starts a program under Wine on an Xvfb display of its own, inside Wine's virtual desktop (so
# windows get frames, activation and keyboard focus as on Windows), in the Wine prefix of the end-to-end
# tests (build/win/e2e-prefix: created once, then reused). It drives the program with real X input
# (xdotool), reads windows, menus, the status bar and the grid with tools/uidriver, and looks at files the
# program wrote. Everything the test started is stopped by process id when the script exits; on failure
# a screenshot is saved in the build tree and its path printed.
#
# The test's CMake registration passes E2E_BINARY_DIR (the Windows build tree), E2E_SOURCE_DIR, E2E_LIB
# (this file), E2E_UIDRIVER and E2E_PROGRAM (the program under test). The tests run one at a time, so
# the prefix's Wine processes during a test are all that test's own.

set -u
: "${E2E_BINARY_DIR:?}" "${E2E_UIDRIVER:?}"

export WINEPREFIX="$E2E_BINARY_DIR/e2e-prefix"
export WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
export LC_ALL=C LANG=C TZ=UTC

E2E_NAME=
E2E_WORK=
E2E_SHOTS=
E2E_PIDS=()
E2E_XVFB_PID=
E2E_SERVER_PID=
E2E_MAIN=         # title (or pattern) of the main window that the settle and failure helpers look at
E2E_FAILED=0
E2E_CLEANUP=()    # commands run when the test ends, before its processes are stopped
E2E_KNOWN_FAULT=  # set around a check that shows a known fault of the program: e2e_fail names it

e2e_log() { echo "[$(date +%H:%M:%S)] $*" >&2; }  # stderr: also safe inside $(...)

# Saves a PNG of the virtual desktop as SHOTS/NAME.png and prints its path.
e2e_screenshot() {
  local file="$E2E_SHOTS/$1.png"
  if import -display "$DISPLAY" -window root -crop 1280x1000+0+0 +repage "$file" 2>/dev/null; then
    echo "$file"
  else
    echo "(no screenshot: import failed)"
  fi
}

# Reports a failure: what was expected, the windows that are there, a screenshot; ends the test.
e2e_fail() {
  E2E_FAILED=1
  echo "FAIL: $*" >&2
  # A check that shows a known fault of the program (the test is registered to expect this line).
  [ -z "${E2E_KNOWN_FAULT:-}" ] || echo "KNOWN FAULT (expected to fail): $E2E_KNOWN_FAULT" >&2
  echo "--- windows:" >&2
  e2e_driver windows >&2 2>/dev/null || true
  echo "--- screenshot: $(e2e_screenshot "failure")" >&2
  local log
  for log in "$E2E_WORK"/*.log; do
    [ -s "$log" ] || continue
    echo "--- the last lines of $(basename "$log"):" >&2
    tail -n 20 "$log" >&2
  done
  exit 1
}

_e2e_stop() {
  local rc=$?
  local pid cmd
  for cmd in "${E2E_CLEANUP[@]}"; do
    eval "$cmd" || true
  done
  for pid in "${E2E_PIDS[@]}"; do
    kill "$pid" 2>/dev/null || true
  done
  if [ -n "$E2E_SERVER_PID" ]; then
    # Ends the Wine processes of this test's session (the program and the desktop and services that Wine
    # started for it), then the wineserver this test started.
    wineserver -k >/dev/null 2>&1 || true
    kill "$E2E_SERVER_PID" 2>/dev/null || true
  fi
  for pid in "${E2E_PIDS[@]}" $E2E_SERVER_PID; do
    wait "$pid" 2>/dev/null || true
  done
  if [ -n "$E2E_XVFB_PID" ]; then
    kill "$E2E_XVFB_PID" 2>/dev/null || true
    wait "$E2E_XVFB_PID" 2>/dev/null || true
  fi
  if [ $rc -eq 0 ] && [ $E2E_FAILED -eq 0 ]; then
    echo "PASS: $E2E_NAME"
  fi
  exit $rc
}

# Creates the test's prefix once: a 64-bit prefix whose programs all run in the virtual desktop "Default".
_e2e_prefix() {
  exec 8>"$E2E_BINARY_DIR/e2e-prefix.lock"
  flock 8
  if [ ! -f "$WINEPREFIX/.e2e-ready" ]; then
    e2e_log "creating the Wine prefix $WINEPREFIX"
    rm -rf "$WINEPREFIX"
    mkdir -p "$WINEPREFIX"
    wineboot -i >/dev/null 2>&1 </dev/null || true
    wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f >/dev/null 2>&1 </dev/null
    wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 1280x1000 /f >/dev/null 2>&1 </dev/null
    wineserver -w
    touch "$WINEPREFIX/.e2e-ready"
  fi
  flock -u 8
}

# e2e_begin NAME: a fresh work folder, a display, the prefix and its wineserver.
e2e_begin() {
  E2E_NAME=$1
  E2E_WORK="$E2E_BINARY_DIR/tests/e2e/work/$E2E_NAME"
  E2E_SHOTS="$E2E_BINARY_DIR/tests/e2e/screenshots/$E2E_NAME"
  rm -rf "$E2E_WORK" "$E2E_SHOTS"
  mkdir -p "$E2E_WORK" "$E2E_SHOTS"
  trap _e2e_stop EXIT
  trap 'exit 130' INT TERM

  # Xvfb picks a free display number itself and writes it to the descriptor named.
  local dfile="$E2E_WORK/.display"
  Xvfb -displayfd 9 -screen 0 1280x1024x24 -nolisten tcp 9>"$dfile" >/dev/null 2>&1 &
  E2E_XVFB_PID=$!
  local i
  for i in $(seq 100); do [ -s "$dfile" ] && break; sleep 0.1; done
  [ -s "$dfile" ] || { echo "FAIL: Xvfb did not start" >&2; exit 1; }
  export DISPLAY=":$(head -n1 "$dfile")"

  _e2e_prefix
  wineserver -f -p >/dev/null 2>&1 </dev/null &
  E2E_SERVER_PID=$!
  sleep 0.2
  # Wine's system processes start now, so that none inherits a test's output pipe.
  wine cmd /c exit >/dev/null 2>&1 </dev/null || true
  # Wine ends the virtual desktop about a second after the last program on it has gone, and a program
  # started at that moment fails without a window. A holder keeps the desktop for the whole test, so that
  # a program can end and be started again at once.
  local hold="$E2E_WORK/.hold"
  wine "$E2E_UIDRIVER" hold >"$hold" 2>/dev/null </dev/null &
  E2E_PIDS+=($!)
  for i in $(seq 300); do grep -q holding "$hold" 2>/dev/null && break; sleep 0.1; done
  grep -q holding "$hold" 2>/dev/null || { echo "FAIL: the desktop of the test did not start" >&2; exit 1; }
  # Each test starts with the program's settings (INI profile) of a fresh installation, and no unsaved
  # changes of an earlier test's program (recovery journals beside the profile).
  find "$WINEPREFIX/drive_c/windows" "$WINEPREFIX/drive_c/users" -maxdepth 6 \( -iname 'tarvolen.ini' -o \
    -iname 'recovery-*.tvr' \) -delete 2>/dev/null || true
  e2e_log "$E2E_NAME: display $DISPLAY, work folder $E2E_WORK"
}

# The program's profile file (INI) in the prefix, or nothing when there is none.
e2e_profile_file() {
  find "$WINEPREFIX/drive_c/windows" "$WINEPREFIX/drive_c/users" -maxdepth 6 -iname 'tarvolen.ini' 2>/dev/null | head -n1
}

# e2e_start EXE [ARGS...]: starts a Windows program in the work folder; its output goes to WORK/NAME.log.
# Sets E2E_LAST_PID (the process of the program under Wine).
e2e_start() {
  local exe=$1
  shift
  (cd "$E2E_WORK" && exec wine "$exe" "$@" >>"$E2E_WORK/$(basename "$exe").log" 2>&1 </dev/null) &
  E2E_LAST_PID=$!
  E2E_PIDS+=($E2E_LAST_PID)
}

# Windows path of a file of the work folder (or of any Unix path).
e2e_winpath() { winepath -w "$1" 2>/dev/null; }

# uidriver's answers end with status 0 (found), 1 (not found, timed out) or 2 (wrong usage); any
# other status means the tool itself did not run to its end under Wine (it was not started, or it
# died), and that run is repeated, twice at most.
_E2E_UIDRIVER_ERR=.uidriver.err   # in the work folder: what the last uidriver run wrote to stderr

# One uidriver run: its answer on stdout, its status returned, its stderr kept for _e2e_uidriver_said.
_e2e_uidriver() {
  wine "$E2E_UIDRIVER" "$@" </dev/null 2>"$E2E_WORK/$_E2E_UIDRIVER_ERR" | tr -d '\r'
  return "${PIPESTATUS[0]}"
}
_e2e_uidriver_said() { tail -n 3 "$E2E_WORK/$_E2E_UIDRIVER_ERR" | tr -d '\r' | tr '\n' ' '; }

e2e_driver() {
  local out rc try
  for try in 1 2 3; do
    out=$(_e2e_uidriver "$@")
    rc=$?
    [ $rc -le 2 ] && break
    e2e_log "uidriver $1 ended with status $rc: $(_e2e_uidriver_said)"
  done
  [ -z "$out" ] || printf '%s\n' "$out"
  tr -d '\r' <"$E2E_WORK/$_E2E_UIDRIVER_ERR"
  return $rc
}

# _e2e_until wait|gone WINDOW SECONDS: uidriver's wait (printing the handle) or gone. The tool gives
# up only when its time is up, so a run that fails sooner did not run to its end (Wine did not start
# it, or it died): that is logged and the wait goes on with the time left.
_e2e_until() {
  local mode=$1 window=$2 end=$((SECONDS + $3)) out rc left
  while :; do
    left=$((end - SECONDS))
    [ $left -ge 1 ] || left=1
    out=$(_e2e_uidriver "$mode" "$window" "$left")
    rc=$?
    if [ $rc -eq 0 ]; then
      printf '%s' "$out"
      return 0
    fi
    [ $SECONDS -lt $((end - 1)) ] || return 1
    e2e_log "uidriver $mode \"$window\" ended early with status $rc: $(_e2e_uidriver_said)"
    sleep 0.3
  done
}

# e2e_wait_window TITLE [SECONDS]: waits for a visible top-level window; sets E2E_HWND to its handle.
# (The helpers that can fail the test set variables instead of printing: a failure inside $(...)
# would end only that subshell.)
e2e_wait_window() {
  E2E_HWND=$(_e2e_until wait "$1" "${2:-30}")
  [ -n "$E2E_HWND" ] || e2e_fail "no window \"$1\" within ${2:-30} s"
}

e2e_wait_gone() {
  _e2e_until gone "$1" "${2:-30}" >/dev/null || e2e_fail "window \"$1\" did not go within ${2:-30} s"
}

# The program's recovery journals (unsaved changes) beside its profile, one path a line.
e2e_recovery_files() {
  find "$WINEPREFIX/drive_c/users" -maxdepth 6 -iname 'recovery-*.tvr' 2>/dev/null
}

# The sample dictionary FILE opened, "Fermer" typed as the first row's translation and committed, and
# the recovery journal holding it (its path in $journal).
e2e_commit_into_journal() {
  e2e_sample_dict "$1"
  e2e_remember "$1"
  e2e_tarvolen "$1"
  e2e_key ctrl+Right
  e2e_type "Fermer"
  e2e_key Down
  e2e_wait_until "a recovery journal beside the profile" 5 test -n "$(e2e_recovery_files)"
  journal=$(e2e_recovery_files)
  e2e_wait_until "the typed translation in the journal" 5 grep -qa Fermer "$journal"
}

# Ends the program started last as a crash would: the process is killed, nothing is asked or saved.
e2e_kill() {
  kill -9 "$E2E_TARVOLEN_PID" 2>/dev/null || true
  e2e_wait_exit 20
}

# Waits until the program behind WINDOW (default: the main window) has handled its input.
e2e_settle() {
  sleep 0.3
  wine "$E2E_UIDRIVER" idle "${1:-$E2E_MAIN}" 10 </dev/null >/dev/null 2>&1 || true
}

# Real keyboard input to the window that has the X input focus (Wine's virtual desktop).
e2e_key() {
  xdotool key --delay 60 "$@"
  e2e_settle
}

e2e_type() {
  xdotool type --delay 40 -- "$1"
  e2e_settle
}

# Empties the in-place editor that has the focus, with the keys a user would press (Home and End alone
# would be handed to the grid when the caret is at an end of the text; with Shift they select).
e2e_clear_editor() {
  e2e_key shift+Home Delete shift+End Delete
}

# e2e_click X Y [BUTTON]: a mouse click at desktop coordinates.
e2e_click() {
  xdotool mousemove "$1" "$2" click "${3:-1}"
  e2e_settle
}

# e2e_wait_until DESCRIPTION SECONDS COMMAND...: repeats COMMAND until it succeeds, else fails the test.
e2e_wait_until() {
  local what=$1 seconds=$2
  shift 2
  local end=$((SECONDS + seconds))
  while ! "$@" >/dev/null 2>&1; do
    [ $SECONDS -lt $end ] || e2e_fail "$what (waited ${seconds} s)"
    sleep 0.2
  done
}

e2e_expect_eq() {
  [ "$2" = "$3" ] || e2e_fail "$1: expected \"$3\", got \"$2\""
}

# The text shown by a dialog or message box: the texts of its static controls, one a line.
e2e_dialog_text() {
  e2e_driver children "$1" | awk -F'\t' '$3 == "Static" && $6 != "" { print $6 }'
}

# The buttons of a dialog: their texts, one a line.
e2e_dialog_buttons() {
  e2e_driver children "$1" | awk -F'\t' '$3 == "Button" && $4 ~ /^visible/ { print $6 }'
}

# e2e_menu_item WINDOW TEXT: the state of the menu item with that text (as uidriver menu prints it,
# a tab written as \t), e.g. "enabled,checked".
e2e_menu_item() {
  # (awk -v would turn the \t of the text into a tab; ENVIRON keeps it as written)
  e2e_driver menu "$1" ${3:-} | E2E_ITEM=$2 awk -F'\t' '$4 == ENVIRON["E2E_ITEM"] { print $3; exit }'
}

# The focused window of WINDOW's thread: "HANDLE<TAB>ID<TAB>CLASS<TAB>STATE<TAB>X Y W H<TAB>TEXT".
e2e_focus() { e2e_driver focus "$1"; }

# The field of the grid state line printed by uidriver grid, e.g. e2e_grid_field WINDOW row.
e2e_grid_field() {
  e2e_driver grid "$1" | head -n1 | tr ' ' '\n' | awk -F= -v k="$2" '$1 == k { print $2 }'
}

# e2e_dict FILE LANGUAGE AUTHOR NOTE [SOURCE TRANSLATION]...: writes a dictionary file (CR LF lines).
e2e_dict() {
  local file=$1
  {
    printf '[Vocabra 1.0]\r\n[%s]\r\n[%s]\r\n[%s]\r\n;01.01.2026 10:00.00\r\n\r\n' "$2" "$3" "$4"
    shift 4
    while [ $# -ge 2 ]; do
      if [ -n "$2" ]; then printf '%s\r\n%s\r\n\r\n' "$1" "$2"; else printf '%s\r\n\r\n' "$1"; fi
      shift 2
    done
  } >"$file"
}

# The entries of a dictionary file as "SOURCE<TAB>TRANSLATION" lines, in file order; the header lines
# (tag, properties, time comment) are left out. Written the way the program writes entries: the source
# line, the translation line (empty when none), an empty line.
e2e_entries() {
  tr -d '\r' <"$1" | awk 'NR > 6 {
      if (state == 0) { if ($0 != "") { src = $0; state = 1 } }
      else if (state == 1) { if ($0 == "") { print src "\t"; state = 0 } else { print src "\t" $0; state = 2 } }
      else { state = 0 } }'
}

# ---- Tarvolen ------------------------------------------------------------------------------------

# e2e_tarvolen [FILE]: starts the program (with FILE given as a Windows path, as the shell would pass
# it) and waits until its main window is there and idle. Sets E2E_MAIN and E2E_TARVOLEN_PID.
e2e_tarvolen() {
  E2E_MAIN='* - Tarvolen'
  if [ $# -gt 0 ]; then
    e2e_start "$E2E_PROGRAM" "$(e2e_winpath "$1")"
  else
    e2e_start "$E2E_PROGRAM"
  fi
  E2E_TARVOLEN_PID=$E2E_LAST_PID
  e2e_wait_window "$E2E_MAIN" 60
  e2e_settle
}

# e2e_wait_exit [SECONDS]: waits until the program started last has ended.
e2e_wait_exit() {
  local end=$((SECONDS + ${1:-20}))
  while kill -0 "$E2E_TARVOLEN_PID" 2>/dev/null; do
    [ $SECONDS -lt $end ] || e2e_fail "the program did not end within ${1:-20} s"
    sleep 0.2
  done
}

e2e_running() { kill -0 "$E2E_TARVOLEN_PID" 2>/dev/null; }

# The dictionary rows as the program shows them: "ROW<TAB>NUMBER<TAB>SOURCE<TAB>TRANSLATION".
e2e_rows() { e2e_driver rows "$E2E_MAIN"; }

# The rows' cell texts only: "SOURCE<TAB>TRANSLATION" (or NAME<TAB>VALUE in the Properties pane).
e2e_row_texts() { e2e_rows | cut -f3-; }

e2e_row_count() { e2e_rows | wc -l; }

# The text of the tab that is selected.
e2e_selected_tab() { e2e_driver tabs "$E2E_MAIN" | awk -F'\t' '$2 == "selected" { print $3 }'; }

# The visible in-place editor of the main window: "HANDLE<TAB>ID<TAB>Edit<TAB>STATE<TAB>X Y W H<TAB>TEXT".
e2e_editor() { e2e_driver children "$E2E_MAIN" | awk -F'\t' '$3 == "Edit" && $4 ~ /^visible/ { print; exit }'; }

# e2e_click_button DIALOG TEXT: a real click in the middle of the dialog's button with that text.
e2e_click_button() {
  local line
  line=$(e2e_driver children "$1" |
    E2E_ITEM=$2 awk -F'\t' '$3 == "Button" && $4 ~ /^visible/ && $6 == ENVIRON["E2E_ITEM"] { print; exit }')
  [ -n "$line" ] || e2e_fail "no button \"$2\" in \"$1\""
  local x y w h
  read -r x y w h <<<"$(cut -f5 <<<"$line")"
  e2e_click $((x + w / 2)) $((y + h / 2))
}

# e2e_message_box: waits for the program's message box (title "Tarvolen"); sets E2E_MESSAGE to its text.
e2e_message_box() {
  e2e_wait_window "Tarvolen" "${1:-20}"
  e2e_settle "Tarvolen"
  E2E_MESSAGE=$(e2e_dialog_text "Tarvolen" | paste -sd ' ')
}

# e2e_file_dialog TITLE FILE: in the file dialog TITLE, types FILE's Windows path into the file name
# field (which has the focus when the dialog opens) and presses Enter.
e2e_file_dialog() {
  e2e_wait_window "$1" 20
  e2e_settle "$1"
  local focus
  focus=$(e2e_focus "$1")
  [ "$(cut -f3 <<<"$focus")" = Edit ] || e2e_fail "the file name field of \"$1\" has no focus ($focus)"
  e2e_type "$(e2e_winpath "$2")"
  e2e_key Return
  e2e_wait_gone "$1" 20
}

# e2e_menu KEYS...: opens a menu with its Alt key and walks it with the keys given (real input).
e2e_menu() {
  e2e_key "$@"
}

# Expects the file to hold exactly the bytes it held when e2e_remember was called for it.
e2e_remember() { cp -p "$1" "$1.before"; }
e2e_expect_unchanged() {
  cmp -s "$1" "$1.before" || e2e_fail "$1 changed: $(diff <(od -c "$1.before") <(od -c "$1") | head -20)"
}

# The sample dictionary of the tests, in no particular order; shown sorted as
#   Close, &File, Open and open (in either order), Save, Save &As.
e2e_sample_dict() {
  e2e_dict "$1" French Translator draft \
    "Save &As" "Enregistrer &sous" \
    "Open" "Ouvrir" \
    "&File" "&Fichier" \
    "Close" "" \
    "open" "" \
    "Save" "Enregistrer"
}

# Expects the rows' texts to be the sample's in display order ("Open" and "open" compare equal, so
# either may come first); TRANSLATION_OF_CLOSE replaces Close's empty translation when given.
e2e_expect_sample_rows() {
  local close=${1:-} texts rows expected
  texts=$(e2e_row_texts)
  rows=$(printf '%s\n' "$texts" | awk -F'\t' '($1 == "Open" || $1 == "open") && !seen++ { print "OPEN-PAIR"; next }
                                              $1 == "Open" || $1 == "open" { next } { print }')
  expected=$(printf 'Close\t%s\n&File\t&Fichier\nOPEN-PAIR\nSave\tEnregistrer\nSave &As\tEnregistrer &sous' "$close")
  [ "$rows" = "$expected" ] || e2e_fail "rows: expected
$expected
got
$texts"
  grep -qxF "$(printf 'Open\tOuvrir')" <<<"$texts" || e2e_fail "row Open/Ouvrir missing: $texts"
  grep -qxF "$(printf 'open\t')" <<<"$texts" || e2e_fail "row open (untranslated) missing: $texts"
}

# e2e_lock FILE SECONDS: another program holds FILE open without sharing for that long (uidriver lock),
# so that no other process can open it meanwhile.
e2e_lock() {
  local log="$E2E_WORK/lock-$(basename "$1").log"
  (exec wine "$E2E_UIDRIVER" lock "$(e2e_winpath "$1")" "$2" >"$log" 2>&1 </dev/null) &
  E2E_PIDS+=($!)
  e2e_wait_until "$1 is held by another program" 20 grep -q locked "$log"
}

# e2e_readonly_folder DIR: makes DIR really unwritable, also for root, for whom permission bits do not
# count: a read-only bind mount of DIR onto itself in the test's own mount namespace (see
# e2e_mount_namespace), else the immutable attribute, undone when the test ends. Ordinary users get
# the write bits taken away. Fails the test when DIR can still be written.
e2e_readonly_folder() {
  local dir=$1
  if [ "$(id -u)" != 0 ]; then
    chmod a-w "$dir"
    E2E_CLEANUP+=("chmod u+w '$dir'")
  elif [ -n "${E2E_MOUNT_NAMESPACE:-}" ] && mount --bind "$dir" "$dir" 2>/dev/null &&
       mount -o remount,bind,ro "$dir" 2>/dev/null; then
    :  # the mount goes with the namespace when the test ends
  elif chattr +i "$dir" 2>/dev/null; then
    E2E_CLEANUP+=("chattr -i '$dir'")
  fi
  if touch "$dir/.probe" 2>/dev/null; then
    rm -f "$dir/.probe"
    e2e_fail "cannot make $dir read-only on this machine"
  fi
}

# Called first by a test that needs e2e_readonly_folder: as root, runs the test again in a mount
# namespace of its own (so that its read-only mount is seen by nothing else and ends with it).
e2e_mount_namespace() {
  if [ "$(id -u)" = 0 ] && [ -z "${E2E_MOUNT_NAMESPACE:-}" ] &&
     unshare -m --propagation private true 2>/dev/null; then
    export E2E_MOUNT_NAMESPACE=1
    exec unshare -m --propagation private bash "$0" "$@"
  fi
}

# e2e_toolbar_button ID: the state of the main window's toolbar button with that command id
# ("enabled", "grayed", with ",checked" when pressed in); E2E_BUTTON_RECT gets its "X Y W H".
e2e_toolbar_button() {
  local line
  line=$(e2e_driver toolbar "$E2E_MAIN" | awk -F'\t' -v id="$1" '$2 == id && $3 != "separator" { print; exit }')
  E2E_BUTTON_RECT=$(cut -f4 <<<"$line")
  cut -f3 <<<"$line"
}

# e2e_click_toolbar ID: a real click on the toolbar button with that command id.
e2e_click_toolbar() {
  e2e_toolbar_button "$1" >/dev/null
  [ -n "$E2E_BUTTON_RECT" ] || e2e_fail "no toolbar button $1"
  local x y w h
  read -r x y w h <<<"$E2E_BUTTON_RECT"
  e2e_click $((x + w / 2)) $((y + h / 2))
}

# Conditions for e2e_wait_until (functions run in the test's own shell).
e2e_title_is() { [ "$(e2e_driver text "$E2E_MAIN")" = "$1" ]; }
e2e_grid_at() { e2e_driver grid "$E2E_MAIN" | head -n1 | grep -q " column=$1 row=$2 "; }
e2e_last_row_is() { [ "$(e2e_driver rows "$E2E_MAIN" "${2:-1000000}" | tail -n1)" = "$1" ]; }
e2e_grid_focused() { e2e_driver grid "$E2E_MAIN" | head -n1 | grep -q " focus=1 "; }
