#!/usr/bin/env python3
"""Draws the program's icon group and the runtime's two built-in icons, and writes them as
C++ arrays of 0xAARRGGBB pixels (rows top to bottom) for runtime/screen/icons.h.

Usage: generate_icons.py OUTPUT.cpp [--preview DIR]   (--preview also writes PNGs to look at)

Every shape is drawn in unit coordinates and sampled 4x4 per pixel, so each size is drawn,
not scaled from another one.
"""

import math
import struct
import sys
import zlib

PROGRAM_SIZES = (128, 64, 48, 32, 16)
BUILTIN_SIZES = (32, 16)
SAMPLES = 4


def rgb(value):
    return ((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF)


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def inside_rect(x, y, left, top, right, bottom):
    return left <= x < right and top <= y < bottom


def inside_rounded(x, y, left, top, right, bottom, radius):
    if not inside_rect(x, y, left, top, right, bottom):
        return False
    cx = min(max(x, left + radius), right - radius)
    cy = min(max(y, top + radius), bottom - radius)
    return (x - cx) ** 2 + (y - cy) ** 2 <= radius * radius


def below_line(x, y, x0, y0, x1, y1):
    """True when (x, y) lies below the line through (x0, y0) and (x1, y1) (y grows down)."""
    return y >= y0 + (y1 - y0) * (x - x0) / (x1 - x0)


# --- The program's icon: a framed landscape above a loading bar -----------------------------

FRAME_OUTER = (0.05, 0.04, 0.95, 0.72)
FRAME_INNER = (0.12, 0.11, 0.88, 0.65)
SKY_TOP, SKY_LOW = rgb(0x3A7BD5), rgb(0xBCE0FF)
SUN = rgb(0xFFD23F)
FAR_HILL, NEAR_HILL, SNOW = rgb(0x5D7285), rgb(0x2F8F4E), rgb(0xF2F5F8)
FIELD = rgb(0x7BC043)
WOOD_DARK, WOOD_LIGHT = rgb(0x6B3E1E), rgb(0xB07A45)
BAR_OUTER = (0.08, 0.79, 0.92, 0.95)
BAR_EDGE, BAR_DONE, BAR_TODO = rgb(0x1E1E1E), rgb(0xFF5555), rgb(0x5A1010)
BAR_PROGRESS = 0.62


def landscape(x, y):
    left, top, right, bottom = FRAME_INNER
    if (x - 0.70) ** 2 + (y - 0.25) ** 2 <= 0.075 ** 2:
        colour = SUN
    else:
        colour = mix(SKY_TOP, SKY_LOW, (y - top) / (bottom - top))
    # Far mountain with a snow cap, then a near one, then the field.
    if below_line(x, y, 0.10, 0.62, 0.40, 0.26) and below_line(x, y, 0.40, 0.26, 0.72, 0.62):
        colour = SNOW if y < 0.33 else FAR_HILL
    if below_line(x, y, 0.42, 0.66, 0.68, 0.38) and below_line(x, y, 0.68, 0.38, 0.98, 0.66):
        colour = NEAR_HILL
    if y >= 0.56 + 0.03 * math.sin(x * 9.0):
        colour = FIELD
    return colour


def program_icon(x, y):
    """Colour at a sample point, or None where the icon is transparent."""
    if inside_rounded(x, y, *FRAME_OUTER, 0.04):
        if inside_rect(x, y, *FRAME_INNER):
            return landscape(x, y)
        # The frame: lit from the top left.
        left, top, right, bottom = FRAME_OUTER
        lit = (x - left) < (FRAME_INNER[0] - left) or (y - top) < (FRAME_INNER[1] - top)
        return WOOD_LIGHT if lit else WOOD_DARK
    if inside_rounded(x, y, *BAR_OUTER, 0.035):
        edge = 0.03
        left, top, right, bottom = BAR_OUTER
        if not inside_rect(x, y, left + edge, top + edge, right - edge, bottom - edge):
            return BAR_EDGE
        done_until = left + edge + (right - left - 2 * edge) * BAR_PROGRESS
        return BAR_DONE if x < done_until else BAR_TODO
    return None


# --- The runtime's built-in icon: a little text-mode monitor -----------------------------------

BEZEL, SCREEN, TEXT, CURSOR, STAND = (rgb(0xC8CCD0), rgb(0x101820), rgb(0xAAAAAA),
                                      rgb(0x55FF55), rgb(0x7A8088))


def builtin_icon(x, y):
    if inside_rounded(x, y, 0.04, 0.08, 0.96, 0.74, 0.08):
        if inside_rect(x, y, 0.12, 0.16, 0.88, 0.66):
            # Two lines of "text" and a cursor block on the third.
            if (inside_rect(x, y, 0.18, 0.24, 0.78, 0.32)
                    or inside_rect(x, y, 0.18, 0.38, 0.60, 0.46)):
                return TEXT
            if inside_rect(x, y, 0.18, 0.52, 0.30, 0.60):
                return CURSOR
            return SCREEN
        return BEZEL
    if (inside_rect(x, y, 0.42, 0.74, 0.58, 0.84)
            or inside_rounded(x, y, 0.22, 0.84, 0.78, 0.94, 0.04)):
        return STAND
    return None


def render(shape, size):
    """Rows of 0xAARRGGBB: colour averaged over the covered samples, alpha = coverage."""
    pixels = []
    step = 1.0 / (size * SAMPLES)
    for py in range(size):
        for px in range(size):
            total = [0.0, 0.0, 0.0]
            covered = 0
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    colour = shape((px * SAMPLES + sx + 0.5) * step,
                                   (py * SAMPLES + sy + 0.5) * step)
                    if colour is not None:
                        covered += 1
                        for i in range(3):
                            total[i] += colour[i]
            if covered == 0:
                pixels.append(0)
                continue
            r, g, b = (min(255, int(round(c / covered))) for c in total)
            a = int(round(255 * covered / (SAMPLES * SAMPLES)))
            pixels.append(a << 24 | r << 16 | g << 8 | b)
    return pixels


def cpp_array(name, pixels):
    lines = [f"constexpr std::uint32_t {name}[] = {{"]
    for i in range(0, len(pixels), 8):
        lines.append("    " + ", ".join(f"0x{p:08X}" for p in pixels[i:i + 8]) + ",")
    lines.append("};")
    return "\n".join(lines)


def write_cpp(path, program, builtin):
    parts = [
        "// Generated by tools/icons/generate_icons.py; edit the generator, not this file.",
        '#include "runtime/screen/icons.h"',
        "",
        "namespace screen {",
        "namespace {",
        "",
    ]
    for size, pixels in program:
        parts += [cpp_array(f"program_{size}", pixels), ""]
    for size, pixels in builtin:
        parts += [cpp_array(f"builtin_{size}", pixels), ""]
    group = ", ".join(f"{{{s}, {s}, program_{s}}}" for s, _ in program)
    builtins = ", ".join(f"{{{s}, {s}, builtin_{s}}}" for s, _ in builtin)
    parts += [
        f"constexpr icon_bitmap program_group[] = {{{group}}};",
        f"constexpr icon_bitmap builtin_group[] = {{{builtins}}};",
        "",
        "}  // namespace",
        "",
        "std::span<const icon_bitmap> program_icon_group() { return program_group; }",
        "std::span<const icon_bitmap> builtin_icons() { return builtin_group; }",
        "",
        "}  // namespace screen",
        "",
    ]
    text = "\n".join(parts)
    try:
        with open(path, "r", encoding="ascii") as existing:
            if existing.read() == text:
                return  # unchanged: keep the timestamp, and rt_screen up to date
    except OSError:
        pass
    with open(path, "w", encoding="ascii") as out:
        out.write(text)


def write_png(path, size, pixels):
    raw = bytearray()
    for y in range(size):
        raw.append(0)
        for p in pixels[y * size:(y + 1) * size]:
            raw += bytes(((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF, p >> 24))

    def chunk(kind, data):
        body = kind + data
        crc = zlib.crc32(body) & 0xFFFFFFFF
        return struct.pack(">I", len(data)) + body + struct.pack(">I", crc)

    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
                  chunk(b"IDAT", zlib.compress(bytes(raw))) + chunk(b"IEND", b""))


def main(argv):
    if len(argv) not in (2, 4) or (len(argv) == 4 and argv[2] != "--preview"):
        sys.stderr.write(__doc__)
        return 2
    program = [(s, render(program_icon, s)) for s in PROGRAM_SIZES]
    builtin = [(s, render(builtin_icon, s)) for s in BUILTIN_SIZES]
    write_cpp(argv[1], program, builtin)
    if len(argv) == 4:
        for name, images in (("program", program), ("builtin", builtin)):
            for size, pixels in images:
                write_png(f"{argv[3]}/{name}_{size}.png", size, pixels)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
