#!/usr/bin/env bash
# pixanto's own options: each help or version prints and exits at once, a bad
# option or language exits 2, and none of them opens a window.
#   options_test.sh PIXANTO VERSION
set -uo pipefail
pixanto=$1
version=$2
failed=0
# expect CODE TEXT ARGS...: exits CODE within the timeout, TEXT in its output
expect() {
  local want=$1 text=$2
  shift 2
  local out code
  out=$(QT_QPA_PLATFORM=offscreen timeout 20 "$pixanto" "$@" 2>&1)
  code=$?
  if [[ $code -ne $want || $out != *"$text"* ]]; then
    echo "FAIL: pixanto $* exited $code (expected $want), output:"
    echo "$out"
    failed=1
  fi
}
expect 0 "--lang <LANG>" --help
expect 0 "--lang <LANG>" -h
expect 0 "-platform" --help-all
expect 0 "Pixanto $version" --version
expect 0 "Pixanto $version" -v
expect 0 "Pixanto $version" --lang en_US.UTF-8 --version
expect 2 'unknown language "fr"' --lang fr
expect 2 "lang" --lang
expect 2 "bogus" --bogus
exit "$failed"
