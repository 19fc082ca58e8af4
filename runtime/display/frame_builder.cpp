#include "runtime/display/frame_builder.h"

#include <utility>

#include "runtime/display/build_frame.h"
#include "runtime/display/redraw_request.h"
#include "runtime/window/backend.h"

namespace display {

frame_builder::frame_builder(source_reader read, frame_exchange& out)
    : read_(std::move(read)), out_(out) {}

bool frame_builder::tick() {
  // A redraw wants the screen as it is: asked as if nothing had been seen yet.
  std::optional<screen::display_source> source =
      read_(take_redraw_request() ? nothing_seen : seen_);
  if (!source) return false;
  // Seen even when it cannot be drawn: a broken source is not rebuilt on every wake.
  seen_ = source->change_counter;
  frame built = build_frame(*source);
  // The snapshot's cells are not needed any more; drop them before handing the frame over.
  source.reset();
  if (!built.pixels) return false;
  out_.publish(std::move(built));
  if (window::backend* b = window::current()) b->frame_published();
  return true;
}

}  // namespace display
