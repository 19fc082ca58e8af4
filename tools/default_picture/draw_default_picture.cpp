// Draws the picture shipped beside the program as image.jpg (a landscape of gradients and
// shapes, 800×600) and writes it as a quality-90 JPEG. Needs TurboJPEG. Runs at build time.
#include <turbojpeg.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int width = 800;
constexpr int height = 600;

// Channels run from 0 to 255 but stay fractional while drawing, so repeated blends do not pile up
// rounding errors.
struct rgb {
  double r, g, b;
};

// t = 0 gives a and t = 1 gives b; halfway between reds 40 and 250 is 145. t is not clamped here.
rgb mix(rgb a, rgb b, double t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

class canvas {
 public:
  canvas() : pixels_(static_cast<std::size_t>(width) * height) {}

  // Points outside the picture are ignored, whereas get has no such check and needs coordinates in
  // range.
  void set(int x, int y, rgb c) {
    if (x >= 0 && x < width && y >= 0 && y < height)
      pixels_[static_cast<std::size_t>(y) * width + x] = c;
  }
  rgb get(int x, int y) const { return pixels_[static_cast<std::size_t>(y) * width + x]; }

  // Coverage-weighted blend, so shape edges are smooth (4×4 samples per pixel).
  template <typename Inside>
  void fill(rgb colour, double opacity, Inside inside) {
    // Samples sit at 0.125, 0.375, 0.625 and 0.875 within the pixel. With 8 of 16 inside and
    // opacity 0.5, the colour is mixed in at 0.25.
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        int hits = 0;
        for (int sy = 0; sy < 4; ++sy) {
          for (int sx = 0; sx < 4; ++sx) hits += inside(x + (sx + 0.5) / 4, y + (sy + 0.5) / 4);
        }
        if (hits) set(x, y, mix(get(x, y), colour, opacity * hits / 16.0));
      }
    }
  }

  std::vector<unsigned char> rgb_bytes() const {
    std::vector<unsigned char> out;
    out.reserve(pixels_.size() * 3);
    for (const rgb& c : pixels_) {
      for (double v : {c.r, c.g, c.b}) {
        // Adding 0.5 makes the cast round to nearest; clamping first keeps the sum at 255.5 at
        // most, which still gives 255.
        out.push_back(static_cast<unsigned char>(std::clamp(v, 0.0, 255.0) + 0.5));
      }
    }
    return out;
  }

 private:
  std::vector<rgb> pixels_;
};

// Paints from back to front: each shape covers or tints what is already there, so the order of the
// calls matters.
void draw(canvas& c) {
  const rgb dusk{40, 20, 90}, dawn{250, 150, 90};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // The sky reaches the dawn colour around y = 390, and the sine shifts that point a little
      // from column to column.
      const double t = static_cast<double>(y) / (height * 0.65);
      const double glow = 0.15 * std::sin(x * 0.01);
      c.set(x, y, mix(dusk, dawn, std::clamp(t + glow * t, 0.0, 1.0)));
    }
  }
  // The sun with a soft halo.
  c.fill({255, 230, 120}, 0.35,
         [](double x, double y) { return std::hypot(x - 560, y - 300) < 130; });
  c.fill({255, 240, 170}, 1.0,
         [](double x, double y) { return std::hypot(x - 560, y - 300) < 85; });
  // Two ranges of hills, the nearer one darker.
  c.fill({90, 60, 130}, 1.0, [](double x, double y) {
    // y grows downwards, so being greater than the curve means lying below the ridge.
    return y > 360 + 60 * std::sin(x * 0.012) + 30 * std::sin(x * 0.031 + 1.0);
  });
  c.fill({30, 70, 60}, 1.0, [](double x, double y) {
    return y > 440 + 40 * std::sin(x * 0.008 + 2.0) + 15 * std::sin(x * 0.05);
  });
  // A lake with reflected stripes.
  c.fill({60, 120, 170}, 0.85, [](double x, double y) {
    // An ellipse centred at 240, 530, reaching 190 pixels sideways and 45 up and down.
    return std::pow((x - 240) / 190, 2) + std::pow((y - 530) / 45, 2) < 1;
  });
  for (int i = 0; i < 6; ++i) {
    const double stripe_y = 505 + i * 9;
    c.fill({250, 200, 140}, 0.5, [=](double x, double y) {
      // Stripes shrink towards the viewer: half-width 120 at y = 505, down to 45 at y = 550.
      return std::abs(y - stripe_y) < 1.5 && std::abs(x - 240) < 120 - i * 15;
    });
  }
  // A house: body, roof and a lit window.
  c.fill({200, 180, 150}, 1.0,
         [](double x, double y) { return x > 620 && x < 740 && y > 430 && y < 520; });
  c.fill({150, 40, 40}, 1.0, [](double x, double y) {
    // The apex is at 680, 370. The roof widens to about 77 pixels each side, past the walls' 60,
    // and overlaps their top by two rows so no gap shows.
    return y > 370 && y < 432 && std::abs(x - 680) < (y - 370) * 1.25;
  });
  c.fill({255, 220, 90}, 1.0,
         [](double x, double y) { return x > 650 && x < 690 && y > 450 && y < 485; });
  // Birds: thin arcs.
  for (int i = 0; i < 5; ++i) {
    const double bx = 150 + i * 70, by = 120 + (i % 2) * 30;
    c.fill({30, 20, 40}, 1.0, [=](double x, double y) {
      const double d = std::hypot(x - bx, y - by);
      // Keeps the upper part of a thin ring and cuts a gap at its middle, which leaves two wings.
      return d > 12 && d < 15 && y < by - 2 && std::abs(x - bx) > 2;
    });
  }
}

bool write_jpeg(const std::string& path, const std::vector<unsigned char>& rgb_bytes) {
  tjhandle handle = tjInitCompress();
  if (!handle) return false;
  unsigned char* jpeg = nullptr;
  unsigned long size = 0;
  // Pitch 0 means rows packed without padding, as rgb_bytes makes them. The null jpeg pointer lets
  // TurboJPEG allocate the output, hence tjFree later.
  const int status = tjCompress2(handle, rgb_bytes.data(), width, 0, height, TJPF_RGB, &jpeg, &size,
                                 TJSAMP_420, 90, 0);
  // The message belongs to the handle, so it is read before tjDestroy.
  if (status != 0) std::fprintf(stderr, "default picture: %s\n", tjGetErrorStr2(handle));
  tjDestroy(handle);
  if (status != 0) return false;

  // Written beside the target and renamed, so a half-written picture never stands in its place.
  const std::string partial = path + ".partial";
  std::FILE* out = std::fopen(partial.c_str(), "wb");
  bool ok = out && std::fwrite(jpeg, 1, size, out) == size;
  // fclose comes first in the condition so that the file is closed even after a failed write; its
  // result counts because buffered data may fail to reach the disk only now.
  if (out) ok = std::fclose(out) == 0 && ok;
  tjFree(jpeg);
  ok = ok && std::rename(partial.c_str(), path.c_str()) == 0;
  if (!ok) std::fprintf(stderr, "default picture: cannot write %s\n", path.c_str());
  return ok;
}

}  // namespace

// Exit code 2 means wrong usage and 1 a failed picture, so a build step can stop on either.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT.jpg\n", argv[0]);
    return 2;
  }
  canvas c;
  draw(c);
  return write_jpeg(argv[1], c.rgb_bytes()) ? 0 : 1;
}
