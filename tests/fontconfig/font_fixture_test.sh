#!/usr/bin/env bash
# The suite's font fixture: under its configuration pixanto-cli sees exactly
# the families of fonts-dejavu-core, fonts-arphic-uming and fonts-wqy-zenhei,
# however many other fonts the machine has; and every registered test runs
# with that configuration.
#   font_fixture_test.sh CTEST BUILD_DIR FONTS_CONF PIXANTO_CLI
set -euo pipefail
ctest=$1 build=$2 conf=$3 cli=$4
fail() { echo "FAIL: $*" >&2; exit 1; }

expected='AR PL UMing CN
AR PL UMing HK
AR PL UMing TW
AR PL UMing TW MBE
DejaVu Sans
DejaVu Sans Mono
DejaVu Serif
WenQuanYi Zen Hei
WenQuanYi Zen Hei Mono
WenQuanYi Zen Hei Sharp'
seen=$(FONTCONFIG_FILE=$conf "$cli" fonts | sort)
[ "$seen" = "$expected" ] || fail "the fixture shows other families:
$seen"

tests=$("$ctest" --test-dir "$build" -N | sed -n 's/^Total Tests: //p')
given=$("$ctest" --test-dir "$build" --show-only=json-v1 | grep -o "\"FONTCONFIG_FILE=$conf\"" | wc -l)
[ -n "$tests" ] && [ "$tests" -gt 0 ] || fail "ctest lists no tests"
[ "$given" -eq "$tests" ] || fail "$given of $tests tests run with the fixture's fonts"
echo "ok: $tests tests under $conf"
