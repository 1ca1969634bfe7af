// The screen layer in both pixel layouts: the start-up on the demo data and the shutdown, the
// pixel format for every depth code, the dirty list and its limit, the update with the cursor
// over the frame, the cursors' hotspots, clamps and the cross-hair's row, the start-up line
// and the palettes.
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "core/error.h"
#include "core/input.h"
#include "core/maths.h"
#include "core/memory.h"
#include "course/course.h"
#include "course/views.h"
#include "gfx/draw.h"
#include "gfx/image.h"
#include "platform/clock.h"
#include "platform/png.h"
#include "screens/intro.h"
#include "screen_fixture.h"

namespace {
class ScreenTest : public LayoutTest {
 protected:
  void SetUp() override {
    LayoutTest::SetUp();
    PltClockSetVirtual(0, 1);  // the display's refresh is measured without waiting
  }
  // The logo as the picture reader gives it.
  std::vector<u16> Logo() {
    IMAGE_DESC desc{};
    EXPECT_EQ(ImgLoadImage("C:\\DATA\\CORVAN.TGA", &desc), 0);
    void* p;
    MemGetPointerFromID(desc.pixels, &p);
    std::vector<u16> pixels(static_cast<u16*>(p), static_cast<u16*>(p) + desc.width * desc.height);
    ScrFreeImage(&desc);
    return pixels;
  }
  void LoadCursors() {
    ASSERT_EQ(ScrLoadCursors(), 0);
    ScrSetCursor(CUR_ARROW);
  }
};

TEST_P(ScreenTest, StartShowsTheLogoAndLoadsEverythingThatShutdownFrees) {
  ASSERT_EQ(MemInit(8912896, 17301504), 0);
  const u32 free_before = MemGetFreeMemory();
  ScrResetModule();
  ASSERT_EQ(ScrInit(), 0);
  EXPECT_EQ(ScrIsInitialised(), 1);
  EXPECT_EQ(ScrGetDrawMode(), SCR_DRAW_MODE_16BIT);
  EXPECT_EQ(ScrGetBytesPerPixel(), 2);
  EXPECT_EQ(ScrIsPageFlipping(), 0);
  // Palettes are held blue, green, red.
  for (u32 i = 0; i < 256; ++i) {
    EXPECT_EQ(ScrGetMainPalette()[i * 3], main_[i * 3 + 2]);
    EXPECT_EQ(ScrGetMainPalette()[i * 3 + 2], main_[i * 3]);
  }
  ScrSelectPalette(1);
  EXPECT_EQ(ScrGetCurrentPalette()[23 * 3 + 1], shirt_[23 * 3 + 1]);
  ScrSelectPalette(0);

  // The logo is on the display, in the back buffer and in the frame shown.
  std::vector<u16> logo = Logo();
  ASSERT_EQ(logo.size(), 640u * 480u);
  EXPECT_EQ(std::vector<u16>(Primary(), Primary() + logo.size()), logo);
  EXPECT_EQ(std::vector<u16>(Back(), Back() + logo.size()), logo);
  EXPECT_EQ(std::vector<u16>(PltPresentedFrame(), PltPresentedFrame() + logo.size()), logo);
  EXPECT_GT(ScrGetLastUpdateTime(), 0u);
  EXPECT_GE(IntGetStartTime(), ScrGetLastUpdateTime());

  struct View {
    i16 view;
    VIEWPORT expected;
  } views[] = {{0, {320, 240, 0, 639, 0, 479}},
               {1, {640, 480, 0, 1279, 0, 959}},
               {2, {0, 0, 0, 0, 0, 0}},
               {4, {320, 240, 0, 639, 0, 479}},
               {6, {320, 240, 0, 639, 0, 479}}};
  for (const View& v : views) {
    SCOPED_TRACE(v.view);
    const VIEWPORT* got = CamGetViewport(v.view);
    EXPECT_EQ(std::vector<i16>(&got->centre_x, &got->centre_x + 6),
              std::vector<i16>(&v.expected.centre_x, &v.expected.centre_x + 6));
  }

  struct Cursor {
    u16 slot;
    i16 width, height, hotspot_x, hotspot_y;
  } cursors[] = {{0, 16, 18, 5, 1},   {1, 22, 25, 1, 1},   {2, 32, 25, 30, 1},
                 {3, 41, 25, 20, 12}, {4, 25, 25, 12, 12}, {8, 27, 28, 5, 1}};
  for (const Cursor& c : cursors) {
    SCOPED_TRACE(c.slot);
    const CURSOR_SLOT* s = ScrGetCursorSlot(c.slot);
    EXPECT_EQ(s->flags & CURSOR_LOADED, CURSOR_LOADED);
    EXPECT_EQ(s->width, c.width);
    EXPECT_EQ(s->height, c.height);
    EXPECT_EQ(s->hotspot_x, c.hotspot_x);
    EXPECT_EQ(s->hotspot_y, c.hotspot_y);
    EXPECT_LT(s->hotspot_x, s->width);  // the hotspot lies inside the picture
    EXPECT_LT(s->hotspot_y, s->height);
    EXPECT_EQ(MemGetSizeofMemoryBlock(s->save), static_cast<u32>(c.width * c.height * 2));
  }
  for (u16 slot : {5, 6, 7}) EXPECT_EQ(ScrGetCursorSlot(slot)->image, 0);

  ScrShutdown();
  EXPECT_EQ(ScrIsInitialised(), 0);
  for (const Cursor& c : cursors) {
    EXPECT_EQ(ScrGetCursorSlot(c.slot)->image, 0);
    EXPECT_EQ(ScrGetCursorSlot(c.slot)->save, 0);
  }
  EXPECT_EQ(MemGetFreeMemory(), free_before);
  ScrShutdown();  // once stopped, nothing more
}

// Headless there is no retrace: the refresh measurement takes its defaults without a wait.
TEST_P(ScreenTest, AHeadlessStartNeverWaitsForTheRetrace) {
  PltClockSetVirtual(1000, 0);
  ScrResetModule();
  ASSERT_EQ(ScrInit(), 0);
  EXPECT_EQ(PltVerticalBlankWaits(), 0u);
  EXPECT_EQ(PltClockMs(), 1000u);
  EXPECT_EQ(TimGetRetracePeriod(), 19884);
  ScrShutdown();
}

TEST_P(ScreenTest, LogoOfAnotherSizeIsDrawnAtItsOwnSize) {
  DEMO_PICTURE small = DemoMakePicture(100, 50, 200, 100, 50);
  ASSERT_TRUE(
      DemoWriteFile(root_ + "/DATA/CORVAN.TGA", DemoEncodeTga(small, {false, false, false})));
  ScrResetModule();
  ASSERT_EQ(ScrInit(), 0);
  const u16 colour = Pack(200, 100, 50);
  EXPECT_EQ(BackAt(0, 0), colour);
  EXPECT_EQ(BackAt(99, 49), colour);
  EXPECT_EQ(BackAt(100, 0), 0);
  EXPECT_EQ(BackAt(0, 50), 0);
  EXPECT_EQ(Primary()[49 * 640 + 99], colour);
  ScrShutdown();
}

TEST_P(ScreenTest, APictureThatCannotBeReadStopsTheStartWithItsName) {
  std::string logo = ReadFile("DATA/CORVAN.TGA");
  WriteFile("DATA/CORVAN.TGA", logo.substr(0, logo.size() - 1));
  EXPECT_EQ(FatalText([] { ScrInit(); }), "Error reading file (C:\\DATA\\CORVAN.TGA)");
  WriteFile("DATA/CORVAN.TGA", logo);
  std::filesystem::remove(root_ + "/DATA/CURXHAIR.P24");
  ScrResetModule();
  EXPECT_EQ(FatalText([] { ScrInit(); }), "Failed to open C:\\DATA\\CURXHAIR.P24\r\n");
}

TEST_P(ScreenTest, EveryDepthCodeInstallsTheSetOfTheDisplaysLayout) {
  const SCR_DRAW_SET& set = Wide() ? ScrDrawSet565 : ScrDrawSet555;
  for (u16 code = 0; code < 8; ++code)
    for (u16 flip : {0, 16})
      for (u16 keep : {0, 1}) {
        SCOPED_TRACE(testing::Message() << "code " << code << " flip " << flip << " keep " << keep);
        ScrResetModule();
        ASSERT_EQ(ScrLoadPalettes(), 0);
        GRAPHICS_MODE mode{0, 0, static_cast<u16>(code | flip), 0, 0, 0};
        ScrSetPixelFormat(&mode, keep);
        EXPECT_EQ(ScrGetDrawMode(), SCR_DRAW_MODE_16BIT);
        EXPECT_EQ(ScrGetBytesPerPixel(), 2);
        EXPECT_EQ(ScrIsPageFlipping(), 0);
        EXPECT_EQ(ScrPlotPixel, set.plot_pixel);
        EXPECT_EQ(ScrFillRect, set.fill_rect);
        EXPECT_EQ(ScrStippleRect, set.stipple_rect);
        ScrFillRect(0, 14, 0, 0, 1, 1);
        EXPECT_EQ(BackAt(0, 0), MainColour(14));
      }
  // The settings' block is copied out first.
  CfgGetGraphicsSettings()->flags = 0x13;
  GRAPHICS_MODE copy{};
  ScrApplyGraphicsMode(&copy, 0);
  EXPECT_EQ(copy.flags, 0x13);
  EXPECT_EQ(ScrGetDrawMode(), SCR_DRAW_MODE_16BIT);
}

TEST_P(ScreenTest, DirtyListSkipsContainedRectanglesAndTheWholeScreenStandsAlone) {
  for (i16 i = 0; i < 300; ++i) ScrAddDirtyRect(i, 5, 1, 1);
  EXPECT_EQ(ScrGetDirtyRectCount(), 300);
  ScrAddDirtyRect(0, 0, 640, 480);
  EXPECT_EQ(DirtyList(), "0,0,640,480;");
  ScrAddDirtyRect(5, 5, 10, 10);
  EXPECT_EQ(ScrGetDirtyRectCount(), 1);
  ScrAddDirtyRect(0, 0, 640, 480);  // again: still alone
  EXPECT_EQ(ScrGetDirtyRectCount(), 1);

  ScrFlushDirtyRects();
  ScrAddDirtyRect(10, 10, 20, 20);
  ScrAddDirtyRect(10, 10, 20, 20);  // the same
  ScrAddDirtyRect(15, 12, 5, 5);    // inside
  EXPECT_EQ(ScrGetDirtyRectCount(), 1);
  ScrAddDirtyRect(10, 10, 21, 20);  // one pixel wider
  ScrAddDirtyRect(0, 0, 100, 100);  // holding both: they stay
  ScrAddDirtyRect(900, 900, 5, 5);  // off the screen, still counted
  EXPECT_EQ(DirtyList(), "10,10,20,20;10,10,21,20;0,0,100,100;900,900,5,5;");
}

TEST_P(ScreenTest, The501stRectangleIsFatalBeforeAnyContainmentTest) {
  for (const DIRTY_RECT& extra : {DIRTY_RECT{0, 0, 1, 1}, DIRTY_RECT{0, 0, 640, 480}}) {
    SCOPED_TRACE(extra.w);
    ScrFlushDirtyRects();
    for (i16 i = 0; i < 500; ++i) ScrAddDirtyRect(i, 0, 1, 1);
    EXPECT_EQ(ScrGetDirtyRectCount(), SCR_MAX_DIRTY_RECTS);
    EXPECT_EQ(FatalText([&] { ScrAddDirtyRect(extra.x, extra.y, extra.w, extra.h); }),
              "Too many dirty rectangles !\r\n");  // error.txt is a text file
  }
  // Once the shutdown has begun the list is emptied and the rectangle goes in.
  for (i16 i = 0; i < 500; ++i) ScrAddDirtyRect(i, 0, 1, 1);
  ErrSetShutdownGuard();
  ScrAddDirtyRect(7, 8, 9, 10);
  EXPECT_EQ(DirtyList(), "7,8,9,10;");
}

TEST_P(ScreenTest, FlushCopiesClippedRectanglesOnceAndRetriesALostDisplay) {
  const u16 colour = MainColour(35);
  FillBack(colour);
  ScrAddDirtyRect(-10, -10, 20, 20);
  ScrAddDirtyRect(700, 10, 5, 5);
  ScrAddDirtyRect(630, 475, 50, 50);
  u32 shown = PltPresentCount();
  ScrFlushDirtyRects();
  EXPECT_EQ(ScrGetDirtyRectCount(), 0);
  EXPECT_EQ(PltPresentCount(), shown + 1);  // one presentation for all the copies
  EXPECT_EQ(Primary()[0], colour);
  EXPECT_EQ(Primary()[9 * 640 + 9], colour);
  EXPECT_EQ(Primary()[10 * 640 + 10], 0);
  EXPECT_EQ(Primary()[479 * 640 + 639], colour);
  EXPECT_EQ(Primary()[474 * 640 + 639], 0);
  ScrFlushDirtyRects();  // nothing listed: nothing shown
  EXPECT_EQ(PltPresentCount(), shown + 1);

  PltDisplayLost();
  ScrAddDirtyRect(100, 100, 2, 2);
  ScrFlushDirtyRects();
  EXPECT_EQ(Primary()[100 * 640 + 100], colour);
}

TEST_P(ScreenTest, UpdateShowsTheCursorOnTheDisplayButNotInTheBackBuffer) {
  LoadCursors();
  const u16 background = MainColour(12);
  FillBack(background);
  ScrAddDirtyRect(0, 0, 640, 480);
  ScrSetCursorPosition(100, 100);  // the arrow's tip, its hotspot (5, 1), is black
  ScrShowCursor();
  u32 time = ScrUpdate();
  EXPECT_EQ(time, ScrGetLastUpdateTime());
  EXPECT_EQ(Primary()[100 * 640 + 100], Pack(0, 0, 0));
  EXPECT_EQ(Primary()[102 * 640 + 101], Pack(255, 255, 255));
  EXPECT_EQ(Primary()[99 * 640 + 95], background);  // the picture's transparent corner
  EXPECT_EQ(BackAt(100, 100), background);
  EXPECT_EQ(DirtyList(), "95,99,16,18;");  // to be copied again next time

  ScrSetCursorPosition(300, 200);
  ScrUpdate();
  EXPECT_EQ(Primary()[100 * 640 + 100], background);  // the old place is clean
  EXPECT_EQ(Primary()[200 * 640 + 300], Pack(0, 0, 0));
  EXPECT_EQ(BackAt(300, 200), background);

  ScrHideCursor();
  EXPECT_EQ(ScrIsCursorShown(), 0);
  ScrUpdate();
  EXPECT_EQ(Primary()[200 * 640 + 300], background);
  EXPECT_EQ(ScrGetDirtyRectCount(), 0);
}

// An update shows nothing when nothing was drawn and the cursor stayed; drawing, also inside
// the cursor's own area, a moved, changed or hidden cursor, and a flush that copied over the
// cursor each make the next update show the frame again.
TEST_P(ScreenTest, AnUpdateWithNothingChangedShowsNothing) {
  LoadCursors();
  FillBack(MainColour(12));
  ScrAddDirtyRect(0, 0, 640, 480);
  ScrSetCursorPosition(100, 100);
  ScrShowCursor();
  ScrUpdate();
  const struct {
    const char* change;
    void (*make)();
    bool shown;
  } steps[] = {
      {"nothing", [] {}, false},
      {"nothing again", [] {}, false},
      {"a pixel under the cursor", [] { ScrFillRect(0, 40, 101, 101, 1, 1); }, true},
      {"the cursor moved", [] { ScrSetCursorPosition(300, 200); }, true},
      {"the cursor placed where it is", [] { ScrSetCursorPosition(300, 200); }, false},
      {"another cursor", [] { ScrSetCursor(CUR_EYE); }, true},
      {"a flush", [] { ScrFlushDirtyRects(); }, true},
      {"the cursor hidden", [] { ScrHideCursor(); }, true},
      {"nothing while hidden", [] {}, false},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.change);
    step.make();
    const u32 shown = PltPresentCount();
    ScrUpdate();
    EXPECT_EQ(PltPresentCount(), shown + (step.shown ? 1 : 0));
  }
  EXPECT_EQ(Primary()[101 * 640 + 101], MainColour(40));
  EXPECT_EQ(Primary()[200 * 640 + 300], MainColour(12));  // no cursor left on the display
}

