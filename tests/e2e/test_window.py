"""End-to-end tests of chargement-image in a real window under a private Xvfb."""

import os
import subprocess
import sys
import time
import unittest

import harness
from harness import (BLACK, BRIGHT_RED, LIGHT_GREY, RED, Program, Xvfb, bright_letters, cell_has,
                     hurry_through_loading, is_text_screen, wait_for, wait_loading_message)

BOX_TITLE = b"Unhandled Error #258 - chargement-image"
PROMPT = "Press any key to continue"
# Keys that each end a one-second wait: characters, key codes, lone modifiers, locks turning on.
STEP_KEYS = ["space", "a", "Shift_L", "Control_L", "Alt_L", "F1", "Left", "Caps_Lock", "Num_Lock",
             "Return"]


def report(text):
    sys.stderr.write(text + "\n")


# --- the text screen ------------------------------------------------------------------------
def blank_rows(shot, rows):
    black = bytes(3 * 640)
    return all(shot.row_bytes(y) == black for row in rows for y in range((row - 1) * 16, row * 16))


def loading_row_problems(shot, bright_letters):
    """What differs in row 3 from "Chargement ..." with the first letters bright red."""
    problems = []
    for column in range(1, 81):
        if 3 <= column < 3 + bright_letters:
            expected = {BLACK, BRIGHT_RED}
        elif column <= 12 and column >= 3 or 14 <= column <= 16:
            expected = {BLACK, RED}
        else:
            expected = {BLACK}
        found = shot.cell_colours(3, column)
        if found != expected:
            problems.append("row 3 column %d: %s, not %s" % (column, sorted(found), sorted(expected)))
    return problems


def prompt_row_problems(shot):
    problems = []
    for column in range(1, 81):
        char = PROMPT[column - 1] if column <= len(PROMPT) else " "
        expected = {BLACK} if char == " " else {BLACK, LIGHT_GREY}
        found = shot.cell_colours(25, column)
        if found != expected:
            problems.append("row 25 column %d: %s, not %s" % (column, sorted(found), sorted(expected)))
    return problems


def picture_problems(shot, width, height, expected, tolerance=0):
    if (shot.left, shot.top, shot.width, shot.height) != (0, 0, width, height):
        return ["screenshot covers %d,%d %dx%d" % (shot.left, shot.top, shot.width, shot.height)]
    if tolerance == 0:
        if shot.rgb == expected:
            return []
        for y in range(height):
            a = shot.rgb[3 * width * y:3 * width * (y + 1)]
            b = expected[3 * width * y:3 * width * (y + 1)]
            if a != b:
                x = next(i for i in range(len(a)) if a[i] != b[i]) // 3
                return ["first difference at %d,%d: %s, not %s" %
                        (x, y, tuple(a[3 * x:3 * x + 3]), tuple(b[3 * x:3 * x + 3]))]
    worst = max(abs(a - b) for a, b in zip(shot.rgb, expected))
    return [] if worst <= tolerance else ["largest difference %d" % worst]


def wait_picture(program, what, width, height, expected, tolerance=0):
    """Waits until the window shows `expected`, explaining what differs if it never does."""
    return program.wait_screen(
        what, lambda s: not picture_problems(s, width, height, expected, tolerance),
        explain=lambda s: picture_problems(s, width, height, expected, tolerance))


class ProgramTest(unittest.TestCase):
    screen_size = (1280, 1024)

    def setUp(self):
        self.xvfb = Xvfb(*self.screen_size)
        self.addCleanup(self.xvfb.stop)

    def start(self, picture=None):
        program = Program(self.xvfb, picture)
        self.addCleanup(program.stop)
        return program


class LoadingScreenTest(ProgramTest):
    def test_each_key_turns_the_next_letter_bright_red(self):
        program = self.start()
        shot = wait_loading_message(program)
        self.assertEqual(loading_row_problems(shot, 0), [])
        self.assertTrue(blank_rows(shot, [r for r in range(1, 26) if r != 3]))
        begun = time.monotonic()
        for step, key in enumerate(STEP_KEYS, start=1):
            program.key(key)
            shot = program.wait_screen("letter %d after %s" % (step, key),
                                       lambda s: bright_letters(s) >= step)
            self.assertEqual(loading_row_problems(shot, step), [], "after key %s" % key)
            if step < 10:  # after the tenth the error box may cover part of the screen
                self.assertTrue(blank_rows(shot, [r for r in range(1, 26) if r != 3]))
        # Ten waits of a second each would take ten seconds.
        self.assertLess(time.monotonic() - begun, 9.0)

    def test_without_keys_a_letter_turns_about_every_second(self):
        program = self.start()
        wait_loading_message(program)
        seen = [time.monotonic()]
        for step in range(1, 11):
            program.wait_screen("letter %d" % step, lambda s: bright_letters(s) >= step)
            seen.append(time.monotonic())
        gaps = [b - a for a, b in zip(seen, seen[1:])]
        report("seconds between letters: " + " ".join("%.2f" % g for g in gaps))
        # Screenshots see a change up to a few frames late, never early.
        self.assertGreater(min(gaps[1:]), 0.75)
        self.assertGreater(seen[-1] - seen[0], 9.0)

    def test_caption_icons_and_fixed_size(self):
        program = self.start()
        wait_loading_message(program)
        window = program.window()
        rc, out = program.probe("name", window.id)
        wm_name, net_wm_name = (bytes.fromhex(v) if v != "-" else b"" for v in out.split())
        self.assertTrue(wm_name.startswith(b"chargement image"), wm_name)
        self.assertTrue(net_wm_name.startswith(b"chargement image"), net_wm_name)
        rc, out = program.probe("icons", window.id)
        self.assertEqual(sorted(out.split()), ["16x16", "32x32"])
        rc, out = program.probe("hints", window.id)
        self.assertEqual(out.split(), ["min", "640", "400", "max", "640", "400"])
        geometry = program.geometry()
        self.assertEqual((geometry.width, geometry.height), (640, 400))


