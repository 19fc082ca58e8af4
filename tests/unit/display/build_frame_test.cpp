#include "runtime/display/build_frame.h"

#include <gtest/gtest.h>

#include "runtime/screen/font.h"
#include "tests/unit/display/text_fixture.h"

namespace {

using display_test::blank_text;
using display_test::expected_pixel;
using display_test::put;
using display_test::text_source;

// Compares every pixel; reports the first few differences with their cell.
void expect_matches_font(const screen::text_snapshot& t, const display::frame& f) {
  ASSERT_TRUE(f.pixels);
  ASSERT_EQ(f.width, t.columns * t.cell_width);
  ASSERT_EQ(f.height, t.rows * t.cell_height);
  int reported = 0;
  for (int y = 0; y < f.height && reported < 5; ++y) {
    for (int x = 0; x < f.width && reported < 5; ++x) {
      const std::uint32_t got = f.pixels->row(y)[x];
      const std::uint32_t want = expected_pixel(t, x, y);
      if (got != want) {
        ++reported;
        ADD_FAILURE() << "pixel (" << x << "," << y << ") in cell row " << y / t.cell_height + 1
                      << " column " << x / t.cell_width + 1 << ": got " << std::hex << got
                      << " want " << want;
      }
    }
  }
}

TEST(BuildFrame, LoadingScreenCellsAreTheirGlyphsInPaletteColours) {
  auto t = blank_text();
  t.font = screen::font_8x16.data();  // the real font, as the screen hands it over
  put(t, 3, 3, "Chargement ...", 0x04);
  put(t, 3, 3, "Charg", 0x0C);
  put(t, 25, 1, "Press any key to continue", 0x07);
  const display::frame f = display::build_frame(text_source(t));
  expect_matches_font(t, f);

  // The colours themselves, not only agreement with the reference: a set pixel of the
  // bright red 'C', of the red 'e' and of the light grey 'P', and a clear one of the space.
  auto first_pixel = [&](int row, int column, bool set) {
    const std::uint8_t ch = t.cells[(row - 1) * 80 + column - 1] & 0xFF;
    for (int y = 0; y < 16; ++y) {
      for (int x = 0; x < 8; ++x) {
        if (((t.font[ch * 16 + y] & (0x80 >> x)) != 0) == set) {
          return f.pixels->row((row - 1) * 16 + y)[(column - 1) * 8 + x];
        }
      }
    }
    return 0u;
  };
  EXPECT_EQ(first_pixel(3, 3, true), 0xFFFF5555u);   // bright red
  EXPECT_EQ(first_pixel(3, 8, true), 0xFFAA0000u);   // red
  EXPECT_EQ(first_pixel(25, 1, true), 0xFFAAAAAAu);  // light grey
  EXPECT_EQ(first_pixel(3, 3, false), 0xFF000000u);  // black
}

TEST(BuildFrame, EveryGlyphRowByteIsDrawnLeftmostBitFirst) {
  // All 256 characters under one attribute: with the test font, each scan line of the screen
  // then draws every possible byte somewhere.
  auto t = blank_text();
  for (int i = 0; i < 256; ++i) {
    t.cells[i] = static_cast<std::uint16_t>(i | 0x1E << 8);  // yellow on blue
  }
  expect_matches_font(t, display::build_frame(text_source(t)));
}

TEST(BuildFrame, AttributeBitsGiveForegroundBackgroundAndSteadyBlink) {
  struct attribute_case {
    std::uint8_t attribute;
    std::uint32_t foreground;
    std::uint32_t background;
  };
  const attribute_case cases[] = {
      {0x07, 0xFFAAAAAA, 0xFF000000}, {0x70, 0xFF000000, 0xFFAAAAAA},
      {0x8C, 0xFFFF5555, 0xFF000000},  // blinking bright red: drawn steadily
      {0xF4, 0xFFAA0000, 0xFFAAAAAA},  // blink bit is not part of the background
      {0x1F, 0xFFFFFFFF, 0xFF0000AA},
  };
  // Character 0 of the test font has rows 0x00, 0x35, ...; find a glyph with a full row and an
  // empty row to see both colours.
  const auto& font = display_test::test_font();
  int full_char = -1;
  for (int c = 0; c < 256 && full_char < 0; ++c) {
    if (font[c * 16] == 0xFF) full_char = c;
  }
  ASSERT_GE(full_char, 0);
  for (const auto& c : cases) {
    auto t = blank_text();
    t.cells[0] = static_cast<std::uint16_t>(full_char | c.attribute << 8);
    t.cells[1] = static_cast<std::uint16_t>(0 | c.attribute << 8);  // row 0 of glyph 0 is empty
    const display::frame f = display::build_frame(text_source(t));
    ASSERT_TRUE(f.pixels);
    SCOPED_TRACE(testing::Message() << "attribute " << std::hex << int{c.attribute});
    for (int x = 0; x < 8; ++x) {
      EXPECT_EQ(f.pixels->row(0)[x], c.foreground);
      EXPECT_EQ(f.pixels->row(0)[8 + x], c.background);
    }
    expect_matches_font(t, f);
  }
}

TEST(BuildFrame, CursorIsDrawnOnlyWhileVisibleAndInsideTheScreen) {
  auto t = blank_text(0x07);
  put(t, 4, 10, "A", 0x1E);
  t.cursor_row = 4;
  t.cursor_column = 10;

  t.cursor_visible = false;
  expect_matches_font(t, display::build_frame(text_source(t)));

  t.cursor_visible = true;
  const display::frame f = display::build_frame(text_source(t));
  ASSERT_TRUE(f.pixels);
  for (int y = 0; y < 400; ++y) {
    for (int x = 0; x < 640; ++x) {
      const bool in_cursor = x / 8 == 9 && y / 16 == 3 && y % 16 >= 16 - display::cursor_scan_lines;
      const std::uint32_t want = in_cursor ? 0xFFFFFF55u : expected_pixel(t, x, y);
      ASSERT_EQ(f.pixels->row(y)[x], want) << "pixel " << x << "," << y;
    }
  }

  // A cursor outside the cells draws nothing (and reads no cell out of range).
  for (auto [row, column] : {std::pair{0, 1}, {26, 1}, {1, 0}, {1, 81}}) {
    t.cursor_row = row;
    t.cursor_column = column;
    expect_matches_font(t, display::build_frame(text_source(t)));
  }
}

TEST(BuildFrame, OtherScreenSizesAndCellWidths) {
  struct size_case {
    int columns, rows, cell_width, cell_height;
  };
  const size_case cases[] = {{40, 25, 8, 16}, {80, 50, 8, 8}, {80, 25, 9, 16}, {3, 2, 6, 14}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.columns << "x" << c.rows << " cells of " << c.cell_width
                                    << "x" << c.cell_height);
    screen::text_snapshot t;
    t.columns = c.columns;
    t.rows = c.rows;
    t.cell_width = c.cell_width;
    t.cell_height = c.cell_height;
    t.palette = display_test::standard_palette;
    t.font = display_test::test_font().data();  // 256 × 16 rows covers every cell height here
    for (int i = 0; i < c.columns * c.rows; ++i) {
      t.cells.push_back(static_cast<std::uint16_t>(((i * 7) & 0xFF) | ((i % 128) << 8)));
    }
    expect_matches_font(t, display::build_frame(text_source(t)));
  }
}

