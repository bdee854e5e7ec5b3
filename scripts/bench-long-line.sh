#!/usr/bin/env bash
# Peak memory of `pixanto-cli batch` on 40 MB of text in one line without a
# break, against the same text in many lines: a file read twice for the
# automatic encoding, the same through a pipe (copied aside while judged),
# and GBK bytes as they stand. The goal is the same peak for all of them.
#   scripts/bench-long-line.sh [path/to/pixanto-cli]
set -euo pipefail
source "$(dirname "$0")/bench-common.sh"

# 40 MB of UTF-8 hanzi (3 bytes each) in one line, and in lines of 1000.
python3 - "$work" <<'PY'
import sys
work = sys.argv[1]
hanzi = "".join(chr(c) for c in range(0x4E00, 0x4E00 + 1000))
n = 40 * 1000 * 1000 // len(hanzi.encode()) + 1
with open(work + "/one-line.txt", "w", encoding="utf-8") as f:
    f.write(hanzi * n)
with open(work + "/many-lines.txt", "w", encoding="utf-8") as f:
    f.write((hanzi + "\n") * n)
PY
iconv -f UTF-8 -t GBK "$work/one-line.txt" > "$work/one-line.gbk"

printf '%-40s %8s %9s %8s\n' "input" "MB in" "seconds" "peak MB"
run() {  # label, then the shell words after "batch ... --c-out --asm-out"
  local label=$1
  shift
  local t0 t1
  t0=$(date +%s%N)
  /usr/bin/time -f '%M' -o "$work/time" bash -c "exec \"\$0\" batch --format 8x8 \
    --c-out '$work/c.txt' --asm-out '$work/a.txt' $*" "$cli"
  t1=$(date +%s%N)
  local kb
  kb=$(tail -1 "$work/time")
  printf '%-40s %8s %9s %8s\n' "$label" "$(( $(stat -c %s "$work/${label%% *}") / 1000000 ))" \
    "$(awk -v n=$((t1 - t0)) 'BEGIN { printf "%.1f", n / 1e9 }')" "$(awk -v k="$kb" 'BEGIN { printf "%.1f", k / 1024 }')"
  rm -f "$work/c.txt" "$work/a.txt"
}
run "many-lines.txt (UTF-8, auto)" "'$work/many-lines.txt'"
run "one-line.txt (UTF-8, auto)" "'$work/one-line.txt'"
run "one-line.txt (UTF-8, auto, pipe)" "< <(cat '$work/one-line.txt')"
run "one-line.gbk (GBK)" "--input-encoding gbk '$work/one-line.gbk'"
