#!/bin/bash
# The program killed after a committed translation: at the next start No to the offer discards the
# changes (the journal goes, the dictionary file is untouched), and the start after that offers nothing.
source "$E2E_LIB"
e2e_begin recovery_discard

file="$E2E_WORK/sample.dic"
e2e_commit_into_journal "$file"
e2e_kill

e2e_tarvolen
e2e_message_box 20
[[ "$E2E_MESSAGE" == "Tarvolen ended without saving the changes to sample.dic. Restore them?"* ]] ||
  e2e_fail "offer text: \"$E2E_MESSAGE\""
e2e_click_button Tarvolen "&No"
e2e_wait_gone Tarvolen 10
e2e_expect_eq "journals after No" "$(e2e_recovery_files)" ""
e2e_expect_eq "title after No" "$(e2e_driver text "$E2E_MAIN")" "Untitled - Tarvolen"
e2e_expect_eq "rows after No" "$(e2e_row_count)" 0
e2e_expect_unchanged "$file"
e2e_key alt+f x   # nothing changed: no prompt
e2e_wait_exit 20

# The next start offers nothing: the program opens its dictionary and waits for the user.
e2e_tarvolen "$file"
sleep 2
e2e_driver windows | grep -q $'\tTarvolen$' && e2e_fail "a message box at the start after No: $(e2e_dialog_text Tarvolen)"
e2e_expect_sample_rows
e2e_expect_unchanged "$file"
