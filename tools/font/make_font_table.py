#!/usr/bin/env python3
"""Builds a code page 437 glyph table, 8 pixels wide and 8, 14 or 16 high, from Debian's console
fonts.

No console font holds all 256 glyphs of code page 437, so each glyph is looked up by its
Unicode code point in the first font that has it (the fonts are given in order of preference).
The few glyphs that no font has at a height, or that the fonts draw wrongly there, are drawn
here (DRAWN) and take precedence.
Output: a C++ source file defining screen::font_8xH (256 glyphs x H rows, bit 7 = leftmost).
Standard library only.
"""

import argparse
import gzip
import struct
import sys

# Code page 437, byte -> Unicode code point. 0x00 is a blank cell; 0x01-0x1F and 0x7F are the
# graphic symbols a PC text screen shows for those bytes; 0x20-0x7E are ASCII.
CP437_LOW = [
    0x0000, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
]
CP437_HIGH = [
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
]
CP437 = CP437_LOW + list(range(0x20, 0x7F)) + [0x2302] + CP437_HIGH
assert len(CP437) == 256

# The VGA console fonts label the two pointers with the solid triangles' code points.
ALTERNATES = {0x25BA: [0x25B6], 0x25C4: [0x25C0]}

GLYPH_WIDTH = 8
HEIGHTS = (8, 14, 16)


def rows(*lines):
    """A glyph written as rows of '#' (ink) and '.' (paper), leftmost pixel first."""
    out = []
    for line in lines:
        if len(line) != GLYPH_WIDTH or set(line) - {"#", "."}:
            raise ValueError(f"bad glyph row {line!r}")
        out.append(sum(0x80 >> x for x, c in enumerate(line) if c == "#"))
    return bytes(out)


# Our own drawings, by height and byte. At 8 lines the VGA console fonts lack the peseta, the
# reversed not, infinity, intersection and identity, and their Greek letters from 0xE0 on are
# other glyphs shifted into those places; at 14 lines they lack the same five, draw 1/4 as an
# OE ligature, the middle dot at the top of the cell and superscript n as a copyright sign.
_ = "........"
DRAWN = {
    8: {
        0x9E: rows("######..", "##..##..", "##..##..", "#####.#.", "##...###", "##....#.",
                   "##....##", _),
        0xA9: rows(_, _, _, "#######.", "##......", "##......", _, _),
        0xE0: rows(_, _, ".###.##.", "##.###..", "##..#...", "##.###..", ".###.##.", _),
        0xE2: rows("#######.", "##...##.", "##......", "##......", "##......", "##......",
                   "##......", _),
        0xE3: rows(_, "#######.", ".##.##..", ".##.##..", ".##.##..", ".##.##..", ".##.##..", _),
        0xE4: rows("#######.", "##...##.", ".##.....", "..##....", ".##.....", "##...##.",
                   "#######.", _),
        0xE5: rows(_, _, ".######.", "##.##...", "##.##...", "##.##...", ".###....", _),
        0xE7: rows(_, ".###.##.", "##.###..", "..##....", "..##....", "..##....", "..##....", _),
        0xE8: rows("######..", "..##....", ".####...", "##..##..", "##..##..", ".####...",
                   "..##....", "######.."),
        0xE9: rows("..###...", ".##.##..", "##...##.", "#######.", "##...##.", ".##.##..",
                   "..###...", _),
        0xEA: rows("..###...", ".##.##..", "##...##.", "##...##.", ".##.##..", ".##.##..",
                   "###.###.", _),
        0xEB: rows("..###...", ".##.....", "..##....", ".#####..", "##..##..", "##..##..",
                   ".####...", _),
        0xEC: rows(_, _, ".######.", "##.##.##", "##.##.##", ".######.", _, _),
        0xED: rows(".....##.", "....##..", ".######.", "##.##.##", "##.##.##", ".######.",
                   ".##.....", "##......"),
        0xEE: rows("..####..", ".##.....", "##......", "#####...", "##......", ".##.....",
                   "..####..", _),
        0xEF: rows(_, ".####...", "##..##..", "##..##..", "##..##..", "##..##..", "##..##..", _),
        0xF0: rows(_, "#######.", _, "#######.", _, "#######.", _, _),
    },
    14: {
        0x9E: rows(_, "######..", ".##..##.", ".##..##.", ".#####..", ".##...#.", ".##..##.",
                   ".##.####", ".##..##.", ".##..##.", "####..##", _, _, _),
        0xA9: rows(_, _, _, _, _, _, _, "#######.", "##......", "##......", _, _, _, _),
        0xAC: rows(_, ".##.....", "###.....", ".##...#.", ".##..##.", ".##.##..", "...##...",
                   "..##....", ".##..##.", "##..###.", "#..####.", "..#####.", ".....##.",
                   ".....##."),
        0xEC: rows(_, _, _, _, _, ".###.##.", "##.##.##", "##.##.##", ".##.###.", _, _, _, _, _),
        0xEF: rows(_, _, _, _, ".#####..", "##...##.", "##...##.", "##...##.", "##...##.",
                   "##...##.", "##...##.", "##...##.", _, _),
        0xF0: rows(_, _, _, _, "#######.", _, _, "#######.", _, _, "#######.", _, _, _),
        0xFA: rows(_, _, _, _, _, _, _, "...##...", _, _, _, _, _, _),
        0xFC: rows(_, "#.##....", "##.##...", "##.##...", "##.##...", "##.##...", _, _, _, _, _,
                   _, _, _),
    },
    16: {},
}
for _height, _glyphs in DRAWN.items():
    assert all(len(g) == _height for g in _glyphs.values()), _height