class ErrorBoxTest(ProgramTest):
    def open_box(self):
        program = self.start()
        hurry_through_loading(program)
        box = program.find_box(BOX_TITLE)
        return program, box

    def test_yes_goes_on_to_the_prompt_on_the_text_screen(self):
        program, box = self.open_box()
        window = program.geometry()
        # Centred over the program's window.
        self.assertLessEqual(abs((box.x + box.width / 2) - (window.x + window.width / 2)), 2)
        self.assertLessEqual(abs((box.y + box.height / 2) - (window.y + window.height / 2)), 2)
        program.key("Return", window=box.id)
        shot = program.wait_screen("the closing prompt", lambda s: not prompt_row_problems(s),
                                   explain=prompt_row_problems)
        self.assertEqual(loading_row_problems(shot, 10), [])
        self.assertTrue(blank_rows(shot, [r for r in range(1, 25) if r != 3]))
        program.key("x")
        self.assertEqual(program.wait_exit(), 0)

    def test_no_ends_without_the_prompt(self):
        program, box = self.open_box()
        program.key("Escape", window=box.id)
        prompt_seen = False
        while program.process.poll() is None:
            shot = program.screenshot()
            if shot is not None and is_text_screen(shot) and cell_has(shot, 25, 1, LIGHT_GREY):
                prompt_seen = True
            time.sleep(harness.POLL)
        self.assertEqual(program.wait_exit(), 0)
        self.assertFalse(prompt_seen)

    def test_box_goes_with_its_program(self):
        program, box = self.open_box()
        program.process.kill()
        program.process.wait()
        wait_for("the box to go", lambda: not any(w.id == box.id and w.mapped
                                                 for w in program.windows()))

    def test_closing_the_box_answers_as_escape_does(self):
        program, box = self.open_box()
        self.assertEqual(program.close_window(box.id), 0)
        self.assertEqual(program.wait_exit(), 0)


