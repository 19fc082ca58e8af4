"""Runs chargement-image in a private Xvfb and looks at its window as a person would.

Standard library only, plus xdotool (keys through XTEST) and x11_probe (window tree, closing,
screenshots, properties). Every wait is a condition polled until a generous deadline.
"""

import os
import select
import shutil
import struct
import subprocess
import tempfile
import time
import zlib

DEADLINE = 30.0
POLL = 0.02

BLACK = (0, 0, 0)
RED = (0xAA, 0, 0)
BRIGHT_RED = (0xFF, 0x55, 0x55)
LIGHT_GREY = (0xAA, 0xAA, 0xAA)


class TimedOut(AssertionError):
    pass


def wait_for(what, condition, deadline=DEADLINE):
    """Polls `condition` until it returns something true; that value is returned."""
    end = time.monotonic() + deadline
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > end:
            raise TimedOut("timed out after %.0f s waiting for %s" % (deadline, what))
        time.sleep(POLL)


class Xvfb:
    """A private X server on the first free display number."""

    def __init__(self, width=1280, height=1024):
        read_end, write_end = os.pipe()
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "%dx%dx24" % (width, height),
             "-nolisten", "tcp", "-noreset"],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        number = b""
        end = time.monotonic() + DEADLINE
        while not number.endswith(b"\n"):
            ready, _, _ = select.select([read_end], [], [], max(0.0, end - time.monotonic()))
            if not ready:
                self.stop()
                raise TimedOut("Xvfb did not report its display")
            chunk = os.read(read_end, 16)
            if not chunk:
                self.stop()
                raise RuntimeError("Xvfb ended before it was ready")
            number += chunk
        os.close(read_end)
        self.display = ":" + number.decode().strip()
        self.env = dict(os.environ, DISPLAY=self.display)

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.stop()


def probe_path():
    return os.environ["X11_PROBE"]


def program_path():
    return os.environ["CHARGEMENT_IMAGE"]


class WindowInfo:
    def __init__(self, line):
        fields = line.split()
        self.id = fields[0]
        self.mapped = fields[1] == "1"
        self.x, self.y, self.width, self.height = (int(v) for v in fields[2:6])
        self.pid = int(fields[6])
        self.name = b"" if fields[7] == "-" else bytes.fromhex(fields[7])


class Screenshot:
    """The on-screen part of a window, as RGB; (left, top) is its offset in the window."""

    def __init__(self, left, top, width, height, rgb):
        self.left, self.top, self.width, self.height, self.rgb = left, top, width, height, rgb

    def pixel(self, x, y):
        i = 3 * ((y - self.top) * self.width + (x - self.left))
        return tuple(self.rgb[i:i + 3])

    def row_bytes(self, y, x0=0, x1=None):
        x1 = self.width if x1 is None else x1
        start = 3 * ((y - self.top) * self.width + (x0 - self.left))
        return self.rgb[start:start + 3 * (x1 - x0)]

    def cell_colours(self, row, column):
        """The set of colours in text cell (row, column), both 1-based, 8x16 cells."""
        colours = set()
        for y in range((row - 1) * 16, row * 16):
            line = self.row_bytes(y, (column - 1) * 8, column * 8)
            for i in range(0, len(line), 3):
                colours.add(tuple(line[i:i + 3]))
        return colours


