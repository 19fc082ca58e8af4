/* picture_probe WINDOW WIDTH HEIGHT RRGGBB: watches WINDOW (an id) and reports when it shows
 * a picture: the window is WIDTH×HEIGHT and its top-right pixel is within 24 per channel of
 * RRGGBB. Prints "ready" once it watches, then "visible SECONDS" on CLOCK_MONOTONIC (the
 * clock of Python's time.monotonic), checking after every Damage report. Gives up after 60 s.
 * Needs the DAMAGE extension. */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>
#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

static double now_s(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec + t.tv_nsec / 1e9;
}

static int ignore_errors(Display* d, XErrorEvent* e) {
  (void)d;
  (void)e;
  return 0;
}

static int near(unsigned long a, unsigned long b) { return (a > b ? a - b : b - a) <= 24; }

static int shows_picture(Display* d, Window w, int width, int height, unsigned long rgb) {
  XWindowAttributes a;
  if (!XGetWindowAttributes(d, w, &a) || a.width != width || a.height != height) return 0;
  XImage* image = XGetImage(d, w, width - 1, 0, 1, 1, AllPlanes, ZPixmap);
  if (!image) return 0;
  const unsigned long p = XGetPixel(image, 0, 0);
  const int match = near((p & image->red_mask) >> 16, rgb >> 16) &&
                    near((p & image->green_mask) >> 8, (rgb >> 8) & 0xFF) &&
                    near(p & image->blue_mask, rgb & 0xFF);
  XDestroyImage(image);
  return match;
}

int main(int argc, char** argv) {
  if (argc < 5) return 2;
  Display* d = XOpenDisplay(NULL);
  int damage_event = 0, damage_error = 0;
  if (!d || !XDamageQueryExtension(d, &damage_event, &damage_error)) {
    fprintf(stderr, "picture_probe: no display with the DAMAGE extension\n");
    return 2;
  }
  XSetErrorHandler(ignore_errors);
  const Window w = (Window)strtoul(argv[1], NULL, 0);
  const int width = atoi(argv[2]), height = atoi(argv[3]);
  const unsigned long rgb = strtoul(argv[4], NULL, 16);
  Damage damage = XDamageCreate(d, w, XDamageReportNonEmpty);
  XSync(d, False);
  printf("ready\n");
  fflush(stdout);

  const double start = now_s();
  while (now_s() - start < 60) {
    if (XPending(d) == 0) {
      struct pollfd p = {ConnectionNumber(d), POLLIN, 0};
      poll(&p, 1, 100);
      continue;
    }
    XEvent e;
    XNextEvent(d, &e);
    if (e.type != damage_event + XDamageNotify) continue;
    XDamageSubtract(d, damage, None, None);
    if (shows_picture(d, w, width, height, rgb)) {
      printf("visible %.6f\n", now_s());
      XCloseDisplay(d);
      return 0;
    }
  }
  printf("never\n");
  XCloseDisplay(d);
  return 1;
}
