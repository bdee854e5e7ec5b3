# The fixed runs of pixanto-cli whose outputs are recorded in
# expected/cli.sha256; sourced by golden_outputs.sh.
#
#   run NAME ARGS...            pixanto-cli ARGS in a folder of its own
#   run_stdin NAME FILE ARGS... the same with FILE on standard input
#   run_fails NAME STATUS ARGS  pixanto-cli ARGS, which exits with STATUS
#   same NAME NAME...           these runs made the same files, byte for byte
#
# Each run starts in an empty folder; every file it leaves there, with its
# standard output and error, is one recorded output "NAME/FILE". The fixed
# inputs are in ../../inputs/ (mixed-gbk.txt is mixed.txt in GBK, short.shp
# 100 zero bytes).

in=../../inputs
uming=(--font "AR PL UMing CN")
zenhei=(--font "WenQuanYi Zen Hei")
dejavu=(--font "DejaVu Sans")
mono=(--font "DejaVu Sans Mono")

# The families the runs can name: the suite's fonts, and no others.
run fonts fonts

# render: the panes' lines and the picture, a table of combinations of
# character, font, format, bit order, direction and style.
run render.A.dejavu.8x8.d0d7.vertical render "${dejavu[@]}" --size 8 --format 8x8 \
  --bit-order d0-d7 --direction vertical --png glyph.png A
run render.A.dejavu.8x16.d7d0.horizontal render "${dejavu[@]}" --format 8x16 \
  --bit-order d7-d0 --direction horizontal --png glyph.png A
run render.g.mono.8x16.d0d7.horizontal.bold render "${mono[@]}" --format 1 --bit-order 1 \
  --direction 0 --bold --png glyph.png --scale 3 g
run render.A.dejavu.32x32.d7d0.vertical.italic.underline render "${dejavu[@]}" --size 24 \
  --format 32x32 --bit-order d7-d0 --direction vertical --italic --underline --png glyph.png A
run render.ab.uming.16x16.defaults render "${uming[@]}" --png glyph.png ab
run render.zi.uming.16x16.d0d7.vertical.preview render "${uming[@]}" --format 16x16 \
  --bit-order d0-d7 --direction vertical --preview --png glyph.png 字
run render.zi.uming.16x16.d7d0.horizontal render "${uming[@]}" --format 2 --bit-order 0 \
  --direction 0 --png glyph.png --scale 1 字
run render.zi.uming.8x16.d7d0.vertical render "${uming[@]}" --format 8x16 --bit-order d7-d0 \
  --direction vertical --png glyph.png 字
run render.zi.zenhei.16x32.d0d7.horizontal render "${zenhei[@]}" --size 22 --format 16x32 \
  --bit-order d0-d7 --direction horizontal --png glyph.png 字
run render.zi.zenhei.32x32.d7d0.vertical.bold render "${zenhei[@]}" --size 24 --format 4 \
  --bit-order d7-d0 --direction 1 --bold --png glyph.png 字
run render.zi.dejavu.16x16.fallback render "${dejavu[@]}" --png glyph.png 字
run render.kao.uming.16x16.d0d7.vertical.italic render "${uming[@]}" --italic --png glyph.png 丂
run render.kao.zenhei.32x32.d7d0.horizontal render "${zenhei[@]}" --size 26 --format 32x32 \
  --bit-order d7-d0 --direction horizontal --png glyph.png --scale 2 丂
run render.kao.zenhei.8x8.d0d7.horizontal render "${zenhei[@]}" --size 8 --format 8x8 \
  --direction horizontal --png glyph.png 丂
run render.long.uming.16x32.d7d0.vertical.dpi72 render "${uming[@]}" --size 30 --dpi 72 \
  --format 16x32 --bit-order d7-d0 --png glyph.png 龘

# batch: both listings and the sheet; two-byte and one-byte pieces, UTF-8
# and GBK input, and several numbers of workers, which change nothing.
for jobs in 1 3 8; do
  run batch.mixed.utf8.16x16.jobs$jobs batch "${uming[@]}" --jobs $jobs \
    --c-out out.c --asm-out out.asm --sheet sheet.png $in/mixed.txt
done
same batch.mixed.utf8.16x16.jobs1 batch.mixed.utf8.16x16.jobs3 batch.mixed.utf8.16x16.jobs8
run batch.mixed.gbk.16x16.auto batch "${uming[@]}" --jobs 2 --c-out out.c --asm-out out.asm \
  $in/mixed-gbk.txt
run batch.mixed.gbk.32x32.horizontal.bold batch "${zenhei[@]}" --size 24 --format 32x32 \
  --direction horizontal --bit-order d7-d0 --bold --input-encoding gbk --jobs 2 \
  --c-out out.c --asm-out out.asm --sheet sheet.png --scale 1 $in/mixed-gbk.txt
