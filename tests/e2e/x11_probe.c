/* x11_probe: what the end-to-end tests ask of the X server, one command per run.
 *   tree          every window: id mapped x y width height pid name-hex (root coordinates)
 *   close ID      send WM_DELETE_WINDOW as a window manager would
 *   grab ID       the window's on-screen part: "GRAB x y w h\n" then RGB bytes
 *   icons ID      the images in _NET_WM_ICON, one "WxH" per line
 *   hints ID      "min W H max W H" from WM_NORMAL_HINTS
 *   name ID       raw WM_NAME and _NET_WM_NAME bytes as hex, one per line
 *   cover ID      lays a white window over the window's on-screen part and takes it away
 *                 again, so the window must draw itself anew; "covered 1" once white was seen
 * Exits 2 on a bad command, 3 when the window is gone. */
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static int window_gone = 0;

static int note_error(Display* d, XErrorEvent* e) {
  (void)d;
  (void)e;
  window_gone = 1;
  return 0;
}

static void print_hex(const unsigned char* bytes, unsigned long n) {
  if (n == 0) putchar('-');
  for (unsigned long i = 0; i < n; ++i) printf("%02x", bytes[i]);
}

static int get_property(Display* d, Window w, Atom property, unsigned char** data,
                        unsigned long* count, int* format) {
  Atom type;
  unsigned long after;
  *data = NULL;
  *count = 0;
  if (XGetWindowProperty(d, w, property, 0, 1 << 24, False, AnyPropertyType, &type, format, count,
                         &after, data) != Success || *data == NULL) {
    *count = 0;
    return 0;
  }
  return 1;
}

static void print_tree(Display* d, Window w) {
  Window root, parent, *children = NULL;
  unsigned int n = 0;
  if (!XQueryTree(d, w, &root, &parent, &children, &n)) return;
  Atom pid_atom = XInternAtom(d, "_NET_WM_PID", False);
  for (unsigned int i = 0; i < n; ++i) {
    Window c = children[i];
    XWindowAttributes a;
    window_gone = 0;
    if (!XGetWindowAttributes(d, c, &a) || window_gone) continue;
    int x = 0, y = 0;
    Window dummy;
    XTranslateCoordinates(d, c, root, 0, 0, &x, &y, &dummy);
    long pid = -1;
    unsigned char* data;
    unsigned long count;
    int format;
    if (get_property(d, c, pid_atom, &data, &count, &format)) {
      if (format == 32 && count == 1) pid = (long)*(unsigned long*)data;
      XFree(data);
    }
    printf("0x%lx %d %d %d %d %d %ld ", (unsigned long)c, a.map_state == IsViewable, x, y, a.width,
           a.height, pid);
    if (get_property(d, c, XA_WM_NAME, &data, &count, &format) && format == 8) {
      print_hex(data, count);
      XFree(data);
    } else {
      putchar('-');
    }
    putchar('\n');
    print_tree(d, c);
  }
  if (children) XFree(children);
}

static int send_close(Display* d, Window w) {
  XEvent e;
  memset(&e, 0, sizeof e);
  e.xclient.type = ClientMessage;
  e.xclient.window = w;
  e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = (long)XInternAtom(d, "WM_DELETE_WINDOW", False);
  e.xclient.data.l[1] = CurrentTime;
  XSendEvent(d, w, False, NoEventMask, &e);
  XSync(d, False);
  return window_gone ? 3 : 0;
}

static int grab(Display* d, Window w) {
  XWindowAttributes a;
  if (!XGetWindowAttributes(d, w, &a) || window_gone) return 3;
  Window root = DefaultRootWindow(d), dummy;
  int x = 0, y = 0;
  XTranslateCoordinates(d, w, root, 0, 0, &x, &y, &dummy);
  int sw = DisplayWidth(d, DefaultScreen(d)), sh = DisplayHeight(d, DefaultScreen(d));
  int x0 = x < 0 ? 0 : x, y0 = y < 0 ? 0 : y;
  int x1 = x + a.width > sw ? sw : x + a.width, y1 = y + a.height > sh ? sh : y + a.height;
  if (x1 <= x0 || y1 <= y0) return 3;
  /* From the root, as a person sees it: whatever covers the window is in the picture. */
  XImage* image = XGetImage(d, root, x0, y0, (unsigned)(x1 - x0), (unsigned)(y1 - y0), AllPlanes,
                            ZPixmap);
  if (!image) return 3;
  printf("GRAB %d %d %d %d\n", x0 - x, y0 - y, x1 - x0, y1 - y0);
  unsigned char* row = malloc((size_t)(x1 - x0) * 3);
  for (int j = 0; j < y1 - y0; ++j) {
    for (int i = 0; i < x1 - x0; ++i) {
      unsigned long p = XGetPixel(image, i, j);
      row[3 * i] = (unsigned char)((p & image->red_mask) >> 16);
      row[3 * i + 1] = (unsigned char)((p & image->green_mask) >> 8);
      row[3 * i + 2] = (unsigned char)(p & image->blue_mask);
    }
    fwrite(row, 3, (size_t)(x1 - x0), stdout);
  }
  free(row);
  XDestroyImage(image);
  return 0;
}

