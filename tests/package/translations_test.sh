#!/usr/bin/env bash
# Fails while a marked text has no English translation: lupdate is run over
# the sources into a copy of the .ts, and every message must then carry a
# finished, non-empty translation.   translations_test.sh LUPDATE SRC_DIR TS
set -uo pipefail
lupdate=$1
src=$2
ts=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$ts" "$work/check.ts"
"$lupdate" -silent -no-obsolete -locations none "$src" -ts "$work/check.ts" >/dev/null 2>&1 ||
  { echo "FAIL: lupdate failed"; exit 1; }
# One message a record: the source and the translation line that follows it.
report=$(awk '
  /<source>/ { src = $0; sub(/.*<source>/, "", src); sub(/<\/source>.*/, "", src) }
  /<translation/ {
    if ($0 ~ /type="(unfinished|vanished|obsolete)"/ || $0 ~ /<translation[^>]*><\/translation>/ ||
        $0 ~ /<translation[^>]*\/>/)
      print "no English translation: " src
    n++
  }
  END { if (n == 0) print "no messages at all" }' "$work/check.ts")
if [[ -n $report ]]; then
  echo "FAIL: $ts"
  echo "$report"
  exit 1
fi
if ! cmp -s "$ts" "$work/check.ts"; then
  echo "FAIL: $ts is not up to date with the sources (cmake --build build --target pixanto_app_lupdate)"
  diff "$ts" "$work/check.ts" | head -20
  exit 1
fi
echo "ok: every text has its English translation"
