#!/usr/bin/env bash
# Renders each man page with groff's warnings on and checks it with mandoc's
# linter; any warning or style message fails (a missing date, a line of 80
# bytes or more), and so does a page without the project's version.
#   man_test.sh VERSION PAGE...
set -uo pipefail
version=$1
shift
command -v groff >/dev/null || { echo "FAIL: no groff (Debian package: groff-base)"; exit 1; }
command -v mandoc >/dev/null || { echo "FAIL: no mandoc (Debian package: mandoc)"; exit 1; }
failed=0
for page in "$@"; do
  for device in ps utf8; do
    out=$(groff -k -man -ww -z -T"$device" "$page" 2>&1)
    if [[ -n $out ]]; then
      echo "FAIL: $page (-T$device):"
      echo "$out"
      failed=1
    fi
  done
  out=$(mandoc -Tlint -Wstyle "$page" 2>&1)
  if [[ -n $out ]]; then
    echo "FAIL: $page (mandoc -Tlint):"
    echo "$out"
    failed=1
  fi
  long=$(awk 'length($0) >= 80 { print FILENAME ":" FNR ": " length($0) " bytes" }' "$page")
  [[ -z $long ]] || { echo "FAIL: lines of 80 bytes or more:"; echo "$long"; failed=1; }
  grep -q '^\.TH [^ ]* 1 "[0-9]\{4\}-[0-9][0-9]-[0-9][0-9]" ' "$page" || { echo "FAIL: $page has no date"; failed=1; }
  grep -q "^\.TH .*\"Pixanto $version\"" "$page" || { echo "FAIL: $page lacks version $version"; failed=1; }
done
exit "$failed"