class FontError(Exception):
    pass


def parse_psf1(data):
    mode, charsize = data[2], data[3]
    count = 512 if mode & 0x01 else 256
    glyphs_end = 4 + count * charsize
    if len(data) < glyphs_end:
        raise FontError("psf1: glyph data cut short")
    glyphs = [data[4 + i * charsize:4 + (i + 1) * charsize] for i in range(count)]
    mapping = {}
    if mode & 0x02:
        pos = glyphs_end
        for index in range(count):
            in_sequence = False
            while True:
                if pos + 2 > len(data):
                    raise FontError("psf1: unicode table cut short")
                (value,) = struct.unpack_from("<H", data, pos)
                pos += 2
                if value == 0xFFFF:
                    break
                if value == 0xFFFE:
                    in_sequence = True  # combining sequences follow; only single code points map
                    continue
                if not in_sequence:
                    mapping.setdefault(value, index)
    return 8, charsize, glyphs, mapping


def decode_utf8_run(run):
    try:
        return [ord(c) for c in run.decode("utf-8")]
    except UnicodeDecodeError as error:
        raise FontError(f"psf2: bad utf-8 in unicode table: {error}") from error


def parse_psf2(data):
    if len(data) < 32:
        raise FontError("psf2: header cut short")
    _, _, header_size, flags, count, charsize, height, width = struct.unpack_from("<8I", data, 0)
    glyphs_end = header_size + count * charsize
    if len(data) < glyphs_end:
        raise FontError("psf2: glyph data cut short")
    glyphs = [data[header_size + i * charsize:header_size + (i + 1) * charsize]
              for i in range(count)]
    mapping = {}
    if flags & 0x01:
        pos = glyphs_end
        for index in range(count):
            end = data.find(b"\xff", pos)
            if end < 0:
                raise FontError("psf2: unicode table cut short")
            entry = data[pos:end]
            pos = end + 1
            singles = entry.split(b"\xfe", 1)[0]  # what follows 0xFE are sequences
            for code in decode_utf8_run(singles):
                mapping.setdefault(code, index)
    return width, height, glyphs, mapping


