#!/bin/bash
# Find (Ctrl+F) with "OPEN": case-insensitive substring search downwards from the current row puts the
# cursor on the translation cell of "File open", then of "Open"; past the last match nothing moves and
# no message appears; the Up direction searches back.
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

# No further match below: nothing moves, no message box.
e2e_key Return
sleep 1
e2e_expect_eq "row after the last match" "$(e2e_grid_field "$E2E_MAIN" row)" 3
wine "$E2E_UIDRIVER" wait "Tarvolen" 1 >/dev/null 2>&1 && e2e_fail "a message box after the last match"
e2e_running || e2e_fail "the program ended"

# Upwards: back to "File open".
e2e_key alt+u Return
e2e_wait_until "the cursor back on row 3 (File open)" 10 e2e_grid_at 1 2

# The dialog closes with Escape; the text is offered again next time.
e2e_key Escape
e2e_wait_gone "Find" 10
e2e_key ctrl+f
e2e_wait_window "Find" 20
e2e_settle "Find"
e2e_expect_eq "find text offered again" "$(e2e_focus "Find" | cut -f6)" "OPEN"
e2e_key Escape
e2e_wait_gone "Find" 10
