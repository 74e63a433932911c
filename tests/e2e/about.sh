#!/bin/bash
# The about box from the Help menu: the version line, the directions with a visible backslash-n, the
# two links; OK closes it.
source "$E2E_LIB"
e2e_begin about

e2e_tarvolen
e2e_key alt+h a
e2e_wait_window "About Tarvolen" 20
e2e_settle "About Tarvolen"
e2e_log "screenshot: $(e2e_screenshot about)"
texts=$(e2e_dialog_text "About Tarvolen" | paste -sd '|')
for want in "Tarvolen Version 1.7" "Home page" "Author's e-mail"; do
  [[ "|$texts|" == *"|$want|"* ]] || e2e_fail "\"$want\" not in the about box: $texts"
done
directions=$(e2e_driver children "About Tarvolen" | awk -F'\t' '$2 == 1005 { print $6; exit }')
# uidriver writes a backslash as \\ and a line break as \r\n.
[[ "$directions" == 'Directions:\r\n1. Try to keep same text length'* ]] || e2e_fail "directions: $directions"
[[ "$directions" == *'\r\n3. \\n is a line break;\r\n'* ]] || e2e_fail "no visible backslash-n: $directions"
[[ "$directions" == *'\r\nThank you!' ]] || e2e_fail "directions' end: $directions"
e2e_key Return
e2e_wait_gone "About Tarvolen" 10
e2e_running || e2e_fail "the program ended with the about box"
e2e_key alt+f x
e2e_wait_exit 20