def read_font(path, height):
    with gzip.open(path, "rb") if path.endswith(".gz") else open(path, "rb") as f:
        data = f.read()
    if data[:2] == b"\x36\x04":
        width, font_height, glyphs, mapping = parse_psf1(data)
    elif data[:4] == b"\x72\xb5\x4a\x86":
        width, font_height, glyphs, mapping = parse_psf2(data)
    else:
        raise FontError(f"{path}: not a PSF font")
    if width != GLYPH_WIDTH or font_height != height:
        raise FontError(f"{path}: glyphs are {width}x{font_height}, need {GLYPH_WIDTH}x{height}")
    if not mapping:
        raise FontError(f"{path}: no unicode table")
    return glyphs, mapping


def build_table(fonts, height, drawn=None):
    """The 256 glyphs and where each came from: a font's index, "drawn", or None (blank)."""
    drawn = DRAWN.get(height, {}) if drawn is None else drawn
    table = []
    sources = []
    for byte, code in enumerate(CP437):
        if byte in drawn:
            table.append(bytes(drawn[byte]))
            sources.append("drawn")
            continue
        if code == 0x0000:
            table.append(bytes(height))
            sources.append(None)
            continue
        found = None
        for font_index, (glyphs, mapping) in enumerate(fonts):
            for candidate in [code] + ALTERNATES.get(code, []):
                if candidate in mapping:
                    found = (font_index, glyphs[mapping[candidate]])
                    break
            if found:
                break
        if found:
            table.append(bytes(found[1][:height]))
            sources.append(found[0])
        else:
            raise FontError(f"no font has a glyph for byte 0x{byte:02X} (U+{code:04X})")
    return table, sources


def write_source(path, table, height, font_names, notice, drawn_bytes):
    lines = [
        "// Generated by tools/font/make_font_table.py from Debian's console-setup-linux fonts:",
        "//   " + ", ".join(font_names),
        "// Their terms, from /usr/share/doc/console-setup-linux/copyright:",
    ]
    lines += ["//   " + line if line else "//" for line in notice]
    if drawn_bytes:
        lines.append("// Drawn by make_font_table.py itself: " +
                     " ".join(f"0x{b:02X}" for b in drawn_bytes) + ".")
    lines += [
        "",
        "#include <array>",
        "#include <cstdint>",
        "",
        "#include \"runtime/screen/font.h\"",
        "",
        "namespace screen {",
        "",
        f"const std::array<std::uint8_t, 256 * {height}> font_8x{height} = {{",
    ]
    for byte, glyph in enumerate(table):
        rows = ", ".join(f"0x{row:02X}" for row in glyph)
        lines.append(f"    {rows},  // 0x{byte:02X}")
    lines += ["};", "", "}  // namespace screen", ""]
    with open(path, "w", encoding="ascii") as f:
        f.write("\n".join(lines))


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--out", required=True)
    parser.add_argument("--notice", required=True, help="the fonts' copyright file")
    parser.add_argument("--height", type=int, default=16, choices=HEIGHTS)
    parser.add_argument("fonts", nargs="+", help=".psf or .psf.gz files, preferred first")
    args = parser.parse_args()
    try:
        fonts = [read_font(path, args.height) for path in args.fonts]
        table, sources = build_table(fonts, args.height)
    except (OSError, FontError) as error:
        print(f"make_font_table: {error}", file=sys.stderr)
        return 1
    with open(args.notice, encoding="utf-8") as f:
        notice_text = f.read()
    notice = [line for line in notice_text.splitlines() if "public domain" in line]
    if not notice:
        print("make_font_table: the copyright file no longer says the fonts are public domain",
              file=sys.stderr)
        return 1
    names = [path.rsplit("/", 1)[-1] for path in args.fonts]
    drawn_bytes = [b for b, s in enumerate(sources) if s == "drawn"]
    write_source(args.out, table, args.height, names, notice, drawn_bytes)
    borrowed = [f"0x{b:02X}" for b, s in enumerate(sources) if s not in (None, 0, "drawn")]
    if borrowed:
        print(f"make_font_table: glyphs {' '.join(borrowed)} from a fallback font")
    return 0


if __name__ == "__main__":
    sys.exit(main())
