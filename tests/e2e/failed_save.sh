#!/bin/bash
# A failed Save of a dictionary in a read-only folder says so ("sample.dic could not be saved: ..."),
# keeps the changes and the modified flag, and leaves the folder as it was; Yes to the Exit prompt
# whose save fails does not end the program; Save As to a writable folder then saves the changes.
# The folder is made read-only for real (a read-only mount when run as root, see lib.sh).
source "$E2E_LIB"
e2e_mount_namespace "$@"
e2e_begin failed_save

ro="$E2E_WORK/readonly"
mkdir -p "$ro" "$E2E_WORK/elsewhere"
e2e_sample_dict "$ro/sample.dic"
cp -p "$ro/sample.dic" "$E2E_WORK/sample.dic.before"
e2e_readonly_folder "$ro"

expect_folder_unchanged() {
  cmp -s "$ro/sample.dic" "$E2E_WORK/sample.dic.before" || e2e_fail "the read-only file changed"
  e2e_expect_eq "files in the read-only folder" "$(ls -A "$ro")" "sample.dic"
}

expect_save_failure() {
  e2e_message_box
  e2e_log "message: $E2E_MESSAGE"
  [[ "$E2E_MESSAGE" == "sample.dic could not be saved: "?* ]] || e2e_fail "message of the failed save: \"$E2E_MESSAGE\""
  e2e_click_button Tarvolen OK
  e2e_wait_gone Tarvolen 10
  e2e_running || e2e_fail "the program ended after the failed save"
  expect_folder_unchanged
}

e2e_tarvolen "$ro/sample.dic"
e2e_key ctrl+Right
e2e_type "Fermer"
e2e_key Down
e2e_expect_sample_rows "Fermer"

e2e_key ctrl+s
expect_save_failure
e2e_log "screenshot: $(e2e_screenshot after-failed-save)"
e2e_expect_sample_rows "Fermer"
e2e_expect_eq "title after the failed save" "$(e2e_driver text "$E2E_MAIN")" "sample.dic - Tarvolen"

# Still modified: Exit asks; Yes tries to save, fails, and the program stays.
e2e_key alt+f x
e2e_message_box
[[ "$E2E_MESSAGE" == "Save changes to sample.dic?" ]] || e2e_fail "prompt text: \"$E2E_MESSAGE\""
e2e_click_button Tarvolen "&Yes"
expect_save_failure
e2e_expect_sample_rows "Fermer"

# Save As to a folder that can be written.
e2e_key alt+f a
e2e_file_dialog "Save As" "$E2E_WORK/elsewhere/saved.dic"
e2e_wait_until "saved.dic written" 20 test -s "$E2E_WORK/elsewhere/saved.dic"
e2e_wait_until "the title names saved.dic" 10 e2e_title_is "saved.dic - Tarvolen"
e2e_expect_eq "Close in saved.dic" "$(e2e_entries "$E2E_WORK/elsewhere/saved.dic" | grep '^Close')" $'Close\tFermer'
e2e_expect_eq "entries of saved.dic" "$(e2e_entries "$E2E_WORK/elsewhere/saved.dic" | grep -v '^Close' | sort)" \
  "$(e2e_entries "$E2E_WORK/sample.dic.before" | grep -v '^Close' | sort)"
expect_folder_unchanged

e2e_key alt+f x
e2e_wait_exit 20
