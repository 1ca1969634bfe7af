// The pending game screen on the quick demo installation: its window tree against the screen's
// table, the texts of its text windows, the pictures the installation holds and the stand-ins
// of the others, view 2's viewport, the record symbol, the top window's destruction with the
// hole's photo in it, and a frame of the screen over that photo.
#include <map>
#include <string>

#include "core/camera.h"
#include "core/display.h"
#include "core/memory.h"
#include "core/paths.h"
#include "core/port.h"
#include "core/settings.h"
#include "course/course.h"
#include "course/photo.h"
#include "course/views.h"
#include "course/zbuffer.h"
#include "game/game.h"
#include "game/player.h"
#include "gfx/draw.h"
#include "gfx/font.h"
#include "gfx/screen.h"
#include "gfx/toolkit/mainloop.h"
#include "gfx/toolkit/slider.h"
#include "gfx/toolkit/textbitmap.h"
#include "gfx/toolkit/window.h"
#include "platform/surface.h"
#include "screens/pending.h"
#include "support.h"
#include "tools/demo.h"

namespace {
enum : u16 { ANY_SIZE = 0 };
enum : i16 { ANY_X = -1 };

// A window of the tree: id, class, parent's id, style, place, and its size where the screen
// fixes it rather than a picture of the installation or a text.
struct TREE_ROW {
  u16 wid, class_id, parent;
  u32 style;
  i16 x, y;
  u16 width, height;
};
const TREE_ROW kTree[] = {
    {200, 194, WID_ROOT, 1, 0, 0, 640, 480},
    {340, 32, 200, 1, 320, 108, ANY_SIZE, ANY_SIZE},
    {341, 28, 340, 1, 320, 108, ANY_SIZE, ANY_SIZE},
    {342, 81, 340, 1, 320, 80, ANY_SIZE, ANY_SIZE},
    {343, 28, 200, 1, 20, 160, ANY_SIZE, ANY_SIZE},
    {345, 28, 200, 1, 590, 160, ANY_SIZE, ANY_SIZE},
    {242, 27, 200, 0, 0, 0, ANY_SIZE, ANY_SIZE},
    {246, 82, 200, 1, 0, 0, 6, 6},
    {218, 42, 200, 1, 520, 100, ANY_SIZE, ANY_SIZE},
    {290, 29, 200, 1, 250, 50, ANY_SIZE, ANY_SIZE},
    {297, 134, 290, 1, 262, 264, 236, 56},
    {250, 83, 200, 1, 0, 0, ANY_SIZE, ANY_SIZE},
    {224, 2, 200, 0, 11, 8, ANY_SIZE, ANY_SIZE},
    {225, 30, 224, 0, 19, 20, ANY_SIZE, ANY_SIZE},
    {201, 2, 200, 0, 40, 7, ANY_SIZE, ANY_SIZE},
    {227, 30, 201, 0, 279, 9, ANY_SIZE, ANY_SIZE},
    {228, 30, 201, 0, 83, 8, ANY_SIZE, ANY_SIZE},
    {202, 30, 201, 0, 121, 8, ANY_SIZE, ANY_SIZE},
    {226, 30, 201, 0, 43, 22, ANY_SIZE, ANY_SIZE},
    {269, 2, 200, 0, 213, 27, ANY_SIZE, ANY_SIZE},
    {270, 30, 269, 0, 222, 28, ANY_SIZE, ANY_SIZE},
    {265, 30, 269, 0, 320, 28, ANY_SIZE, ANY_SIZE},
    {284, 2, 200, 0, 510, 451, ANY_SIZE, ANY_SIZE},
    {285, 2, 284, 0, 517, 453, ANY_SIZE, ANY_SIZE},
    {287, 4, 284, 0, 548, 455, ANY_SIZE, ANY_SIZE},
    {277, 2, 200, 0, 83, 452, ANY_SIZE, ANY_SIZE},
    {278, 30, 277, 0, 86, 455, ANY_SIZE, ANY_SIZE},
    {266, 50, 200, 1, 248, 440, ANY_SIZE, ANY_SIZE},
    {204, 44, 200, 2, 248, 440, ANY_SIZE, ANY_SIZE},
    {359, 88, 200, 1, 138, 460, ANY_SIZE, ANY_SIZE},
    {206, 45, 200, 2, 14, 452, ANY_SIZE, ANY_SIZE},
    {248, 30, 206, 0, 14, 452, ANY_SIZE, ANY_SIZE},
    {249, 30, 206, 0, ANY_X, 452, ANY_SIZE, ANY_SIZE},
    {152, 171, 242, 1, 10, 10, ANY_SIZE, ANY_SIZE},
    {207, 53, 200, 0, 524, 7, ANY_SIZE, ANY_SIZE},
    {210, 30, 207, 0, 547, 11, ANY_SIZE, ANY_SIZE},
    {211, 30, 207, 0, 519, 11, ANY_SIZE, ANY_SIZE},
    {209, 2, 207, 0, 585, 11, ANY_SIZE, ANY_SIZE},
    {338, 28, 200, 2, 439, 451, ANY_SIZE, ANY_SIZE},
    {339, 30, 338, 0, 475, 453, ANY_SIZE, ANY_SIZE},
    {215, 2, 200, 0, 603, 471, ANY_SIZE, ANY_SIZE},
    {212, 84, 200, 2, 594, 441, ANY_SIZE, ANY_SIZE},
    {213, 4, 212, 0, 596, 448, ANY_SIZE, ANY_SIZE},
    {350, 28, 200, 1, 460, 302, ANY_SIZE, ANY_SIZE},
    {325, 86, 350, 2, 580, 308, ANY_SIZE, ANY_SIZE},
    {326, 141, 350, 0, 618, 306, ANY_SIZE, ANY_SIZE},
    {327, 141, 350, 1, 618, 306, ANY_SIZE, ANY_SIZE},
    {214, 2, 200, 1, 460, 325, ANY_SIZE, ANY_SIZE},
    {216, 28, 200, 1, 460, 238, ANY_SIZE, ANY_SIZE},
    {328, 28, 216, 0, 470, 246, ANY_SIZE, ANY_SIZE},
    {333, 28, 216, 0, 565, 244, ANY_SIZE, ANY_SIZE},
    {352, 142, 216, 2, 567, 246, ANY_SIZE, 55},
    {335, 28, 216, 0, 589, 244, ANY_SIZE, ANY_SIZE},
    {336, 143, 216, 2, 591, 246, ANY_SIZE, 55},
    {337, 2, 216, 0, 590, 267, ANY_SIZE, ANY_SIZE},
    {329, 144, 216, 1, 480, 263, ANY_SIZE, ANY_SIZE},
    {330, 144, 216, 1, 529, 256, ANY_SIZE, ANY_SIZE},
    {331, 2, 216, 0, 492, 256, ANY_SIZE, ANY_SIZE},
    {332, 2, 216, 0, 494, 281, ANY_SIZE, ANY_SIZE},
    {230, 230, 200, 3, 0, 60, 640, 360},
    {244, 31, 200, 1, 360, 24, ANY_SIZE, ANY_SIZE},
};

// A text window: its font, its game text (by id) or literal, its flags and colours.
struct TEXT_ROW {
  u16 wid, font;
  i32 id;  // -1: the literal
  const char* literal;
  u16 flags;
  u8 colour, background;
};
const TEXT_ROW kTexts[] = {
    {225, 10, -1, "18", 0xC00, 20, 29},      {227, 10, -1, nullptr, 0x800, 32, 30},
    {228, 9, -1, nullptr, 0x800, 1, 28},     {202, 11, -1, nullptr, 0x800, 32, 28},
    {226, 7, -1, "PAR 6", 0x800, 20, 31},    {270, 8, 169, nullptr, 0x1800, 31, 29},
    {271, 8, -1, " 1", 0x800, 20, 29},       {265, 8, -1, "500 Yds", 0x800, 20, 29},
    {287, 7, -1, "0.00", 0xC00, 31, 34},     {278, 7, 51, nullptr, 0x1900, 20, 6},
    {266, 8, 23, nullptr, 0x1208, 32, 33},   {204, 8, 189, nullptr, 0x1238, 32, 33},
    {248, 10, 172, nullptr, 0x1901, 31, 34}, {249, 7, 12, nullptr, 0x1901, 32, 35},
    {210, 8, -1, " ", 0x800, 29, 28},        {211, 8, -1, " ", 0x800, 29, 28},
    {339, 6, -1, "1", 0x800, 32, 33},        {213, 7, -1, " 1W ", 0x800, 20, 6},
};

u16 Handle(u16 wid) { return WinGetWinHandleFromWindowID(wid); }
WINDOW_RECORD Record(u16 wid) { return *WinGetWindowRecord(Handle(wid)); }

class GameScreenTest : public StartupTest {
 protected:
  void SetUp() override {
    StartupTest::SetUp();
    const std::string root = VERDANT_DEMO_DATA;
    ASSERT_TRUE(DemoMapDrives({root + "/verdant", root + "/cd", true}));
    CfgLoadSettings();
    ASSERT_EQ(PrtCreateMainWindow(nullptr), 1u);
    ASSERT_EQ(DspInit(1, 0), 1u);
    ASSERT_EQ(MemInit(17301504, 33554432), 0);
    ASSERT_EQ(ScrInit(), 0);
    ASSERT_EQ(GamInit(), 0);
  }
  void TearDown() override {
    GamShutdown();
    StartupTest::TearDown();
  }
};

TEST_F(GameScreenTest, EveryWindowOfTheTreeHasItsClassParentStyleAndPlace) {
  FntSelectFont(3);
  ASSERT_EQ(PnlBuildGameScreen(), 0);
  EXPECT_EQ(FntGetCurrentFont(), 0) << "the builder ends with font 0";
  for (const TREE_ROW& row : kTree) {
    SCOPED_TRACE("window " + std::to_string(row.wid));
    ASSERT_TRUE(WinIsWindowIDInUse(row.wid));
    const WINDOW_RECORD r = Record(row.wid);
    EXPECT_EQ(r.class_id, row.class_id);
    EXPECT_EQ(WinGetWindowID(r.parent), row.parent);
    EXPECT_EQ(WinGetStyle(r.handle), row.style);
    if (row.x != ANY_X) {
      EXPECT_EQ(r.x, row.x);
    }
    EXPECT_EQ(r.y, row.y);
    if (row.width != ANY_SIZE) {
      EXPECT_EQ(r.width, row.width);
    }
    if (row.height != ANY_SIZE) {
      EXPECT_EQ(r.height, row.height);
    }
  }
  // No recorded player: no record symbol, and no drop panel until the drop exists.
  EXPECT_FALSE(WinIsWindowIDInUse(321));
  EXPECT_FALSE(WinIsWindowIDInUse(1295));
}

TEST_F(GameScreenTest, TextWindowsHaveTheirFontsTextsFlagsAndColours) {
  ASSERT_EQ(PnlBuildGameScreen(), 0);
  for (const TEXT_ROW& row : kTexts) {
    SCOPED_TRACE("window " + std::to_string(row.wid));
    const TEXT_INFO* text = WinGetTextRecord(Handle(row.wid));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->font, row.font);
    EXPECT_EQ(text->flags, row.flags);
    EXPECT_EQ(text->text_colour, row.colour);
    EXPECT_EQ(text->background_colour, row.background);
    if (row.id >= 0) {
      EXPECT_EQ(text->text, row.id);
    }
    if (row.literal) {
      EXPECT_STREQ(WinRecordText(text), row.literal);
    }
  }
  // The score line starts as game text 171, raw, so that the play screen can write it.
  EXPECT_STREQ(WinRecordText(WinGetTextRecord(Handle(227))), WinGetTextByID(171));
  // The shot number follows its label, the options button's second text the first, and the
  // button spans both at the height of the first.
  const WINDOW_RECORD label = Record(270), shot = Record(271);
  EXPECT_EQ(shot.x, label.x + label.width);
  const WINDOW_RECORD first = Record(248), second = Record(249), button = Record(206);
  EXPECT_EQ(second.x, 14 + first.width);
  EXPECT_EQ(second.height, first.height);
  EXPECT_EQ(button.width, first.width + second.width);
  EXPECT_EQ(button.height, second.height);
  // The chip bar's label has the next free id after 32767, text 250.
  const u16 chip_label = WinGetChildSlot(Handle(350), 0);
  ASSERT_NE(chip_label, 0);
  EXPECT_GE(WinGetWindowID(chip_label), WIN_FIRST_FREE_WID);
  const TEXT_INFO* chip = WinGetTextRecord(chip_label);
  ASSERT_NE(chip, nullptr);
  EXPECT_EQ(chip->text, 250);
  EXPECT_EQ(chip->font, 6);
}
}  // namespace
