#!/bin/bash
# The translation memory in the program: a memory file added in View > Translation Memory... is read in
# the background, the suggestions strip under the table shows the best matches for the current entry as
# the cursor moves, Ctrl+2 puts the second suggestion's translation into the editor, where it waits like
# typed text until the cursor moves on, and Save writes it.
source "$E2E_LIB"
e2e_begin suggestions

e2e_dict "$E2E_WORK/memory.dic" French Translator "last year" \
  "Close" "Fermer" \
  "Save all the files?" "Enregistrer tous les fichiers ?" \
  "Save the files!" "Enregistrer les fichiers !" \
  "Save the file?" "Enregistrer le fichier ?" \
  "Print the page" "Imprimer la page"
e2e_dict "$E2E_WORK/new.dic" French Translator draft \
  "Save the files?" "" \
  "Close" "" \
  "Open" "Ouvrir" \
  "Zoom" ""
e2e_tarvolen "$E2E_WORK/new.dic"

# The strip's rows as the program gives them: "SCORE<TAB>SOURCE<TAB>TRANSLATION<TAB>FILE" a row (tabs
# and line breaks written as \t and \n).
strip() { e2e_driver children "$E2E_MAIN" | awk -F'\t' '$3 == "TarvolenSuggestions" { print $6; exit }'; }
strip_is() { [ "$(strip)" = "$1" ]; }
e2e_wait_until "the strip under the table" 10 test -n "$(e2e_driver children "$E2E_MAIN" | grep TarvolenSuggestions)"
e2e_expect_eq "strip without a memory file, on Close" "$(strip)" "No suggestions"

# View > Translation Memory...: two items above Font, the last item of the menu.
e2e_key alt+v
e2e_wait_window "class:#32768" 10
e2e_key Up Up Up Return
e2e_wait_window "Translation Memory" 20
e2e_settle "Translation Memory"
e2e_click_button "Translation Memory" "Add..."
e2e_file_dialog "Open" "$E2E_WORK/memory.dic"
e2e_settle "Translation Memory"
e2e_log "screenshot: $(e2e_screenshot memory-list)"
e2e_click_button "Translation Memory" "OK"
e2e_wait_gone "Translation Memory" 20
e2e_settle

profile=$(e2e_profile_file)
section=$(tr -d '\r' <"$profile" | awk '/^\[/ { on = ($0 == "[Memory]"); next } on')
grep -qx 'Count=1' <<<"$section" || e2e_fail "the list is not in the profile: $section"
grep -qi '^File1=.*memory\.dic$' <<<"$section" || e2e_fail "the memory file is not in the profile: $section"

# Row 0 is Close: once the file is read, its own text from the memory, "100 %".
e2e_wait_until "the memory read and Close's suggestion shown" 20 strip_is '100 %\tClose\tFermer\tmemory.dic'

# Row 2 is "Save the files?": three suggestions, best first, equal scores in the file's order.
e2e_key Down Down
e2e_expect_eq "current row" "$(e2e_grid_field "$E2E_MAIN" row)" 2
expected='80 %\tSave all the files?\tEnregistrer tous les fichiers ?\tmemory.dic'
expected+='\n75 %\tSave the files!\tEnregistrer les fichiers !\tmemory.dic'
expected+='\n75 %\tSave the file?\tEnregistrer le fichier ?\tmemory.dic'
e2e_wait_until "the strip follows the cursor to Save the files?" 10 strip_is "$expected"
e2e_log "screenshot: $(e2e_screenshot strip)"

# Ctrl+2 from the source cell: the second suggestion's translation in the translation's editor, not stored.
e2e_key ctrl+2
e2e_expect_eq "current column after Ctrl+2" "$(e2e_grid_field "$E2E_MAIN" column)" 1
e2e_expect_eq "the editor's text" "$(e2e_editor | cut -f6)" "Enregistrer les fichiers !"
e2e_expect_eq "the row before the cursor moves" "$(e2e_row_texts | sed -n 3p)" "$(printf 'Save the files?\t')"
e2e_expect_eq "title before the cursor moves" "$(e2e_driver text "$E2E_MAIN")" "new.dic - Tarvolen"
e2e_log "screenshot: $(e2e_screenshot put-in)"

# Moving on commits it, as typed text; the strip follows to Zoom, which has no suggestion.
e2e_key Down
e2e_expect_eq "the row after the cursor moved" "$(e2e_row_texts | sed -n 3p)" \
  "$(printf 'Save the files?\tEnregistrer les fichiers !')"