TEST_P(ScreenTest, ChangingTheCursorKeepsTheHotspotAndClampsTheMouseToKeepItOnTheScreen) {
  LoadCursors();
  ScrSetCursorPosition(300, 200);
  ScrSetCursor(CUR_RIGHT);
  const CURSOR_SLOT* right = ScrGetCursorSlot(CUR_RIGHT);
  EXPECT_EQ(right->x + right->hotspot_x, 300);
  EXPECT_EQ(right->y + right->hotspot_y, 200);
  EXPECT_EQ(right->flags & CURSOR_CURRENT, CURSOR_CURRENT);
  EXPECT_EQ(ScrGetCursorSlot(CUR_ARROW)->flags & CURSOR_CURRENT, 0);
  EXPECT_EQ(ScrGetCursor(), CUR_RIGHT);
  ScrSetCursor(CUR_HOURGLASS);
  const CURSOR_SLOT* busy = ScrGetCursorSlot(CUR_HOURGLASS);
  EXPECT_EQ(busy->x + busy->hotspot_x, 300);
  EXPECT_EQ(busy->y + busy->hotspot_y, 200);

  struct Case {
    u16 slot;
    i16 left, top, right, bottom;
  } cases[] = {
      {CUR_ARROW, 6, 2, 628, 462},  // 640 - 16 + 5 - 1, 480 - 18 + 1 - 1
      {CUR_RIGHT, 31, 2, 637, 455},
      {CUR_EYE, 21, 13, 618, 466},
      {CUR_HOURGLASS, 6, 2, 617, 452},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.slot);
    ScrSetCursor(c.slot);
    u16 buttons;
    i16 x, y;
    InpSetMousePosition(5000, 5000);
    InpReadMouse(&buttons, &x, &y);
    EXPECT_EQ(x, c.right);
    EXPECT_EQ(y, c.bottom);
    InpSetMousePosition(-5000, -5000);
    InpReadMouse(&buttons, &x, &y);
    EXPECT_EQ(x, c.left);
    EXPECT_EQ(y, c.top);
  }
}

