#!/bin/bash
# Exit with unsaved changes asks "Save changes to sample.dic?": Cancel keeps the program running with
# the changes, No ends it without saving, Yes saves and ends it.
source "$E2E_LIB"
e2e_begin exit_prompt

file="$E2E_WORK/sample.dic"
e2e_sample_dict "$file"
e2e_remember "$file"

# edit_close TEXT: types TEXT as the translation of "Close" (the first row) and commits it.
edit_close() {
  e2e_key ctrl+Right
  e2e_clear_editor
  e2e_type "$1"
  e2e_key Down
}

# exit_prompt: File > Exit, then the prompt; sets E2E_MESSAGE.
exit_prompt() {
  e2e_key alt+f x
  e2e_message_box
  [[ "$E2E_MESSAGE" == "Save changes to sample.dic?" ]] || e2e_fail "prompt text: \"$E2E_MESSAGE\""
  e2e_expect_eq "prompt buttons" "$(e2e_dialog_buttons Tarvolen | paste -sd ,)" "&Yes,&No,Cancel"
}

e2e_tarvolen "$file"
edit_close "Fermer"
exit_prompt
e2e_log "screenshot: $(e2e_screenshot prompt)"
e2e_click_button Tarvolen Cancel
e2e_wait_gone Tarvolen 10
e2e_running || e2e_fail "Cancel ended the program"
e2e_expect_sample_rows "Fermer"
e2e_expect_unchanged "$file"

exit_prompt
e2e_click_button Tarvolen "&No"
e2e_wait_exit 20
e2e_expect_unchanged "$file"

e2e_tarvolen "$file"
e2e_expect_sample_rows
edit_close "Clore"
exit_prompt
e2e_click_button Tarvolen "&Yes"
e2e_wait_exit 20
e2e_expect_eq "Close after Yes" "$(e2e_entries "$file" | grep '^Close')" $'Close\tClore'
e2e_expect_eq "the other entries after Yes" "$(e2e_entries "$file" | grep -v '^Close' | sort)" \
  "$(e2e_entries "$file.before" | grep -v '^Close' | sort)"
