#!/bin/bash
# Dictionaries in UTF-16 (little-endian with a byte order mark, big-endian without one) open like their
# ANSI twin, accented letters shown in the ANSI code page; Save writes the file back in ANSI. One with
# letters the code page lacks is named on opening and never saved over; a repeated source text is told.
source "$E2E_LIB"
e2e_begin encodings

# The ANSI twin (code page 1252): "Café" translated "Café crème", "Open" translated "Ouvrir".
printf '[Vocabra 1.0]\r\n[Fran\xe7ais]\r\n[]\r\n[]\r\n;01.01.2026 10:00.00\r\n\r\nCaf\xe9\r\nCaf\xe9 cr\xe8me\r\n\r\nOpen\r\nOuvrir\r\n\r\n' \
  >"$E2E_WORK/ansi.dic"
expected_rows=$(printf '0\t1\tCaf\xe9\tCaf\xe9 cr\xe8me\n1\t2\tOpen\tOuvrir')

{ printf '\xff\xfe'; iconv -f CP1252 -t UTF-16LE "$E2E_WORK/ansi.dic"; } >"$E2E_WORK/little.dic"
iconv -f CP1252 -t UTF-16BE "$E2E_WORK/ansi.dic" >"$E2E_WORK/big.dic"

for name in little big; do
  e2e_tarvolen "$E2E_WORK/$name.dic"
  e2e_expect_eq "rows of the $name-endian file" "$(e2e_rows)" "$expected_rows"
  e2e_key F5
  e2e_expect_eq "language of the $name-endian file" "$(e2e_row_texts | sed -n 2p)" "$(printf 'Language\tFran\xe7ais')"
  e2e_key F5
  if [ $name = little ]; then
    e2e_log "screenshot: $(e2e_screenshot little)"
    # Saved as ANSI: the same entries and properties, one byte a letter.
    e2e_key ctrl+Right
    e2e_type "x"
    e2e_key Down ctrl+s
    e2e_wait_until "the file is saved" 20 grep -q '^\[Vocabra 1.0\]' "$E2E_WORK/$name.dic"
    e2e_expect_eq "saved entries" "$(e2e_entries "$E2E_WORK/$name.dic")" \
      "$(printf 'Caf\xe9\txCaf\xe9 cr\xe8me\nOpen\tOuvrir')"
    e2e_expect_eq "saved language" "$(sed -n 2p "$E2E_WORK/$name.dic")" "$(printf '[Fran\xe7ais]\r')"
  fi
  e2e_key alt+f x
  e2e_wait_exit 20
done

# A UTF-16 file with Cyrillic letters (not in code page 1252) used to open with '?' in their place and
# be saved back so without a word. Now the opening names the entries that lost letters, Save refuses to
# write over the file and goes to Save As, which says that those letters become '?' in the new file.
{ printf '\xff\xfe'; printf '[Vocabra 1.0]\r\n[Russian]\r\n[]\r\n[]\r\n;01.01.2026 10:00.00\r\n\r\nOpen\r\n\xd0\x9e\xd1\x82\xd0\xba\xd1\x80\xd1\x8b\xd1\x82\xd1\x8c\r\n\r\nCaf\xc3\xa9\r\nCaf\xc3\xa9\r\n\r\n' |
    iconv -f UTF-8 -t UTF-16LE; } >"$E2E_WORK/russian.dic"
e2e_remember "$E2E_WORK/russian.dic"
e2e_tarvolen "$E2E_WORK/ansi.dic"
e2e_key ctrl+o
e2e_file_dialog Open "$E2E_WORK/russian.dic"
e2e_message_box
e2e_log "message: $E2E_MESSAGE"
[[ "$E2E_MESSAGE" == *"russian.dic: 1 entry holds"*"code page 1252"*'"Open" at line 7'* ]] ||
  e2e_fail "message on opening the file with Cyrillic letters: \"$E2E_MESSAGE\""
e2e_log "screenshot: $(e2e_screenshot lossy-open)"
e2e_click_button Tarvolen OK
e2e_wait_gone Tarvolen 10
e2e_expect_eq "rows of the file with Cyrillic letters" "$(e2e_row_texts)" "$(printf 'Caf\xe9\tCaf\xe9\nOpen\t???????')"

# Save: refused over the file; Cancel leaves it as it was.
e2e_key ctrl+s
e2e_message_box
e2e_log "message: $E2E_MESSAGE"
[[ "$E2E_MESSAGE" == "russian.dic is not saved over: "*"In the new file those letters become '?'."* ]] ||
  e2e_fail "message of the refused Save: \"$E2E_MESSAGE\""
e2e_click_button Tarvolen Cancel
e2e_wait_gone Tarvolen 10
e2e_expect_unchanged "$E2E_WORK/russian.dic"

# Save again, OK: Save As to another file, which holds '?' in their place; the original stays.
e2e_key ctrl+s
e2e_message_box
e2e_click_button Tarvolen OK
e2e_file_dialog "Save As" "$E2E_WORK/copy.dic"
e2e_wait_until "copy.dic written" 20 test -s "$E2E_WORK/copy.dic"
e2e_wait_until "the title names copy.dic" 10 e2e_title_is "copy.dic - Tarvolen"
e2e_expect_eq "entries of copy.dic" "$(e2e_entries "$E2E_WORK/copy.dic")" "$(printf 'Caf\xe9\tCaf\xe9\nOpen\t???????')"
e2e_expect_unchanged "$E2E_WORK/russian.dic"

# A source text given twice with another translation is told in the message pane, naming both lines
# and the one kept (it used to keep the later one without a word).
e2e_dict "$E2E_WORK/twice.dic" French "" "" Open Ouvrir Open Ouvre
e2e_key ctrl+o
e2e_file_dialog Open "$E2E_WORK/twice.dic"
e2e_wait_until "the title names twice.dic" 10 e2e_title_is "twice.dic - Tarvolen"
e2e_settle
e2e_expect_eq "message pane after opening twice.dic" \
  "$(e2e_driver status "$E2E_MAIN" | awk -F'\t' '$1 == 0 { print $2; exit }')" \
  'Line 10: "Open" is given again (line 7) with another translation; the one of line 10 is kept.'
e2e_log "screenshot: $(e2e_screenshot repeat-told)"
e2e_key alt+f x
e2e_wait_exit 20
