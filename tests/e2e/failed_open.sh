#!/bin/bash
# A failed Open says which file could not be opened and why, and keeps the dictionary that was open:
# its name, its rows, the translation typed into it and not saved, the modified state. Two failures: a
# file that is not a dictionary, and a dictionary another program holds open.
source "$E2E_LIB"
e2e_begin failed_open

dict="$E2E_WORK/sample.dic"
notdict="$E2E_WORK/notes.txt"
held="$E2E_WORK/held.dic"
e2e_sample_dict "$dict"
printf 'Shopping list\r\nbread\r\nmilk\r\n' >"$notdict"
e2e_dict "$held" Italian "" "" Open Aprire
for f in "$dict" "$notdict" "$held"; do e2e_remember "$f"; done

# after_failure WHAT: the message was answered; the dictionary that was open is still there, edited.
after_failure() {
  e2e_wait_gone Tarvolen 10
  e2e_running || e2e_fail "the program ended after the failed open of $1"
  e2e_expect_eq "title after the failed open of $1" "$(e2e_driver text "$E2E_MAIN")" "sample.dic - Tarvolen"
  e2e_expect_sample_rows "Fermer"
  for f in "$dict" "$notdict" "$held"; do e2e_expect_unchanged "$f"; done
}

prompt_gone() { [[ "$(e2e_dialog_text Tarvolen 2>/dev/null | paste -sd ' ')" != *"Save changes"* ]]; }

# open_failing FILE: Ctrl+O, FILE in the file dialog, No to saving the changes, then the message.
open_failing() {
  e2e_key ctrl+o
  e2e_file_dialog Open "$1"
  e2e_message_box
  [[ "$E2E_MESSAGE" == *"Save changes to sample.dic?"* ]] || e2e_fail "save prompt: \"$E2E_MESSAGE\""
  e2e_click_button Tarvolen '&No'
  e2e_wait_until "the prompt answered" 10 prompt_gone
  e2e_message_box
  e2e_log "message: $E2E_MESSAGE"
}

e2e_tarvolen "$dict"
# The first row is "Close": its translation, typed and committed, is not saved.
e2e_key ctrl+Right
e2e_type "Fermer"
e2e_key Down
e2e_expect_sample_rows "Fermer"

open_failing "$notdict"
[[ "$E2E_MESSAGE" == *notes.txt* && "$E2E_MESSAGE" == *"is not a Tarvolen dictionary"* ]] ||
  e2e_fail "message for a file that is not a dictionary: \"$E2E_MESSAGE\""
e2e_log "screenshot: $(e2e_screenshot not-a-dictionary)"
e2e_click_button Tarvolen OK
after_failure notes.txt

# A dictionary held open by another program cannot be read.
e2e_lock "$held" 60
open_failing "$held"
[[ "$E2E_MESSAGE" == *held.dic* && "$E2E_MESSAGE" == *"cannot be read: "?* ]] ||
  e2e_fail "message for a file that cannot be read: \"$E2E_MESSAGE\""
e2e_log "screenshot: $(e2e_screenshot cannot-be-read)"
e2e_click_button Tarvolen OK
after_failure held.dic

# Still modified: Save writes the kept translation into the file that stayed open.
e2e_key ctrl+s
e2e_wait_until "the file is saved" 20 grep -q '^Fermer' "$dict"
