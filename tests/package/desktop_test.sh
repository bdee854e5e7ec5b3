#!/usr/bin/env bash
# The menu entry and the AppStream metainfo: desktop-file-validate and
# appstreamcli validate --pedantic find nothing (offline: the screenshots'
# addresses are not fetched), a menu search in Chinese finds the entry, and
# the metainfo lists both programs and this version's release.
#   desktop_test.sh DESKTOP_FILE METAINFO VERSION
set -uo pipefail
desktop=$1
metainfo=$2
version=$3
command -v desktop-file-validate >/dev/null || { echo "FAIL: no desktop-file-validate (desktop-file-utils)"; exit 1; }
command -v appstreamcli >/dev/null || { echo "FAIL: no appstreamcli (appstream)"; exit 1; }
failed=0
fail() { echo "FAIL: $*"; failed=1; }
out=$(desktop-file-validate "$desktop" 2>&1)
[[ -z $out ]] || fail "desktop-file-validate $desktop: $out"
out=$(appstreamcli validate --pedantic --no-net --no-color "$metainfo" 2>&1) ||
  fail "appstreamcli validate --pedantic $metainfo: $out"
[[ $out == *"Validation was successful"* && $out != *[IPWE]:* ]] || fail "appstreamcli: $out"
zh=$(grep '^Keywords\[zh_CN\]=' "$desktop")
for word in 字模 点阵 取模 LCD font; do
  [[ $zh == *"$word;"* ]] || fail "Keywords[zh_CN] lacks $word"
done
grep -q '^Keywords=.*font;' "$desktop" || fail "no English Keywords"
grep -q '^Icon=pixanto$' "$desktop" || fail "the entry names no icon"
for binary in pixanto pixanto-cli; do
  grep -q "<binary>$binary</binary>" "$metainfo" || fail "metainfo does not provide $binary"
done
grep -q "<launchable type=\"desktop-id\">$(basename "$desktop")</launchable>" "$metainfo" ||
  fail "metainfo does not launch $(basename "$desktop")"
grep -q "<release version=\"$version\" date=\"[0-9-]*\"/>" "$metainfo" || fail "metainfo has no release $version"
exit "$failed"
