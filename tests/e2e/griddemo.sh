#!/bin/bash
# The harness on the grid demonstration: keys and clicks reach the grid, the in-place editor follows
# the current cell, a typed text is kept and a refused one is reported, and the driver reads it all.
source "$E2E_LIB"
e2e_begin griddemo

E2E_MAIN='Grid demo*'
e2e_start "$E2E_PROGRAM" 100
e2e_wait_window "Grid demo - 100 rows*"
e2e_settle
e2e_expect_eq "title at start" "$(e2e_driver text "$E2E_MAIN")" "Grid demo - 100 rows - row 1, column 1"
e2e_wait_until "the grid has the focus" 10 e2e_grid_focused

# The editor over the current cell holds that cell's text and has the keyboard focus.
focus=$(e2e_focus "$E2E_MAIN")
e2e_expect_eq "focused window's class" "$(cut -f3 <<<"$focus")" "Edit"
e2e_expect_eq "editor text at row 1" "$(cut -f6 <<<"$focus")" "Source text number 1"

# Keys move the current cell (Ctrl+Right: a plain Right moves the caret inside the text).
e2e_key Down Down ctrl+Right
e2e_expect_eq "title after Down Down Ctrl+Right" "$(e2e_driver text "$E2E_MAIN")" "Grid demo - 100 rows - row 3, column 2"
e2e_expect_eq "grid row" "$(e2e_grid_field "$E2E_MAIN" row)" 2
e2e_expect_eq "grid column" "$(e2e_grid_field "$E2E_MAIN" column)" 1

# A typed text is kept: move away and back, the editor shows it again.
e2e_clear_editor
e2e_type "Ouvrir le fichier"
e2e_key Down Up
e2e_expect_eq "typed text kept" "$(e2e_focus "$E2E_MAIN" | cut -f6)" "Ouvrir le fichier"

# A text starting with '!' is refused: the cell is not left and the title says why.
e2e_clear_editor
e2e_type "!no"
e2e_key Down
e2e_expect_eq "refused text" "$(e2e_driver text "$E2E_MAIN")" \
  "Grid demo - row 3, column 2 - refused: a text may not start with '!'"
e2e_expect_eq "row after the refusal" "$(e2e_grid_field "$E2E_MAIN" row)" 2
e2e_clear_editor
e2e_type "Fermer"

# A click on a cell makes it current: the editor's rectangle of row 3 is known, the cell two rows
# below lies two editor heights lower.
read -r ex ey ew eh <<<"$(e2e_focus "$E2E_MAIN" | cut -f5)"
e2e_click $((ex + ew / 2)) $((ey + eh / 2 + 2 * (eh + 2)))
e2e_expect_eq "row after the click" "$(e2e_grid_field "$E2E_MAIN" row)" 4
e2e_key Up Up
e2e_expect_eq "the text that replaced the refused one" "$(e2e_focus "$E2E_MAIN" | cut -f6)" "Fermer"
e2e_log "screenshot: $(e2e_screenshot griddemo)"
