// Draws frames with legacy OpenGL through one small streaming texture: tile by tile, the
// frame's BGRA pixels go straight from its memory into the texture and the tile is drawn as a
// textured quad in a viewport of its own size, pixel for pixel. It holds a frame only until the
// caller drops it after the swap. Needs GLEW initialised in a current context. Main thread only.
#pragma once

#include <GL/glew.h>

#include <cstdint>

#include "runtime/display/frames.h"

namespace window::sdl {

// The streaming texture's side unless the context allows less: small enough that the texture
// costs little next to a big picture, big enough that a text screen is a single tile.
inline constexpr std::int32_t streaming_side = 1024;

class frame_presenter {
 public:
  frame_presenter() = default;
  ~frame_presenter();
  frame_presenter(const frame_presenter&) = delete;
  frame_presenter& operator=(const frame_presenter&) = delete;

  // Reads the context's limits and makes the streaming texture; call once the context is
  // current.
  void init();
  // The side of the tiles a frame is drawn in.
  std::int32_t tile_side() const { return tile_side_; }

  // Keeps `frame` to be drawn, in place of any frame held. A frame whose pixels are missing or
  // do not match its size is refused: false, and the frame held is kept.
  bool take(display::frame frame);
  bool has_frame() const { return frame_.pixels != nullptr; }
  std::int32_t width() const { return frame_.width; }
  std::int32_t height() const { return frame_.height; }

  // Clears a drawable of drawable_width×drawable_height to black and draws the frame held at
  // its top-left corner, skipping tiles that lie outside it; with no frame held, only clears.
  void draw(int drawable_width, int drawable_height) const;

  // Lets go of the frame's pixels: once it has been swapped, the picture it shares must not
  // stay shared, or the screen's next change would copy it first.
  void drop_frame() { frame_ = display::frame{}; }

 private:
  std::int32_t tile_side_ = 0;
  GLuint texture_ = 0;
  display::frame frame_;
};

}  // namespace window::sdl
