// Rectangles: their looks painted into the back buffer, the frame thickness rule, framing
// another window, and windows without the record.
#include <map>

#include "gfx/draw.h"
#include "gfx/toolkit/controls.h"
#include "toolkit_fixture.h"

namespace toolkit_test {
namespace {
typedef std::vector<std::string> LINES;

class ControlsTest : public ToolkitTest {
 protected:
  void SetUp() override {
    ToolkitTest::SetUp();
    ScrFillRect(0, 0, 0, 0, 640, 480);
  }

  // The back buffer's pixel of a palette colour (drawn in a corner and read back).
  static u16 PixelOf(u8 colour) {
    u16 pixel = 0;
    ScrFillRect(0, colour, 639, 479, 1, 1);
    ScrGrabRect(&pixel, 639, 479, 1, 1);
    return pixel;
  }
  // The screen rectangle as rows of characters, one per pixel: the legend's character for the
  // pixel of that colour, '?' for any other.
  static LINES Picture(i16 x, i16 y, i16 w, i16 h, const std::map<u8, char>& legend) {
    std::map<u16, char> chars;
    for (const auto& [colour, c] : legend) chars[PixelOf(colour)] = c;
    std::vector<u16> pixels(static_cast<size_t>(w * h));
    ScrGrabRect(pixels.data(), x, y, w, h);
    LINES rows;
    for (i16 r = 0; r < h; ++r) {
      std::string row;
      for (i16 c = 0; c < w; ++c) {
        auto it = chars.find(pixels[static_cast<size_t>(r * w + c)]);
        row += it == chars.end() ? '?' : it->second;
      }
      rows.push_back(row);
    }
    return rows;
  }

