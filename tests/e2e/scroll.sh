#!/bin/bash
# Down, pressed row after row past the page, scrolls the table one row at a time: the editor follows
# onto each row with its translation, and the scroll bar (whose thumb the grid moves itself) looks the
# same as when the whole window is laid out and drawn again (the toolbar hidden and shown). The mouse
# wheel scrolls it too.
source "$E2E_LIB"
e2e_begin scroll

file="$E2E_WORK/scroll.dic"
awk 'BEGIN {
  printf "[Vocabra 1.0]\r\n[Dutch]\r\n[]\r\n[]\r\n;01.01.2026 10:00.00\r\n\r\n"
  for (i = 0; i < 300; i++) printf "Entry %03d\r\nVertaling %03d\r\n\r\n", i, i
}' >"$file"

e2e_tarvolen "$file"
e2e_wait_until "the rows are shown" 30 e2e_last_row_is $'299\t300\tEntry 299\tVertaling 299' 1000
e2e_key ctrl+Right   # the translation column

last=$(e2e_grid_field "$E2E_MAIN" lastrow)
target=$((last + 10))
for _ in $(seq "$target"); do
  xdotool key Down
done
e2e_settle
e2e_expect_eq "current row" "$(e2e_grid_field "$E2E_MAIN" row)" "$target"
first=$(e2e_grid_field "$E2E_MAIN" firstrow)
[ "$first" -gt 0 ] || e2e_fail "the table did not scroll (first visible row $first)"
e2e_expect_eq "editor text" "$(e2e_focus "$E2E_MAIN" | cut -f6)" "$(printf 'Vertaling %03d' "$target")"

# The vertical bar: a strip inside its right edge, over the grid's whole height.
grid=$(e2e_driver children "$E2E_MAIN" | awk -F'\t' '$2 == "12345" { print $5; exit }')
read -r gx gy gw gh <<<"$grid"
[ -n "${gh:-}" ] || e2e_fail "no grid window"
crop="10x$((gh - 40))+$((gx + gw - 15))+$((gy + 20))"
moved="$E2E_SHOTS/bar-moved.png"
import -display "$DISPLAY" -window root -crop "$crop" +repage "$moved"

e2e_key alt+v t      # the toolbar hidden: the frame lays out and draws the grid anew
e2e_key alt+v t      # and shown again
e2e_expect_eq "first visible row after the layouts" "$(e2e_grid_field "$E2E_MAIN" firstrow)" "$first"
drawn="$E2E_SHOTS/bar-drawn.png"
import -display "$DISPLAY" -window root -crop "$crop" +repage "$drawn"
different=$(compare -metric AE "$moved" "$drawn" null: 2>&1) || true
e2e_log "screenshot: $(e2e_screenshot scrolled)"
e2e_expect_eq "pixels of the scroll bar that differ from the system's drawing" "$different" 0

# The mouse wheel turned over the in-place editor (which keeps the keyboard) and over another cell:
# the table scrolls three rows a notch.
wheel() {
  xdotool mousemove "$1" "$2" click "$3"
  e2e_settle
}
read -r ex ey ew eh <<<"$(e2e_editor | cut -f5)"
[ -n "${eh:-}" ] || e2e_fail "no editor shown"
wheel $((ex + ew / 2)) $((ey + eh / 2)) 5
e2e_expect_eq "first visible row after a notch down over the editor" "$(e2e_grid_field "$E2E_MAIN" firstrow)" "$((first + 3))"
wheel $((gx + gw / 4)) $((gy + gh / 2)) 5
e2e_expect_eq "first visible row after a notch down over a cell" "$(e2e_grid_field "$E2E_MAIN" firstrow)" "$((first + 6))"
read -r ex ey ew eh <<<"$(e2e_editor | cut -f5)"
wheel $((ex + ew / 2)) $((ey + eh / 2)) 4
e2e_expect_eq "first visible row after a notch up over the editor" "$(e2e_grid_field "$E2E_MAIN" firstrow)" "$((first + 3))"
e2e_expect_eq "the focus after the wheel" "$(e2e_focus "$E2E_MAIN" | cut -f3)" "Edit"

e2e_key alt+f x
e2e_wait_exit 30
