#!/bin/bash
# The recent-file list: dictionaries opened before are offered in the File menu (newest first) and open
# from there; one whose file is gone says it cannot be read and leaves the list.
source "$E2E_LIB"
e2e_begin recent

e2e_sample_dict "$E2E_WORK/first.dic"
e2e_dict "$E2E_WORK/second.dic" German "" "" Open Oeffnen
for f in first second; do
  e2e_tarvolen "$E2E_WORK/$f.dic"
  e2e_key alt+f x
  e2e_wait_exit 20
done

# recent_files: the texts of the recent-file items of the File menu, one a line.
recent_files() {
  e2e_driver menu "$E2E_MAIN" --update | awk -F'\t' '$2 >= 57616 && $2 <= 57631 { print $4 }'
}

e2e_tarvolen
e2e_expect_eq "title" "$(e2e_driver text "$E2E_MAIN")" "Untitled - Tarvolen"
list=$(recent_files)
e2e_log "recent files: $(paste -sd '|' <<<"$list")"
[[ "$(sed -n 1p <<<"$list")" == "&1 "*second.dic && "$(sed -n 2p <<<"$list")" == "&2 "*first.dic ]] ||
  e2e_fail "recent files: $list"

rm "$E2E_WORK/first.dic"
e2e_key alt+f 2
e2e_message_box
e2e_log "message: $E2E_MESSAGE"
[[ "$E2E_MESSAGE" == *first.dic* && "$E2E_MESSAGE" == *"cannot be read: "?* ]] || e2e_fail "message: \"$E2E_MESSAGE\""
e2e_click_button Tarvolen OK
e2e_wait_gone Tarvolen 10
e2e_expect_eq "title after the failed open" "$(e2e_driver text "$E2E_MAIN")" "Untitled - Tarvolen"
list=$(recent_files)
[[ "$(wc -l <<<"$list")" -eq 1 && "$list" == "&1 "*second.dic ]] || e2e_fail "recent files after the failed open: $list"

e2e_key alt+f 1
e2e_wait_until "second.dic opened" 20 e2e_title_is "second.dic - Tarvolen"
e2e_expect_eq "rows of second.dic" "$(e2e_row_texts)" $'Open\tOeffnen'
