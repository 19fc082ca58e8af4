#include "runtime/window/sdl/frame_presenter.h"

#include <algorithm>

namespace window::sdl {

frame_presenter::~frame_presenter() { release(); }

void frame_presenter::init() {
  GLint max_texture = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &max_texture);
  GLint max_viewport[2] = {0, 0};
  glGetIntegerv(GL_MAX_VIEWPORT_DIMS, max_viewport);
  // A tile is drawn through a viewport of its own size, so it must fit both limits.
  max_tile_side_ = std::max(64, std::min({max_texture, max_viewport[0], max_viewport[1]}));

  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_LIGHTING);
  glEnable(GL_TEXTURE_2D);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glClearColor(0.0F, 0.0F, 0.0F, 1.0F);
}

void frame_presenter::release() {
  for (auto& t : tiles_) glDeleteTextures(1, &t.texture);
  tiles_.clear();
  width_ = 0;
  height_ = 0;
}

void frame_presenter::upload(const display::frame& frame) {
  const auto* pixels = frame.pixels.get();
  if (pixels == nullptr || frame.width <= 0 || frame.height <= 0 ||
      pixels->width != frame.width || pixels->height != frame.height || !pixels->data) {
    return;
  }
  const bool same_layout = frame.width == width_ && frame.height == height_ && !tiles_.empty();
  if (!same_layout) {
    // Free the old textures first: with big pictures two sets would not fit.
    release();
    for (const tile& area : plan_tiles(frame.width, frame.height, max_tile_side_)) {
      texture_tile t;
      t.area = area;
      glGenTextures(1, &t.texture);
      glBindTexture(GL_TEXTURE_2D, t.texture);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
      tiles_.push_back(t);
    }
    width_ = frame.width;
    height_ = frame.height;
  }

  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, frame.width);
  for (const auto& t : tiles_) {
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, t.area.x);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, t.area.y);
    glBindTexture(GL_TEXTURE_2D, t.texture);
    // 0xAARRGGBB words are blue, green, red, alpha in memory.
    if (same_layout) {
      glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, t.area.width, t.area.height, GL_BGRA,
                      GL_UNSIGNED_INT_8_8_8_8_REV, pixels->data.get());
    } else {
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.area.width, t.area.height, 0, GL_BGRA,
                   GL_UNSIGNED_INT_8_8_8_8_REV, pixels->data.get());
    }
  }
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
  glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
}

void frame_presenter::draw(int drawable_width, int drawable_height) const {
  (void)drawable_width;  // glClear covers the whole drawable whatever the viewport
  glClear(GL_COLOR_BUFFER_BIT);
  for (const auto& t : tiles_) {
    // GL counts rows from the bottom; frames count them from the top.
    const int bottom = drawable_height - (t.area.y + t.area.height);
    glViewport(t.area.x, bottom, t.area.width, t.area.height);
    glBindTexture(GL_TEXTURE_2D, t.texture);
    glBegin(GL_QUADS);
    glTexCoord2f(0.0F, 1.0F);
    glVertex2f(-1.0F, -1.0F);
    glTexCoord2f(1.0F, 1.0F);
    glVertex2f(1.0F, -1.0F);
    glTexCoord2f(1.0F, 0.0F);
    glVertex2f(1.0F, 1.0F);
    glTexCoord2f(0.0F, 0.0F);
    glVertex2f(-1.0F, 1.0F);
    glEnd();
  }
}

}  // namespace window::sdl
