#!/bin/bash
# A translation typed into a cell is a change even before the cursor leaves the cell: Exit asks whether
# to save it, and Yes saves it, instead of ending the program and losing the text.
source "$E2E_LIB"
e2e_begin uncommitted_exit

file="$E2E_WORK/sample.dic"
e2e_sample_dict "$file"
e2e_tarvolen "$file"
e2e_key ctrl+Right
e2e_type "Fermer"
e2e_key alt+f x
e2e_message_box 10
[[ "$E2E_MESSAGE" == "Save changes to sample.dic?" ]] || e2e_fail "prompt text: \"$E2E_MESSAGE\""
e2e_click_button Tarvolen "&Yes"
e2e_wait_exit 20
e2e_expect_eq "Close in the saved file" "$(e2e_entries "$file" | grep '^Close')" $'Close\tFermer'
