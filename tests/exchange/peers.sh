#!/bin/bash
# The exchange files against the tools translators use: gettext (msgfmt, msgcat, xgettext, msginit,
# msgmerge), the translation toolkit (po2xliff, xliff2po, pofilter) and xmllint. Every peer-made file is
# made here by the peer.
# usage: peers.sh TARVOL WORK [EMULATOR]
set -u
tarvol_exe=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
work=$2
emulator=${3:-}
rm -rf "$work" && mkdir -p "$work" && cd "$work" || exit 1
export LC_ALL=C.UTF-8 TZ=UTC

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
tarvol() { $emulator "$tarvol_exe" "$@"; }
# The entries of a catalogue as "msgid<TAB>msgstr" lines (header and flags left out), sorted.
entries() {
  msgcat --no-wrap --no-location --sort-output "$1" | awk '
    function flush() { if (have && id != "\"\"") print id "\t" str; have = 0; id = ""; str = ""; key = "" }
    /^$/ { flush(); next }
    /^#/ { next }
    /^msgid / { flush(); have = 1; key = "id"; sub(/^msgid /, ""); id = $0; next }
    /^msgstr / { key = "str"; sub(/^msgstr /, ""); str = $0; next }
    /^"/ { if (key == "id") id = id $0; else if (key == "str") str = str $0; next }
    END { flush() }'
}

# --- A dictionary with every awkward text ---
letters=$(printf '\x80\x82\x83\x84\x85\x86\x87\x88\x89\x8a\x8b\x8c\x8e\x91\x92\x93\x94\x95\x96\x97\x98\x99\x9a\x9b\x9c\x9e\x9f')
for b in $(seq 160 255); do letters="$letters$(printf "\\x$(printf %x "$b")")"; done
{
  printf '[Vocabra 1.0]\r\n[French]\r\n[Ann Lee]\r\n[draft & <v2>]\r\n;01.01.2020 10:00.00\r\n\r\n'
  printf '%s\r\n%s\r\n\r\n' 'Line\nTwo\tTab' 'Ligne\nDeux\tTab'
  printf '%s\r\n%s\r\n\r\n' 'Say \"hi\" & go' 'Dis \"salut\" & va'
  printf '%s\r\n%s\r\n\r\n' 'C:\\Windows\\' 'C:\\Fen'$'\xea''tres\\'
  printf '%s\r\n%s\r\n\r\n' '&File' '&Fichier'
  printf '%s\r\n%s\r\n\r\n' '%d of %s at 50%%' '%d sur %s '$'\xe0'' 50%%'
  printf '%s\r\n%s\r\n\r\n' '%2$s before %1$d' '%1$d avant %2$s'
  printf '%s\r\n%s\r\n\r\n' '<b>bold</b> ]]>' '<b>gras</b> ]]>'
  printf '%s\r\n%s\r\n\r\n' 'Trailing  ' 'Fin  '
  printf '%s\r\n%s\r\n\r\n' 'Ends\n' 'Finit\n'
  printf '%s\r\n%s\r\n\r\n' "Letters $letters" "$letters"
  printf '%s\r\n%s\r\n\r\n' '%d files' '%s fichiers'
  printf '%s\r\n\r\n' 'Untranslated'
  printf '%s\r\n\r\n' 'Also untranslated %s'
} > awkward.dic

tarvol export awkward.dic -o awkward.po > export-po.txt || fail "export to PO"
grep -q "1 translation written fuzzy" export-po.txt || fail "export did not say the fuzzy entry: $(cat export-po.txt)"
msgfmt -c --check-format -o /dev/null awkward.po 2> msgfmt.txt || fail "msgfmt -c --check-format: $(cat msgfmt.txt)"
grep -q warning msgfmt.txt && fail "msgfmt warns: $(cat msgfmt.txt)"
# msgfmt counts what stats counts, the fuzzy translation apart.
stats=$(tarvol stats awkward.dic)
translated=$(echo "$stats" | sed -n 's/^Translated: //p' | tr -d '\r')
untranslated=$(echo "$stats" | sed -n 's/^Untranslated: //p' | tr -d '\r')
expected="$((translated - 1)) translated messages, 1 fuzzy translation, $untranslated untranslated messages."
actual=$(msgfmt --statistics -o /dev/null awkward.po 2>&1)
[ "$actual" = "$expected" ] || fail "msgfmt --statistics: '$actual', expected '$expected'"

tarvol export awkward.dic -o awkward.xlf > /dev/null || fail "export to XLIFF"
tarvol export awkward.dic -o awkward.tmx > /dev/null || fail "export to TMX"
xmllint --noout awkward.xlf || fail "xmllint: XLIFF not well-formed"
xmllint --noout awkward.tmx || fail "xmllint: TMX not well-formed"

# The toolkit reads both: xliff2po of our XLIFF and our PO agree entry for entry.
xliff2po --progress=none awkward.xlf toolkit.po > /dev/null 2>&1 || fail "xliff2po of our XLIFF"
entries awkward.po > ours.txt
entries toolkit.po > theirs.txt
[ "$(wc -l < ours.txt)" -eq 13 ] || fail "our PO has $(wc -l < ours.txt) entries, not 13"
diff ours.txt theirs.txt > xliff2po.diff || fail "xliff2po of our XLIFF differs from our PO: $(cat xliff2po.diff)"
po2xliff --progress=none awkward.po toolkit.xlf > /dev/null 2>&1 || fail "po2xliff of our PO"
xmllint --noout toolkit.xlf || fail "po2xliff's XLIFF of our PO"
pofilter --progress=none -t printf -t escapes -t doublequoting awkward.po pofilter.po > /dev/null 2>&1 ||
  fail "pofilter of our PO"

