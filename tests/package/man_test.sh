#!/usr/bin/env bash
# Renders each man page with groff's warnings on; any warning fails, and so
# does a page without the project's version.   man_test.sh VERSION PAGE...
set -uo pipefail
version=$1
shift
command -v groff >/dev/null || { echo "FAIL: no groff (Debian package: groff-base)"; exit 1; }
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
  grep -q "^\.TH .*\"Pixanto $version\"" "$page" || { echo "FAIL: $page lacks version $version"; failed=1; }
done
exit "$failed"