static int icons(Display* d, Window w) {
  unsigned char* data;
  unsigned long count;
  int format;
  if (!get_property(d, w, XInternAtom(d, "_NET_WM_ICON", False), &data, &count, &format)) {
    return window_gone ? 3 : 0;
  }
  const unsigned long* items = (const unsigned long*)data;
  unsigned long i = 0;
  while (format == 32 && i + 2 <= count) {
    unsigned long width = items[i], height = items[i + 1];
    if (width * height > count - i - 2) {
      printf("truncated %lux%lu\n", width, height);
      break;
    }
    printf("%lux%lu\n", width, height);
    i += 2 + width * height;
  }
  XFree(data);
  return 0;
}

static int hints(Display* d, Window w) {
  XSizeHints h;
  long supplied = 0;
  memset(&h, 0, sizeof h);
  if (!XGetWMNormalHints(d, w, &h, &supplied)) return window_gone ? 3 : 0;
  printf("min %d %d max %d %d\n", (h.flags & PMinSize) ? h.min_width : -1,
         (h.flags & PMinSize) ? h.min_height : -1, (h.flags & PMaxSize) ? h.max_width : -1,
         (h.flags & PMaxSize) ? h.max_height : -1);
  return 0;
}

static int names(Display* d, Window w) {
  Atom properties[2] = {XA_WM_NAME, XInternAtom(d, "_NET_WM_NAME", False)};
  for (int k = 0; k < 2; ++k) {
    unsigned char* data;
    unsigned long count;
    int format;
    if (get_property(d, w, properties[k], &data, &count, &format) && format == 8) {
      print_hex(data, count);
      XFree(data);
    } else {
      putchar('-');
    }
    putchar('\n');
  }
  return window_gone ? 3 : 0;
}

static int cover(Display* d, Window w) {
  XWindowAttributes a;
  if (!XGetWindowAttributes(d, w, &a) || window_gone) return 3;
  Window root = DefaultRootWindow(d), dummy;
  int x = 0, y = 0;
  XTranslateCoordinates(d, w, root, 0, 0, &x, &y, &dummy);
  XSetWindowAttributes attributes;
  attributes.override_redirect = True;
  attributes.background_pixel = WhitePixel(d, DefaultScreen(d));
  attributes.event_mask = ExposureMask;
  Window lid = XCreateWindow(d, root, x, y, (unsigned)a.width, (unsigned)a.height, 0,
                             CopyFromParent, InputOutput, CopyFromParent,
                             CWOverrideRedirect | CWBackPixel | CWEventMask, &attributes);
  XMapRaised(d, lid);
  XEvent e;
  /* Mapped and painted white by the server once its first Expose arrives. */
  XWindowEvent(d, lid, ExposureMask, &e);
  XSync(d, False);
  int sx = x < 0 ? 0 : x, sy = y < 0 ? 0 : y;
  XImage* image = XGetImage(d, root, sx, sy, 1, 1, AllPlanes, ZPixmap);
  int white = image && XGetPixel(image, 0, 0) == WhitePixel(d, DefaultScreen(d));
  if (image) XDestroyImage(image);
  XDestroyWindow(d, lid);
  XSync(d, False);
  printf("covered %d\n", white);
  return window_gone ? 3 : 0;
}

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  Display* d = XOpenDisplay(NULL);
  if (!d) {
    fprintf(stderr, "x11_probe: cannot open the display\n");
    return 2;
  }
  XSetErrorHandler(note_error);
  int rc = 2;
  if (strcmp(argv[1], "tree") == 0) {
    print_tree(d, DefaultRootWindow(d));
    rc = 0;
  } else if (argc >= 3) {
    Window w = (Window)strtoul(argv[2], NULL, 0);
    if (strcmp(argv[1], "close") == 0) rc = send_close(d, w);
    else if (strcmp(argv[1], "grab") == 0) rc = grab(d, w);
    else if (strcmp(argv[1], "icons") == 0) rc = icons(d, w);
    else if (strcmp(argv[1], "hints") == 0) rc = hints(d, w);
    else if (strcmp(argv[1], "name") == 0) rc = names(d, w);
    else if (strcmp(argv[1], "cover") == 0) rc = cover(d, w);
  }
  fflush(stdout);
  XCloseDisplay(d);
  return rc;
}
