#!/usr/bin/env bash
# Builds chargement-image into build/ and runs it. With no DISPLAY it runs the program in a
# private Xvfb instead, saves screenshots of the loading screen and of the picture with its
# closing band in build/screenshots/, then closes the window.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build"

bash "$root/scripts/install-deps.sh"
cmake -S "$root" -B "$build" -G Ninja >/dev/null
targets=(chargement-image)
if [ -z "${DISPLAY:-}" ]; then targets+=(x11_probe); fi
# The default picture, where the build knows how to make it.
if cmake --build "$build" --target help | grep -q '^default_picture:'; then
  targets+=(default_picture)
fi
cmake --build "$build" --target "${targets[@]}"

program="$build/app/chargement-image"
if [ ! -f "$build/app/image.jpg" ]; then
  echo "run: no image.jpg beside the program; it will show the error box" >&2
fi

if [ -n "${DISPLAY:-}" ]; then
  exec "$program" "$@"
fi

export CHARGEMENT_IMAGE="$program"
export X11_PROBE="$build/tests/e2e/x11_probe"
export SCREENSHOT_DIR="$build/screenshots"
mkdir -p "$SCREENSHOT_DIR"
exec python3 -B - "$root/tests/e2e" <<'PYTHON'
import os
import sys
import time

sys.path.insert(0, sys.argv[1])
import harness  # noqa: E402

out = os.environ["SCREENSHOT_DIR"]


def save(shot, name):
    path = os.path.join(out, name)
    with open(path, "wb") as f:
        f.write(harness.png_rgb(shot.width, shot.height, shot.rgb))
    return path


with harness.Xvfb(1920, 1200) as xvfb:
    program = harness.Program(xvfb, in_place=os.environ["CHARGEMENT_IMAGE"])
    try:
        saved = []
        # A key ends each one-second wait; stop half way for the loading screen's picture.
        saved.append(save(harness.hurry_through_loading(program, 5), "loading-screen.png"))
        for step in range(6, 11):
            program.key("space")
            program.wait_screen("letter %d" % step, lambda s: not harness.is_text_screen(s) or
                                harness.bright_letters(s) >= step)

        def picture_or_box():
            shot = program.screenshot()
            if shot is not None and not harness.is_text_screen(shot):
                return ("picture", shot)
            for w in program.windows():
                if w.mapped and w.name.startswith(b"Unhandled Error"):
                    return ("box", w)
            return None

        kind, found = harness.wait_for("the picture or the error box", picture_or_box)
        if kind == "box":
            saved.append(save(program.screenshot(), "error-box.png"))
            program.key("Return", window=found.id)
            # Yes: the prompt comes on the text screen's last row.
            shot = program.wait_screen("the closing prompt", lambda s: harness.is_text_screen(s)
                                       and harness.cell_has(s, 25, 1, harness.LIGHT_GREY))
        else:
            # The closing band: a black text row across the picture.
            band = found.height // 16
            def has_band(s):
                if band == 0 or harness.is_text_screen(s):
                    return band == 0
                row = (band - 1) * 16
                return all(s.row_bytes(y) == bytes(3 * s.width) for y in (row, row + 15))
            shot = program.wait_screen("the picture with its band", has_band)
        saved.append(save(shot, "picture-with-band.png" if kind == "picture" else "prompt.png"))
        program.close_window()
        code = program.wait_exit()
        print("run: chargement-image ended with exit code %d" % code)
        print("run: screenshots:")
        for path in saved:
            print("  " + path)
    finally:
        program.stop()
PYTHON
