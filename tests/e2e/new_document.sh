#!/bin/bash
# File > New (Ctrl+N): without changes an empty Untitled dictionary at once; with changes the prompt
# first, whose Cancel keeps everything and whose Yes saves before the new dictionary.
source "$E2E_LIB"
e2e_begin new_document

file="$E2E_WORK/sample.dic"
e2e_sample_dict "$file"
e2e_remember "$file"

e2e_tarvolen "$file"
e2e_key ctrl+n
e2e_wait_until "an Untitled document" 10 e2e_title_is "Untitled - Tarvolen"
e2e_expect_eq "rows of the new dictionary" "$(e2e_row_count)" 0

e2e_key ctrl+o
e2e_file_dialog Open "$file"
e2e_wait_until "sample.dic opened" 20 e2e_title_is "sample.dic - Tarvolen"
e2e_key ctrl+Right
e2e_type "Fermer"
e2e_key Down

e2e_key ctrl+n
e2e_message_box
[[ "$E2E_MESSAGE" == "Save changes to sample.dic?" ]] || e2e_fail "prompt text: \"$E2E_MESSAGE\""
e2e_click_button Tarvolen Cancel
e2e_wait_gone Tarvolen 10
e2e_expect_eq "title after Cancel" "$(e2e_driver text "$E2E_MAIN")" "sample.dic - Tarvolen"
e2e_expect_sample_rows "Fermer"
e2e_expect_unchanged "$file"

e2e_key ctrl+n
e2e_message_box
e2e_click_button Tarvolen "&Yes"
e2e_wait_until "an Untitled document" 10 e2e_title_is "Untitled - Tarvolen"
e2e_expect_eq "rows of the new dictionary" "$(e2e_row_count)" 0
e2e_expect_eq "Close saved by Yes" "$(e2e_entries "$file" | grep '^Close')" $'Close\tFermer'

# The new dictionary is unchanged: Exit does not ask.
e2e_key alt+f x
e2e_wait_exit 20
