"""The font generator against small fonts made here: PSF1 and PSF2 with their Unicode tables,
the order of preference, the alternates of the two pointers, a glyph that no font has, and the
glyphs it draws itself."""

import gzip
import os
import struct
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "..", "tools", "font"))
import make_font_table as gen  # noqa: E402


def glyph_for(code, height=16):
    return bytes((code * 7 + r) & 0xFF for r in range(height))


def psf1(codes_per_glyph, sequences=None, height=16):
    """256 glyphs with a Unicode table; glyph i lists codes_per_glyph[i]."""
    data = bytearray(b"\x36\x04\x02" + bytes([height]))
    for i in range(256):
        data += glyph_for(i + 1000, height)
    for i in range(256):
        for code in codes_per_glyph.get(i, []):
            data += struct.pack("<H", code)
        for seq in (sequences or {}).get(i, []):
            data += struct.pack("<H", 0xFFFE)
            for code in seq:
                data += struct.pack("<H", code)
        data += struct.pack("<H", 0xFFFF)
    return bytes(data)


def psf2(codes_per_glyph, count=4):
    header = struct.pack("<8I", 0x864AB572, 0, 32, 1, count, 16, 16, 8)
    data = bytearray(header)
    for i in range(count):
        data += glyph_for(i + 2000)
    for i in range(count):
        data += "".join(chr(c) for c in codes_per_glyph.get(i, [])).encode("utf-8")
        data += b"\xff"
    return bytes(data)


class generator(unittest.TestCase):
    def write(self, name, data, compress=False):
        path = os.path.join(self.dir.name, name)
        with (gzip.open if compress else open)(path, "wb") as f:
            f.write(data)
        return path

    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()

    def tearDown(self):
        self.dir.cleanup()

    def full_primary(self, skip=()):
        """A PSF1 font holding every code page 437 code point except `skip`, glyph i for byte i."""
        codes = {}
        for byte, code in enumerate(gen.CP437):
            if code and code not in skip:
                codes[byte] = [code]
        return codes

    def test_psf1_glyphs_are_found_by_code_point_and_sequences_are_not_single_codes(self):
        codes = self.full_primary()
        codes[0x41] = [ord("A"), 0x0391]  # a second code point on the same glyph
        glyphs, mapping = gen.read_font(self.write("a.psf.gz", psf1(codes, {5: [[0x00E9]]}), True), 16)
        self.assertEqual(mapping[ord("A")], 0x41)
        self.assertEqual(mapping[0x0391], 0x41)
        self.assertNotEqual(mapping[0x00E9], 5)  # only named inside a sequence of glyph 5
        table, sources = gen.build_table([(glyphs, mapping)], 16, {})
        self.assertEqual(table[0x41], glyph_for(0x41 + 1000))
        self.assertEqual(table[0x00], bytes(16))
        self.assertEqual(sources[0x41], 0)

    def test_missing_glyphs_come_from_the_next_font_and_pointers_accept_the_triangles(self):
        skip = {0x00E5, 0x25BA}
        codes = self.full_primary(skip)
        primary = gen.read_font(self.write("a.psf", psf1(codes)), 16)
        secondary = gen.read_font(self.write("b.psf", psf2({0: [0x00E5], 1: [0x25B6]})), 16)
        table, sources = gen.build_table([primary, secondary], 16, {})
        self.assertEqual(table[0x86], glyph_for(2000))  # å from the second font
        self.assertEqual(sources[0x86], 1)
        self.assertEqual(table[0x10], glyph_for(2001))  # the pointer under its other name
        self.assertEqual(table[0x87], glyph_for(0x87 + 1000))

    def test_a_glyph_that_no_font_has_fails_the_build(self):
        primary = gen.read_font(self.write("a.psf", psf1(self.full_primary({0x2302}))), 16)
        with self.assertRaisesRegex(gen.FontError, "0x7F"):
            gen.build_table([primary], 16, {})

    def test_fonts_of_another_size_or_without_a_unicode_table_are_refused(self):
        big = bytearray(psf2({0: [0x41]}))
        struct.pack_into("<I", big, 24, 14)  # height 14
        with self.assertRaisesRegex(gen.FontError, "8x14, need 8x16"):
            gen.read_font(self.write("big.psf", bytes(big)), 16)
        self.assertTrue(gen.read_font(self.write("big14.psf", bytes(big)), 14)[1])
        bare = bytearray(b"\x36\x04\x00\x10") + bytes(256 * 16)
        with self.assertRaisesRegex(gen.FontError, "no unicode table"):
            gen.read_font(self.write("bare.psf", bytes(bare)), 16)
        with self.assertRaisesRegex(gen.FontError, "cut short"):
            gen.read_font(self.write("short.psf", psf1(self.full_primary())[:3000]), 16)

    def test_glyphs_drawn_here_take_the_place_of_missing_and_of_wrong_ones(self):
        # The font lacks 0x9E and has its own (wrong) 0xE0: both drawn glyphs win.
        font = gen.read_font(self.write("a.psf", psf1(self.full_primary({0x20A7}), height=8)), 8)
        drawn = {0x9E: bytes([0x81] * 8), 0xE0: bytes([0x42] * 8)}
        table, sources = gen.build_table([font], 8, drawn)
        self.assertEqual(table[0x9E], drawn[0x9E])
        self.assertEqual(table[0xE0], drawn[0xE0])
        self.assertEqual(sources[0x9E], "drawn")
        self.assertEqual(table[0xE1], glyph_for(0xE1 + 1000, 8))
        with self.assertRaisesRegex(gen.FontError, "0x9E"):
            gen.build_table([font], 8, {})

    def test_the_drawn_glyphs_have_the_rows_of_their_height(self):
        for height, glyphs in gen.DRAWN.items():
            for byte, rows in glyphs.items():
                self.assertEqual(len(rows), height, f"0x{byte:02X} at {height}")
        with self.assertRaisesRegex(ValueError, "bad glyph row"):
            gen.rows("#######")


if __name__ == "__main__":
    unittest.main()