TEST_P(ScreenTest, CrosshairKeepsToThePinsRow) {
  LoadCursors();
  // A level camera at the origin looking along -z, 600 pixels a unit: the pin 1 m down and
  // 10 m ahead stands on row 240 + 60.
  CamSetViewport(640, 480, 0, 0, 0);
  const CAMERA_VIEW camera = {0, 0, 0, 0, 16384, 0, 16384, 600, 600};
  CamSetView(&camera, 0);
  const i32 pin[3] = {0, -65536, -655360};
  CrsSetPinPosition(pin);
  ScrSetCursorPosition(50, 60);
  ScrSetCursor(CUR_CROSSHAIR);
  const CURSOR_SLOT* c = ScrGetCursorSlot(CUR_CROSSHAIR);
  EXPECT_EQ(c->x + c->hotspot_x, 50);
  EXPECT_EQ(c->y + c->hotspot_y, 297);
  for (i16 y : {10, 297, 400}) {
    ScrSetCursorPosition(100, y);
    EXPECT_EQ(c->x, 88);
    EXPECT_EQ(c->y, 285);
  }
  ScrSetCursorHotspot(100, 400);  // without the lock
  EXPECT_EQ(c->y, 388);
  ScrFlushDirtyRects();
  ScrDrawCrosshairCursor();
  EXPECT_EQ(DirtyList(), "88,388,25,25;");
  EXPECT_EQ(BackAt(100, 400), Pack(0, 0, 0));  // the centre dot
}

