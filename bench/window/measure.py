"""Window figures for chargement-image, each in a private Xvfb:

  start-up   exec to the first frame shown, against bare_window in the same run (medians)
  cpu        CPU time of the whole process over 5 s in the counting loop's waits, and at the
             closing prompt, as a share of one core (/proc/PID/stat and schedstat)
  memory     peak resident memory with a 24-megapixel picture on screen, above the loading
             screen's resident memory, against the picture's 96 MB
  latency    the tenth key of the counting loop to the picture shown whole, for a 2-megapixel
             and a 24-megapixel JPEG (medians)

Usage: python3 bench/window/measure.py BUILD_DIR [start-up|cpu|memory|latency ...]
BUILD_DIR holds app/chargement-image, tests/e2e/x11_probe and bench/window/{bare_window,
first_frame_probe,picture_probe}. Needs ImageMagick's convert for the JPEG pictures.
"""

import os
import statistics
import subprocess
import sys
import time

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "..", "..", "tests", "e2e"))
import harness  # noqa: E402

build = os.path.abspath(sys.argv[1])
which = sys.argv[2:] or ["start-up", "cpu", "memory", "latency"]
os.environ.setdefault("CHARGEMENT_IMAGE", os.path.join(build, "app", "chargement-image"))
os.environ.setdefault("X11_PROBE", os.path.join(build, "tests", "e2e", "x11_probe"))
CLOCK_TICK = os.sysconf("SC_CLK_TCK")


def cpu_seconds(pid):
    """(utime+stime from /proc/PID/stat, the sum of every thread's schedstat run time)."""
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    ticks = int(fields[11]) + int(fields[12])
    run_ns = 0
    for task in os.listdir("/proc/%d/task" % pid):
        try:
            with open("/proc/%d/task/%s/schedstat" % (pid, task)) as f:
                run_ns += int(f.read().split()[0])
        except OSError:
            pass
    return ticks / CLOCK_TICK, run_ns / 1e9


def thread_run_seconds(pid):
    """Run time per thread, grouped: the window's thread (the process's first), Mesa's
    rendering threads, and each other thread by its id's offset from the first."""
    groups = {}
    for task in os.listdir("/proc/%d/task" % pid):
        try:
            with open("/proc/%d/task/%s/comm" % (pid, task)) as f:
                name = f.read().strip()
            with open("/proc/%d/task/%s/schedstat" % (pid, task)) as f:
                run = int(f.read().split()[0]) / 1e9
        except OSError:
            continue
        if int(task) == pid:
            key = "window thread"
        elif name.startswith("llvmpipe"):
            key = "GL renderer"
        else:
            key = "thread +%d" % (int(task) - pid)
        groups[key] = groups.get(key, 0.0) + run
    return groups


def memory_kib(pid, field):
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith(field + ":"):
                return int(line.split()[1])
    return 0


def first_frame(xvfb, program):
    out = subprocess.run([os.path.join(build, "bench", "window", "first_frame_probe"), program],
                         env=xvfb.env, capture_output=True, text=True, check=True).stdout.split()
    return float(out[1]), float(out[3])


def start_up(runs=15):
    ours = os.environ["CHARGEMENT_IMAGE"]
    bare = os.path.join(build, "bench", "window", "bare_window")
    with harness.Xvfb() as xvfb:
        first_frame(xvfb, bare)  # warm the caches of both before counting
        first_frame(xvfb, ours)
        results = {"bare_window": [], "chargement-image": []}
        for _ in range(runs):
            for name, path in (("bare_window", bare), ("chargement-image", ours)):
                results[name].append(first_frame(xvfb, path))
    print("start-up, exec to first frame shown (median of %d, ms):" % runs)
    medians = {}
    for name, values in results.items():
        mapped = statistics.median(v[0] for v in values)
        frame = statistics.median(v[1] for v in values)
        medians[name] = frame
        print("  %-17s window mapped %6.1f   first frame %6.1f   (frames %.1f .. %.1f)" %
              (name, mapped, frame, min(v[1] for v in values), max(v[1] for v in values)))
    print("  ratio %.2f (goal <= 1.2)" % (medians["chargement-image"] / medians["bare_window"]))


def cpu_share(pid, seconds=5.0):
    a, threads_a = cpu_seconds(pid), thread_run_seconds(pid)
    start = time.monotonic()
    time.sleep(seconds)
    b, threads_b = cpu_seconds(pid), thread_run_seconds(pid)
    elapsed = time.monotonic() - start
    shares = {k: (v - threads_a.get(k, 0.0)) / elapsed for k, v in threads_b.items()}
    detail = ", ".join("%s %.2f %%" % (k, 100 * v) for k, v in sorted(shares.items()) if v > 0)
    return (b[0] - a[0]) / elapsed, (b[1] - a[1]) / elapsed, detail