  u16 MakeRect(u16 wid, i16 x, i16 y, u16 w, u16 h, u16 parent = WIN_ROOT) {
    return Make(wid, x, y, w, h, parent, 0, CLS_RECT);
  }
};

// Fills through the slot, recorded as {colour, x, y, w, h}.
std::vector<std::vector<i32>>& Fills() {
  static std::vector<std::vector<i32>> fills;
  return fills;
}
i16 RecordFill(u32, u8 colour, i16 x, i16 y, i16 w, i16 h) {
  Fills().push_back({colour, x, y, w, h});
  return 0;
}

TEST_F(ControlsTest, RectangleLooksAreFillFrameAndBevelInThatOrder) {
  const std::map<u8, char> legend{{0, '.'}, {1, '1'}, {52, 'F'}, {60, 'R'}};
  struct CASE {
    u16 style;
    u8 frame;
    LINES picture;
  } cases[] = {
      {RECT_FILLED,
       60,
       {"FFFFFFFF", "FFFFFFFF", "FFFFFFFF", "FFFFFFFF", "FFFFFFFF", "FFFFFFFF", "FFFFFFFF",
        "FFFFFFFF"}},
      // Framed alone: the frame takes the fill colour, the frame byte is its thickness.
      {RECT_FRAMED,
       0,
       {"FFFFFFFF", "F......F", "F......F", "F......F", "F......F", "F......F", "F......F",
        "FFFFFFFF"}},
      {RECT_FRAMED,
       3,
       {"FFFFFFFF", "FFFFFFFF", "FFFFFFFF", "FFF..FFF", "FFF..FFF", "FFFFFFFF", "FFFFFFFF",
        "FFFFFFFF"}},
      // Filled and framed: a one-pixel frame in the frame colour.
      {RECT_FILLED | RECT_FRAMED,
       60,
       {"RRRRRRRR", "RFFFFFFR", "RFFFFFFR", "RFFFFFFR", "RFFFFFFR", "RFFFFFFR", "RFFFFFFR",
        "RRRRRRRR"}},
      {RECT_BEVELLED,
       60,
       {"11111111", "1RRRRRR1", "1R1111R1", "1R1FF1R1", "1R1FF1R1", "1R1111R1", "1RRRRRR1",
        "11111111"}},
      // Filled, then bevelled over it.
      {RECT_FILLED | RECT_BEVELLED,
       60,
       {"11111111", "1RRRRRR1", "1R1111R1", "1R1FF1R1", "1R1FF1R1", "1R1111R1", "1RRRRRR1",
        "11111111"}},
      {0,
       60,
       {"........", "........", "........", "........", "........", "........", "........",
        "........"}},
  };
  for (const CASE& c : cases) {
    u16 rect = MakeRect(20, 100, 100, 8, 8);
    EXPECT_EQ(WinSetRectStyle(rect, c.style, 52, c.frame), 0);
    EXPECT_EQ(Picture(100, 100, 8, 8, legend), LINES(8, "........")) << "nothing is redrawn";
    WinSendMessage(rect, MSG_PAINT, 0, 0);
    EXPECT_EQ(Picture(100, 100, 8, 8, legend), c.picture) << "style " << c.style;
    WinDestroyWindow(&rect);
    ScrFillRect(0, 0, 100, 100, 8, 8);
  }
}

TEST_F(ControlsTest, AFrameAloneIsOneTo250PixelsThick) {
  const SCR_FILL_RECT fill = ScrFillRect;
  u16 rect = MakeRect(20, 10, 20, 600, 400);
  for (auto [byte, thickness] :
       {std::pair<u8, i32>{0, 1}, {1, 1}, {3, 3}, {250, 250}, {255, 250}}) {
    WinSetRectStyle(rect, RECT_FRAMED, 52, byte);
    Fills().clear();
    ScrFillRect = RecordFill;
    WinSendMessage(rect, MSG_PAINT, 0, 0);
    ScrFillRect = fill;
    const i32 t = thickness;
    EXPECT_EQ(Fills(), (std::vector<std::vector<i32>>{{52, 10, 20, 600, t},
                                                      {52, 10, 20 + t, t, 400 - 2 * t},
                                                      {52, 610 - t, 20 + t, t, 400 - 2 * t},
                                                      {52, 10, 420 - t, 600, t}}))
        << "frame byte " << int{byte};
  }
}

TEST_F(ControlsTest, RectanglePaintsItsShownChildrenOverItAndNotWhenHidden) {
  const std::map<u8, char> legend{{0, '.'}, {52, 'F'}, {60, 'R'}};
  u16 rect = MakeRect(20, 100, 100, 6, 3);
  u16 inner = MakeRect(21, 102, 101, 2, 1, rect);
  u16 hidden = Make(22, 101, 101, 1, 1, rect, WSTYLE_HIDDEN, CLS_RECT);
  WinSetRectStyle(rect, RECT_FILLED, 52, 0);
  WinSetRectStyle(inner, RECT_FILLED, 60, 0);
  WinSetRectStyle(hidden, RECT_FILLED, 60, 0);
  WinSendMessage(rect, MSG_PAINT, 0, 0);
  EXPECT_EQ(Picture(100, 100, 6, 3, legend), (LINES{"FFFFFF", "FFRRFF", "FFFFFF"}));

  ScrFillRect(0, 0, 100, 100, 6, 3);
  WinSendMessage(rect, MSG_HIDE, 0, 0);
  WinSendMessage(rect, MSG_PAINT, 0, 0);
  EXPECT_EQ(Picture(100, 100, 6, 3, legend), LINES(3, "......"));
}

TEST_F(ControlsTest, RectangleFramesAnotherWindowAndKeepsItsStyleBits) {
  u16 target = Make(30, 100, 50, 40, 20);
  u16 rect = MakeRect(20, 0, 0, 1, 1);
  EXPECT_EQ(WinSendMessage(rect, MSG_COMMAND, CMD_FRAME_WINDOW, target), 0);
  i16 x, y;
  u16 w, h;
  WinGetRect(rect, &x, &y, &w, &h);
  EXPECT_EQ((std::vector<i32>{x, y, w, h}), (std::vector<i32>{99, 49, 42, 22}));

  // Enabling and disabling leave the style as created; other commands go to the default.
  EXPECT_EQ(WinSendMessage(rect, MSG_ENABLE, 0, 0), 0);
  EXPECT_EQ(WinTestStyle(rect, WSTYLE_ENABLED), 0);
  WinSendMessage(rect, MSG_DISABLE, 0, 0);
  EXPECT_EQ(WinSendMessage(rect, MSG_COMMAND, CMD_REFRESH, 0), 1);

  WinSetRectColour(rect, 77);
  EXPECT_EQ(WinGetRectColour(rect), 77);
}

TEST_F(ControlsTest, RectangleOperationsOnAnotherWindowAreFatal) {
  u16 other = Make(30, 0, 0, 10, 10);
  u16 text = 0;
  ASSERT_EQ(WinCreateWindow(&text, 31, CLS_TEXT, 0, 0, 0, 10, 10, WIN_ROOT, 0), 0);
  for (u16 window : {other, text}) {
    EXPECT_EQ(FatalText([=] { WinSetRectStyle(window, RECT_FILLED, 1, 2); }),
              "Error bad_window_handle");
    EXPECT_EQ(FatalText([=] { WinSetRectColour(window, 1); }), "Error bad_window_handle");
    EXPECT_EQ(FatalText([=] { WinGetRectColour(window); }), "Error bad_window_handle");
  }
}
}  // namespace
}  // namespace toolkit_test
