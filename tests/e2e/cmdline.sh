#!/bin/bash
# A file named on the command line that cannot be opened: the program says which file and why, and
# ends when the message is answered; the file stays as it was.
source "$E2E_LIB"
e2e_begin cmdline

printf 'Shopping list\r\nbread\r\nmilk\r\n' >"$E2E_WORK/notes.txt"
e2e_remember "$E2E_WORK/notes.txt"

# opens_with_message FILE TEXT: started with FILE, the program shows a message with FILE's name and
# TEXT, and ends on OK.
opens_with_message() {
  E2E_MAIN='* - Tarvolen'
  e2e_start "$E2E_PROGRAM" "$(e2e_winpath "$1")"
  E2E_TARVOLEN_PID=$E2E_LAST_PID
  e2e_message_box 60
  e2e_log "message: $E2E_MESSAGE"
  [[ "$E2E_MESSAGE" == *"$(basename "$1")"* && "$E2E_MESSAGE" == *"$2"* ]] ||
    e2e_fail "message for $(basename "$1"): \"$E2E_MESSAGE\""
  e2e_log "screenshot: $(e2e_screenshot "$(basename "$1")")"
  e2e_click_button Tarvolen OK
  e2e_wait_exit 20
}

opens_with_message "$E2E_WORK/notes.txt" "is not a Tarvolen dictionary"
e2e_expect_unchanged "$E2E_WORK/notes.txt"
opens_with_message "$E2E_WORK/missing.dic" "cannot be read: "
[ ! -e "$E2E_WORK/missing.dic" ] || e2e_fail "missing.dic was created"
