// Channel order fix-ups between the RGBA byte order that decoders produce and the BGRA order
// of a 32-bit image. Needs nothing. Pure functions: any thread.
#pragma once

#include <cstddef>
#include <cstdint>

namespace pictures {

// `count` pixels of R,G,B,A bytes from `rgba` into B,G,R,A pixels at `bgra` (no overlap).
void copy_rgba_as_bgra(const std::uint8_t* rgba, std::uint32_t* bgra, std::size_t count);
// The same change made in place, for a buffer a decoder filled with R,G,B,A bytes.
void rgba_to_bgra_in_place(std::uint32_t* pixels, std::size_t count);

}  // namespace pictures
