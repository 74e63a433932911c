#!/bin/bash
# "Scan files" (Edit menu) through the Scan dialog: masks with an exclusion and subfolders, the rows that
# come in, a blank-repair message answered OK and one answered Cancel; the dialog's values shown again at
# the next scan and after a restart, and a Cancel that remembers nothing; a UTF-16 script scanned, with
# the text the code page lacks told at the end.
source "$E2E_LIB"
e2e_begin scan

src="$E2E_WORK/src"
mkdir -p "$src/a" "$src/b"
printf 'CAPTION "${Open}"\r\nMENUITEM "${Save@menu}"\r\n' >"$src/app.rc"
printf '${Excluded}\r\n' >"$src/test_x.rc"
printf '${Not a resource}\r\n' >"$src/notes.txt"
printf '${ Fixed}\r\n' >"$src/a/one.rc"
printf '${ Dropped}\r\n${After the cancel}\r\n' >"$src/b/two.rc"
folder=$(e2e_winpath "$src")

# open_scan: Edit menu, "Scan files" (three up from the first item: Replace..., Find..., Scan files).
open_scan() {
  e2e_key alt+e
  e2e_wait_window "class:#32768" 10
  e2e_key Up Up Up Return
  e2e_wait_window "Scan!" 20
  e2e_settle "Scan!"
}
# field ID: the text of control ID of the Scan dialog.
field() { e2e_driver children "Scan!" | awk -F'\t' -v id="$1" '$2 == id { print $6; exit }'; }
unescape() { sed 's/\\\\/\\/g'; }

e2e_tarvolen
open_scan
e2e_expect_eq "masks at the first scan" "$(field 1002)" ""
e2e_expect_eq "folder at the first scan" "$(field 1003)" ""
e2e_type '*.rc ! test*'
e2e_key Tab
e2e_type "$folder"
e2e_key Tab Tab space
e2e_log "screenshot: $(e2e_screenshot scan-dialog)"
e2e_key Return

# a\one.rc: leading blanks, answered OK (repaired); b\two.rc: answered Cancel (the rest of it dropped).
e2e_message_box
[[ "$E2E_MESSAGE" == *'one.rc, line 1.'*'Leading spaces will be deleted.'* ]] || e2e_fail "first message: \"$E2E_MESSAGE\""
e2e_log "screenshot: $(e2e_screenshot blank-message)"
e2e_key Return
e2e_wait_until "the second message" 20 sh -c "wine '$E2E_UIDRIVER' children Tarvolen 2>/dev/null | tr -d '\r' | grep -q 'two.rc'"
e2e_message_box
[[ "$E2E_MESSAGE" == *'two.rc, line 1.'* ]] || e2e_fail "second message: \"$E2E_MESSAGE\""
e2e_key Escape
e2e_wait_gone Tarvolen 10
e2e_settle
# The new rows stand in their sorted places, and the message pane says how many came in.
e2e_expect_eq "rows after the scan" "$(e2e_row_texts | paste -sd '|')" $'Fixed\t|Open\t|Save\t'
e2e_expect_eq "status after the scan" "$(e2e_driver status "$E2E_MAIN" | head -n1 | cut -f2)" "3 entries added"
e2e_log "screenshot: $(e2e_screenshot scanned)"

# The next scan shows the values; a Cancel after changing them remembers nothing.
open_scan
e2e_expect_eq "masks at the next scan" "$(field 1002)" '*.rc ! test*'
e2e_expect_eq "folder at the next scan" "$(field 1003 | unescape)" "$folder"
e2e_type '*.h'
e2e_key Escape
e2e_wait_gone "Scan!" 10
open_scan
e2e_expect_eq "masks after a Cancel" "$(field 1002)" '*.rc ! test*'
e2e_key Escape
e2e_wait_gone "Scan!" 10

# The scan added rows: Exit asks to save; No ends the program.
e2e_key alt+f x
e2e_message_box
[[ "$E2E_MESSAGE" == *"Save changes to Untitled?"* ]] || e2e_fail "exit prompt: \"$E2E_MESSAGE\""
e2e_key n
e2e_wait_exit 20
profile=$(e2e_profile_file)
[ -n "$profile" ] || e2e_fail "no profile file"
e2e_expect_eq "profile section Scan" "$(tr -d '\r' <"$profile" | sed -n '/^\[Scan\]/,/^\[/p' | grep -E '^(Path|Mask|Rec)=' | paste -sd '|')" \
  "Path=$folder|Mask=*.rc ! test*|Rec=1"

# After a restart the dialog shows them again.
e2e_tarvolen
open_scan
e2e_expect_eq "masks after a restart" "$(field 1002)" '*.rc ! test*'
e2e_expect_eq "folder after a restart" "$(field 1003 | unescape)" "$folder"

# A resource script saved as UTF-16 (as the usual Windows IDE saves one) used to give no rows: its
# texts come in, and the one the code page cannot hold is told once the scan is over.
uni="$E2E_WORK/uni"
mkdir -p "$uni"
{ printf '\xff\xfe'; printf 'CAPTION "${Wide}"\r\nCAPTION "${Za\xc5\xbc\xc3\xb3\xc5\x82\xc4\x87}"\r\n' | iconv -f UTF-8 -t UTF-16LE; } >"$uni/app.rc"
e2e_key Home shift+End
e2e_type '*.rc'
e2e_key Tab Home shift+End
e2e_type "$(e2e_winpath "$uni")"
e2e_key Return
e2e_message_box
[[ "$E2E_MESSAGE" == *'Not everything could be scanned'*'app.rc, line 2: U+017C, U+0142 and U+0107 are not in code page 1252'* ]] ||
  e2e_fail "scan report: \"$E2E_MESSAGE\""
e2e_log "screenshot: $(e2e_screenshot scan-report)"
e2e_key Return
e2e_wait_gone Tarvolen 10
e2e_settle
e2e_expect_eq "rows after the UTF-16 scan" "$(e2e_row_texts | paste -sd '|')" $'Wide\t'
e2e_key alt+f x
e2e_message_box
[[ "$E2E_MESSAGE" == *"Save changes to Untitled?"* ]] || e2e_fail "exit prompt: \"$E2E_MESSAGE\""
e2e_key n
e2e_wait_exit 20