class Program:
    """chargement-image copied with an optional picture into a folder of its own and started
    from another folder; or, with `in_place`, the given executable run where it lies."""

    def __init__(self, xvfb, picture=None, env=None, in_place=None):
        self.folder = self.elsewhere = None
        if in_place:
            self.executable = in_place
        else:
            self.folder = tempfile.mkdtemp(prefix="chargement-e2e-")
            self.elsewhere = tempfile.mkdtemp(prefix="chargement-cwd-")
            self.executable = os.path.join(self.folder, "chargement-image")
            shutil.copy2(program_path(), self.executable)
            if picture is not None:
                with open(os.path.join(self.folder, "image.jpg"), "wb") as f:
                    f.write(picture)
        self.xvfb = xvfb
        # Without a server of its own the program gets exactly the environment given.
        self.env = dict(env) if env is not None else dict(xvfb.env)
        pipe = None if in_place else subprocess.PIPE
        self.process = subprocess.Popen([self.executable], cwd=self.elsewhere, env=self.env,
                                        stdout=pipe, stderr=pipe)
        self.stdout = self.stderr = None
        self._window = None

    # --- the X side -------------------------------------------------------------------------
    def probe(self, *args, binary=False):
        result = subprocess.run([probe_path(), *args], env=self.xvfb.env, capture_output=True)
        return result.returncode, (result.stdout if binary else result.stdout.decode())

    def windows(self):
        rc, out = self.probe("tree")
        return [WindowInfo(line) for line in out.splitlines() if line.strip()] if rc == 0 else []

    def window(self):
        """The program's own window, once it is mapped."""
        if self._window is None:
            def find():
                for w in self.windows():
                    if w.pid == self.process.pid and w.mapped:
                        return w
                self.assert_running()
                return None
            self._window = wait_for("the program's window", find)
        return self._window

    def geometry(self):
        for w in self.windows():
            if w.id == self.window().id:
                return w
        return None

    def find_box(self, title):
        """A mapped window whose raw WM_NAME bytes are `title` (SDL's boxes store UTF-8)."""
        def find():
            for w in self.windows():
                if w.mapped and w.name == title:
                    return w
            self.assert_running()
            return None
        return wait_for("the box %r" % title, find)

    def screenshot(self, window_id=None):
        rc, out = self.probe("grab", window_id or self.window().id, binary=True)
        if rc != 0:
            return None
        header, _, rgb = out.partition(b"\n")
        _, left, top, width, height = header.split()
        return Screenshot(int(left), int(top), int(width), int(height), rgb)

    def wait_screen(self, what, condition, deadline=DEADLINE, explain=None):
        """Takes screenshots until `condition(shot)` holds; returns that screenshot. On a time-out
        `explain(last screenshot)` says what was still wrong."""
        last = []

        def check():
            self.assert_running()
            shot = self.screenshot()
            if shot is None:
                return None
            last[:] = [shot]
            return shot if condition(shot) else None
        try:
            return wait_for(what, check, deadline)
        except TimedOut as timed_out:
            if explain is None or not last:
                raise
            raise TimedOut("%s; still: %s" % (timed_out, explain(last[0]))) from None

    def key(self, *names, window=None):
        command = ["xdotool", "key"]
        if window:
            command += ["--window", window]
        subprocess.run(command + list(names), env=self.xvfb.env, check=True)

    def close_window(self, window_id=None):
        return self.probe("close", window_id or self.window().id)[0]

    # --- the process side -------------------------------------------------------------------
    def assert_running(self):
        if self.process.poll() is not None:
            _, err = self.process.communicate()
            raise AssertionError("chargement-image ended with %d: %s" %
                                 (self.process.returncode, (err or b"").decode(errors="replace")))

    def wait_exit(self, deadline=DEADLINE):
        try:
            self.process.wait(deadline)
        except subprocess.TimeoutExpired:
            raise TimedOut("chargement-image did not end within %.0f s" % deadline)
        self.stdout, self.stderr = self.process.communicate()
        return self.process.returncode

    def stop(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        for folder in (self.folder, self.elsewhere):
            if folder:
                shutil.rmtree(folder, ignore_errors=True)


# --- the text screen --------------------------------------------------------------------------
def is_text_screen(shot):
    return shot.width == 640 and shot.height == 400 and shot.left == 0 and shot.top == 0


def cell_has(shot, row, column, colour):
    """The cell shows `colour` on black and nothing else."""
    return shot.cell_colours(row, column) == {BLACK, colour}


def bright_letters(shot):
    """How many letters of "Chargement" (row 3 from column 3) are bright red; -1 when the text
    screen is not what is shown."""
    if not is_text_screen(shot):
        return -1
    count = 0
    while count < 10 and cell_has(shot, 3, 3 + count, BRIGHT_RED):
        count += 1
    return count


def wait_loading_message(program):
    return program.wait_screen("the loading message",
                               lambda s: is_text_screen(s) and cell_has(s, 3, 3, RED))


def hurry_through_loading(program, steps=10):
    """Presses a key for each step of the counting loop; a key that falls between two waits is
    lost, and then the step simply takes its second. A picture that follows must not be 640x400,
    or its arrival would not show. Returns the last screenshot."""
    shot = wait_loading_message(program)
    for step in range(1, steps + 1):
        program.key("space")
        shot = program.wait_screen("step %d" % step,
                                   lambda s: not is_text_screen(s) or bright_letters(s) >= step)
    return shot


# --- pictures the tests make themselves -------------------------------------------------------
def png_rgb(width, height, rgb):
    """A PNG (8-bit RGB, no filter) holding `rgb`, rows top to bottom."""
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))
    stride = 3 * width
    raw = b"".join(b"\0" + rgb[y * stride:(y + 1) * stride] for y in range(height))
    return (b"\x89PNG\r\n\x1a\n" +
            chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 6)) + chunk(b"IEND", b""))


def bmp_rgb(width, height, rgb):
    """A 24-bit bottom-up BMP holding `rgb`, rows top to bottom."""
    stride = (3 * width + 3) & ~3
    rows = []
    for y in range(height - 1, -1, -1):
        line = rgb[3 * width * y:3 * width * (y + 1)]
        bgr = bytearray(line)
        bgr[0::3], bgr[2::3] = line[2::3], line[0::3]
        rows.append(bytes(bgr) + b"\0" * (stride - 3 * width))
    pixels = b"".join(rows)
    header = struct.pack("<2sIHHI", b"BM", 54 + len(pixels), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    return header + info + pixels


def pattern(width, height):
    """Colours that differ from pixel to pixel, so that a shifted or mirrored tile shows."""
    out = bytearray(3 * width * height)
    for y in range(height):
        row = bytes(v for x in range(width)
                    for v in ((x * 7 + y) & 255, (y * 5 + (x >> 3)) & 255, ((x >> 8) * 40 + 30) & 255))
        out[3 * width * y:3 * width * (y + 1)] = row
    return bytes(out)


def with_band(width, height, rgb):
    """The picture as the closing prompt leaves it: text row (height div 16) black."""
    rows = height // 16
    if rows == 0:
        return rgb
    out = bytearray(rgb)
    start = 3 * width * (rows - 1) * 16
    out[start:start + 3 * width * 16] = bytes(3 * width * 16)
    return bytes(out)
