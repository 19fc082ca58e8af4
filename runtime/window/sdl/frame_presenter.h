// Draws frames with legacy OpenGL: the frame's BGRA pixels go into one texture per tile, and
// each tile is drawn as a textured quad in a viewport of its own size, pixel for pixel.
// Needs GLEW initialised in a current context. Main thread only (the thread owning the context).
#pragma once

#include <GL/glew.h>

#include <cstdint>
#include <vector>

#include "runtime/display/frames.h"
#include "runtime/window/sdl/tile_layout.h"

namespace window::sdl {

class frame_presenter {
 public:
  frame_presenter() = default;
  ~frame_presenter();
  frame_presenter(const frame_presenter&) = delete;
  frame_presenter& operator=(const frame_presenter&) = delete;

  // Reads the context's limits; call once the context is current.
  void init();
  std::int32_t max_tile_side() const { return max_tile_side_; }

  // Copies the frame's pixels into textures; the caller may drop the pixels afterwards.
  // A frame without pixels is ignored.
  void upload(const display::frame& frame);
  bool has_frame() const { return !tiles_.empty(); }
  std::int32_t width() const { return width_; }
  std::int32_t height() const { return height_; }

  // Clears a drawable of drawable_width×drawable_height to black and draws the uploaded frame
  // at its top-left corner.
  void draw(int drawable_width, int drawable_height) const;

 private:
  struct texture_tile {
    tile area;
    GLuint texture = 0;
  };
  void release();

  std::int32_t max_tile_side_ = 0;
  std::int32_t width_ = 0;
  std::int32_t height_ = 0;
  std::vector<texture_tile> tiles_;
};

}  // namespace window::sdl
