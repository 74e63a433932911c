#!/bin/bash
# A translation typed and committed reaches the recovery journal within 5 seconds; the program killed
# (no prompt, nothing saved), the next start offers the changes, Yes shows them under the dictionary's
# name, still to be saved, and the dictionary file is written only by Save.
source "$E2E_LIB"
e2e_begin recovery_restore

file="$E2E_WORK/sample.dic"
e2e_commit_into_journal "$file"

# A second Tarvolen started now neither offers nor deletes the first one's journal, which is live.
first=$E2E_TARVOLEN_PID
e2e_start "$E2E_PROGRAM"
E2E_TARVOLEN_PID=$E2E_LAST_PID
main_windows() { [ "$(e2e_driver windows | grep -c ' - Tarvolen$')" -ge 2 ]; }
e2e_wait_until "the second program's main window" 60 main_windows
sleep 2
e2e_driver windows | grep -q $'\tTarvolen$' && e2e_fail "the second program asked: $(e2e_dialog_text Tarvolen)"
e2e_kill   # it has changed nothing: it leaves no journal
e2e_expect_eq "journals beside the profile" "$(e2e_recovery_files)" "$journal"

E2E_TARVOLEN_PID=$first
e2e_kill
[ -f "$journal" ] || e2e_fail "the journal went with the killed program"
e2e_expect_unchanged "$file"

e2e_tarvolen
e2e_message_box 20
e2e_log "screenshot: $(e2e_screenshot offer)"
[[ "$E2E_MESSAGE" == "Tarvolen ended without saving the changes to sample.dic. Restore them?"* ]] ||
  e2e_fail "offer text: \"$E2E_MESSAGE\""
e2e_expect_eq "offer buttons" "$(e2e_dialog_buttons Tarvolen | paste -sd ,)" "&Yes,&No"
e2e_click_button Tarvolen "&Yes"
e2e_wait_gone Tarvolen 10
e2e_wait_until "the title names the restored dictionary" 10 e2e_title_is "sample.dic - Tarvolen"
e2e_expect_sample_rows "Fermer"
e2e_log "screenshot: $(e2e_screenshot restored)"
e2e_expect_unchanged "$file"

# The restored changes are unsaved: Exit asks, and Yes writes them into the dictionary file.
e2e_key alt+f x
e2e_message_box
[[ "$E2E_MESSAGE" == "Save changes to sample.dic?" ]] || e2e_fail "prompt text: \"$E2E_MESSAGE\""
e2e_click_button Tarvolen "&Yes"
e2e_wait_exit 20
e2e_expect_eq "Close in the saved file" "$(e2e_entries "$file" | grep '^Close')" $'Close\tFermer'
e2e_expect_eq "journals after the save" "$(e2e_recovery_files)" ""