def cpu():
    with harness.Xvfb() as xvfb:
        program = harness.Program(xvfb)
        try:
            harness.wait_loading_message(program)
            ticks, sched, detail = cpu_share(program.process.pid)
            print("cpu over 5 s in the counting loop's waits: %.2f %% of a core "
                  "(stat ticks: %.1f %%) (goal <= 0.5 %%)" % (100 * sched, 100 * ticks))
            print("  by thread: " + detail)
        finally:
            program.stop()
        width, height = 800, 500  # not the text screen's size, so its arrival shows
        picture = harness.png_rgb(width, height, harness.pattern(width, height))
        program = harness.Program(xvfb, picture)
        try:
            harness.hurry_through_loading(program)
            band = (height // 16 - 1) * 16
            program.wait_screen("the closing band",
                                lambda s: s.row_bytes(band) == bytes(3 * width) and
                                s.row_bytes(0) != bytes(3 * width))
            ticks, sched, detail = cpu_share(program.process.pid)
            print("cpu over 5 s at the closing prompt:         %.2f %% of a core "
                  "(stat ticks: %.1f %%) (goal <= 0.5 %%)" % (100 * sched, 100 * ticks))
            print("  by thread: " + detail)
        finally:
            program.stop()


TOP_COLOUR = "2040c0"  # the gradient pictures' first row


def gradient_jpeg(width, height):
    return subprocess.run(["convert", "-size", "%dx%d" % (width, height),
                           "gradient:#%s-#f0a020" % TOP_COLOUR, "-quality", "90", "jpg:-"],
                          capture_output=True, check=True).stdout


def memory():
    width, height = 6000, 4000
    jpeg = gradient_jpeg(width, height)
    picture_mib = width * height * 4 / 2**20
    with harness.Xvfb(width + 200, height + 200) as xvfb:
        program = harness.Program(xvfb, jpeg)
        try:
            pid = program.process.pid
            harness.wait_loading_message(program)
            baseline = memory_kib(pid, "VmRSS")
            harness.hurry_through_loading(program)
            band = (height // 16 - 1) * 16

            def band_drawn():
                shot = program.screenshot()
                return shot is not None and shot.top == 0 and shot.height == height and \
                    shot.row_bytes(band) == bytes(3 * shot.width) and \
                    shot.row_bytes(band - 1) != bytes(3 * shot.width)
            harness.wait_for("the closing band", band_drawn, 60)
            peak = memory_kib(pid, "VmHWM")
            now = memory_kib(pid, "VmRSS")
            above = (peak - baseline) / 1024
            print("memory with a %dx%d picture: baseline %.0f MiB, peak %.0f MiB, now %.0f MiB" %
                  (width, height, baseline / 1024, peak / 1024, now / 1024))
            print("  peak above baseline %.0f MiB = %.2f x the picture's %.0f MiB (goal <= 2.2)" %
                  (above, above / picture_mib, picture_mib))
        finally:
            program.stop()


def picture_latency(xvfb, jpeg, width, height):
    """Seconds from the tenth key to the picture's top-right pixel shown, and xdotool's own
    time, which the figure includes."""
    program = harness.Program(xvfb, jpeg)
    try:
        harness.hurry_through_loading(program, steps=9)
        probe = subprocess.Popen([os.path.join(build, "bench", "window", "picture_probe"),
                                  program.window().id, str(width), str(height), TOP_COLOUR],
                                 env=xvfb.env, stdout=subprocess.PIPE, text=True)
        try:
            if probe.stdout.readline().strip() != "ready":
                raise RuntimeError("picture_probe did not start")
            pressed = time.monotonic()
            program.key("space")
            sent = time.monotonic()
            answer = probe.stdout.readline().split()
        finally:
            probe.wait(90)
        if len(answer) != 2 or answer[0] != "visible":
            raise RuntimeError("the picture was never shown whole")
        return float(answer[1]) - pressed, sent - pressed
    finally:
        program.stop()


def latency():
    for (width, height), runs in (((1600, 1250), 7), ((6000, 4000), 5)):
        jpeg = gradient_jpeg(width, height)
        results = []
        with harness.Xvfb(width + 200, height + 200) as xvfb:
            for _ in range(runs):
                results.append(picture_latency(xvfb, jpeg, width, height))
        shown = sorted(1000 * r[0] for r in results)
        print("picture latency, %dx%d JPEG (%.1f MP), tenth key to the picture shown: median "
              "%.0f ms (%s; xdotool's part %.0f ms)" %
              (width, height, width * height / 1e6, statistics.median(shown),
               " ".join("%.0f" % v for v in shown),
               statistics.median(1000 * r[1] for r in results)))


for name in which:
    {"start-up": start_up, "cpu": cpu, "memory": memory, "latency": latency}[name]()
