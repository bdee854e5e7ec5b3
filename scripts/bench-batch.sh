#!/usr/bin/env bash
# Times `pixanto-cli batch` on all 6763 GB2312 hanzi: 16 x 16 and 32 x 32,
# an outline font and a font drawn from its embedded strikes, one worker
# and one per core. Reports glyphs per second and peak memory.
#   scripts/bench-batch.sh [path/to/pixanto-cli]
set -euo pipefail
source "$(dirname "$0")/bench-common.sh"

# Rows 0xB0..0xF7 of GB2312, 94 cells a row, one row a line; row 0xD7 has
# only 89 hanzi. iconv checks every code and gives UTF-8.
python3 - "$work/hanzi.gb2312" <<'PY'
import sys
with open(sys.argv[1], "wb") as f:
    for lead in range(0xB0, 0xF8):
        last = 0xF9 if lead == 0xD7 else 0xFE
        f.write(b"".join(bytes([lead, t]) for t in range(0xA1, last + 1)) + b"\n")
PY
iconv -f GB2312 -t UTF-8 "$work/hanzi.gb2312" > "$work/hanzi.txt"
glyphs=$(tr -d '\n' < "$work/hanzi.txt" | iconv -f UTF-8 -t UTF-32LE | wc -c)
glyphs=$((glyphs / 4))
[ "$glyphs" -eq 6763 ] || { echo "expected 6763 hanzi, got $glyphs" >&2; exit 1; }

cores=$(nproc)
printf '%-34s %-7s %6s %9s %9s %8s\n' "font" "format" "jobs" "seconds" "glyphs/s" "peak MB"
run() {  # label font size format jobs
  local label=$1 font=$2 size=$3 format=$4 jobs=$5
  local best=""
  local secs kb peak=0
  for _ in 1 2 3 4 5; do  # best of five: the machine is shared
    local t0 t1
    t0=$(date +%s%N)  # wall time to the millisecond; /usr/bin/time gives the peak memory
    /usr/bin/time -f '%M' -o "$work/time" \
      "$cli" batch --font "$font" --size "$size" --format "$format" --jobs "$jobs" \
      --c-out "$work/c.txt" --asm-out "$work/a.txt" "$work/hanzi.txt"
    t1=$(date +%s%N)
    secs=$(awk -v a="$t0" -v b="$t1" 'BEGIN{printf "%.3f", (b-a)/1e9}')
    read -r kb < "$work/time"
    if [ -z "$best" ] || awk -v a="$secs" -v b="$best" 'BEGIN{exit !(a<b)}'; then best=$secs; peak=$kb; fi
  done
  awk -v l="$label" -v f="$format" -v j="$jobs" -v s="$best" -v k="$peak" -v g="$glyphs" \
    'BEGIN{ printf "%-34s %-7s %6s %9.3f %9.0f %8.1f\n", l, f, j, s, (s>0? g/s : 0), k/1024 }'
}

for format in 16x16 32x32; do
  if [ "$format" = 16x16 ]; then outline_size=12; else outline_size=24; fi
  for jobs in 1 "$cores"; do
    run "WenQuanYi Zen Hei ${outline_size} pt (outline)" "WenQuanYi Zen Hei" "$outline_size" "$format" "$jobs"
    run "AR PL UMing CN 11 pt (strike)" "AR PL UMing CN" 11 "$format" "$jobs"
  done
done
