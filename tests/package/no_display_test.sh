#!/usr/bin/env bash
# pixanto without a display: one line about the desktop session, then
# pixanto-cli's dots and bytes of one character, and a non-zero exit; with
# the offscreen platform chosen it still starts.   no_display_test.sh PIXANTO
set -uo pipefail
pixanto=$1
failed=0
check() {  # label, then env assignments for the run
  local label=$1
  shift
  local out code
  out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$@" timeout 30 "$pixanto" 2>&1)
  code=$?
  local lines
  lines=$(grep -c '需要桌面会话' <<<"$out")
  # The line about the desktop session comes first: no platform chatter before it.
  if [[ $code -ne 1 || $lines -ne 1 || $(head -n 1 <<<"$out") != *"需要桌面会话"* ||
        $out != *"char code  {"* || $out != *"DB  "* || $out != *"#"* || $out == *"reinstalling"* ]]; then
    echo "FAIL ($label): exit $code, output:"
    echo "$out"
    failed=1
  fi
}
check "no display variable"
check "a display that does not open" DISPLAY=:97
out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM PIXANTO_LANG=en timeout 30 "$pixanto" 2>&1)
[[ $out == *"pixanto needs a desktop session"* ]] || { echo "FAIL (English): $out"; failed=1; }
# The offscreen platform, chosen, is a platform like any other.
out=$(env -u DISPLAY QT_QPA_PLATFORM=offscreen PIXANTO_SCREENSHOT=/dev/null timeout 30 "$pixanto" 2>&1)
[[ $out != *"需要桌面会话"* ]] || { echo "FAIL: offscreen was taken for no display"; failed=1; }
# A font configuration that is not a regular file is refused before Qt
# starts fontconfig, which would spin on it.
out=$(env QT_QPA_PLATFORM=offscreen FONTCONFIG_FILE=/dev/zero timeout 30 "$pixanto" 2>&1)
code=$?
[[ $code -eq 1 && $out == *"is not a regular file"* ]] || { echo "FAIL (FONTCONFIG_FILE): exit $code, $out"; failed=1; }
exit "$failed"
