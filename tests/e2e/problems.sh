#!/bin/bash
# F4 and Shift+F4 jump from problem to problem with real keys, wrapping at both ends with a note in the
# message pane that names the entry's problems otherwise; a fix typed into the editor the jump opened
# takes one problem off the "Problems (N)" tab; Ctrl+U reaches the untranslated entry; F7 shows the
# Problems pane and Enter on a finding goes back to the Dictionary pane on that entry; Ctrl+F there finds in
# the Dictionary pane.
source "$E2E_LIB"
e2e_begin problems

e2e_dict "$E2E_WORK/five.dic" French Tester "" \
  "Apple" "Pomme"  "Banana" ""  "Cherry %d" "Cerise"  "Date" "Datte"  "Elder %s" "Sureau"
e2e_tarvolen "$E2E_WORK/five.dic"

pane() { e2e_driver status "$E2E_MAIN" | awk -F'\t' -v p="$1" '$1 == p { print $2; exit }'; }
row() { e2e_grid_field "$E2E_MAIN" row; }
problems_tab() { e2e_driver tabs "$E2E_MAIN" | awk -F'\t' '$1 == 2 { print $3; exit }'; }

e2e_wait_until "the problems counted" 10 test "$(problems_tab)" = "Problems (2)"
e2e_log "screenshot: $(e2e_screenshot marks)"

e2e_key F4
e2e_expect_eq "row after F4" "$(row)" 2
e2e_expect_eq "message after F4" "$(pane 0)" 'Row 3 "Cherry %d": translation lacks %d'
e2e_key F4
e2e_expect_eq "row after the second F4" "$(row)" 4
e2e_expect_eq "message after the second F4" "$(pane 0)" 'Row 5 "Elder %s": translation lacks %s'
e2e_key F4
e2e_expect_eq "row after wrapping down" "$(row)" 2
e2e_expect_eq "message after wrapping down" "$(pane 0)" "Wrapped to the first entry"
e2e_key shift+F4
e2e_expect_eq "row after wrapping up" "$(row)" 4
e2e_expect_eq "message after wrapping up" "$(pane 0)" "Wrapped to the last entry"

# The jump left the editor open on Elder's translation: the fix is typed there and committed by moving up.
[ -n "$(e2e_editor)" ] || e2e_fail "no editor open after the jump"
e2e_clear_editor
e2e_type "Sureau %s"
e2e_key Up
e2e_row_texts | grep -qxF "$(printf 'Elder %%s\tSureau %%s')" || e2e_fail "the fix was not stored: $(e2e_row_texts)"
e2e_expect_eq "tab after the fix" "$(problems_tab)" "Problems (1)"
e2e_key shift+F4
e2e_expect_eq "row after Shift+F4 with one problem left" "$(row)" 2

e2e_key ctrl+u
e2e_expect_eq "row after Ctrl+U" "$(row)" 1
e2e_key ctrl+u
e2e_expect_eq "message with the only untranslated entry" "$(pane 0)" "Wrapped to the first entry"

# F7: the Problems pane, its finding selected; Enter goes to the entry's translation.
e2e_key F7
e2e_expect_eq "tab after F7" "$(e2e_selected_tab)" "Problems (1)"
e2e_log "screenshot: $(e2e_screenshot problems-pane)"
e2e_key Return
e2e_expect_eq "tab after Enter" "$(e2e_selected_tab)" "Dictionary"
e2e_expect_eq "row after Enter" "$(row)" 2
[ -n "$(e2e_editor)" ] || e2e_fail "no editor open after Enter"
e2e_key F7 F5
e2e_expect_eq "tab after F5 from the Problems pane" "$(e2e_selected_tab)" "Dictionary"

# Ctrl+F from the Problems pane goes to the Dictionary pane and finds there.
e2e_key F7
e2e_expect_eq "tab before Ctrl+F" "$(e2e_selected_tab)" "Problems (1)"
e2e_key ctrl+f
e2e_wait_window "Find" 20
e2e_settle "Find"
e2e_expect_eq "tab after Ctrl+F in the Problems pane" "$(e2e_selected_tab)" "Dictionary"
e2e_type "Datte"
e2e_key Return
e2e_wait_until "the cursor on row 4 (Date)" 10 test "$(row)" = 3
e2e_key Escape
e2e_wait_gone "Find" 10
