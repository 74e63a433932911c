#!/bin/bash
# Dictionaries in UTF-16 (little-endian with a byte order mark, big-endian without one) open like their
# ANSI twin, accented letters shown in the ANSI code page; Save writes the file back in ANSI.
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
