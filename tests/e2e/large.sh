#!/bin/bash
# A dictionary of 100,000 entries: it opens with every row, Ctrl+Page Down reaches the last row, Find
# goes from the first row to a match near the end, F8 narrows to the untranslated entries and back, and a
# translation typed in the last row is saved with every other entry unchanged.
source "$E2E_LIB"
e2e_begin large

file="$E2E_WORK/large.dic"
# Entries "Text 000000" .. "Text 099999" (the last one among the untranslated: every third one is);
# their order is the sort order.
awk 'BEGIN {
  printf "[Vocabra 1.0]\r\n[Dutch]\r\n[]\r\n[]\r\n;01.01.2026 10:00.00\r\n\r\n"
  for (i = 99999; i >= 0; i--) {
    if (i % 3 == 0) printf "Text %06d\r\n\r\n", i
    else printf "Text %06d\r\nTekst %06d\r\n\r\n", i, i
  }
}' >"$file"
e2e_remember "$file"

e2e_tarvolen "$file"
e2e_wait_until "every row shown" 60 e2e_last_row_is $'99999\t100000\tText 099999\t' 200000
e2e_expect_eq "first row" "$(e2e_rows | head -n1)" $'0\t1\tText 000000\t'

e2e_key ctrl+Next
e2e_expect_eq "current row after Ctrl+Page Down" "$(e2e_grid_field "$E2E_MAIN" row)" 99999
e2e_expect_eq "editor after Ctrl+Page Down" "$(e2e_focus "$E2E_MAIN" | cut -f6)" "Text 099999"
e2e_log "screenshot: $(e2e_screenshot last-row)"

e2e_key ctrl+Prior
e2e_expect_eq "current row after Ctrl+Page Up" "$(e2e_grid_field "$E2E_MAIN" row)" 0
e2e_key ctrl+f
e2e_wait_window "Find" 20
e2e_settle "Find"
e2e_type "tekst 099998"
e2e_key Return
e2e_wait_until "Find reaches the row before the last" 30 e2e_grid_at 1 99998
e2e_key Escape
e2e_wait_gone "Find" 10

e2e_key F8
e2e_expect_eq "rows with the filter on" "$(e2e_driver rows "$E2E_MAIN" 200000 | wc -l)" 33334
e2e_key F8
e2e_expect_eq "rows with the filter off" "$(e2e_driver rows "$E2E_MAIN" 200000 | wc -l)" 100000

# The last row's translation, typed and saved.
e2e_key ctrl+Next ctrl+Right
e2e_clear_editor
e2e_type "Laatste"
e2e_key Up ctrl+s
e2e_wait_until "the file is saved" 30 grep -q '^Laatste' "$file"
diff <(e2e_entries "$file.before" | sed 's/^Text 099999\t$/Text 099999\tLaatste/' | sort) \
     <(e2e_entries "$file" | sort) >/dev/null || e2e_fail "entries other than the last one changed"
e2e_key alt+f x
e2e_wait_exit 30
