// The game screen on the quick demo installation: its window tree against the screen's table,
// the texts of its text windows, its pictures from the installation (the stance box's still
// stand-ins), view 2's viewport, the record symbol and its blinking, Escape and the keys of the
// top window, the view toggle, the after-shot bar of each kind, the top window's destruction
// with the hole's photo in it, and frames of the screen and its bars over that photo.
#include <map>
#include <utility>
#include <string>
#include <vector>

#include "core/camera.h"
#include "core/display.h"
#include "core/memory.h"
#include "core/options.h"
#include "core/paths.h"
#include "core/port.h"
#include "core/prefetch.h"
#include "core/settings.h"
#include "course/course.h"
#include "course/ground.h"
#include "course/scene/flag.h"
#include "course/scene/loader.h"
#include "course/scene/photo.h"
#include "course/scene/photo_fixture.h"
#include "course/views.h"
#include "course/zbuffer.h"
#include "game/drop.h"
#include "game/game.h"
#include "game/player.h"
#include "game/profile.h"
#include "game/roundflow.h"
#include "gfx/draw.h"
#include "gfx/font.h"
#include "gfx/screen.h"
#include "gfx/toolkit/controls.h"
#include "gfx/toolkit/mainloop.h"
#include "gfx/toolkit/msgbox.h"
#include "gfx/toolkit/slider.h"
#include "gfx/toolkit/textbitmap.h"
#include "gfx/toolkit/timer.h"
#include "gfx/toolkit/window.h"
#include "gfx/toolkit/windowids.h"
#include "platform/clock.h"
#include "platform/surface.h"
#include "screens/gamescreen.h"
#include "screens/golden_tree.h"
#include "screens/msgbox_probe.h"
#include "core/playmode.h"
#include "screens/lessons/lessonmode.h"
#include "screens/lessons/scripts.h"
#include "screens/questionboxes.h"
#include "support.h"
#include "tools/kit/formats/demo.h"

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
    {1295, 28, 200, 1, 193, 448, ANY_SIZE, ANY_SIZE},
    {1290, 59, 200, 1, 200, 452, ANY_SIZE, ANY_SIZE},
    {1291, 59, 200, 1, 230, 452, ANY_SIZE, ANY_SIZE},
    {1292, 60, 200, 1, 263, 451, ANY_SIZE, ANY_SIZE},
    {1293, 60, 200, 1, 387, 451, ANY_SIZE, ANY_SIZE},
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
    {1292, 7, 184, nullptr, 0x1218, 32, 35}, {1293, 7, 6, nullptr, 0x1218, 32, 35},
};

u16 Handle(u16 wid) { return WinGetWinHandleFromWindowID(wid); }
WINDOW_RECORD Record(u16 wid) { return *WinGetWindowRecord(Handle(wid)); }

