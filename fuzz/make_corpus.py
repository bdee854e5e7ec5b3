#!/usr/bin/env python3
"""Writes the seed corpus of the fuzz targets into fuzz/corpus/<target>/.

The seeds are committed; run this again only to change them."""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))


def put(target, name, data):
    d = os.path.join(HERE, "corpus", target)
    os.makedirs(d, exist_ok=True)
    with open(os.path.join(d, name), "wb") as f:
        f.write(data)


# ---- shape files: 32 columns of 32 cells (State, Color), format, bit order
def shape(cells, fmt, bit_order, extra=b""):
    grid = bytearray()
    for c in range(32):
        for r in range(32):
            state, color = cells.get((c, r), (0, 0xFFFFFF))
            grid += struct.pack("<iI", state, color)
    return bytes(grid) + struct.pack("<ii", fmt, bit_order) + extra


RED = 0x0000FF
SIZES = {0: (8, 8), 1: (8, 16), 2: (16, 16), 3: (16, 32), 4: (32, 32)}

for fmt, (w, h) in SIZES.items():
    # A frame and a diagonal in the format's active area.
    cells = {}
    for c in range(w):
        cells[(c, 0)] = (1, RED)
        cells[(c, h - 1)] = (1, RED)
    for r in range(h):
        cells[(0, r)] = (1, 0x00FF00)
        cells[(w - 1, r)] = (1, 0x00FF00)
        cells[(r * w // h, r)] = (1, 0xFF0000)
    put("shape", f"frame_format{fmt}.shp", shape(cells, fmt, 1))
    put("shape", f"frame_format{fmt}_d7.shp", shape(cells, fmt, 0))

put("shape", "dark.shp", shape({}, 2, 1))
# Every cell lit, also outside the active area.
full = {(c, r): (1, 0x000000) for c in range(32) for r in range(32)}
put("shape", "all_lit_black.shp", shape(full, 4, 1))
# Fields no dialog would write: states 2, -1, 300; odd formats; odd bit orders.
odd = {(0, 0): (2, RED), (1, 1): (-1, RED), (2, 2): (300, RED), (3, 3): (1, RED)}
for fmt in (-1, 5, 2147483647, -2147483648):
    put("shape", f"format_{fmt}.shp", shape(odd, fmt, 1))
for bo in (2, -1, 255):
    put("shape", f"bitorder_{bo}.shp", shape(odd, 4, bo))
put("shape", "longer.shp", shape(odd, 0, 1, b"tail bytes after the record"))
put("shape", "short_8199.shp", shape(odd, 2, 1)[:8199])
put("shape", "header_only.shp", shape(odd, 2, 1)[:16])
put("shape", "empty.shp", b"")

# ---- code page and batch cutting: a flags byte, then the text
INITIAL = "请在这里输入您要处理的字串"
texts = {
    "initial_gbk": INITIAL.encode("gbk"),
    "initial_utf8": INITIAL.encode("utf-8"),
    "initial_utf8_bom": b"\xef\xbb\xbf" + INITIAL.encode("utf-8"),
    "abc": b"abc",
    "a_mei": "a每".encode("gbk"),
    "lone_lead_end": b"ab\xb0",
    "lone_lead_mid": b"\xb0a\xb0\xa1",
    "lead_bad_trail": b"\x81\x7f\xfe\xff",
    "byte_80_ff": b"\x80\xff\x80",
    "crlf_mix": "第一行\r\n第二行\r第三行\n\n".encode("gbk"),
    "utf8_unencodable": "ok\n表情😀\n".encode("utf-8"),
    "utf8_euro": "价格€".encode("utf-8"),
    "utf8_truncated": INITIAL.encode("utf-8")[:-1],
    "empty_lines": b"\n\r\n\r\r\n",
    "utf8_short_cjk": "价格bЬ".encode("utf-8"),
    "backslash_pieces": "a\\ 说\\\n".encode("gbk") + b"\xe8\x5c\r\n",
}
for i, (name, t) in enumerate(texts.items()):
    put("codepage", name + "_1byte", bytes([0x00 | (i << 5 & 0xE0)]) + t)
    put("codepage", name + "_2byte", bytes([0x01 | (i << 3 & 0x1E)]) + t)


# ---- rasteriser: flags, size kind, face kind, columns, rows, text
def raster(flags, size_kind, face_kind, cols, rows, text, tail=b""):
    return bytes([flags, size_kind]) + tail + bytes([face_kind, cols, rows]) + text


FACES = {"default": 0, "uming": 1, "zenhei": 2, "zenhei_sharp": 3, "dejavu": 4, "missing": 5}
A = "啊".encode("gbk")
for face, k in FACES.items():
    put("raster", f"a_{face}_11pt", raster(0x50, (19 << 2) | 0, k, 15, 15, A))
put("raster", "letters_ab", raster(0x50, (19 << 2), 1, 15, 15, b"ab"))
put("raster", "bold_italic_underline", raster(0x57, (19 << 2), 1, 31, 31, A))
put("raster", "size_0", raster(0x40, (8 << 2), 1, 15, 15, A))
put("raster", "size_minus5", raster(0x40, (3 << 2), 1, 15, 15, A))
put("raster", "size_100000", raster(0x40, 2, 1, 15, 15, A))
put("raster", "size_int_min", raster(0x40, 1, 1, 15, 15, A, struct.pack("<i", -2**31)))
put("raster", "size_40px", raster(0x50, (38 << 2), 2, 15, 15, A))
put("raster", "empty_text", raster(0x10, (19 << 2), 1, 15, 15, b""))
put("raster", "lone_lead", raster(0x10, (19 << 2), 1, 15, 15, b"\xb0"))
put("raster", "odd_name", bytes([0x40, 19 << 2, 0xC8]) + b"Sans:bold" + bytes([15, 15]) + A)
