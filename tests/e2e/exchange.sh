#!/bin/bash
# File > "Export..." writes the dictionary as a PO catalogue or a TMX memory (the type by the name), and
# "Get Translations" fills empty translations from a PO file; a broken PO is named with its line and
# reason and changes nothing.
source "$E2E_LIB"
e2e_begin exchange

file="$E2E_WORK/mine.dic"
e2e_dict "$file" French Me "" Open Ouvrir  Close ""  Quit ""  '%d files' '%s fichiers'
e2e_tarvolen "$file"

# file_menu ITEM: the File menu's ITEM-th item below New (5: Get Translations, 6: Export...).
file_menu() {
  e2e_key alt+f
  e2e_wait_window "class:#32768" 10
  local i
  for ((i = 0; i < $1; i++)); do e2e_key Down; done
  e2e_log "screenshot: $(e2e_screenshot "file-menu-$1")"
  e2e_key Return
}

e2e_expect_eq "Export... in the menu" "$(e2e_menu_item "$E2E_MAIN" "Export...")" "enabled"

# A catalogue: the translation with a format error goes out fuzzy, and the program says so.
file_menu 6
e2e_file_dialog "Save As" "$E2E_WORK/out"
e2e_message_box
e2e_expect_eq "message after the export" "$E2E_MESSAGE" "out.po:\n1 translation written fuzzy: it has a format error."
e2e_key Return
e2e_wait_gone "Tarvolen" 10
e2e_wait_until "the catalogue is written" 20 test -s "$E2E_WORK/out.po"
grep -q '^"Language: fr\\n"$' "$E2E_WORK/out.po" || e2e_fail "no Language in out.po: $(head -20 "$E2E_WORK/out.po")"
grep -qx 'msgid "Open"' "$E2E_WORK/out.po" && grep -qx 'msgstr "Ouvrir"' "$E2E_WORK/out.po" ||
  e2e_fail "out.po lacks Open: $(cat "$E2E_WORK/out.po")"
grep -qx '#, fuzzy, c-format' "$E2E_WORK/out.po" || e2e_fail "out.po has no fuzzy entry"

# A memory, its type by the name typed.
file_menu 6
e2e_file_dialog "Save As" "$E2E_WORK/memory.tmx"
e2e_wait_until "the memory is written" 20 test -s "$E2E_WORK/memory.tmx"
grep -q '<tuv xml:lang="fr"><seg>Ouvrir</seg></tuv>' "$E2E_WORK/memory.tmx" || e2e_fail "memory.tmx: $(cat "$E2E_WORK/memory.tmx")"
grep -q 'Close' "$E2E_WORK/memory.tmx" && e2e_fail "memory.tmx holds an untranslated entry"

# A broken catalogue: named with its line and reason, nothing changes.
printf 'msgid "Close"\nmsgstr "Fermer\n' > "$E2E_WORK/broken.po"
file_menu 5
e2e_file_dialog Open "$E2E_WORK/broken.po"
e2e_message_box
e2e_expect_eq "message for a broken PO" "$E2E_MESSAGE" \
  "$(e2e_winpath "$E2E_WORK/broken.po" | sed 's/\\/\\\\/g') could not be read: line 2: a string without its closing quote."
e2e_key Return
e2e_wait_gone "Tarvolen" 10
e2e_expect_eq "rows after the broken PO" "$(e2e_row_texts | paste -sd '|')" $'%d files\t%s fichiers|Close\t|Open\tOuvrir|Quit\t'

# A catalogue's translations fill the empty ones; its fuzzy one is not taken, which the program says.
printf '%s\n' 'msgid "Close"' 'msgstr "Fermer"' '' '#, fuzzy' 'msgid "Quit"' 'msgstr "Quitter"' '' \
  'msgid "Open"' 'msgstr "Ouvre"' > "$E2E_WORK/fr.po"
file_menu 5
e2e_file_dialog Open "$E2E_WORK/fr.po"
e2e_message_box
e2e_expect_eq "message after Get Translations" "$E2E_MESSAGE" "fr.po:\n1 translation not taken: fuzzy."
e2e_key Return
e2e_wait_gone "Tarvolen" 10
e2e_expect_eq "rows after Get Translations" "$(e2e_row_texts | paste -sd '|')" \
  $'%d files\t%s fichiers|Close\tFermer|Open\tOuvrir|Quit\t'
e2e_log "screenshot: $(e2e_screenshot merged)"

e2e_key alt+f x
e2e_message_box
e2e_click_button "Tarvolen" "&No"
e2e_wait_exit 20
