// Comparing a decoded picture with the pixels a test encoded. Needs GoogleTest and
// sample_pictures.h. Test thread.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "runtime/screen/pixel_buffer.h"
#include "sample_pictures.h"

namespace picture_checks {

// Same size, every channel within `tolerance` of the expected one, alpha exact.
inline testing::AssertionResult matches(const screen::pixel_buffer* picture,
                                        const sample_pictures::rgba_picture& expected,
                                        int tolerance) {
  // Lets callers pass the result of a failed load directly and get a test failure instead of a
  // crash.
  if (!picture) return testing::AssertionFailure() << "no picture";
  if (picture->width != expected.width || picture->height != expected.height) {
    return testing::AssertionFailure() << "size " << picture->width << "x" << picture->height
                                       << ", expected " << expected.width << "x" << expected.height;
  }
  // Largest colour difference so far; it never exceeds `tolerance`, because a larger one returns
  // at once.
  int worst = 0;
  for (int y = 0; y < expected.height; ++y) {
    for (int x = 0; x < expected.width; ++x) {
      // Both words hold alpha in the top byte, then red, green and blue, so they can be compared
      // byte by byte.
      const std::uint32_t got = picture->row(y)[x];
      const std::uint32_t want = expected.bgra_word(x, y);
      // Alpha is compared apart from the colours, so a tolerance meant for lossy colour does not
      // hide a wrong alpha.
      if ((got >> 24) != (want >> 24)) {
        return testing::AssertionFailure()
               << "alpha at (" << x << "," << y << "): " << std::hex << got << " expected " << want;
      }
      // Shifts 0, 8 and 16 pick blue, green and red; the top byte is already done.
      for (int shift = 0; shift < 24; shift += 8) {
        // The casts to int matter: 16 against 18 gives -2 and so 2, where unsigned subtraction
        // would wrap round.
        const int d = std::abs(static_cast<int>((got >> shift) & 0xFF) -
                               static_cast<int>((want >> shift) & 0xFF));
        if (d > tolerance) {
          return testing::AssertionFailure()
                 << "pixel (" << x << "," << y << "): " << std::hex << got << " expected " << want;
        }
        if (d > worst) worst = d;
      }
    }
  }
  return testing::AssertionSuccess() << "largest channel difference " << worst;
}

}  // namespace picture_checks
