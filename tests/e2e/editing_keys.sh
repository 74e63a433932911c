#!/bin/bash
# The editing keys with real input: Esc gives the stored text back, Enter commits and moves down (and
# commits on the last row and in a filter of one row), Tab and Shift+Tab go to the next and previous
# row's translation, Ctrl+A selects the whole text, Ctrl+End and Ctrl+Home go to the last and first
# entry, Home stays in the translation column, and a source cell takes no typing.
source "$E2E_LIB"
e2e_begin editing_keys

dict="$E2E_WORK/sample.dic"
e2e_sample_dict "$dict"
e2e_tarvolen "$dict"
# Rows: Close, &File, Open and open (either first), Save, Save &As.
row() { e2e_grid_field "$E2E_MAIN" row; }
column() { e2e_grid_field "$E2E_MAIN" column; }
translation_of() { e2e_row_texts | awk -F'\t' -v s="$1" '$1 == s { print $2; exit }'; }

e2e_key ctrl+Right
e2e_expect_eq "start: column" "$(column)" 1

# Esc: the typing goes, nothing is stored.
e2e_type "Fermer"
e2e_key Escape
e2e_expect_eq "the editor after Esc" "$(e2e_editor | cut -f6)" ""
e2e_key Down Up
e2e_expect_eq "Close after Esc" "$(translation_of Close)" ""
e2e_expect_eq "title after Esc" "$(e2e_driver text "$E2E_MAIN")" "sample.dic - Tarvolen"

# Enter commits and moves down.
e2e_type "Fermer"
e2e_key Return
e2e_expect_eq "Close after Enter" "$(translation_of Close)" "Fermer"
e2e_expect_eq "row after Enter" "$(row)" 1

# Ctrl+A selects the whole "&Fichier": what is typed replaces it. Tab commits and goes to the next row.
e2e_key ctrl+a
e2e_type "Fichier"
e2e_key Tab
e2e_expect_eq "&File after Ctrl+A and Tab" "$(translation_of '&File')" "Fichier"
e2e_expect_eq "row after Tab" "$(row)" 2
e2e_expect_eq "column after Tab" "$(column)" 1
e2e_key shift+Tab
e2e_expect_eq "row after Shift+Tab" "$(row)" 1

# Home at the start of the text stays in the translation column.
e2e_key Home Home
e2e_expect_eq "column after Home" "$(column)" 1

# Ctrl+End: the last entry; Enter there commits and stays.
e2e_key ctrl+End
e2e_expect_eq "row after Ctrl+End" "$(row)" 5
e2e_key ctrl+a
e2e_type "Enregistrer sous"
e2e_key Return
e2e_expect_eq "Save &As after Enter on the last row" "$(translation_of 'Save &As')" "Enregistrer sous"
e2e_expect_eq "row after Enter on the last row" "$(row)" 5
e2e_key ctrl+Home
e2e_expect_eq "row after Ctrl+Home" "$(row)" 0
e2e_log "screenshot: $(e2e_screenshot keys)"

# A filter of one row: the untranslated "open". Enter commits there too.
e2e_key F8
e2e_expect_eq "rows with the filter on" "$(e2e_row_texts | paste -sd '|')" $'open\t'
e2e_type "ouvrir"
e2e_key Return
e2e_expect_eq "rows after Enter in the filter" "$(e2e_row_texts | paste -sd '|')" $'open\touvrir'
e2e_key F8

# A source cell: its editor opens (for copying), read-only: typing changes nothing.
read -r ex ey ew eh <<<"$(e2e_editor | cut -f5)"
e2e_click $((ex - ew / 2)) $((ey + eh / 2))
e2e_expect_eq "column after the click" "$(column)" 0
e2e_type "zz"
e2e_key Down
e2e_expect_eq "the sources after typing into one" "$(e2e_row_texts | cut -f1 | sort | paste -sd '|')" \
  "$(printf '%s\n' Close '&File' Open open Save 'Save &As' | sort | paste -sd '|')"
e2e_log "screenshot: $(e2e_screenshot source-cell)"

e2e_key ctrl+s
e2e_wait_until "the file is saved" 20 grep -q '^Enregistrer sous' "$dict"
entries=$(e2e_entries "$dict" | sort)
expected=$(printf '%s\n' $'&File\tFichier' $'Close\tFermer' $'Open\tOuvrir' $'Save\tEnregistrer' \
  $'Save &As\tEnregistrer sous' $'open\touvrir' | sort)
e2e_expect_eq "entries saved" "$entries" "$expected"
