#!/bin/bash
# F5 switches to the Properties pane (Author, Language, Note); the names cannot be edited, an edited
# Note is stored and saved with Ctrl+S; F5 again returns to the Dictionary pane.
source "$E2E_LIB"
e2e_begin properties

e2e_sample_dict "$E2E_WORK/sample.dic"
e2e_remember "$E2E_WORK/sample.dic"
e2e_tarvolen "$E2E_WORK/sample.dic"

e2e_key F5
e2e_expect_eq "pane after F5" "$(e2e_selected_tab)" "Properties"
e2e_expect_eq "property rows" "$(e2e_row_texts | paste -sd '|')" $'Author\tTranslator|Language\tFrench|Note\tdraft'
e2e_log "screenshot: $(e2e_screenshot properties)"

# To the Note's value: the last row, the value column.
e2e_key Down Down Down ctrl+Right
e2e_expect_eq "current row" "$(e2e_grid_field "$E2E_MAIN" row)" 2
e2e_expect_eq "current column" "$(e2e_grid_field "$E2E_MAIN" column)" 1
e2e_clear_editor
e2e_type "reviewed"
e2e_key Up
e2e_expect_eq "property rows after the edit" "$(e2e_row_texts | paste -sd '|')" \
  $'Author\tTranslator|Language\tFrench|Note\treviewed'

# A property name is read-only: typing over it changes nothing.
e2e_key ctrl+Left
e2e_type "Name"
e2e_key Down
e2e_expect_eq "property rows after typing over a name" "$(e2e_row_texts | paste -sd '|')" \
  $'Author\tTranslator|Language\tFrench|Note\treviewed'

e2e_key ctrl+s
e2e_wait_until "the file is saved" 20 grep -q '^\[reviewed\]' "$E2E_WORK/sample.dic"
e2e_expect_eq "header" "$(head -n 4 "$E2E_WORK/sample.dic" | tr -d '\r' | paste -sd '|')" \
  "[Vocabra 1.0]|[French]|[Translator]|[reviewed]"
e2e_expect_eq "entries" "$(e2e_entries "$E2E_WORK/sample.dic" | sort)" "$(e2e_entries "$E2E_WORK/sample.dic.before" | sort)"

e2e_key F5
e2e_expect_eq "pane after the second F5" "$(e2e_selected_tab)" "Dictionary"
e2e_expect_sample_rows

# The tab strip answers the mouse too: a click on "Properties".
read -r tx ty tw th <<<"$(e2e_driver tabs "$E2E_MAIN" | awk -F'\t' '$3 == "Properties" { print $4 }')"
[ -n "${th:-}" ] || e2e_fail "no tab \"Properties\""
e2e_click $((tx + tw / 2)) $((ty + th / 2))
e2e_expect_eq "pane after clicking the second tab" "$(e2e_selected_tab)" "Properties"
e2e_expect_eq "rows of the Properties pane" "$(e2e_row_count)" 3
