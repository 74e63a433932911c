#!/bin/bash
# Undo and Redo with real keys: a committed translation taken back with Ctrl+Z and made again with Ctrl+Y,
# typing in the editor undone before the document's step, a Get Translations undone; the Edit menu names
# each step, the message pane says what a merge and its Undo did, and Save writes what is left.
source "$E2E_LIB"
e2e_begin undo

file="$E2E_WORK/mine.dic"
other="$E2E_WORK/other.dic"
e2e_dict "$file" French Me "" Close ""  Open Ouvrir  Quit ""
e2e_dict "$other" French Someone "" Close Fermer  Quit Quitter
e2e_tarvolen "$file"

undo_state() { e2e_menu_item "$E2E_MAIN" "$1" --update; }
message() { e2e_driver status "$E2E_MAIN" | awk -F'\t' '$1 == 0 { print $2; exit }'; }

e2e_expect_eq "Undo at start" "$(undo_state '&Undo\tCtrl+Z')" "grayed"
e2e_expect_eq "Redo at start" "$(undo_state '&Redo\tCtrl+Y')" "grayed"

# Close's translation, typed and committed by moving down.
e2e_key ctrl+Right
e2e_type "Clore"
e2e_key Down
e2e_expect_eq "rows after the commit" "$(e2e_row_texts | paste -sd '|')" $'Close\tClore|Open\tOuvrir|Quit\t'
e2e_expect_eq "Undo names the step" "$(undo_state '&Undo Translation\tCtrl+Z')" "enabled"

# Typing on Open's cell: the first Ctrl+Z takes the typing back, the second the commit.
e2e_key End
e2e_type " tout"
e2e_expect_eq "Undo names the typing" "$(undo_state '&Undo Typing\tCtrl+Z')" "enabled"
e2e_key ctrl+z
e2e_expect_eq "editor after undoing the typing" "$(e2e_editor | cut -f6)" "Ouvrir"
e2e_expect_eq "rows after undoing the typing" "$(e2e_row_texts | paste -sd '|')" $'Close\tClore|Open\tOuvrir|Quit\t'
e2e_key ctrl+z
e2e_expect_eq "rows after Ctrl+Z" "$(e2e_row_texts | paste -sd '|')" $'Close\t|Open\tOuvrir|Quit\t'
e2e_expect_eq "the entry undone is current" "$(e2e_grid_field "$E2E_MAIN" row)" 0
e2e_expect_eq "Redo names the step" "$(undo_state '&Redo Translation\tCtrl+Y')" "enabled"
e2e_log "screenshot: $(e2e_screenshot undone)"
e2e_key ctrl+y
e2e_expect_eq "rows after Ctrl+Y" "$(e2e_row_texts | paste -sd '|')" $'Close\tClore|Open\tOuvrir|Quit\t'

# Get Translations (File menu, the fifth item below New) fills Quit only: Close has a translation.
e2e_key alt+f
e2e_wait_window "class:#32768" 10
for ((i = 0; i < 5; i++)); do e2e_key Down; done
e2e_key Return
e2e_file_dialog Open "$other"
e2e_expect_eq "rows after Get Translations" "$(e2e_row_texts | paste -sd '|')" $'Close\tClore|Open\tOuvrir|Quit\tQuitter'
e2e_expect_eq "message after Get Translations" "$(message)" "1 translation filled"
e2e_expect_eq "Undo names the merge" "$(undo_state '&Undo Get Translations\tCtrl+Z')" "enabled"
e2e_key alt+BackSpace
e2e_expect_eq "rows after undoing the merge" "$(e2e_row_texts | paste -sd '|')" $'Close\tClore|Open\tOuvrir|Quit\t'
e2e_expect_eq "message after undoing the merge" "$(message)" "Undo Get Translations: 1 translation removed"
e2e_expect_eq "the entry undone is current" "$(e2e_grid_field "$E2E_MAIN" row)" 2
e2e_log "screenshot: $(e2e_screenshot merge-undone)"

e2e_key ctrl+s
e2e_wait_until "the file is saved" 20 grep -q '^Clore' "$file"
e2e_expect_eq "entries saved" "$(e2e_entries "$file" | paste -sd '|')" $'Close\tClore|Open\tOuvrir|Quit\t'
e2e_key alt+f x
e2e_wait_exit 20
