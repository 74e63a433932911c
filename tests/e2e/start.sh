#!/bin/bash
# Starting the program: without arguments an empty Untitled dictionary; with a dictionary file its rows,
# sorted by source text, in the Dictionary pane, the editor standing on the first cell; the toolbar with
# Print disabled; maximized, the two text columns share the width.
source "$E2E_LIB"
e2e_begin start

e2e_tarvolen
e2e_expect_eq "title without a file" "$(e2e_driver text "$E2E_MAIN")" "Untitled - Tarvolen"
e2e_expect_eq "rows of a new dictionary" "$(e2e_row_count)" 0
e2e_expect_eq "pane at start" "$(e2e_selected_tab)" "Dictionary"
e2e_expect_eq "tabs" "$(e2e_driver tabs "$E2E_MAIN" | cut -f3 | paste -sd ,)" "Dictionary,Properties,Problems (0)"
e2e_expect_eq "status bar when idle" "$(e2e_driver status "$E2E_MAIN" | head -n1 | cut -f2)" "Ready"
e2e_expect_eq "toolbar buttons" "$(e2e_driver toolbar "$E2E_MAIN" | awk -F'\t' '$3 != "separator" { print $2 }' | paste -sd ,)" \
  "57600,57601,57603,57635,57634,57637,32775,57607,57664"
e2e_expect_eq "Print button" "$(e2e_toolbar_button 57607)" grayed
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

# Maximized (a double click on the caption), the two text columns still share the width evenly.
read -r wx wy ww wh <<<"$(e2e_driver rect "$E2E_MAIN")"
xdotool mousemove $((wx + ww / 2)) $((wy + 10)) click --repeat 2 --delay 80 1
e2e_settle
read -r mx my mw mh <<<"$(e2e_driver rect "$E2E_MAIN")"
[ "$mw" -gt "$ww" ] || e2e_fail "the window did not grow: $ww -> $mw"
w0=$(e2e_editor | cut -f5 | cut -d' ' -f3)
e2e_key ctrl+Right
w1=$(e2e_editor | cut -f5 | cut -d' ' -f3)
[ $((w1 - w0)) -ge -4 ] && [ $((w1 - w0)) -le 4 ] || e2e_fail "column widths after maximizing: $w0 and $w1"
e2e_log "screenshot: $(e2e_screenshot maximized)"

# Nothing was changed, so Exit ends the program without asking.
e2e_key alt+f x
e2e_wait_exit 20