class GameScreenTest : public StartupTest {
 protected:
  void SetUp() override {
    StartupTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(MapQuickInstallation());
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
  // The chip toggle is a radio button of look 0, sized to the look's frame.
  EXPECT_GT(Record(325).width, 0);
  EXPECT_EQ(WinGetRadioState(Handle(325)), 0);
  // No recorded player: no record symbol.
  EXPECT_FALSE(WinIsWindowIDInUse(321));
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

// The picture windows show the installation's files, keyed but for the chip bar and the club bag,
// the strips with their frames; the stance box's are still stand-ins.
TEST_F(GameScreenTest, PicturesComeFromTheInstallationKeyedOrNot) {
  ASSERT_EQ(PnlBuildGameScreen(), 0);
  const struct {
    u16 wid;
    const char* name;
    u16 frames;
    bool keyed;
  } pictures[] = {
      {341, "FLAGPOLE.TGA", 1, true},  {342, "FLAGTOP.P24", 0, true},
      {343, "FLAGLEFT.P24", 0, true},  {345, "FLAGRGHT.P24", 0, true},
      {207, "WINDPAN.TGA", 1, true},   {209, "WIND0001.QGB", 0, true},
      {246, "GOLFBALL.TGA", 1, true},  {244, "VIDEDGE.P24", 1, false},
      {290, "QCBEDGE.TGA", 1, true},   {224, "HOLENR.TGA", 1, true},
      {201, "NAME_SM.TGA", 1, true},   {269, "BLUEPAN.TGA", 1, true},
      {284, "HGT_PAN.TGA", 1, true},   {285, "HGHT0001.QGB", 3, true},
      {277, "LIES0001.QGB", 13, true}, {338, "TOGLVIEW.TGA", 1, true},
      {215, "CBVDSHAD.TGA", 1, true},  {212, "CBVD0001.QGB", 4, true},
      {350, "CHIPBAR.QGB", 1, false},  {326, "SHOWSTNC.QGB", 2, true},
      {327, "HIDESTNC.QGB", 2, true},  {214, "CLBBAG.TGA", 1, false},
      {250, "AIM.ANM", 0, true},       {216, "STNCBOX.TGA", 1, false},
      {328, "STANCE.TGA", 1, true},    {333, "STNCSMBK.TGA", 1, true},
      {335, "STNCSMBK.TGA", 1, true},  {337, "TEES.QGB", 6, true},
      {329, "STNCOPEN.QGB", 2, true},  {330, "STNCCLOS.QGB", 2, true},
      {331, "FOOTLEFT.QGB", 2, true},  {332, "FOOTRGHT.TGA", 1, true},
  };
  for (const auto& p : pictures) {
    SCOPED_TRACE(p.name);
    BITMAP_INFO* picture = nullptr;
    ASSERT_EQ(WinGetBitmapInfo(Handle(p.wid), &picture), 0);
    EXPECT_STREQ(picture->name, p.name);
    EXPECT_EQ((picture->format & 0x80) != 0, p.keyed);
    ASSERT_GT(picture->width, 0);
    if (p.frames) {
      const u16 frame_height = picture->frame_height ? picture->frame_height : picture->height;
      EXPECT_EQ(picture->height / frame_height, p.frames);
    }
    // The window takes the picture's (frame's) size.
    EXPECT_EQ(Record(p.wid).width, picture->frame_width ? picture->frame_width : picture->width);
  }
  // The aim marker's frames: a few, about 24 wide, centred on its column.
  u16 frames = 0;
  ASSERT_EQ(WinGetAnimFrame(Handle(250), &frames, 1), 0);
  EXPECT_GE(frames, 2);
  EXPECT_NEAR(Record(250).width, 24, 2);
}

TEST_F(GameScreenTest, TheBallMarkerIsASixBySixKeyedBall) {
  ASSERT_EQ(PnlBuildGameScreen(), 0);
  BITMAP_INFO* ball = nullptr;
  ASSERT_EQ(WinGetBitmapInfo(Handle(246), &ball), 0);
  EXPECT_EQ(ball->width, 6);
  EXPECT_EQ(ball->height, 6);
  EXPECT_TRUE(ball->format & 0x80) << "keyed";
  void* p = nullptr;
  ASSERT_EQ(MemGetPointerFromID(ball->pixels, &p), 0);
  const u16* pixels = static_cast<const u16*>(p);
  for (int corner : {0, 5, 30, 35}) EXPECT_EQ(pixels[corner], DspColourKey) << corner;
  // White on top, a grey underside: every ball pixel lighter above than below.
  const auto level = [&](int x, int y) { return pixels[y * 6 + x] >> 11; };
  for (int x = 1; x < 5; ++x) {
    EXPECT_NE(pixels[x], DspColourKey);
    EXPECT_GE(level(x, 0), 29) << "white at the top";
    EXPECT_LT(level(x, 5), level(x, 0)) << "grey below";
  }
}

TEST_F(GameScreenTest, ViewTwoShowsTheVideoWindowInsetByFour) {
  CamSetViewport(640, 480, 0, 0, PNL_VIDEO_VIEW);
  ASSERT_EQ(PnlBuildGameScreen(), 0);
  const WINDOW_RECORD video = Record(WID_VIDEO);
  ASSERT_GT(video.width, 8);
  const VIEWPORT* v = CamGetViewport(PNL_VIDEO_VIEW);
  EXPECT_EQ(v->left, 364);
  EXPECT_EQ(v->top, 28);
  EXPECT_EQ(v->right, 360 + video.width - 4 - 1);
  EXPECT_EQ(v->bottom, 24 + video.height - 4 - 1);
}

// The round's one player, human or recorded (its slot in *index).
void OnlyPlayer(bool recorded, u16* index = nullptr) {
  PlrClearAllSlots(1);
  PLAYER_SLOT slot{};
  PlrInitNewSlot(&slot);
  if (recorded) slot.profile.options &= static_cast<u8>(~PLR_OPT_HUMAN);
  u16 added = PLR_FIRST_FREE;
  ASSERT_EQ(PlrAddSlot(&slot, &added), 0);
  if (index) *index = added;
}

TEST_F(GameScreenTest, TheRecordSymbolIsMadeHiddenOnlyForAMatchWithARecordedPlayer) {
  for (bool recorded : {false, true}) {
    SCOPED_TRACE(recorded ? "recorded" : "humans only");
    ASSERT_NO_FATAL_FAILURE(OnlyPlayer(recorded));
    ASSERT_EQ(PnlBuildGameScreen(), 0);
    ASSERT_EQ(WinIsWindowIDInUse(321), recorded ? 1 : 0);
    if (recorded) {
      EXPECT_EQ(Record(321).class_id, 231);
      EXPECT_EQ(WinGetStyle(Handle(321)), WSTYLE_HIDDEN);
      EXPECT_EQ(Record(321).x, 2);
    }
    u16 screen = Handle(200);
    WinDestroyWindow(&screen);
  }
}

// The size a text window takes for a text in a font with its flags: a game text by id, or a
// literal.
std::pair<u16, u16> TextSize(u16 font, u16 id, const char* literal, u16 flags) {
  u16 probe = 0, w = 0, h = 0;
  if (WinCreateWindow(&probe, 0x7F00, CLS_TEXT, 0, 0, 0, 0, 0, WIN_ROOT, 0) != 0) return {0, 0};
  FntSelectFont(font);
  if ((literal ? WinSetTextString(probe, literal, flags) : WinSetText(probe, id, flags)) == 0)
    WinGetSize(probe, &w, &h);
  WinDestroyWindow(&probe);
  FntSelectFont(0);
  return {w, h};
}
std::string Size(std::pair<u16, u16> s) {
  return std::to_string(s.first) + "x" + std::to_string(s.second);
}

// The whole tree against its golden file, once with human players only and once with a
// recorded player, whose record symbol then exists.
TEST_F(GameScreenTest, TheTreeIsItsGoldenFileWithTheRecordSymbolOnlyForARecordedPlayer) {
  const auto shot_label = TextSize(8, 169, nullptr, 0x1800);
  const auto initial = TextSize(10, 172, nullptr, 0x1901);
  const auto caption = TextSize(7, 12, nullptr, 0x1901);
  EXPECT_GT(shot_label.first, 0);
  std::map<std::string, std::string> values = {
      {"171", WinGetTextByID(171)},
      {"227", Size(TextSize(10, 0, WinGetTextByID(171), 0x800))},
      {"228", Size(TextSize(9, 0, "First", 0x800))},
      {"202", Size(TextSize(11, 0, "SURNAME", 0x800))},
      {"226", Size(TextSize(7, 0, "PAR 6", 0x800))},
      {"270", Size(shot_label)},
      {"271x", std::to_string(222 + shot_label.first)},
      {"271", Size(TextSize(8, 0, " 1", 0x800))},
      {"265", Size(TextSize(8, 0, "500 Yds", 0x800))},
      {"278", Size(TextSize(7, 51, nullptr, 0x1900))},
      {"label", Size(TextSize(15, 0, "  ", 0x800))},
      {"248", Size(initial)},
      {"249x", std::to_string(14 + initial.first)},
      {"249", Size({caption.first, initial.second})},
      {"206", Size({static_cast<u16>(initial.first + caption.first), initial.second})},
      {"space", Size(TextSize(8, 0, " ", 0x800))},
      {"339", Size(TextSize(6, 0, "1", 0x800))},
      {"213", Size(TextSize(7, 0, " 1W ", 0x800))},
      {"chip", Size(TextSize(6, 250, nullptr, 0x1800))},
  };
  for (bool recorded : {false, true}) {
    SCOPED_TRACE(recorded ? "recorded" : "humans only");
    ASSERT_NO_FATAL_FAILURE(OnlyPlayer(recorded));
    ASSERT_EQ(PnlBuildGameScreen(), 0);
    u16 rw = 0, rh = 0;  // the radio look's frame
    WinGetSize(Handle(WID_CHIPTOGGLE), &rw, &rh);
    EXPECT_GT(rw, 0);
    values["radio"] = Size({rw, rh});
    // The stance box's children are its own builder's, in their own file.
    const u16 stance = Handle(WID_STANCEBOX);
    for (u16 n = 0; n < WinGetChildCount(stance); ++n)
      if (u16 child = WinGetChildSlot(stance, n)) WinDestroyWindow(&child);
    values["recorded"] =
        recorded ? "1 321 class 231 style 1 at 2,2 size 14x14 picture RECSYMB.QGB keyed 1" : "";
    EXPECT_EQ(GoldenTreeDifference(Handle(WID_GAMESCREEN), "game_screen.txt", values), "");
    u16 screen = Handle(WID_GAMESCREEN);
    WinDestroyWindow(&screen);
  }
}

TEST_F(GameScreenTest, TheStanceSlidersHoldTheirStepValues) {
  ASSERT_EQ(PnlBuildGameScreen(), 0);
  const struct {
    u16 wid, steps, position;
    std::vector<i32> values;
  } sliders[] = {{352, 9, 5, {-16, -12, -8, -4, 0, 4, 8, 12, 16}}, {336, 6, 3, {0, 1, 2, 3, 4, 5}}};
  for (const auto& s : sliders) {
    SCOPED_TRACE(s.wid);
    u16 steps = 0;
    MEMHANDLE table = 0;
    ASSERT_EQ(WinGetSliderSteps(Handle(s.wid), &steps, &table), 0);
    ASSERT_EQ(steps, s.steps);
    EXPECT_EQ(static_cast<i32>(WinGetSliderValue(Handle(s.wid))), s.values[s.position]);
    for (u16 n = 0; n < steps; ++n) {
      WinSetSliderValue(Handle(s.wid), static_cast<u32>(s.values[n]));
      EXPECT_EQ(static_cast<i32>(WinGetSliderValue(Handle(s.wid))), s.values[n]);
    }
  }
}

// The after-shot bar by kind, match-play outcome and mulligans left.
struct BAR_CASE {
  const char* name;
  u32 mode;
  u8 mulligans;
  std::vector<u16> buttons, absent;  // besides the bar, its strip and the information panel
  u16 continue_class, continue_text;
  i16 continue_x, continue_y;
  u8 mulligan_colour;
};
const BAR_CASE kBarCases[] = {
    {"InPlay", 0, 2, {256, 258, 254, 260, 262}, {295, 296}, 51, 4, 272, 332, 32},
    {"OutOfPlay", 2, 1, {256, 258, 295, 296}, {254, 260, 262}, 0, 0, 0, 0, 25},
    {"OutOfPlayWithOtherModeBits",
     2 | 0x100,
     1,
     {256, 258, 295, 296},
     {254, 260, 262},
     0,
     0,
     0,
     0,
     25},
    {"Replay", 3, 0, {256, 258, 254, 260, 262}, {295, 296}, 51, 4, 272, 257, 12},
    {"HoleWon", 0x20, 2, {256, 258, 254, 260, 262}, {295, 296}, 89, 273, 262, 332, 32},
    {"HoleHalved", 0x40, 2, {256, 258, 254, 260, 262}, {295, 296}, 89, 274, 262, 332, 32},
    {"HoleLostInAReplay",
     3 | 0x80,
     2,
     {256, 258, 254, 260, 262},
     {295, 296},
     89,
     275,
     262,
     257,
     32},
};
void PrintTo(const BAR_CASE& c, std::ostream* out) { *out << c.name; }
const u16 kInfoPanel[] = {272, 289, 273, 292, 274, 275, 291, 268, 294, 276};

class AfterShotBarTest : public GameScreenTest, public ::testing::WithParamInterface<BAR_CASE> {};

TEST_P(AfterShotBarTest, HasTheButtonsOfItsKindOverTheInformationPanel) {
  const BAR_CASE& c = GetParam();
  PLAYER_SLOT slot{};
  PlrInitNewSlot(&slot);
  u16 index = PLR_FIRST_FREE;
  ASSERT_EQ(PlrAddSlot(&slot, &index), 0);
  ASSERT_EQ(PlrSelect(index, 0), 0);
  PlrSetMulligansLeft(c.mulligans);
  PlrSetShotNumber(7);
  ASSERT_EQ(PnlBuildGameScreen(), 0);
  ASSERT_EQ(PnlBuildAfterShotBar(WID_GAMESCREEN, c.mode), 0);

  ASSERT_TRUE(WinIsWindowIDInUse(WID_AFTERSHOTBAR));
  const WINDOW_RECORD bar = Record(WID_AFTERSHOTBAR);
  EXPECT_EQ(WinGetWindowID(bar.parent), WID_GAMESCREEN);
  EXPECT_EQ(WinGetStyle(bar.handle), WSTYLE_HIDDEN);
  EXPECT_EQ(bar.x, 205);
  EXPECT_EQ(bar.y, 96);
  std::vector<u16> children = {252};
  children.insert(children.end(), std::begin(kInfoPanel), std::end(kInfoPanel));
  children.insert(children.end(), c.buttons.begin(), c.buttons.end());
  for (u16 wid : children) {
    ASSERT_TRUE(WinIsWindowIDInUse(wid)) << wid;
    EXPECT_EQ(Record(wid).parent, bar.handle) << wid;
  }
  for (u16 wid : c.absent) EXPECT_FALSE(WinIsWindowIDInUse(wid)) << wid;

  // The labelled toggles: class, place, state and label.
  const struct {
    u16 wid, class_id;
    i16 y;
    u32 style;
    u16 text, flags;
    u8 colour;
  } toggles[] = {
      {256, 48, 221, WSTYLE_ENABLED, 19, 0x3808, 32},
      {258, 46, 201, c.mulligans ? u32{WSTYLE_ENABLED} : 0, 20, 0x3808, c.mulligan_colour},
      {295, 55, 241, WSTYLE_ENABLED, 183, 0x3808, 32},
      {296, 56, 181, WSTYLE_ENABLED, 184, 0x3808, 32},
      {254, 49, 264, WSTYLE_ENABLED, 18, 0x3810, 32},
      {260, 47, 181, 0, 22, 0x3808, 12},
  };
  for (const auto& t : toggles) {
    if (!WinIsWindowIDInUse(t.wid)) continue;
    SCOPED_TRACE("toggle " + std::to_string(t.wid));
    const WINDOW_RECORD r = Record(t.wid);
    EXPECT_EQ(r.class_id, t.class_id);
    EXPECT_EQ(r.x, 248);
    EXPECT_EQ(r.y, t.y);
    EXPECT_EQ(WinGetStyle(r.handle), t.style);
    const TEXT_INFO* label = WinGetTextRecord(WinGetChildSlot(r.handle, 1));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text, t.text);
    EXPECT_EQ(label->flags, t.flags);
    EXPECT_EQ(label->font, 8);
    EXPECT_EQ(label->text_colour, t.colour);
    EXPECT_EQ(label->background_colour, t.wid == 254 ? 47 : 31);
  }
  if (c.continue_class) {
    const WINDOW_RECORD r = Record(262);
    EXPECT_EQ(r.class_id, c.continue_class);
    EXPECT_EQ(r.x, c.continue_x);
    EXPECT_EQ(r.y, c.continue_y);
    const TEXT_INFO* caption = WinGetTextRecord(r.handle);
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->text, c.continue_text);
    EXPECT_EQ(caption->flags, c.continue_class == 89 ? 0x1238 : 0x1210);
    if (c.continue_class == 89) {
      EXPECT_EQ(caption->font, 6);
    }
  }
  // The information panel: its texts hidden for the after-shot code to fill, the shot number
  // already in.
  for (u16 wid : {289, 273, 274, 275, 291, 268, 294, 276})
    EXPECT_EQ(WinGetStyle(Handle(wid)), WSTYLE_HIDDEN) << wid;
  EXPECT_STREQ(WinRecordText(WinGetTextRecord(Handle(273))), " 7");
  EXPECT_EQ(WinGetTextRecord(Handle(276))->text_colour, 18);
  EXPECT_EQ(Record(274).x, 221);
  EXPECT_EQ(Record(268).y, 138);
}
INSTANTIATE_TEST_SUITE_P(Kinds, AfterShotBarTest, ::testing::ValuesIn(kBarCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The screen over hole 1's tee photo of the installation, as the hole start shows it.
class GameScreenPhotoTest : public GameScreenTest {
 protected:
  void SetUp() override {
    GameScreenTest::SetUp();
    PreInit();
    TerBuildSplineTable();
    ASSERT_EQ(PnlBuildGameScreen(), 0);
    BITMAP_INFO photo{};
    ASSERT_NO_FATAL_FAILURE(LoadInstalledHoleOne(true, &photo));
    screen_ = Handle(WID_GAMESCREEN);
    ASSERT_EQ(WinSetBitmapInfo(screen_, &photo), 0);
    photo_ = photo.pixels;
  }
  void TearDown() override {
    GamShutdown();
    PreShutdown();
    GameScreenTest::TearDown();
  }
  u16 screen_ = 0;
  MEMHANDLE photo_ = 0;
};

TEST_F(GameScreenPhotoTest, DestroyingTheTopWindowFreesItsPhotoOnceWithTheCacheAndDepthBuffers) {
  bool cached = false;
  for (u16 i = 0; i < PhoGetSlotCount(); ++i) cached = cached || PhoGetSlot(i)->image == photo_;
  ASSERT_TRUE(cached) << "the window shows the cache's picture";
  ASSERT_GT(MemCountBlocks(MID_ZB1) + MemCountBlocks(MID_ZB2), 0);
  WinDestroyWindow(&screen_);  // a second free of the photo would be fatal
  EXPECT_FALSE(WinIsWindowIDInUse(WID_GAMESCREEN));
  for (u16 i = 0; i < PhoGetSlotCount(); ++i) {
    EXPECT_EQ(PhoGetSlot(i)->image, 0u) << i;
    EXPECT_EQ(PhoGetSlot(i)->depth, 0u) << i;
  }
  EXPECT_EQ(MemCountBlocks(MID_ZB1), 0);
  EXPECT_EQ(MemCountBlocks(MID_ZB2), 0);
  EXPECT_EQ(MemCountBlocks(MID_RDJPEG), 0);
}

// A frame to look at: the screen shown over the photo with its flag and panels.
TEST_F(GameScreenPhotoTest, AFrameOfTheScreenOverTheHolesPhoto) {
  WinSendMessage(screen_, MSG_SHOW, 0, 0);
  WinSendMessageByID(242, MSG_HIDE, 0, 0);  // no golfer: no swing is loaded here
  FlgPlace();
  FlgShowIfVisible();
  for (u16 wid : {204, 338}) WinSendMessageByID(wid, MSG_COMMAND, CMD_REFRESH, 0);
  WinRedrawAll();
  ScrUpdate();
  ASSERT_TRUE(PltDumpFrame("game_screen.png"));  // in the test's working folder
  // The photo shows where no panel lies, and the panels where they are.
  const u16* frame = PltPresentedFrame();
  void* p = nullptr;
  ASSERT_EQ(MemGetPointerFromID(photo_, &p), 0);
  const u16* photo = static_cast<const u16*>(p);
  EXPECT_EQ(frame[300 * 640 + 100], photo[300 * 640 + 100]);
  // The name panel's par corner is flat colour 31, the information strip's band 29.
  u16 par = 0, strip = 0;
  ScrPaletteTo565(31, &par);
  ScrPaletteTo565(29, &strip);
  EXPECT_EQ(frame[38 * 640 + 45], par);
  EXPECT_EQ(frame[44 * 640 + 420], strip);

  // And with the after-shot bar of each kind over it: a ball in play, a ball out of play, a
  // saved shot's replay and a hole won in match play.
  const struct {
    u32 mode;
    const char* frame;
  } bars[] = {{PNL_BAR_IN_PLAY, "game_screen_after_shot.png"},
              {PNL_BAR_OUT_OF_PLAY, "game_screen_after_shot_out_of_play.png"},
              {PNL_BAR_REPLAY, "game_screen_after_shot_replay.png"},
              {PNL_BAR_IN_PLAY | PNL_BAR_WON, "game_screen_after_shot_hole_won.png"}};
  for (const auto& bar : bars) {
    SCOPED_TRACE(bar.frame);
    ASSERT_EQ(PnlBuildAfterShotBar(WID_GAMESCREEN, bar.mode), 0);
    WinSendMessageByID(WID_AFTERSHOTBAR, MSG_SHOW, 0, 0);
    for (u16 wid : {272, 292, 289, 273, 274, 275, 291, 268})
      WinSendMessageByID(wid, MSG_SHOW, 0, 0);
    if (WinIsWindowIDInUse(262)) WinSendMessageByID(262, MSG_COMMAND, CMD_REFRESH, 0);
    WinRedrawAll();
    ScrUpdate();
    ASSERT_TRUE(PltDumpFrame(bar.frame));
    u16 window = Handle(WID_AFTERSHOTBAR);
    WinDestroyWindow(&window);
  }
}
// ---- the top window's keys ----

const u16 kKeyEscape = 27, kKeyDot = 46, kKeyF4 = 190;
const u16 kKeyUp = 200, kKeyLeft = 203, kKeyRight = 205, kKeyDown = 208;

// What reached the windows of a recording class: (wid, message, wParam).
struct SEEN_MESSAGE {
  u16 wid, message, wparam;
};
std::vector<SEEN_MESSAGE>& Seen() {
  static std::vector<SEEN_MESSAGE> seen;
  return seen;
}
WINPROC& RecordedClassProc() {  // the class's own procedure, for everything else
  static WINPROC proc = nullptr;
  return proc;
}
i16 RecordingProc(u16 window, u16 message, u16 wparam, u32 lparam) {
  if (message != MSG_KEY && message != MSG_CLICK && message != MSG_COMMAND)
    return RecordedClassProc()(window, message, wparam, lparam);
  Seen().push_back({WinGetWindowID(window), message, wparam});
  return 0;
}
bool SawKey(u16 wid, u16 key) {
  for (const SEEN_MESSAGE& m : Seen())
    if (m.wid == wid && m.message == MSG_KEY && m.wparam == key) return true;
  return false;
}
u16 KeysSeen(u16 wid) {
  u16 n = 0;
  for (const SEEN_MESSAGE& m : Seen()) n += m.wid == wid && m.message == MSG_KEY;
  return n;
}

// The screen with the drop panel's windows (class 60) and the lesson's quit button 1283
// recording what they get, the flag timer holding a timer.
class GameScreenKeyTest : public GameScreenTest {
 protected:
  void SetUp() override {
    GameScreenTest::SetUp();
    Seen().clear();
    drop_class_ = *WinGetClass(kDropClass);
    RecordedClassProc() = drop_class_.procedure;
    ASSERT_EQ(PnlBuildGameScreen(), 0);
    WinRegisterClass(kDropClass, drop_class_.data_bytes, RecordingProc);
    u16 quit = 0;
    ASSERT_EQ(WinCreateWindow(&quit, GAM_WID_LESSON_QUIT, kDropClass, WSTYLE_ENABLED, 0, 0, 10, 10,
                              Handle(WID_GAMESCREEN), 0),
              0);
    WinSetTimer(60000, Handle(WID_FLAGTIMER), MSG_COMMAND, CMD_SETSTATE, 0);
  }
  void TearDown() override {
    WinRegisterClass(kDropClass, drop_class_.data_bytes, drop_class_.procedure);
    PmdSetLesson(0);
    PmdSetPractice(0);
    GamSetSavedShotReplay(0);
    GameScreenTest::TearDown();
  }
  static void Key(u16 key) { WinSendMessageByID(WID_GAMESCREEN, MSG_KEY, key, 0); }
  static void ShowCancel() { WinSendMessageByID(DRP_WID_CANCEL, MSG_SHOW, 0, 0); }
  static constexpr u16 kDropClass = 60;
  WINDOW_CLASS drop_class_{};
};

enum ESCAPE_OUTCOME { BACK_ACTION, NOTHING, TO_CANCEL, BOX_CLOSED, QUIT_QUESTION };
struct ESCAPE_CASE {
  const char* name;
  void (*arrange)();
  ESCAPE_OUTCOME outcome;
};
void RecordedTurn() {
  u16 index = 0;
  ASSERT_NO_FATAL_FAILURE(OnlyPlayer(true, &index));
  ASSERT_EQ(PlrSelect(index, 0), 0);
  ASSERT_TRUE(PlrIsRecorded());
}
const ESCAPE_CASE kEscapeCases[] = {
    // The back action: in a lesson it clicks the lesson's quit button (practice, which leaves
    // for the lessons menu, is played through in the lessons' run test).
    {"Lesson", [] { PmdSetLesson(1); }, BACK_ACTION},
    // Before the drop panel's cancel and an open box: nothing.
    {"SavedShotReplay",
     [] {
       GamSetSavedShotReplay(1);
       WinSendMessageByID(DRP_WID_CANCEL, MSG_SHOW, 0, 0);
     },
     NOTHING},
    {"RecordedPlayersTurn",
     [] {
       RecordedTurn();
       WinSendMessageByID(DRP_WID_CANCEL, MSG_SHOW, 0, 0);
     },
     NOTHING},
    // The cancel before an open box.
    {"DropPanelShown",
     [] {
       WinSendMessageByID(DRP_WID_CANCEL, MSG_SHOW, 0, 0);
       ASSERT_EQ(WinMessageBox(Handle(WID_GAMESCREEN), 3, "A notice", 0, 0), 0);
     },
     TO_CANCEL},
    {"BoxOpen", [] { ASSERT_EQ(WinMessageBox(Handle(WID_GAMESCREEN), 3, "A notice", 0, 0), 0); },
     BOX_CLOSED},
    {"Otherwise", [] {}, QUIT_QUESTION},
};
void PrintTo(const ESCAPE_CASE& c, std::ostream* out) { *out << c.name; }

class EscapeTest : public GameScreenKeyTest, public ::testing::WithParamInterface<ESCAPE_CASE> {};

TEST_P(EscapeTest, KillsTheFlagTimerThenDoesWhatTheSituationAsks) {
  const ESCAPE_CASE& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(c.arrange());
  const bool box_before = WinIsMessageBoxOpen() != 0;
  Key(kKeyEscape);
  EXPECT_EQ(WinCountTimers(Handle(WID_FLAGTIMER), WIN_ANY), 0);
  EXPECT_TRUE(WinIsWindowIDInUse(WID_GAMESCREEN));
  EXPECT_EQ(SawKey(DRP_WID_CANCEL, kKeyEscape), c.outcome == TO_CANCEL);
  bool clicked = false;
  for (const SEEN_MESSAGE& m : Seen())
    clicked = clicked || (m.wid == GAM_WID_LESSON_QUIT && m.message == MSG_CLICK);
  EXPECT_EQ(clicked, c.outcome == BACK_ACTION);
  switch (c.outcome) {
    case BOX_CLOSED: EXPECT_FALSE(WinIsMessageBoxOpen()); break;
    case TO_CANCEL: EXPECT_TRUE(WinIsMessageBoxOpen()) << "the box stays for the cancel"; break;
    case QUIT_QUESTION:
      ASSERT_TRUE(WinIsMessageBoxOpen());
      EXPECT_EQ(WinGetClassID(MsgBoxButton(0)), PNL_CLS_QUIT_YES);
      EXPECT_EQ(MsgBoxText(), WinGetTextByID(PNL_TEXT_QUIT_QUESTION));
      break;
    default: EXPECT_EQ(WinIsMessageBoxOpen() != 0, box_before) << "nothing opened or closed";
  }
}
INSTANTIATE_TEST_SUITE_P(Situations, EscapeTest, ::testing::ValuesIn(kEscapeCases),
                         [](const auto& info) { return std::string(info.param.name); });

// With the drop panel's cancel shown, the arrows reach it and "." does not; F4 goes nowhere,
// and without the cancel shown the arrows go nowhere either.
TEST_F(GameScreenKeyTest, TheArrowsReachTheDropPanelsCancelWhileItShows) {
  const struct {
    u16 key;
    bool shown, reaches;
  } cases[] = {
      {kKeyUp, true, true},   {kKeyLeft, true, true},   {kKeyRight, true, true},
      {kKeyDown, true, true}, {kKeyDot, true, false},   {kKeyF4, true, false},
      {kKeyUp, false, false}, {kKeyDown, false, false}, {kKeyF4, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "key " << c.key << (c.shown ? " shown" : " hidden"));
    Seen().clear();
    WinSendMessageByID(DRP_WID_CANCEL, c.shown ? MSG_SHOW : MSG_HIDE, 0, 0);
    Key(c.key);
    EXPECT_EQ(SawKey(DRP_WID_CANCEL, c.key), c.reaches);
    EXPECT_EQ(KeysSeen(DRP_WID_CANCEL), c.reaches ? 1 : 0);
    EXPECT_FALSE(WinIsMessageBoxOpen());
  }
}

// ---- the view toggle ----

bool ShownAndEnabled(u16 wid) {
  return !WinTestStyleByID(wid, WSTYLE_HIDDEN) && WinTestStyleByID(wid, WSTYLE_ENABLED);
}
bool HiddenAndDisabled(u16 wid) {
  return WinTestStyleByID(wid, WSTYLE_HIDDEN) && !WinTestStyleByID(wid, WSTYLE_ENABLED);
}

// Each click swaps the club panel (the bag, the chip bar and the club box) and the view panel
// (the plan window only with the plan view option on): the stance box closes on the way to the
// view panel, the hide-stance button on the way back.
TEST_F(GameScreenTest, TheViewToggleSwapsTheClubPanelAndTheViewPanel) {
  CrsSetCurrentCourse(1);  // the plan window's camera when it is placed again
  CrsSetCurrentHole(1);
  for (u16 plan : {0, 1}) {
    SCOPED_TRACE(plan ? "plan view on" : "plan view off");
    OptSetOption(OPT_PLAN_VIEW, plan);
    ASSERT_EQ(PnlBuildGameScreen(), 0);
    u16 box = 0;  // a club box in the bag, as the play screen makes it
    ASSERT_EQ(WinCreateWindow(&box, WID_CLUBBOX, CLS_BITMAP, WSTYLE_HIDDEN, 467, 328, 168, 105,
                              Handle(WID_CLUBBAG), 0),
              0);
    WinSendMessageByID(327, MSG_SHOW, 0, 0);
    WinSendMessageByID(327, MSG_ENABLE, 0, 0);
    // To the club panel.
    WinSendMessageByID(WID_VIEWTOGGLE, MSG_CLICK, 0, 0);
    for (u16 wid : {WID_CLUBBAG, WID_CLUBBOX, u16{350}}) EXPECT_TRUE(ShownAndEnabled(wid)) << wid;
    EXPECT_TRUE(HiddenAndDisabled(327));
    EXPECT_TRUE(WinTestStyleByID(WID_PLANVIEW, WSTYLE_HIDDEN));
    // To the view panel, with the stance box open.
    WinSendMessageByID(WID_STANCEBOX, MSG_SHOW, 0, 0);
    WinSendMessageByID(WID_STANCEBOX, MSG_ENABLE, 0, 0);
    WinSendMessageByID(WID_VIEWTOGGLE, MSG_CLICK, 0, 0);
    for (u16 wid : {WID_CLUBBAG, u16{350}, WID_STANCEBOX})
      EXPECT_TRUE(HiddenAndDisabled(wid)) << wid;
    EXPECT_EQ(ShownAndEnabled(WID_PLANVIEW), plan == 1);
    // And back.
    WinSendMessageByID(WID_VIEWTOGGLE, MSG_CLICK, 0, 0);
    EXPECT_TRUE(ShownAndEnabled(WID_CLUBBAG));
    u16 screen = Handle(WID_GAMESCREEN);
    WinDestroyWindow(&screen);
  }
  OptSetOption(OPT_PLAN_VIEW, 0);
}

// ---- the record symbol ----

class RecordSymbolTest : public GameScreenTest {
 protected:
  void SetUp() override {
    GameScreenTest::SetUp();
    PltClockSetVirtual(1000, 0);
    PnlGameScreenResetModule();
    RecordedTurn();
    ASSERT_EQ(PnlBuildGameScreen(), 0);
    symbol_ = Handle(WID_RECSYMBOL);
    WinSendMessage(symbol_, MSG_SHOW, 0, 0);
  }
  u16 Frame() const {
    u16 frame = 0;
    WinGetAnimFrame(symbol_, &frame, 0);
    return frame;
  }
  u16 Frames() const {
    u16 frames = 0;
    WinGetAnimFrame(symbol_, &frames, 1);
    return frames;
  }
  static void RunFor(u32 ms) {
    for (u32 t = 0; t < ms; ++t) {
      PltClockAdvance(1);
      WinAdvanceClock();
      while (WinDispatchTimers()) {
      }
    }
  }
  void Tick(u32 ticks) { WinSendMessage(symbol_, MSG_COMMAND, PNL_CMD_ANIMATION_TICK, ticks); }
  u16 symbol_ = 0;
};

TEST_F(RecordSymbolTest, SetStateShowsTheFrameAndStepsEvery200Milliseconds) {
  ASSERT_GE(Frames(), 2);
  WinSendMessage(symbol_, MSG_COMMAND, CMD_SETSTATE, 1);
  EXPECT_EQ(Frame(), 1);
  for (u16 step = 1; step <= 2 * Frames(); ++step) {
    RunFor(PNL_RECORD_STEP_MS - 1);
    EXPECT_EQ(Frame(), step % Frames()) << step;
    RunFor(1);
    EXPECT_EQ(Frame(), (1 + step) % Frames()) << step;
  }
  EXPECT_EQ(WinCountTimers(symbol_, MSG_COMMAND), 1) << "one timer at a time";
  WinSendMessage(symbol_, MSG_HIDE, 0, 0);
  EXPECT_EQ(WinCountTimers(symbol_, MSG_COMMAND), 0);
  const u16 at_hide = Frame();
  RunFor(3 * PNL_RECORD_STEP_MS);
  EXPECT_EQ(Frame(), at_hide) << "hidden, it stops";
}

TEST_F(RecordSymbolTest,
       TheAnimationTickStepsOnlyMoreThanItsStepOnAndRestartsWhenTheCountGoesBack) {
  const u32 first = PNL_RECORD_STEP_TICKS + 1;
  Tick(first);  // more than a step after the start's 0
  EXPECT_EQ(Frame(), 1);
  Tick(first + PNL_RECORD_STEP_TICKS);  // exactly a step on: not more
  EXPECT_EQ(Frame(), 1);
  Tick(first + PNL_RECORD_STEP_TICKS + 1);
  EXPECT_EQ(Frame(), 2 % Frames());
  WinSendMessage(symbol_, MSG_COMMAND, CMD_SETSTATE, 1);
  Tick(5);  // the count went back: frame 0, counted from there
  EXPECT_EQ(Frame(), 0);
  Tick(5 + PNL_RECORD_STEP_TICKS + 1);
  EXPECT_EQ(Frame(), 1);
}
}  // namespace
