#!/bin/bash
# The toolbar dragged with the mouse: grabbed beside its buttons and dropped in the middle of the window
# it floats in a small window of its own, its buttons still working; dragged by that window's caption to
# the left side of the main window it docks there, its buttons in a column. Sized by its border, the
# floating window takes its buttons in rows.
source "$E2E_LIB"
e2e_begin toolbar

e2e_sample_dict "$E2E_WORK/sample.dic"
e2e_tarvolen "$E2E_WORK/sample.dic"

# xdotool drag: press at X1 Y1, move there in steps, release at X2 Y2.
drag() {
  xdotool mousemove "$1" "$2" mousedown 1
  local i
  for i in 1 2 3 4 5 6; do
    xdotool mousemove $(($1 + ($3 - $1) * i / 6)) $(($2 + ($4 - $2) * i / 6))
    sleep 0.05
  done
  xdotool mouseup 1
  e2e_settle
}
docked_toolbar() { e2e_driver children "$E2E_MAIN" | awk -F'\t' '$3 == "ToolbarWindow32" { print $5; exit }'; }

e2e_toolbar_button 57664 >/dev/null   # About, the last button
read -r ax ay aw ah <<<"$E2E_BUTTON_RECT"
[ -n "${ah:-}" ] || e2e_fail "no About button on the toolbar"
read -r tx ty _ <<<"$(e2e_driver children "$E2E_MAIN" | awk -F'\t' '$3 == "SysTabControl32" { print $5; exit }')"
grab_x=$((ax + aw + 60))
grab_y=$((ay + ah / 2))
drop_x=480
drop_y=400
drag "$grab_x" "$grab_y" "$drop_x" "$drop_y"
[ -z "$(docked_toolbar)" ] || e2e_fail "the toolbar is still docked: $(docked_toolbar)"
read -r _ ty2 _ <<<"$(e2e_driver children "$E2E_MAIN" | awk -F'\t' '$3 == "SysTabControl32" { print $5; exit }')"
[ "$ty2" -lt "$ty" ] || e2e_fail "the view did not take the toolbar's room (tab strip at $ty2, was $ty)"
e2e_key alt+v
e2e_wait_window "class:#32768" 10
state=$(e2e_menu_item "$E2E_MAIN" '&Toolbar')
e2e_key Escape Escape
e2e_wait_gone "class:#32768" 10
e2e_expect_eq "View > Toolbar while it floats" "$state" "enabled,checked"
e2e_log "screenshot: $(e2e_screenshot floating)"

# It floats in a window of its own, captioned "Toolbar"; its New button still works.
e2e_wait_window "Toolbar" 10
read -r fx fy fw fh <<<"$(e2e_driver rect "Toolbar")"
e2e_expect_eq "floating window's buttons" "$(e2e_driver toolbar "Toolbar" | awk -F'\t' '$3 != "separator" { print $2 }' | paste -sd ,)" \
  "57600,57601,57603,57635,57634,57637,32775,57607,57664"
read -r nx ny nw nh <<<"$(e2e_driver toolbar "Toolbar" | awk -F'\t' '$2 == "57600" { print $4; exit }')"
xdotool mousemove $((nx + nw / 2)) $((ny + nh / 2)) click 1
e2e_settle
e2e_expect_eq "title after New on the floating toolbar" "$(e2e_driver text "$E2E_MAIN")" "Untitled - Tarvolen"

# Its right border dragged to the left: the window narrows to fewer buttons a row and grows in height;
# every button stays inside it.
drag $((fx + fw - 2)) $((fy + fh - 6)) $((fx + fw / 2)) $((fy + fh - 6))
read -r fx2 fy2 fw2 fh2 <<<"$(e2e_driver rect "Toolbar")"
e2e_log "floating window $fw x $fh, after sizing $fw2 x $fh2"
e2e_expect_eq "the active window after the sizing" "$(e2e_driver foreground | cut -f1)" "$(e2e_driver wait "$E2E_MAIN" 1)"
[ "$fw2" -lt "$fw" ] && [ "$fh2" -gt "$fh" ] || e2e_fail "the floating window did not take rows: $fw x $fh, then $fw2 x $fh2"
[ "$fx2" -eq "$fx" ] && [ "$fy2" -eq "$fy" ] || e2e_fail "the floating window moved: $fx,$fy to $fx2,$fy2"
while IFS=$'\t' read -r _ id state rect; do
  [ "$state" != separator ] || continue
  read -r bx by bw bh <<<"$rect"
  [ "$bx" -ge "$fx2" ] && [ $((bx + bw)) -le $((fx2 + fw2)) ] && [ "$by" -ge "$fy2" ] && [ $((by + bh)) -le $((fy2 + fh2)) ] ||
    e2e_fail "button $id at $rect is not inside the floating window $fx2 $fy2 $fw2 $fh2"
done < <(e2e_driver toolbar "Toolbar")
e2e_log "screenshot: $(e2e_screenshot floating-rows)"
fx=$fx2 fy=$fy2

# Its caption dragged to the left side of the main window: docked there, a column of buttons.
read -r mx my mw mh <<<"$(e2e_driver rect "$E2E_MAIN")"
drag $((fx + 30)) $((fy + 8)) $((mx + 12)) $((my + mh / 2))
e2e_wait_gone "Toolbar" 10
bar=$(docked_toolbar)
[ -n "$bar" ] || e2e_fail "the toolbar did not dock again"
read -r bx by bw bh <<<"$bar"
[ "$bh" -gt "$bw" ] || e2e_fail "the docked toolbar is not a column: $bar"
e2e_log "screenshot: $(e2e_screenshot docked-left)"

e2e_key alt+f x
e2e_wait_exit 30
