#!/bin/bash
# Find (Ctrl+F) with "OPEN": case-insensitive substring search downwards from the current row puts the
# cursor on the translation cell of "File open", then of "Open"; the Up direction searches back; past
# the last match the message pane says so and a prompt offers to go on from the other end; F3 and
# Shift+F3 repeat the search once the dialog is closed.
source "$E2E_LIB"
e2e_begin find

e2e_dict "$E2E_WORK/find.dic" Spanish "" "" \
  Save Guardar  "File open" "Abrir archivo"  Close Cerrar  Open Abrir  Edit Editar
e2e_tarvolen "$E2E_WORK/find.dic"
e2e_expect_eq "rows" "$(e2e_row_texts | cut -f1 | paste -sd '|')" "Close|Edit|File open|Open|Save"

e2e_key ctrl+f
e2e_wait_window "Find" 20
e2e_settle "Find"
e2e_expect_eq "field with the focus in Find" "$(e2e_focus "Find" | cut -f3)" "Edit"
e2e_type "OPEN"
e2e_key Return
e2e_wait_until "the cursor on row 3 (File open)" 10 e2e_grid_at 1 2
e2e_expect_eq "the editor over the found cell" "$(e2e_editor | cut -f6)" "Abrir archivo"
e2e_log "screenshot: $(e2e_screenshot found)"

e2e_key Return
e2e_wait_until "the cursor on row 4 (Open)" 10 e2e_grid_at 1 3
e2e_expect_eq "the editor over the second match" "$(e2e_editor | cut -f6)" "Abrir"

# Upwards: back to "File open"; downwards again to "Open".
e2e_key alt+u Return
e2e_wait_until "the cursor back on row 3 (File open)" 10 e2e_grid_at 1 2
e2e_key alt+d Return
e2e_wait_until "the cursor on row 4 (Open) again" 10 e2e_grid_at 1 3

# Closed with Escape, F3 goes on with the search. Past the last match the message pane says so and a
# prompt offers to go on from the top; Yes goes round to the first match; Shift+F3 goes up, round from
# the end.
e2e_key Escape
e2e_wait_gone "Find" 10
message_pane() { e2e_driver status "$E2E_MAIN" | awk -F'\t' '$1 == 0 { print $2; exit }'; }
e2e_key F3
e2e_message_box
e2e_expect_eq "the prompt at the end" "$E2E_MESSAGE" "No more matches for 'OPEN'. Continue from the beginning?"
e2e_log "screenshot: $(e2e_screenshot end)"
e2e_click_button Tarvolen '&No'
e2e_wait_gone Tarvolen 10
e2e_expect_eq "row after the last match" "$(e2e_grid_field "$E2E_MAIN" row)" 3
e2e_expect_eq "the message pane at the end" "$(message_pane)" "No more matches for 'OPEN'"
e2e_running || e2e_fail "the program ended"
e2e_key F3
e2e_message_box
e2e_click_button Tarvolen '&Yes'
e2e_wait_until "F3: round to row 3 (File open)" 10 e2e_grid_at 1 2
e2e_key shift+F3
e2e_message_box
e2e_expect_eq "the prompt at the top" "$E2E_MESSAGE" "No more matches for 'OPEN'. Continue from the end?"
e2e_click_button Tarvolen '&Yes'
e2e_wait_until "Shift+F3: round to row 4 (Open)" 10 e2e_grid_at 1 3

# The text is offered again next time.
e2e_key ctrl+f
e2e_wait_window "Find" 20
e2e_settle "Find"
e2e_expect_eq "find text offered again" "$(e2e_focus "Find" | cut -f6)" "OPEN"
e2e_key Escape
e2e_wait_gone "Find" 10
