// The feedback bar: its windows, the putting scale's notches and labels, the feedback mode
// and the bar's mask; the shirt-colour swatches painted with the shirt palette and their
// click; and a frame of a test screen with a panel typing and the bar.
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/maths.h"
#include "core/options.h"
#include "core/paths.h"
#include "core/settings.h"
#include "course/course.h"
#include "fake_player.h"
#include "game/windows.h"
#include "gfx/draw.h"
#include "gfx/font.h"
#include "gfx/toolkit/controls.h"
#include "gfx/toolkit/feedback.h"
#include "gfx/toolkit/textbitmap.h"
#include "gfx/toolkit/typewriter.h"
#include "gfx/toolkit/windowids.h"
#include "platform/surface.h"
#include "swing/distances.h"
#include "swing/lie.h"
#include "toolkit_fixture.h"
#include "tools/kit/formats/demo.h"
#include "tools/kit/pictures/pictures.h"
#include "tools/kit/sound/typewriter.h"

namespace toolkit_test {
namespace {
// Drives the feedback bar and the shirt swatches with window messages, then reads back window
// states, label texts, screen pixels and mask bytes. The fixture writes generated pictures,
// registers the window classes and turns swing feedback on, so a test has only to create its
// windows and set up the fake player. The bar must exist before a scale is laid out, because the
// layout command is sent to it by window ID. Expected values come from the same picture, palette
// and position helpers that supply the input. The last test composes a whole screen on a virtual
// clock and dumps it as a picture.
typedef std::vector<std::string> LINES;
enum : u16 { kShirtButton = 104 };
enum : u16 { kBarWidth = 300, kBarHeight = 20 };

// Holds what the button procedure last received, since a plain window procedure has no fixture to
// write to. It starts at 0xFFFF, which is no swatch number, so reading 13 later proves that the
// message arrived.
u32& ShirtColour() {
  static u32 colour = 0xFFFF;
  return colour;
}
i16 ShirtButtonProc(u16 window, u16 message, u16 wparam, u32 lparam) {
  if (message == MSG_COMMAND && wparam == CMD_SHIRT_COLOUR) ShirtColour() = lparam;
  return WinDefWindowProc(window, message, wparam, lparam);
}

// The bar's picture: opaque but for a transparent strip at its left end and a hole.
bool Transparent(i32 x, i32 y) { return x < 10 || (x >= 100 && x < 120 && y >= 5 && y < 15); }

class FeedbackTest : public ToolkitTest {
 protected:
  // The base fixture is set up first. The pictures and classes must be in place before a test
  // creates the bar, which is why no window is made here.
  void SetUp() override {
    ToolkitTest::SetUp();
    FakePlayerInstall();
    DEMO_PICTURE bar = DemoMakePicture(kBarWidth, kBarHeight, 40, 70, 40);
    // Transparency is tested before the rim, so the rim rows stay transparent within the left
    // strip: (5, 0) is transparent and (10, 0) has the rim colour.
    for (i32 y = 0; y < kBarHeight; ++y)
      for (i32 x = 0; x < kBarWidth; ++x)
        if (Transparent(x, y))
          DemoSetPixel(&bar, x, y, 0, 0, 0, 0);
        else if (y == 0 || y == kBarHeight - 1)
          DemoSetPixel(&bar, x, y, 200, 200, 160);
    WriteFile("DATA/FBBAR.P24", DemoEncodeTga(bar, {false, false, false}));
    WriteFile("DATA/NOTCH.TGA",
              DemoEncodeTga(DemoMakePicture(3, 8, 250, 250, 250), {false, false, false}));
    WinRegisterClass(CLS_LABEL, 2, GamLabelWindowProc);
    WinRegisterClass(CLS_SWATCH, 2, WinSwatchProc);
    WinRegisterClass(CLS_FEEDBACKBAR, 4, WinFeedbackBarProc);
    WinRegisterClass(kShirtButton, 0, ShirtButtonProc);
    OptSetOption(OPT_SWING_FEEDBACK, 1);
  }
  u16 Bar() {
    // EXPECT is used because gtest's ASSERT macros cannot be used in a function that returns a
    // value.
    EXPECT_EQ(WinCreateFeedbackBar(WIN_ROOT), 0);
    return WinGetWinHandleFromWindowID(WID_FEEDBACKBAR);
  }
  // The putter, mode 10, and a scale of that step and these positions; then the layout.
  void LayOut(f32 step, const std::vector<u16>& positions) {
    // Only the scale is set here; the club and the feedback option stay as the test left them, so
    // choose the putter before calling. The array is passed without a length, and callers give one
    // position for each scale entry.
    FakePlayerSetPuttScale(&step, positions.data());
    WinSendMessageByID(WID_FEEDBACKBAR, MSG_COMMAND, CMD_PUTT_SCALE, 0);
  }
  static std::vector<u16> Positions() {
    std::vector<u16> p;
    // Positions are screen columns 15 pixels apart, from 150 for entry 0 to 420 for entry 18.
    for (u16 i = 0; i < FBB_SCALE_ENTRIES; ++i) p.push_back(static_cast<u16>(150 + 15 * i));
    return p;
  }
  // "notch" / "label" entries shown, as a string of 19 characters: N notch, L label, B both.
  static std::string Shown() {
    std::string s;
    for (u16 i = 0; i < FBB_SCALE_ENTRIES; ++i) {
      bool n = WinIsShownByID(WID_FIRSTNOTCH + i), l = WinIsShownByID(WID_FIRSTLABEL + i);
      s += n && l ? 'B' : n ? 'N' : l ? 'L' : '.';
    }
    return s;
  }
  static std::string Label(u16 i) {
    char text[8];
    WinGetText(WinGetWinHandleFromWindowID(WID_FIRSTLABEL + i), text, sizeof text);
    return text;
  }
  static u16 Screen(i16 x, i16 y) {
    u16 pixel = 0;
    ScrGrabRect(&pixel, x, y, 1, 1);
    return pixel;
  }
  // The pixel of a colour of the palette (0 main, 1 shirt).
  static u16 PixelOf(u16 palette, u8 colour) {
    ScrSelectPalette(palette);
    u16 pixel = 0;
    // Draws one pixel with the palette entry and reads it back, so the expected value suits either
    // 16-bit layout. It overwrites the screen's bottom right corner, which no test here samples
    // through Screen.
    ScrFillRect(0, colour, 639, 479, 1, 1);
    ScrGrabRect(&pixel, 639, 479, 1, 1);
    ScrSelectPalette(0);
    return pixel;
  }
};

TEST_F(FeedbackTest, TheBarAndItsScaleAreCreatedHidden) {
  u16 bar = Bar();
  i16 x, y;
  u16 w, h;
  WinGetRect(bar, &x, &y, &w, &h);
  // The bar takes its picture's size and ends on the screen's last row: 460 + 20 = 480.
  EXPECT_EQ((std::vector<i32>{x, y, w, h}), (std::vector<i32>{138, 460, kBarWidth, kBarHeight}));
  EXPECT_EQ(WinGetBitmapRecord(bar)->format & 0x80, 0x80);
  EXPECT_EQ(WinIsFeedbackBarShown(), 0);
  for (u16 i = 0; i < FBB_SCALE_ENTRIES; ++i) {
    u16 label = WinGetWinHandleFromWindowID(WID_FIRSTLABEL + i);
    EXPECT_EQ(WinGetParent(WinGetWinHandleFromWindowID(WID_FIRSTNOTCH + i)), bar);
    EXPECT_EQ(WinGetParent(label), bar);
    EXPECT_EQ(WinGetClassID(label), CLS_LABEL);
    EXPECT_EQ(Label(i), "  ");
    EXPECT_EQ(WinGetFont(label), FBB_FONT);
    EXPECT_EQ(WinGetTextRecord(label)->text_colour, 46);
    EXPECT_EQ(WinGetTextRecord(label)->background_colour, 6);
  }
  EXPECT_EQ(Shown(), std::string(19, '.'));

  // Showing the bar leaves its notches and labels as they are.
  WinSendMessage(bar, MSG_SHOW, 1, 0);
  EXPECT_EQ(WinIsFeedbackBarShown(), 1);
  EXPECT_EQ(Shown(), std::string(19, '.'));
}

TEST_F(FeedbackTest, TheScaleShowsItsNotchesAndLabelsWhereThereArePositions) {
  Bar();
  FakePlayerSetClub(18);
  LayOut(2.5f, Positions());
  // Entry i stands for step * (i + 1), so with 2.5 entry 1 is 5 and entry 17 is 45. Labels stand
  // on odd entries only; notches fill entries 0 to 5 and then keep to the odd ones.
  EXPECT_EQ(Shown(), "NBNBNB.B.B.B.B.B.B.");
  const char* labels[] = {" 5", "10", "15", "20", "25", "30", "35", "40", "45"};
  for (u16 i = 1, k = 0; i < FBB_SCALE_ENTRIES; i += 2, ++k) {
    SCOPED_TRACE(i);
    EXPECT_EQ(Label(i), labels[k]);
    const i16 px = static_cast<i16>(150 + 15 * i);
    WIN_POINT at;
    WinGetPosition(WinGetWinHandleFromWindowID(WID_FIRSTLABEL + i), &at);
    // The measurement depends on the selected font, so the labels' own font must be chosen first.
    FntSelectFont(FBB_FONT);
    u16 w = 0, h = 0;
    FntMeasureText(labels[k], &w, &h);
    // Although the label is a child of the bar, its position is in screen coordinates. Its text
    // width plus one pixel is taken off, so the text ends just left of its mark.
    EXPECT_EQ(at.x, px - w - 1);
    EXPECT_EQ(at.y, 470);
  }
  // Samples both the dense start of the scale and the part where only odd entries show. Entry 5
  // has position 225, so its notch starts at 223.
  for (u16 i : {0, 5, 7, 17}) {
    WIN_POINT at;
    WinGetPosition(WinGetWinHandleFromWindowID(WID_FIRSTNOTCH + i), &at);
    EXPECT_EQ(at.x, 150 + 15 * i - 2);
    EXPECT_EQ(at.y, 462);
  }

  // Missing positions hide both their windows, and the counters still advance.
  std::vector<u16> gaps = Positions();
  gaps[3] = gaps[4] = gaps[11] = 0xFFFF;
  gaps[18] = 0xFFFF;
  LayOut(2.0f, gaps);
  EXPECT_EQ(Shown(), "NBN..B.B.B...B.B.B.");
  // Entry 5 still reads 2.0 * 6 = 12 although entries 3 and 4 are missing: a label's value comes
  // from its index, not from how many were shown before it.
  EXPECT_EQ(Label(5), "12");
}

TEST_F(FeedbackTest, OnlyAPutterInModeTenShowsTheScale) {
  Bar();
  struct {
    u8 club;
    u16 option, skill, handicap;
    u16 mode;
  } cases[] = {
      {18, 1, 0, 20, 10},
      {18, 1, 1, 20, 10},
      {18, 0, 0, 20, 5},                    // feedback off, whatever the player
      {18, 1, 2, 20, 6},                    // a skilled player with a handicap
      {18, 1, 2, 0, 5},                     // scratch
      {18, 1, 2, static_cast<u16>(-3), 5},  // better than scratch
      {17, 1, 0, 20, 10},                   // the sand wedge
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(std::to_string(k.club) + " " + std::to_string(k.option) + " " +
                 std::to_string(k.skill) + " " + std::to_string(k.handicap));
    // Each case first returns to a state that shows the scale. Otherwise a case expecting it
    // hidden could pass just because the one before had hidden it.
    FakePlayerSetClub(18);
    OptSetOption(OPT_SWING_FEEDBACK, 1);
    FakePlayerSetAttribute(5, 0);
    LayOut(2.5f, Positions());  // something to hide
    OptSetOption(OPT_SWING_FEEDBACK, k.option);
    FakePlayerSetAttribute(5, k.skill);
    FakePlayerSetAttribute(8, k.handicap);
    FakePlayerSetClub(k.club);
    EXPECT_EQ(WinGetFeedbackMode(), k.mode);
    // Mode 5 is the only one of these that counts as off; 6 still gives feedback, though without
    // the scale.
    EXPECT_EQ(WinIsFeedbackOn(), k.mode == 5 ? 0 : 1);
    LayOut(2.5f, Positions());
    // Both conditions are needed: the sand wedge also reports mode 10 but must show no scale.
    const bool scale = k.club == 18 && k.mode == 10;
    EXPECT_EQ(Shown(), scale ? "NBNBNB.B.B.B.B.B.B." : std::string(19, '.'));
  }
}

TEST_F(FeedbackTest, TheBuiltInScaleFollowsTheUnits) {
  f32 step = 0;
  u16 notches[19];
  ClbPuttScale(&step, notches);
  EXPECT_EQ(step, 2.0f);
  // The thirteenth notch is the last metric one, 2 * 13 = 26 on the scale; in imperial units the
  // eighth is the last, 10 * 8 = 80.
  EXPECT_EQ(notches[12], 441);
  EXPECT_EQ(notches[13], 0xFFFF);
  OptSetOption(OPT_IMPERIAL_UNITS, 1);
  ClbPuttScale(&step, notches);
  EXPECT_EQ(step, 10.0f);
  EXPECT_EQ(notches[7], 414);
  EXPECT_EQ(notches[8], 0xFFFF);
}

// On the demo installation the scale shows the notches of the course's distance file once it
// is loaded, in place of the built-in ones.
TEST_F(FeedbackTest, TheScaleShowsTheNotchesOfTheLoadedDistanceFile) {
  Bar();
  FakePlayerSetClub(18);
  // Laid out before any distance file is loaded, to keep the built-in pattern for the comparison
  // at the end.
  WinSendMessageByID(WID_FEEDBACKBAR, MSG_COMMAND, CMD_PUTT_SCALE, 0);
  const std::string built_in = Shown();
  CrsSetCourseNumber(1);
  char folder[CFG_PATH_SIZE + 48];
  CrsGeneralFolder(-1, folder, sizeof folder);
  char name[16];
  ClbDistanceFileName(1, MouShotGameOption(GOP_WEATHER_DRYNESS), name);
  std::ifstream in(std::string(VERDANT_DEMO_DATA "/cd/VERDANT/course01/GENERAL/") + name,
                   std::ios::binary);
  const std::string file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // A file that cannot be opened also reads as an empty string, so this stops the test before it
  // installs an empty file.
  ASSERT_FALSE(file.empty());
  // The file must be in the course's folder before the load, and the bar is laid out again only
  // after it.
  WriteProgramFile(std::string(folder) + name, file);
  ClbLoadDistances();
  WinSendMessageByID(WID_FEEDBACKBAR, MSG_COMMAND, CMD_PUTT_SCALE, 0);
  f32 step = 0;
  u16 notches[FBB_SCALE_ENTRIES];
  ClbPuttScale(&step, notches);
  const u16 metric[13] = {291, 315, 334, 348, 361, 374, 385, 396, 406, 415, 424, 433, 441};
  // Guards against a load that silently keeps the built-in positions, with which the placement
  // checks below would still agree.
  EXPECT_NE(std::vector<u16>(notches, notches + 13), std::vector<u16>(metric, metric + 13));
  // Every notch shown stands at the loaded position; none beyond the putter's reach.
  const std::string shown = Shown();
  u16 placed = 0;
  for (u16 i = 0; i < FBB_SCALE_ENTRIES; ++i) {
    SCOPED_TRACE(i);
    if (notches[i] == CLB_NO_NOTCH) {
      EXPECT_EQ(shown[i], '.');
      continue;
    }
    // A valid position may still have no notch, as on even entries from 6 up, so a hidden one is
    // skipped rather than failed.
    if (!WinIsShownByID(WID_FIRSTNOTCH + i)) continue;
    WIN_POINT at;
    WinGetPosition(WinGetWinHandleFromWindowID(WID_FIRSTNOTCH + i), &at);
    EXPECT_EQ(at.x, notches[i] - 2);
    ++placed;
  }
  // Without this count the loop would also pass if every notch were hidden.
  EXPECT_GE(placed, 8);
  EXPECT_NE(Shown(), built_in);
}

TEST_F(FeedbackTest, TheMaskIsClearedUnderTheBarsOpaquePixelsOnly) {
  Bar();
  struct {
    i16 rect[4];
  } cases[] = {
      {{100, 450, 499, 479}},  // covers the bar
      {{0, 0, 99, 99}},        // misses it
      {{430, 470, 449, 479}},  // overlaps its right end
      {{140, 455, 260, 470}},  // its hole and its transparent left end
  };
  for (const auto& k : cases) {
    const i16* r = k.rect;
    SCOPED_TRACE(std::to_string(r[0]) + "," + std::to_string(r[1]));
    // Rectangles include both corners: 100 to 499 by 450 to 479 is 400 * 30 = 12000 bytes, one for
    // each pixel.
    const i32 w = r[2] - r[0] + 1, h = r[3] - r[1] + 1;
    MEMHANDLE mask = 0;
    void* p = nullptr;
    ASSERT_EQ(MemAllocateMemory(static_cast<u32>(w * h), &mask, &p, MID_DATA, 0), 0);
    std::memset(p, 255, static_cast<size_t>(w * h));
    WinMaskFeedbackBar(mask, r);
    // The block was allocated unlocked and must come back that way.
    EXPECT_EQ(MemIsMemoryLocked(mask), 0);
    const u8* bytes = static_cast<const u8*>(p);
    int wrong = 0;
    for (i32 y = r[1]; y <= r[3]; ++y)
      for (i32 x = r[0]; x <= r[2]; ++x) {
        // Converts screen to bar coordinates: (238, 465) becomes (100, 5), the first pixel of the
        // hole, whose byte must stay 255. In the third rectangle only columns 430 to 437 lie on
        // the bar, so 8 * 10 bytes are cleared.
        const i32 bx = x - 138, by = y - 460;
        const bool opaque =
            bx >= 0 && bx < kBarWidth && by >= 0 && by < kBarHeight && !Transparent(bx, by);
        wrong += bytes[(y - r[1]) * w + (x - r[0])] != (opaque ? 0 : 255);
      }
    EXPECT_EQ(wrong, 0);
    MemFreeMemory(&mask);
  }

  // A locked mask stays locked; a block too small for its rectangle is left alone.
  MEMHANDLE mask = 0;
  void* p = nullptr;
  ASSERT_EQ(MemAllocateMemory(100, &mask, &p, MID_DATA, MEM_LOCKED), 0);
  std::memset(p, 255, 100);
  // Ten by ten pixels fill the 100 bytes exactly, starting at bar column 10, just past the
  // transparent strip.
  const i16 covering[4] = {148, 460, 157, 469};  // opaque
  WinMaskFeedbackBar(mask, covering);
  EXPECT_EQ(MemIsMemoryLocked(mask), 1);
  EXPECT_EQ(std::string(static_cast<char*>(p), 100), std::string(100, '\0'));
  // The whole bar would need 300 * 20 = 6000 bytes, so writing by this rectangle would run past
  // the 100-byte block.
  const i16 large[4] = {138, 460, 437, 479};
  std::memset(p, 255, 100);
  WinMaskFeedbackBar(mask, large);
  EXPECT_EQ(std::string(static_cast<char*>(p), 100), std::string(100, '\xFF'));
}

TEST_F(FeedbackTest, SwatchesAreTheShirtColoursFramedAndAClickChoosesOne) {
  Make(WID_SHIRTBUTTON, 0, 0, 50, 20, WIN_ROOT, WSTYLE_ENABLED, kShirtButton);
  ASSERT_EQ(WinCreateSwatches(WIN_ROOT, 13), 0);
  const u16 group = WinGetWinHandleFromWindowID(WID_SWATCHES);
  EXPECT_EQ(WinGetChildCount(group), FBB_SWATCHES);
  for (u16 i = 0; i < FBB_SWATCHES; ++i) {
    const u16 swatch = WinGetChild(group, i);
    i16 x, y;
    u16 w, h;
    WinGetRect(swatch, &x, &y, &w, &h);
    // Twelve to a row at a pitch of 11, which leaves a one-pixel gap. Swatch 13 is column 1 of row
    // 1: (172 + 11, 370 + 11) = (183, 381).
    EXPECT_EQ((std::vector<i32>{x, y, w, h}),
              (std::vector<i32>{172 + (i % 12) * 11, 370 + (i / 12) * 11, 10, 10}));
    EXPECT_GE(WinGetWindowID(swatch), 32768);
    EXPECT_EQ(WinGetRectColour(swatch), i);
  }
  const u16 thirteen = WinGetChild(group, 13);
  // These must differ, or the pixel checks below could not tell the chosen frame from the ordinary
  // one, or the shirt palette from the main one.
  ASSERT_NE(PixelOf(1, 255), PixelOf(1, 252));
  ASSERT_NE(PixelOf(1, 13), PixelOf(0, 13));
  ScrFillRect(0, 0, 0, 0, 640, 480);
  WinRedrawAll();
  // Swatch 13 was passed as the current colour, so its corners have frame colour 255, while swatch
  // 0 has 252.
  EXPECT_EQ(Screen(183, 381), PixelOf(1, 255));  // swatch 13 at (183, 381)
  EXPECT_EQ(Screen(192, 390), PixelOf(1, 255));
  EXPECT_EQ(Screen(187, 385), PixelOf(1, 13));
  EXPECT_EQ(Screen(172, 370), PixelOf(1, 252));  // swatch 0
  EXPECT_EQ(Screen(176, 374), PixelOf(1, 0));
  EXPECT_EQ(ScrGetCurrentPalette(), ScrGetMainPalette());

  WinSendMessage(thirteen, MSG_CLICK, 0, 0);
  EXPECT_EQ(ShirtColour(), 13u);
  // The click also removes the whole group, so the swatch handles must not be used after it.
  EXPECT_EQ(WinIsWindowIDInUse(WID_SWATCHES), 0);
  EXPECT_EQ(WinGetPointerWindow(), WIN_ROOT);
}

TEST_F(FeedbackTest, FrameOfATypingPanelAndTheBar) {
  // A lesson panel picture at (31, 24): the typing window shows its part from (9, 16). Inside
  // its rim it is colour 12, the colour the typed text's edges blend toward.
  u8 inside[3];  // blue, green, red
  ScrPaletteToRgb(12, inside);
  // The palette call gives blue first while the picture takes red first, hence the reversed
  // indices.
  DEMO_PICTURE panel = DemoMakePicture(260, 90, inside[2], inside[1], inside[0]);
  for (i32 y = 0; y < 90; ++y)
    for (i32 x = 0; x < 260; ++x)
      if (x < 3 || y < 3 || x >= 257 || y >= 87) DemoSetPixel(&panel, x, y, 180, 150, 90);
  WriteFile("DATA/PANEL.TGA", DemoEncodeTga(panel, {false, false, false}));
  u16 background =
      Make(WID_LESSONSMALLPANEL, 31, 24, 0, 0, WIN_ROOT, WSTYLE_ENABLED, CLS_BITMAP, 4);
  ASSERT_EQ(WinSetBitmapFromFile(background, PTH_DEFAULT, "PANEL.TGA", 0), 0);
  TypRegisterPanelClass();
  TypInitLessonChannels();
  // The position is on the screen, not within the parent: 40 - 31 = 9 and 40 - 24 = 16 give the
  // part of the panel behind the text.
  Make(WID_LESSONSMALLTEXT, 40, 40, 196, 52, background, WSTYLE_ENABLED, CLS_TYPEPANEL, 0);

  std::string bytes, error;
  ASSERT_TRUE(DemoBuildTypewriterText(0, &bytes, &error)) << error;
  WriteFile("DATA/TYPEDEMO.ENG", bytes);
  // A virtual clock makes the typing reach the same character on every run; 140 steps of 20 ms add
  // up to 2800 ms.
  PltClockSetVirtual(0, 0);
  TimStartClock();
  TypLoadText(0, (std::string(PthGetPath(PTH_DEFAULT)) + "TYPEDEMO.ENG").c_str(), "WELCOME");
  MEMHANDLE speech = 0;
  for (u32 ms = 0; ms < 2800; ms += 20) {
    PltClockAdvance(20);
    ASSERT_NE(TypStepChannel(0, &speech), TYP_ALL_DONE);
  }
  EXPECT_NE(TypGetChannel(0)->line[3][0], 0);  // mid-way: lines typed, more to come
  EXPECT_NE(*TypGetChannel(0)->cursor, 0);

  u16 bar = Bar();
  FakePlayerSetClub(18);
  f32 step = 2.5f;
  std::vector<u16> positions = Positions();
  // Drops the entries at columns 405 and 420, so the last label is 40, at entry 15.
  positions[17] = positions[18] = 0xFFFF;
  FakePlayerSetPuttScale(&step, positions.data());
  WinSendMessage(bar, MSG_COMMAND, CMD_PUTT_SCALE, 0);
  WinSendMessage(bar, MSG_SHOW, 0, 0);
  Make(WID_SHIRTBUTTON, 0, 0, 10, 10, WIN_ROOT, WSTYLE_ENABLED, kShirtButton);
  ASSERT_EQ(WinCreateSwatches(WIN_ROOT, 5), 0);

  ScrFillRect(0, 9, 0, 0, 640, 480);
  WinRedrawAll();
  ScrUpdate();
  // The name carries the pixel layout, so runs at the two colour depths do not overwrite each
  // other's picture.
  const std::string path =
      std::string("typewriter_feedback_") + (DspColourDepth == 16 ? "565" : "555") + ".png";
  ASSERT_TRUE(PltDumpFrame(path.c_str()));
}
}  // namespace
}  // namespace toolkit_test
