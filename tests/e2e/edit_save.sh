#!/bin/bash
# A translation typed into the table and committed by moving away is saved with Ctrl+S; the file keeps
# every other entry and the properties as they were, in the program's own format. Typing into a source
# cell changes nothing.
source "$E2E_LIB"
e2e_begin edit_save

e2e_sample_dict "$E2E_WORK/sample.dic"
e2e_tarvolen "$E2E_WORK/sample.dic"

# The second row is "&File": typing into its source cell and moving away keeps the source text.
e2e_key Down
e2e_clear_editor
e2e_type "Changed"
e2e_key Up
e2e_expect_sample_rows

# The first row is "Close", untranslated: Ctrl+Right goes to its translation cell.
e2e_key ctrl+Right
e2e_expect_eq "current column" "$(e2e_grid_field "$E2E_MAIN" column)" 1
e2e_expect_eq "current row" "$(e2e_grid_field "$E2E_MAIN" row)" 0
e2e_type "Fermer"
e2e_key Down
e2e_expect_sample_rows "Fermer"
e2e_expect_eq "the file before saving" "$(e2e_entries "$E2E_WORK/sample.dic" | grep '^Close')" "$(printf 'Close\t')"

e2e_key ctrl+s
e2e_wait_until "the file is saved" 20 grep -q '^Fermer' "$E2E_WORK/sample.dic"
e2e_expect_eq "title after saving" "$(e2e_driver text "$E2E_MAIN")" "sample.dic - Tarvolen"

file="$E2E_WORK/sample.dic"
e2e_expect_eq "header" "$(head -n 4 "$file" | tr -d '\r' | paste -sd '|')" "[Vocabra 1.0]|[French]|[Translator]|[draft]"
sed -n 5p "$file" | tr -d '\r' | grep -Eq '^;[0-9]{2}\.[0-9]{2}\.[0-9]{4} [0-9]{2}:[0-9]{2}\.[0-9]{2}$' ||
  e2e_fail "time line: $(sed -n 5p "$file")"
e2e_expect_eq "line 6" "$(sed -n 6p "$file" | tr -d '\r')" ""
[ "$(grep -c $'\r$' "$file")" = "$(wc -l <"$file")" ] || e2e_fail "not every line ends with CR LF"
entries=$(e2e_entries "$file" | sort)
expected=$(printf '%s\n' $'&File\t&Fichier' $'Close\tFermer' $'Open\tOuvrir' $'Save\tEnregistrer' \
  $'Save &As\tEnregistrer &sous' $'open\t' | sort)
e2e_expect_eq "entries saved" "$entries" "$expected"
e2e_expect_eq "entries in row order" "$(e2e_entries "$file" | cut -f1 | paste -sd '|')" \
  "$(e2e_row_texts | cut -f1 | paste -sd '|')"

# Saved: Exit does not ask.
e2e_key alt+f x
e2e_wait_exit 20
