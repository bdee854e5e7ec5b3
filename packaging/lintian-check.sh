#!/usr/bin/env bash
# Runs lintian on the packages at every level (errors to pedantic and
# experimental, with explanations) and fails on any tag but one known false
# finding: spelling-error-in-binary for a "word" found nowhere in the
# sources. g++ builds short std::string constants from 16-byte pieces kept
# side by side in .rodata ("option --font ne" + "eeds a font name"), and
# lintian reads the two as one string; a real misspelling is in the sources.
#   lintian-check.sh DEB...
set -uo pipefail
src=$(cd "$(dirname "$0")/.." && pwd)
command -v lintian >/dev/null || { echo "FAIL: no lintian (bash scripts/package.sh --lintian installs it)"; exit 1; }
report=$(lintian --pedantic --display-info --display-experimental "$@" 2>&1 | grep -v '^running with root privileges')
spelling='^[IP]: [^:]+: spelling-error-in-binary ([^ ]+) [^ ]+ \['
failed=0
while IFS= read -r line; do
  [[ -z $line ]] && continue
  if [[ $line =~ $spelling ]]; then
    word=${BASH_REMATCH[1]}
    if ! grep -rqw --include='*.cpp' --include='*.h' -- "$word" "$src/src"; then
      echo "known: $line (\"$word\" is in no source file: a split string constant)"
      continue
    fi
  fi
  echo "lintian: $line"
  failed=1
done <<<"$report"
((failed)) && { echo "FAIL: lintian reports the tags above"; exit 1; }
echo "ok: lintian reports no tag on $*"