TEST_P(ScreenTest, StartupLineIsDrawnStraightOntoTheDisplay) {
  FillBack(0);
  ScrFlushDirtyRects();
  u32 shown = PltPresentCount();
  // No font has glyphs yet: two blanks measure 16 x 8, the box 18 x 10.
  ScrPrintStartupLine("  ", 10, 20);
  EXPECT_EQ(Primary()[20 * 640 + 10], MainColour(1));
  EXPECT_EQ(Primary()[29 * 640 + 27], MainColour(1));
  EXPECT_EQ(Primary()[30 * 640 + 27], 0);
  EXPECT_EQ(Primary()[29 * 640 + 28], 0);
  EXPECT_EQ(BackAt(10, 20), 0);
  EXPECT_EQ(ScrGetDirtyRectCount(), 0);
  EXPECT_GT(PltPresentCount(), shown);
  EXPECT_EQ(ScrIsWritingToDisplay(), 0);
  ScrSetWriteToDisplay(1);  // only ever switches it off
  EXPECT_EQ(ScrIsWritingToDisplay(), 0);
}

TEST_P(ScreenTest, PaletteFilesAreReadFromTheirEnds) {
  ScrSelectPalette(1);
  EXPECT_NE(ScrGetCurrentPalette(), ScrGetMainPalette());
  ScrSelectPalette(7);  // anything but 1 is the main palette
  EXPECT_EQ(ScrGetCurrentPalette(), ScrGetMainPalette());
  // The last 768 bytes, whatever comes before them.
  std::string file(1000, '\x55');
  for (int i = 0; i < 768; ++i) file[232 + i] = static_cast<char>(i % 256);
  WriteFile("DATA/VERDANT.PCX", file);
  ASSERT_EQ(ScrLoadPalettes(), 0);
  EXPECT_EQ(ScrGetMainPalette()[0], 2);  // red and blue exchanged
  EXPECT_EQ(ScrGetMainPalette()[2], 0);
  EXPECT_EQ(ScrGetMainPalette()[767], 253);

  WriteFile("DATA/VERDANT.PCX", std::string(767, '\0'));
  EXPECT_EQ(FatalText([] { ScrLoadPalettes(); }), "Error reading file (C:\\DATA\\VERDANT.PCX)");
  std::filesystem::remove(root_ + "/DATA/SHIRT.PCX");
  WriteFile("DATA/VERDANT.PCX", file);
  EXPECT_EQ(FatalText([] { ScrLoadPalettes(); }), "Failed to open C:\\DATA\\SHIRT.PCX\r\n");
}