TEST(BuildFrame, SourcesThatCannotBeDrawnGiveNoPixels) {
  auto no_font = blank_text();
  no_font.font = nullptr;
  auto few_cells = blank_text();
  few_cells.cells.pop_back();
  auto no_columns = blank_text();
  no_columns.columns = 0;
  auto negative_height = blank_text();
  negative_height.cell_height = -16;
  auto huge = blank_text();  // more pixels than the allocator allows
  huge.cell_height = 1 << 20;
  auto too_tall = blank_text();  // taller than a frame side can say
  too_tall.cell_height = 1 << 27;

  for (const auto& t : {no_font, few_cells, no_columns, negative_height, huge, too_tall}) {
    const display::frame f = display::build_frame(text_source(t));
    EXPECT_FALSE(f.pixels);
  }

  screen::display_source empty_page;
  empty_page.content = std::shared_ptr<const screen::pixel_buffer>();
  EXPECT_FALSE(display::build_frame(empty_page).pixels);
}

TEST(BuildFrame, A32BitPageIsSharedNotCopied) {
  std::shared_ptr<screen::pixel_buffer> page = screen::allocate_pixels(1000, 700);
  ASSERT_TRUE(page);
  for (std::size_t i = 0; i < page->pixel_count(); ++i)
    page->data[i] = static_cast<std::uint32_t>(i);
  screen::display_source source;
  source.change_counter = 9;
  source.content = std::shared_ptr<const screen::pixel_buffer>(page);

  const display::frame f = display::build_frame(source);
  EXPECT_EQ(f.pixels.get(), page.get());
  EXPECT_EQ(f.width, 1000);
  EXPECT_EQ(f.height, 700);
  EXPECT_EQ(f.pixels->row(699)[999], 699u * 1000 + 999);
}

}  // namespace
