#!/bin/bash
# Starting the program: without arguments an empty Untitled dictionary; with a dictionary file its rows,
# sorted by source text, in the Dictionary pane, the editor standing on the first cell.
source "$E2E_LIB"
e2e_begin start

e2e_tarvolen
e2e_expect_eq "title without a file" "$(e2e_driver text "$E2E_MAIN")" "Untitled - Tarvolen"
e2e_expect_eq "rows of a new dictionary" "$(e2e_row_count)" 0
e2e_expect_eq "pane at start" "$(e2e_selected_tab)" "Dictionary"
e2e_expect_eq "tabs" "$(e2e_driver tabs "$E2E_MAIN" | cut -f3 | paste -sd ,)" "Dictionary,Properties"
e2e_expect_eq "status bar when idle" "$(e2e_driver status "$E2E_MAIN" | head -n1 | cut -f2)" "Ready"
e2e_log "screenshot: $(e2e_screenshot untitled)"
e2e_key alt+f x
e2e_wait_exit 20

e2e_sample_dict "$E2E_WORK/sample.dic"
e2e_tarvolen "$E2E_WORK/sample.dic"
e2e_expect_eq "title with a file" "$(e2e_driver text "$E2E_MAIN")" "sample.dic - Tarvolen"
e2e_expect_sample_rows
e2e_expect_eq "row numbers" "$(e2e_rows | cut -f2 | paste -sd ,)" "1,2,3,4,5,6"
e2e_expect_eq "pane" "$(e2e_selected_tab)" "Dictionary"

# What the user sees row by row: the editor over the current source cell, moved down with the keys.
focus=$(e2e_focus "$E2E_MAIN")
e2e_expect_eq "focused window at start" "$(cut -f3 <<<"$focus")" "Edit"
seen=("$(cut -f6 <<<"$focus")")
for _ in 1 2 3 4 5; do
  e2e_key Down
  seen+=("$(e2e_focus "$E2E_MAIN" | cut -f6)")
done
e2e_expect_eq "source texts walked with Down" "$(printf '%s\n' "${seen[@]}" | paste -sd '|')" \
  "$(e2e_row_texts | cut -f1 | paste -sd '|')"
e2e_expect_eq "current row after five Downs" "$(e2e_grid_field "$E2E_MAIN" row)" 5
e2e_log "screenshot: $(e2e_screenshot sample)"

# Nothing was changed, so Exit ends the program without asking.
e2e_key alt+f x
e2e_wait_exit 20