// The real program on a copy of the demo installation shows the main menu: its last frame,
// dumped to a PNG file, is the menu's background picture wherever its buttons leave it.
TEST_P(ScreenTest, TheProgramStartsOnTheMainMenu) {
  const std::string demo = root_ + "/demo", frame = root_ + "/frame.png";
  std::filesystem::copy(VERDANT_DEMO_DATA, demo, std::filesystem::copy_options::recursive);
  WriteFile("quit.txt", "0 quit\n");  // the main loop ends after its first pass
  std::string run = "cd '" + demo + "/verdant' && env -u VERDANT_DRIVES VERDANT_HEADLESS=1" +
                    " VERDANT_CLOCK=virtual" + " VERDANT_LOCK_FILE='" + root_ +
                    "/demo.lock' VERDANT_FRAME_DUMP='" + frame + "' VERDANT_INPUT_SCRIPT='" +
                    root_ + "/quit.txt' VERDANT_PIXEL_LAYOUT=" + (Wide() ? "565" : "555") +
                    " '" VERDANT_PROGRAM "' -j >/dev/null 2>&1";
  ASSERT_EQ(std::system(run.c_str()), 0);
  i32 w = 0, h = 0;
  std::vector<u8> rgb;
  ASSERT_TRUE(PltReadPng(frame.c_str(), &w, &h, &rgb));
  ASSERT_EQ(w, 640);
  ASSERT_EQ(h, 480);
  IMAGE_DESC background{};
  ASSERT_EQ(ImgLoadImage("C:\\demo\\verdant\\DATA\\MENUBACK.TGA", &background), 0);
  const std::vector<u16> expected = Block(background.pixels, 640 * 480);
  ScrFreeImage(&background);
  std::vector<u16> shown;
  for (size_t i = 0; i < rgb.size(); i += 3) shown.push_back(Pack(rgb[i], rgb[i + 1], rgb[i + 2]));
  // The game main ends on the main menu: its buttons' captions in a column on the left (with
  // the arrow on its default button) and the quit button at the bottom right. Every other
  // pixel is the background's, and the buttons have drawn over it.
  auto on_menu = [](i32 x, i32 y) {
    return (x >= 80 && x < 240 && y >= 150 && y < 370) || (x >= 520 && y >= 450);
  };
  u32 differing = 0, menu_drawn = 0;
  for (i32 y = 0; y < 480; ++y)
    for (i32 x = 0; x < 640; ++x) {
      const bool same = shown[y * 640 + x] == expected[y * 640 + x];
      if (on_menu(x, y))
        menu_drawn += !same;
      else
        differing += !same;
    }
  EXPECT_EQ(differing, 0u);
  EXPECT_GT(menu_drawn, 500u);
}

INSTANTIATE_LAYOUTS(ScreenTest);
}  // namespace