e2e_wait_until "the strip follows the cursor to Zoom" 10 strip_is "No suggestions"

# The committed translation is in the memory now: back on Close, the open dictionary's part answers too.
e2e_key Up Up Up
e2e_wait_until "Close's suggestion again" 10 strip_is '100 %\tClose\tFermer\tmemory.dic'

e2e_key ctrl+s
e2e_wait_until "the file is saved" 20 grep -q '^Enregistrer les fichiers !' "$E2E_WORK/new.dic"
e2e_expect_eq "entries saved" "$(e2e_entries "$E2E_WORK/new.dic" | sort)" \
  "$(printf '%s\n' $'Close\t' $'Open\tOuvrir' $'Save the files?\tEnregistrer les fichiers !' $'Zoom\t' | sort)"

# View > Suggestions hides the strip; the next start remembers it.
e2e_key alt+v
e2e_wait_window "class:#32768" 10
e2e_key Up Up Return
e2e_settle
e2e_wait_until "the strip hidden" 10 test -n "$(e2e_driver children "$E2E_MAIN" | awk -F'\t' '$3 == "TarvolenSuggestions" && $4 ~ /^hidden/')"
e2e_key alt+f x
e2e_wait_exit 20
e2e_tarvolen "$E2E_WORK/new.dic"
state=$(e2e_driver children "$E2E_MAIN" | awk -F'\t' '$3 == "TarvolenSuggestions" { print $4 }')
case "$state" in hidden*) ;; *) e2e_fail "the strip after a restart: \"$state\"" ;; esac
e2e_key alt+f x
e2e_wait_exit 20

# A dictionary large enough that the memory is searched on a thread of its own (the memory file stays
# in the list): Ctrl+2 pressed right after Down, before the strip has the new row's answer, still puts
# in that row's second suggestion, never the row left's.
toggle_suggestions() {
  e2e_key alt+v
  e2e_wait_window "class:#32768" 10
  e2e_key Up Up Return
  e2e_settle
}
{
  printf '[Vocabra 1.0]\r\n[French]\r\n[Translator]\r\n[draft]\r\n;01.01.2026 10:00.00\r\n\r\n'
  awk 'BEGIN { for (i = 0; i < 20050; i++) printf "Entry %05d of the list\r\nEintrag %05d\r\n\r\n", i, i }'
  printf 'Save the file?\r\nEnregistrer le fichier ?\r\n\r\nSave the files?\r\n\r\n'
} >"$E2E_WORK/big.dic"
e2e_tarvolen "$E2E_WORK/big.dic"
toggle_suggestions
e2e_wait_until "the strip shown again" 10 test -n "$(e2e_driver children "$E2E_MAIN" | awk -F'\t' '$3 == "TarvolenSuggestions" && $4 ~ /^visible/')"
e2e_key ctrl+End
e2e_expect_eq "the last row" "$(e2e_grid_field "$E2E_MAIN" row)" 20051
expected='80 %\tSave all the files?\tEnregistrer tous les fichiers ?\tmemory.dic'
expected+='\n75 %\tSave the file?\tEnregistrer le fichier ?\tbig.dic'
expected+='\n75 %\tSave the files!\tEnregistrer les fichiers !\tmemory.dic'
e2e_wait_until "the large dictionary's part built and searched" 60 strip_is "$expected"
strip_begins() { case "$(strip)" in "$1"*) ;; *) return 1 ;; esac; }
e2e_key Up
e2e_wait_until "the strip follows the cursor up" 10 strip_begins '100 %\tSave the file?\tEnregistrer le fichier ?\tmemory.dic'
xdotool key --delay 0 Down ctrl+2   # the second key before the answer, as far as it can be
e2e_settle
e2e_expect_eq "the editor's text after Down and Ctrl+2 at once" "$(e2e_editor | cut -f6)" "Enregistrer le fichier ?"
e2e_expect_eq "the row of the editor" "$(e2e_grid_field "$E2E_MAIN" row)" 20051
e2e_wait_until "the strip shows that row's" 10 strip_is "$expected"
e2e_key Up
e2e_key ctrl+s
saved_files() { tr -d '\r' <"$E2E_WORK/big.dic" | grep -A1 -x 'Save the files?' | sed -n 2p; }
e2e_wait_until "the large file is saved" 20 test "$(saved_files)" = "Enregistrer le fichier ?"
e2e_key alt+f x
e2e_wait_exit 20