class PictureTest(ProgramTest):
    def show(self, picture, width, height):
        program = self.start(picture)
        hurry_through_loading(program)
        program.wait_screen("the picture's size",
                            lambda s: (s.width, s.height) == (width, height))
        return program

    def test_picture_replaces_the_loading_screen(self):
        width, height = 700, 437  # 437 div 16 = 27: the band is pixel rows 416 to 431
        rgb = harness.pattern(width, height)
        program = self.show(harness.png_rgb(width, height, rgb), width, height)
        expected = harness.with_band(width, height, rgb)
        wait_picture(program, "the picture with its band", width, height, expected)
        window = program.window()
        rc, out = program.probe("hints", window.id)
        self.assertEqual(out.split(), ["min", "700", "437", "max", "700", "437"])
        program.key("Escape")
        self.assertEqual(program.wait_exit(), 0)

    def test_jpeg_picture_within_tolerance(self):
        width, height = 320, 250
        rgb = bytes(v for y in range(height) for x in range(width)
                    for v in (x * 255 // width, y * 255 // height, 128))
        jpeg = subprocess.run(["convert", "png:-", "-quality", "95", "jpg:-"],
                              input=harness.png_rgb(width, height, rgb), capture_output=True,
                              check=True).stdout
        program = self.show(jpeg, width, height)
        expected = harness.with_band(width, height, rgb)
        wait_picture(program, "the picture with its band", width, height, expected, 12)
        program.key("Return")
        self.assertEqual(program.wait_exit(), 0)

    def test_picture_lower_than_a_text_row_has_no_band(self):
        width, height = 300, 15
        rgb = harness.pattern(width, height)
        program = self.show(harness.png_rgb(width, height, rgb), width, height)
        wait_picture(program, "the whole picture", width, height, rgb)
        # No prompt reads keys here; closing the window ends the run.
        self.assertEqual(program.close_window(), 0)
        self.assertEqual(program.wait_exit(), 0)


class WidePictureTest(ProgramTest):
    screen_size = (20480, 1200)

    def test_picture_wider_than_the_largest_texture_is_shown_whole(self):
        width, height = 16500, 40
        rgb = harness.pattern(width, height)
        program = self.start(harness.bmp_rgb(width, height, rgb))
        hurry_through_loading(program)
        expected = harness.with_band(width, height, rgb)
        wait_picture(program, "the whole wide picture", width, height, expected)
        self.assertEqual(program.close_window(), 0)
        self.assertEqual(program.wait_exit(), 0)


class TiledPictureTest(ProgramTest):
    screen_size = (1700, 1300)

    def test_picture_taller_and_wider_than_a_tile_is_shown_whole(self):
        # Larger than the presenter's streaming texture both ways, with partial edge tiles.
        width, height = 1500, 1100
        rgb = harness.pattern(width, height)
        program = self.start(harness.bmp_rgb(width, height, rgb))
        hurry_through_loading(program)
        expected = harness.with_band(width, height, rgb)
        wait_picture(program, "the whole tiled picture", width, height, expected)
        program.key("Escape")
        self.assertEqual(program.wait_exit(), 0)


class RedrawTest(ProgramTest):
    """A window that lost its contents while nothing changes on the screen: the program holds
    no shown frame, so it must ask for one again."""

    def cover(self, program):
        rc, out = program.probe("cover", program.window().id)
        self.assertEqual((rc, out.split()), (0, ["covered", "1"]))

    def test_uncovered_picture_is_shown_again(self):
        width, height = 500, 300
        rgb = harness.pattern(width, height)
        program = self.start(harness.png_rgb(width, height, rgb))
        hurry_through_loading(program)
        expected = harness.with_band(width, height, rgb)
        wait_picture(program, "the picture with its band", width, height, expected)
        for _ in range(2):
            self.cover(program)
            wait_picture(program, "the picture again", width, height, expected)
        program.key("Escape")
        self.assertEqual(program.wait_exit(), 0)

    def test_uncovered_text_screen_is_shown_again(self):
        program = self.start()
        hurry_through_loading(program)
        program.key("Return", window=program.find_box(BOX_TITLE).id)
        program.wait_screen("the closing prompt", lambda s: not prompt_row_problems(s),
                            explain=prompt_row_problems)
        self.cover(program)
        shot = program.wait_screen("the closing prompt again",
                                   lambda s: is_text_screen(s) and not prompt_row_problems(s),
                                   explain=lambda s: prompt_row_problems(s)[:3])
        self.assertEqual(loading_row_problems(shot, 10), [])
        self.assertTrue(blank_rows(shot, [r for r in range(1, 25) if r != 3]))
        program.key("x")
        self.assertEqual(program.wait_exit(), 0)


class ClosingTest(ProgramTest):
    def test_closing_during_a_wait_ends_at_once(self):
        program = self.start()
        wait_loading_message(program)
        program.key("space")
        program.wait_screen("letter 1", lambda s: bright_letters(s) >= 1)
        sent = time.monotonic()
        self.assertEqual(program.close_window(), 0)
        code = program.wait_exit()
        report("exit %.0f ms after the close" % (1000 * (time.monotonic() - sent)))
        self.assertEqual(code, 0)
        self.assertEqual(program.stderr, b"")

    def test_closing_at_the_prompt(self):
        width, height = 64, 48
        rgb = harness.pattern(width, height)
        program = self.start(harness.png_rgb(width, height, rgb))
        hurry_through_loading(program)
        expected = harness.with_band(width, height, rgb)
        wait_picture(program, "the picture with its band", width, height, expected)
        sent = time.monotonic()
        self.assertEqual(program.close_window(), 0)
        code = program.wait_exit()
        report("exit %.0f ms after the close" % (1000 * (time.monotonic() - sent)))
        self.assertEqual(code, 0)


class NoDisplayTest(unittest.TestCase):
    def run_without(self, display):
        env = {k: v for k, v in os.environ.items() if k != "DISPLAY"}
        if display is not None:
            env["DISPLAY"] = display
        program = Program(None, env=env)
        self.addCleanup(program.stop)
        return program

    def check_one_line(self, program):
        self.assertEqual(program.wait_exit(), 1)
        lines = program.stderr.decode(errors="replace").splitlines()
        self.assertEqual(len(lines), 1, lines)
        self.assertTrue(lines[0].startswith("freeglut "), lines[0])
        self.assertEqual(lines[0].count("freeglut"), 1, lines[0])
        self.assertIn("display", lines[0])
        self.assertEqual(program.stdout, b"")

    def test_display_going_away(self):
        with Xvfb() as xvfb:
            program = Program(xvfb)
            self.addCleanup(program.stop)
            wait_loading_message(program)
        # The server has gone: the run ends as on any fatal window error.
        self.check_one_line(program)

    def test_display_unset(self):
        self.check_one_line(self.run_without(None))

    def test_display_that_is_not_there(self):
        self.check_one_line(self.run_without(":59999"))


if __name__ == "__main__":
    unittest.main()
