#!/bin/bash
# The status bar's "N entries, M untranslated" pane, left of CAP, follows typed translations and F8; a
# translation typed with an error (it lacks the source's %d) is stored all the same and named in the
# message pane with its row number until a menu's prompt replaces it.
source "$E2E_LIB"
e2e_begin checks

e2e_dict "$E2E_WORK/four.dic" French Tester "" \
  "Close" ""  "Delete %d files" ""  "Open" "Ouvrir"  "Save" ""
e2e_tarvolen "$E2E_WORK/four.dic"

# The text of status bar pane N.
pane() { e2e_driver status "$E2E_MAIN" | awk -F'\t' -v p="$1" '$1 == p { print $2; exit }'; }

e2e_expect_eq "panes" "$(e2e_driver status "$E2E_MAIN" | cut -f2 | sed -n 2p)" "4 entries, 3 untranslated"
e2e_expect_eq "message pane at start" "$(pane 0)" "Ready"

# Row 2 is "Delete %d files": its translation typed without the %d and committed by moving down.
e2e_key Down ctrl+Right
e2e_expect_eq "current row" "$(e2e_grid_field "$E2E_MAIN" row)" 1
e2e_type "Supprimer les fichiers"
e2e_key Down
e2e_expect_eq "message after the faulty translation" "$(pane 0)" 'Row 2 "Delete %d files": translation lacks %d'
e2e_expect_eq "counts after it" "$(pane 1)" "4 entries, 2 untranslated"
e2e_row_texts | grep -qxF "$(printf 'Delete %%d files\tSupprimer les fichiers')" ||
  e2e_fail "the translation was not stored: $(e2e_row_texts)"
e2e_log "screenshot: $(e2e_screenshot faulty-commit)"

# Emptying Open's translation (row 3) counts it untranslated again; the message stays.
e2e_clear_editor
e2e_key Down
e2e_expect_eq "counts after emptying a translation" "$(pane 1)" "4 entries, 3 untranslated"
e2e_expect_eq "message after a clean commit elsewhere" "$(pane 0)" 'Row 2 "Delete %d files": translation lacks %d'

# A menu's prompt replaces the message; closing the menu shows Ready.
e2e_key alt+f
e2e_wait_window "class:#32768" 10
e2e_expect_eq "prompt in the open menu" "$(pane 0)" "Create a new document"
e2e_key Escape Escape
e2e_wait_gone "class:#32768" 10
e2e_expect_eq "message after the menu" "$(pane 0)" "Ready"

# F8 narrows the rows; the counts are of the whole dictionary.
e2e_key F8
e2e_expect_eq "rows with the filter on" "$(e2e_row_count)" 3
e2e_expect_eq "counts with the filter on" "$(pane 1)" "4 entries, 3 untranslated"
