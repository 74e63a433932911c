#!/bin/bash
# The Font command (View menu): a font chosen in the font dialog is used for the table at once, kept in
# the program's profile, and used again at the next start.
source "$E2E_LIB"
e2e_begin font

e2e_sample_dict "$E2E_WORK/sample.dic"
e2e_tarvolen "$E2E_WORK/sample.dic"
height() { e2e_editor | cut -f5 | cut -d' ' -f4; }
h0=$(height)
[ -n "$h0" ] || e2e_fail "no in-place editor at start"
e2e_log "screenshot: $(e2e_screenshot before)"

# View > Font: the last item of the View menu.
e2e_key alt+v
e2e_wait_window "class:#32768" 10
e2e_key Up Return
e2e_wait_window "Font" 20
e2e_settle "Font"
e2e_type "DejaVu Sans Mono"
e2e_key Tab Tab
e2e_type "20"
e2e_log "screenshot: $(e2e_screenshot dialog)"
e2e_key Return
e2e_wait_gone "Font" 20
e2e_settle

h1=$(height)
[ "${h1:-0}" -gt "$h0" ] || e2e_fail "the editor is not taller with the 20-point font: $h0 -> $h1"
profile=$(e2e_profile_file)
[ -n "$profile" ] || e2e_fail "no profile file Tarvolen.ini in the prefix"
section=$(tr -d '\r' <"$profile" | awk '/^\[/ { on = ($0 == "[Font]") ; next } on')
grep -qx 'FaceName=DejaVu Sans Mono' <<<"$section" || e2e_fail "face name not in [Font]: $section"
height_key=$(grep '^Height=' <<<"$section" | cut -d= -f2)
[ "${height_key#-}" -ge 25 ] 2>/dev/null || e2e_fail "font height in the profile: $section"
e2e_log "screenshot: $(e2e_screenshot after)"

# The font is no change of the dictionary: Exit does not ask.
e2e_key alt+f x
e2e_wait_exit 20

e2e_tarvolen "$E2E_WORK/sample.dic"
e2e_expect_eq "editor height after the restart" "$(height)" "$h1"
e2e_expect_sample_rows
e2e_log "screenshot: $(e2e_screenshot restarted)"
