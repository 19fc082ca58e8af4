#include "runtime/window/sdl/frame_presenter.h"

#include <algorithm>
#include <utility>

#include "runtime/window/sdl/tile_layout.h"

namespace window::sdl {
namespace {

bool usable(const display::frame& frame) {
  const auto* pixels = frame.pixels.get();
  return pixels != nullptr && pixels->data && frame.width > 0 && frame.height > 0 &&
         pixels->width == frame.width && pixels->height == frame.height;
}

}  // namespace

frame_presenter::~frame_presenter() {
  if (texture_ != 0) glDeleteTextures(1, &texture_);
}

void frame_presenter::init() {
  GLint max_texture = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &max_texture);
  GLint max_viewport[2] = {0, 0};
  glGetIntegerv(GL_MAX_VIEWPORT_DIMS, max_viewport);
  // A tile is drawn through a viewport of its own size, so it must fit both limits.
  tile_side_ = std::max(64, std::min({streaming_side, max_texture, max_viewport[0],
                                      max_viewport[1]}));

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

  glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // Storage only; the driver commits its memory as tiles are written into it.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, tile_side_, tile_side_, 0, GL_BGRA,
               GL_UNSIGNED_INT_8_8_8_8_REV, nullptr);
}

bool frame_presenter::take(display::frame frame) {
  if (!usable(frame)) return false;
  frame_ = std::move(frame);
  return true;
}

void frame_presenter::draw(int drawable_width, int drawable_height) const {
  glClear(GL_COLOR_BUFFER_BIT);
  if (!has_frame()) return;

  const std::uint32_t* pixels = frame_.pixels->data.get();
  const float side = static_cast<float>(tile_side_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, frame_.width);
  for (const tile& t : plan_tiles(frame_.width, frame_.height, tile_side_)) {
    // A drawable smaller than the frame (the window not grown yet) shows only its top-left.
    if (t.x >= drawable_width || t.y >= drawable_height) continue;
    // Read straight from the frame's memory: no copy of the frame on our side.
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, t.x);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, t.y);
    // 0xAARRGGBB words are blue, green, red, alpha in memory.
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, t.width, t.height, GL_BGRA,
                    GL_UNSIGNED_INT_8_8_8_8_REV, pixels);

    // GL counts rows from the bottom; frames count them from the top. The tile fills the
    // texture's top-left corner: texture row 0 is the tile's top row.
    const int bottom = drawable_height - (t.y + t.height);
    glViewport(t.x, bottom, t.width, t.height);
    const float right = static_cast<float>(t.width) / side;
    const float low = static_cast<float>(t.height) / side;
    glBegin(GL_QUADS);
    glTexCoord2f(0.0F, low);
    glVertex2f(-1.0F, -1.0F);
    glTexCoord2f(right, low);
    glVertex2f(1.0F, -1.0F);
    glTexCoord2f(right, 0.0F);
    glVertex2f(1.0F, 1.0F);
    glTexCoord2f(0.0F, 0.0F);
    glVertex2f(-1.0F, 1.0F);
    glEnd();
  }
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
  glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
}

}  // namespace window::sdl
