#!/usr/bin/env bash
# Memory check of the editor: valgrind on a shorter soak and on the shape and
# memo fault tests fails on any memory error or definite leak; heaptrack on a
# short and a ten times longer soak fails when the peak heap grows with the
# length of the session. Uses the ordinary build ($PIXANTO_BUILD_DIR or build/).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh valgrind heaptrack

build_dir=${PIXANTO_BUILD_DIR:-build}
if [ ! -f "$build_dir/CMakeCache.txt" ]; then
  cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$build_dir" -j "$(nproc)" --target test_soak test_faults
soak=$(find "$build_dir" -name test_soak -type f -perm -u+x | head -n1)
faults=$(find "$build_dir" -name test_faults -type f -perm -u+x | head -n1)

vg=(valgrind --quiet --error-exitcode=1 --leak-check=full --errors-for-leak-kinds=definite
    --show-leak-kinds=definite)
echo "valgrind: editor soak, 5000 steps"
PIXANTO_SOAK_STEPS=5000 "${vg[@]}" "$soak" --gtest_brief=1
echo "valgrind: shape and memo fault injection"
"${vg[@]}" "$faults" --gtest_brief=1 \
  --gtest_filter='ShapeSaveFaults.*:ShapeLoadFaults.*:MemoSaveFaults.*:MemoLoadFaults.*:UnwritableFolder.*'

# Peak heap of a session of n steps, in bytes.
peak_bytes() {
  local out
  out=$(mktemp -d)
  PIXANTO_SOAK_STEPS=$1 heaptrack -o "$out/soak" "$soak" >/dev/null 2>&1
  heaptrack_print "$out"/soak.* 2>/dev/null |
    sed -n 's/^peak heap memory consumption: *//p' |
    awk '{ v = $1; u = substr(v, length(v)); n = v + 0;
           if (u == "K") n *= 1000; else if (u == "M") n *= 1000000; else if (u == "G") n *= 1000000000;
           printf "%d\n", n }'
  rm -rf "$out"
}
short=$(peak_bytes 3000)
long=$(peak_bytes 30000)
echo "heaptrack: peak heap $short bytes after 3000 steps, $long bytes after 30000 steps"
if [ -z "$short" ] || [ -z "$long" ]; then
  echo "heaptrack gave no figures" >&2
  exit 1
fi
if [ "$long" -gt $((short + 65536)) ]; then
  echo "the editor's heap grows with the length of the session" >&2
  exit 1
fi
