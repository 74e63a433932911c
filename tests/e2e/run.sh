#!/bin/bash
# Runs one end-to-end test script (its path the argument) and, when it fails, once more. Now and then,
# rarely and at no fixed step, Wine fails to start a program or the inspection tool of a test; a
# second failure is a real one. The first attempt's output is printed before the second's, it and
# its screenshots are kept in screenshots/NAME.first-attempt (output.txt), and the test is named in
# tests/retried.log of the build tree, which the test command shows at its end.
set -u
script=$1
name=$(basename "$script" .sh)
out=$(mktemp)
if bash "$script" >"$out" 2>&1; then
  cat "$out"
  rm -f "$out"
  exit 0
fi
echo "=== $name: the first attempt failed:"
cat "$out"
shots="$E2E_BINARY_DIR/tests/e2e/screenshots"
rm -rf "$shots/$name.first-attempt"
[ ! -d "$shots/$name" ] || mv "$shots/$name" "$shots/$name.first-attempt"
mkdir -p "$shots/$name.first-attempt"
cp "$out" "$shots/$name.first-attempt/output.txt"
{
  echo "$(date +%H:%M:%S) $name: the first attempt failed"
  grep -E '^(FAIL|\[.*\] uidriver)' "$out" | sed 's/^/    /'
} >>"$E2E_BINARY_DIR/tests/retried.log"
rm -f "$out"
echo "=== $name: the second attempt:"
exec bash "$script"
