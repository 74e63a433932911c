#!/bin/bash
# "Get new words..." and "Get Translations" (File menu) with the other dictionary chosen in the file
# dialog: new source texts come in untranslated, empty translations are filled, none is overwritten
# (a translation typed just before included), and Save writes the result.
source "$E2E_LIB"
e2e_begin merge

file="$E2E_WORK/mine.dic"
other="$E2E_WORK/other.dic"
e2e_dict "$file" French Me "" Open Ouvrir  Close ""  Quit ""
e2e_dict "$other" French Someone "other note" Close Fermer  Save Enregistrer  open ouvrir  Open "Ouvrir !"  Quit Quitter
e2e_remember "$other"
e2e_tarvolen "$file"
e2e_expect_eq "rows at start" "$(e2e_row_texts | paste -sd '|')" $'Close\t|Open\tOuvrir|Quit\t'

# get_from ITEM FILE: File menu, the ITEM-th item below New (4: Get new words..., 5: Get Translations).
get_from() {
  e2e_key alt+f
  e2e_wait_window "class:#32768" 10
  local i
  for ((i = 0; i < $1; i++)); do e2e_key Down; done
  e2e_log "screenshot: $(e2e_screenshot "file-menu-$1")"
  e2e_key Return
  e2e_file_dialog Open "$2"
}

# sorted_rows: the rows with "Open" and "open" (equal for the sort) in a fixed order.
sorted_rows() { e2e_row_texts | sort | paste -sd '|'; }

get_from 4 "$other"
e2e_expect_eq "rows after Get new words" "$(sorted_rows)" $'Close\t|Open\tOuvrir|Quit\t|Save\t|open\t'
e2e_expect_eq "row order after Get new words" "$(e2e_row_texts | cut -f1 | sed 's/^open$/Open/' | paste -sd '|')" \
  "Close|Open|Open|Quit|Save"
e2e_expect_eq "title" "$(e2e_driver text "$E2E_MAIN")" "mine.dic - Tarvolen"

# A translation typed now (Quit, the fourth row) is not overwritten by the other file's.
e2e_key Down Down Down ctrl+Right
e2e_expect_eq "row of Quit" "$(e2e_focus "$E2E_MAIN" | cut -f6)" ""
e2e_type "Sortir"
e2e_key Up

get_from 5 "$other"
e2e_expect_eq "rows after Get Translations" "$(sorted_rows)" \
  $'Close\tFermer|Open\tOuvrir|Quit\tSortir|Save\tEnregistrer|open\touvrir'
e2e_log "screenshot: $(e2e_screenshot merged)"

e2e_key ctrl+s
e2e_wait_until "the file is saved" 20 grep -q '^Fermer' "$file"
e2e_expect_eq "entries saved" "$(e2e_entries "$file" | sort | paste -sd '|')" \
  $'Close\tFermer|Open\tOuvrir|Quit\tSortir|Save\tEnregistrer|open\touvrir'
e2e_expect_eq "properties kept" "$(sed -n 2,4p "$file" | tr -d '\r' | paste -sd '|')" "[French]|[Me]|[]"
e2e_expect_unchanged "$other"
e2e_key alt+f x
e2e_wait_exit 20
