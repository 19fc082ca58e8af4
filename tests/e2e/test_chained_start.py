"""End-to-end: a chained start in the real window. The hand-over file asks for mode 13 with a
palette of its own and the page's pixels; the window takes 320x200 and shows the loading screen
and, after the error box of the missing picture, the closing prompt in that palette's colours,
pixel for pixel as drawn from the font by write_mode13_chain (tests/unit/modes)."""

import os
import shutil
import subprocess
import tempfile
import unittest

import harness
from harness import Program, Xvfb

HANDOVER = "chainE2E.tmp"
SUFFIX = "(unique-tag:=/@*$+-)" + HANDOVER
BOX_TITLE = b"Unhandled Error #258 - chargement-image"
WIDTH, HEIGHT = 320, 200
MESSAGE = 0x40C020      # palette entry 4
TURNED = 0xE0F010       # palette entry 12


def fixture_writer():
    """write_mode13_chain: named by CHAIN_FIXTURE_WRITER, else beside the unit tests of the same
    build as the program."""
    given = os.environ.get("CHAIN_FIXTURE_WRITER")
    if given:
        return given
    build = os.path.dirname(os.path.dirname(harness.program_path()))
    return os.path.join(build, "tests", "unit", "modes", "write_mode13_chain")


class ChainedProgram(Program):
    """The program copied into a folder of its own with the hand-over file beside it, started
    from another folder with the chain's suffix as its last argument."""

    def __init__(self, xvfb, fixtures):
        self.folder = tempfile.mkdtemp(prefix="chargement-e2e-")
        self.elsewhere = tempfile.mkdtemp(prefix="chargement-cwd-")
        self.executable = os.path.join(self.folder, "chargement-image")
        shutil.copy2(harness.program_path(), self.executable)
        shutil.copy2(os.path.join(fixtures, HANDOVER), os.path.join(self.folder, HANDOVER))
        self.xvfb = xvfb
        self.env = dict(xvfb.env)
        self.process = subprocess.Popen([self.executable, "--first", SUFFIX], cwd=self.elsewhere,
                                        env=self.env, stdout=subprocess.PIPE,
                                        stderr=subprocess.PIPE)
        self.stdout = self.stderr = None
        self._window = None


def rgb_of(colour):
    return ((colour >> 16) & 255, (colour >> 8) & 255, colour & 255)


def cell8_colours(shot, row, column):
    colours = set()
    for y in range((row - 1) * 8, row * 8):
        line = shot.row_bytes(y, (column - 1) * 8, column * 8)
        colours.update(tuple(line[i:i + 3]) for i in range(0, len(line), 3))
    return colours


def turned_letters(shot):
    count = 0
    while count < 10 and rgb_of(TURNED) in cell8_colours(shot, 3, 3 + count):
        count += 1
    return count


def differences(shot, expected):
    if (shot.left, shot.top, shot.width, shot.height) != (0, 0, WIDTH, HEIGHT):
        return ["a %dx%d shot at %d,%d" % (shot.width, shot.height, shot.left, shot.top)]
    if shot.rgb == expected:
        return []
    first = next(i for i in range(len(expected)) if shot.rgb[i] != expected[i]) // 3
    x, y = first % WIDTH, first // WIDTH
    return ["first difference at %d,%d: %s, not %s" %
            (x, y, tuple(shot.rgb[3 * first:3 * first + 3]),
             tuple(expected[3 * first:3 * first + 3]))]


class ChainedStartTest(unittest.TestCase):
    def setUp(self):
        self.xvfb = Xvfb(1280, 1024)
        self.addCleanup(self.xvfb.stop)
        self.fixtures = tempfile.mkdtemp(prefix="chargement-chain-")
        self.addCleanup(shutil.rmtree, self.fixtures, True)
        subprocess.run([fixture_writer(), self.fixtures], check=True)

    def expected(self, name):
        with open(os.path.join(self.fixtures, name), "rb") as f:
            return f.read()

    def test_mode_13_with_its_palette_and_pixels_in_the_real_window(self):
        program = ChainedProgram(self.xvfb, self.fixtures)
        self.addCleanup(program.stop)
        loading = self.expected("expected-loading.rgb")
        program.wait_screen("the loading message on mode 13",
                            lambda s: not differences(s, loading),
                            explain=lambda s: differences(s, loading))
        geometry = program.geometry()
        self.assertEqual((geometry.width, geometry.height), (WIDTH, HEIGHT))
        self.assertFalse(os.path.exists(os.path.join(program.folder, HANDOVER)))

        for step in range(1, 11):
            program.key("space")
            program.wait_screen("letter %d" % step, lambda s: turned_letters(s) >= step)
        box = program.find_box(BOX_TITLE)
        program.key("Return", window=box.id)
        prompt = self.expected("expected-prompt.rgb")
        program.wait_screen("the closing prompt on mode 13", lambda s: not differences(s, prompt),
                            explain=lambda s: differences(s, prompt))
        program.key("x")
        self.assertEqual(program.wait_exit(), 0)


if __name__ == "__main__":
    unittest.main()