run batch.mixed.utf8.8x16.onebyte batch "${uming[@]}" --format 8x16 --one-byte \
  --input-encoding utf-8 --jobs 2 --c-out out.c --asm-out out.asm --sheet sheet.png $in/mixed.txt
for jobs in 1 4; do
  run batch.ascii.8x16.onebyte.jobs$jobs batch "${mono[@]}" --format 8x16 --direction horizontal \
    --bit-order d7-d0 --one-byte --jobs $jobs --c-out out.c --asm-out out.asm \
    --sheet sheet.png $in/ascii.txt
done
same batch.ascii.8x16.onebyte.jobs1 batch.ascii.8x16.onebyte.jobs4
run_stdin batch.ascii.8x8.stdin.defaultjobs $in/ascii.txt batch "${dejavu[@]}" --size 8 \
  --format 8x8 --c-out out.c --asm-out out.asm

# table: every output of a GB2312 zone, an ASCII range and all of GBK.
for jobs in 1 5; do
  run table.gb2312.zone16.16x16.jobs$jobs table "${uming[@]}" --charset gb2312 --zones 16-16 \
    --jobs $jobs --bin font.bin --c-out font.c --h-out font.h --asm-out font.asm \
    --report report.tsv --sheet sheet.png
done
same table.gb2312.zone16.16x16.jobs1 table.gb2312.zone16.16x16.jobs5
run table.gb2312.zones1-2.32x32.utf8 table "${zenhei[@]}" --size 24 --format 32x32 \
  --direction horizontal --bit-order d7-d0 --charset gb2312 --zones 1-2 --jobs 3 \
  --name zones_1_2 --comment-encoding utf-8 --bin font.bin --c-out font.c --h-out font.h \
  --asm-out font.asm --report report.tsv --sheet sheet.png --scale 1
run table.ascii.8x16.range table "${mono[@]}" --format 8x16 --charset ascii --range 0x20-0x7E \
  --jobs 2 --name ascii_font --bin font.bin --c-out font.c --h-out font.h --asm-out font.asm \
  --report report.tsv --sheet sheet.png
run table.ascii.8x8.edge table "${dejavu[@]}" --size 8 --format 8x8 --direction horizontal \
  --charset ascii --range 0x70-0x9F --jobs 2 --bin font.bin --c-out font.c --asm-out font.asm
run table.gbk.8x8 table "${zenhei[@]}" --size 8 --format 8x8 --charset gbk --jobs 4 \
  --bin font.bin --c-out font.c --h-out font.h --asm-out font.asm --report report.tsv \
  --sheet sheet.png --scale 1

# decode: listings back into dots, their pictures and a shape file; shape:
# the listings of that shape file.
run decode.c.16x16 decode --png glyphs.png --shape-out first.shp $in/glyphs.c
run_stdin decode.render.16x16.horizontal.d7d0 ../render.zi.uming.16x16.d7d0.horizontal/stdout \
  decode --format 16x16 --direction horizontal --bit-order d7-d0 --png glyph.png --scale 4 \
  --shape-out glyph.shp
run decode.asm.8x16.horizontal.d7d0 decode --format 8x16 --direction horizontal \
  --bit-order d7-d0 --png glyph.png --shape-out glyph.shp $in/glyph.asm
run decode.table.gb2312.zone16 decode --table ../table.gb2312.zone16.16x16.jobs1/font.bin \
  --charset gb2312 --zones 16-16 --char 啊 --png glyph.png --shape-out glyph.shp
run shape.decoded.16x16.vertical shape ../decode.c.16x16/first.shp
run shape.decoded.16x16.horizontal shape --direction horizontal ../decode.c.16x16/first.shp
run shape.decoded.8x16.horizontal shape --direction 0 ../decode.asm.8x16.horizontal.d7d0/glyph.shp

# The usage texts, and what a usage error, a file error and a character
# that GBK lacks say.
run help --help
for command in render batch table decode shape fonts; do
  run help.$command $command --help
done
run_fails usage.no-command 2
run_fails usage.unknown-option 2 render --bogus A
run_fails usage.bad-format 2 render --format 9x9 A
run_fails usage.batch-needs-c-out 2 batch $in/ascii.txt
run_fails usage.unknown-font 2 render --font "No Such Font" A
run_fails error.batch-input-missing 1 batch --c-out out.c --asm-out out.asm no-such-input.txt
run_fails error.shape-short 1 shape $in/short.shp
run_fails error.render-not-gbk 1 render "${uming[@]}" 𠀀
