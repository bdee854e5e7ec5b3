#!/usr/bin/env bash
# Builds each probe target: a refused one must fail because its header is not
# found, the control must build.
#   layers_test.sh CMAKE BUILD_DIR TARGET|HEADER|EXPECT...
set -uo pipefail
cmake=$1 build=$2
shift 2
failed=0
for probe in "$@"; do
  IFS='|' read -r target header expect <<<"$probe"
  out=$("$cmake" --build "$build" --target "$target" 2>&1)
  code=$?
  if [ "$expect" = builds ]; then
    [ "$code" -eq 0 ] || { echo "FAIL: $target does not build:"; echo "$out"; failed=1; }
  elif [ "$code" -eq 0 ]; then
    echo "FAIL: $target built: $header is reachable across the levels"; failed=1
  elif ! grep -q "$header: No such file" <<<"$out"; then
    echo "FAIL: $target failed for another reason:"; echo "$out"; failed=1
  else
    echo "ok: $target refuses $header"
  fi
done
exit "$failed"