# The round trip: export and import again give the same dictionary file.
for format in po xlf; do
  tarvol import "awkward.$format" -o "back-$format.dic" > /dev/null 2> "import-$format.txt" ||
    fail "import of our $format: $(cat "import-$format.txt")"
  tarvol sort awkward.dic -o sorted.dic > /dev/null
  tail -n +6 sorted.dic | tr -d '\r' > want.txt
  if [ "$format" = po ]; then
    # The fuzzy translation comes back untranslated (its line goes); everything else as it was.
    grep -q "1 translation not taken: fuzzy" import-po.txt || fail "PO import did not say the fuzzy entry"
    sed -i '/^%s fichiers$/d' want.txt
  fi
  tail -n +6 "back-$format.dic" | tr -d '\r' > got.txt
  diff want.txt got.txt > "roundtrip-$format.diff" || fail "round trip through $format: $(cat "roundtrip-$format.diff")"
  head -4 "back-$format.dic" | tr -d '\r' > props.txt
  printf '[Vocabra 1.0]\n[French]\n[Ann Lee]\n[draft & <v2>]\n' | diff - props.txt > /dev/null ||
    fail "round trip through $format lost the properties: $(cat props.txt)"
done

# --- A catalogue made by gettext: every entry imports, the simplified ones said ---
cat > prog.c <<'CODE'
#include <libintl.h>
#include <stdio.h>
#define _(s) gettext(s)
int main(int n)
{
    printf(_("Open"));
    printf(_("%d of %s files\n"), n, "x");
    printf(ngettext("%d file", "%d files", n), n);
    printf(pgettext("menu", "Close"));
    printf(pgettext("button", "Close"));
    printf(_("Say \"hi\"\tnow"));
    printf(_("[Section]"));
    return 0;
}
CODE
xgettext -k_ --from-code=UTF-8 -o prog.pot prog.c || fail "xgettext"
msginit --no-translator --locale=fr_FR.UTF-8 -i prog.pot -o fr.po > /dev/null 2>&1 || fail "msginit"
# A later version of the program: msgmerge brings the catalogue up to date.
sed -i 's/_("Open")/_("Open file")/' prog.c
xgettext -k_ --from-code=UTF-8 -o prog.pot prog.c && msgmerge -q -U fr.po prog.pot || fail "msgmerge"
tarvol import fr.po -o fr.dic > import-fr.txt 2> import-fr-err.txt || fail "import of msginit's PO: $(cat import-fr-err.txt)"
# Entries: the six texts (Close once); [Section] cannot be a source text; "Open" is obsolete now.
grep -q "fr.dic: 5 entries imported from PO, 0 translated, 5 untranslated" import-fr.txt ||
  fail "msginit's PO: $(cat import-fr.txt)"
grep -q "fr.po:[0-9]*: warning: not taken: the source text starts with '\['" import-fr-err.txt ||
  fail "the '[' entry was not named: $(cat import-fr-err.txt)"
grep -q "3 entries with plural forms or a context taken with the singular text" import-fr-err.txt ||
  fail "the simplified entries were not said: $(cat import-fr-err.txt)"
grep -qx 'Say \\"hi\\"\\tnow' <(tr -d '\r' < fr.dic) || fail "the escapes of msginit's PO: $(cat fr.dic)"
# The catalogue translated (msgen: each translation its source text), then the merge fills the
# dictionary's empty translations.
msgen -o fr-done.po fr.po || fail "msgen"
tarvol translations fr-done.po fr.dic > /dev/null 2> merge.txt || fail "translations from a PO: $(cat merge.txt)"
[ "$(tarvol stats fr.dic | sed -n 's/^Untranslated: //p' | tr -d '\r')" = 0 ] ||
  fail "the merge left untranslated entries: $(tarvol stats fr.dic)"

# po2xliff's XLIFF of that catalogue imports with the same entries.
po2xliff --progress=none fr-done.po fr.xlf > /dev/null 2>&1 || fail "po2xliff"
tarvol import fr.xlf -o fr-xlf.dic > /dev/null 2> import-xlf.txt || fail "import of po2xliff's XLIFF: $(cat import-xlf.txt)"
diff <(tail -n +6 fr.dic | tr -d '\r') <(tail -n +6 fr-xlf.dic | tr -d '\r') > xlf.diff ||
  fail "po2xliff's XLIFF imports otherwise than its PO: $(cat xlf.diff)"

# --- Bad files: named with line and reason, nothing written ---
printf 'msgid "Open"\nmsgstr "Ouvrir\n' > broken.po
tarvol import broken.po -o broken.dic > /dev/null 2> broken.txt && fail "a broken PO was imported"
grep -q "broken.po:2: a string without its closing quote; nothing was written" broken.txt ||
  fail "broken PO: $(cat broken.txt)"
[ -e broken.dic ] && fail "a broken PO wrote a dictionary"
head -c 300 awkward.xlf > cut.xlf
tarvol import cut.xlf -o cut.dic > /dev/null 2> cut.txt && fail "a truncated XLIFF was imported"
grep -q "cut.xlf:[0-9]*: the file ends inside" cut.txt || fail "truncated XLIFF: $(cat cut.txt)"
[ -e cut.dic ] && fail "a truncated XLIFF wrote a dictionary"
cp fr.dic before.dic
tarvol translations cut.xlf fr.dic > /dev/null 2>&1 && fail "a merge took a truncated XLIFF"
cmp -s before.dic fr.dic || fail "a failed merge changed the dictionary"

if [ "$failures" -gt 0 ]; then
  echo "$failures failures"
  exit 1
fi
echo "all peer checks passed"
