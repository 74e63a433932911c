#!/bin/bash
# Letters that code page 1252 lacks, typed into a translation cell with real X input, reach the program
# as typed: moving on stores nothing, the message pane names them, and the editor keeps them on its cell;
# letters of the code page are stored and saved exactly, and the file holds no look-alike.
source "$E2E_LIB"
e2e_begin typing

e2e_sample_dict "$E2E_WORK/sample.dic"
e2e_tarvolen "$E2E_WORK/sample.dic"
# xdotool reads its text in the locale's encoding: UTF-8 here (the tests run in the C locale).
type_utf8() {
  LC_ALL=C.UTF-8 xdotool type --delay 40 -- "$1"
  e2e_settle
}
message() { e2e_driver status "$E2E_MAIN" | awk -F'\t' '$1 == 0 { print $2; exit }'; }

# The first row is "Close", untranslated: Ctrl+Right goes to its translation cell.
e2e_key ctrl+Right
type_utf8 "Zażółć Привет"
e2e_screenshot typed
e2e_key Down
# The pane shows the letters themselves; its ANSI reading here has a stand-in for each, but nine
# distinct letters counted prove that they arrived whole (a look-alike would have been stored).
e2e_expect_eq "message" "$(message | sed "s/'[^']*'/'L'/g")" \
  "Row 1: 'L', 'L', 'L' and 6 more are not in code page 1252; the translation was not stored"
e2e_expect_eq "the cursor stays" "$(e2e_grid_field "$E2E_MAIN" row)" 0
e2e_expect_sample_rows
e2e_screenshot refused

# F5 would leave the cell: it waits too.
e2e_key F5
e2e_expect_eq "pane after F5" "$(e2e_selected_tab)" "Dictionary"

# Mended with letters of the code page, it is stored and saved.
e2e_clear_editor
type_utf8 "Fermer é œ"
e2e_key Down
e2e_expect_eq "row after the mended text" "$(e2e_grid_field "$E2E_MAIN" row)" 1
e2e_expect_eq "message after the mended text" "$(message)" "Ready"
e2e_key ctrl+s
e2e_wait_until "the file is saved" 20 grep -q '^Fermer' "$E2E_WORK/sample.dic"
e2e_expect_eq "saved translation" "$(e2e_entries "$E2E_WORK/sample.dic" | grep '^Close' | od -An -tx1 | tr -s ' ')" \
  "$(printf 'Close\tFermer \xe9 \x9c\n' | od -An -tx1 | tr -s ' ')"
if grep -a -q -e 'Zaz' -e 'Zazolc' -e 'Privet' "$E2E_WORK/sample.dic"; then
  e2e_fail "the saved file holds a look-alike: $(grep -a -e 'Zaz' -e 'Privet' "$E2E_WORK/sample.dic")"
fi

e2e_key alt+f x
e2e_wait_exit 20
