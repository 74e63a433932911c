#!/bin/bash
# A failed Open says which file could not be opened and why, and leaves a new Untitled document: the
# dictionary that was open stays on disk as it was, and a later Save cannot overwrite it with nothing.
# Two failures: a file that is not a dictionary, and a dictionary another program holds open.
source "$E2E_LIB"
e2e_begin failed_open

dict="$E2E_WORK/sample.dic"
notdict="$E2E_WORK/notes.txt"
held="$E2E_WORK/held.dic"
e2e_sample_dict "$dict"
printf 'Shopping list\r\nbread\r\nmilk\r\n' >"$notdict"
e2e_dict "$held" Italian "" "" Open Aprire
for f in "$dict" "$notdict" "$held"; do e2e_remember "$f"; done

# after_failure WHAT: the message was answered; the document is a new, empty, unnamed one.
after_failure() {
  e2e_wait_gone Tarvolen 10
  e2e_running || e2e_fail "the program ended after the failed open of $1"
  e2e_expect_eq "title after the failed open of $1" "$(e2e_driver text "$E2E_MAIN")" "Untitled - Tarvolen"
  e2e_expect_eq "rows after the failed open of $1" "$(e2e_row_count)" 0
  for f in "$dict" "$notdict" "$held"; do e2e_expect_unchanged "$f"; done
}

e2e_tarvolen "$dict"
e2e_key ctrl+o
e2e_file_dialog Open "$notdict"
e2e_message_box
e2e_log "message: $E2E_MESSAGE"
[[ "$E2E_MESSAGE" == *notes.txt* && "$E2E_MESSAGE" == *"is not a Tarvolen dictionary"* ]] ||
  e2e_fail "message for a file that is not a dictionary: \"$E2E_MESSAGE\""
e2e_log "screenshot: $(e2e_screenshot not-a-dictionary)"
e2e_click_button Tarvolen OK
after_failure notes.txt

# Save now has no file name: it asks for one (Save As) instead of writing the old file.
e2e_key ctrl+s
e2e_wait_window "Save As" 20
e2e_key Escape
e2e_wait_gone "Save As" 10
for f in "$dict" "$notdict" "$held"; do e2e_expect_unchanged "$f"; done

# A dictionary held open by another program cannot be read.
e2e_key ctrl+o
e2e_file_dialog Open "$dict"
e2e_wait_until "sample.dic opened" 20 e2e_title_is "sample.dic - Tarvolen"
e2e_expect_sample_rows
e2e_lock "$held" 60
e2e_key ctrl+o
e2e_file_dialog Open "$held"
e2e_message_box
e2e_log "message: $E2E_MESSAGE"
[[ "$E2E_MESSAGE" == *held.dic* && "$E2E_MESSAGE" == *"cannot be read: "?* ]] ||
  e2e_fail "message for a file that cannot be read: \"$E2E_MESSAGE\""
e2e_log "screenshot: $(e2e_screenshot cannot-be-read)"
e2e_click_button Tarvolen OK
after_failure held.dic
