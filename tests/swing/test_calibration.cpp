// The mouse calibration: the stored calibration's check and the calibration screen, driven by
// scripted mouse and key events on the virtual clock, with the installation's pictures and
// texts.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "../gfx/toolkit/toolkit_fixture.h"
#include "core/error.h"
#include "core/input.h"
#include "core/memory.h"
#include "core/paths.h"
#include "core/settings.h"
#include "gfx/draw.h"
#include "gfx/font.h"
#include "gfx/image.h"
#include "platform/clock.h"
#include "platform/devices.h"
#include "platform/script.h"
#include "platform/surface.h"
#include "swing/calibration.h"
#include "tools/kit/formats/demo.h"
#include "tools/kit/pictures/calibration.h"
#include "tools/kit/pictures/pictures.h"

namespace {
using toolkit_test::ToolkitTest;

// The calibration in the settings before each test.
const MOUSE_SETTINGS kBefore = {-40, 41, -42, 43, -1};
// An Escape long after every scripted event, so that a screen that misses them still ends.
const u32 kSafetyMs = 30000;

bool Same(const MOUSE_SETTINGS& a, const MOUSE_SETTINGS& b) {
  return a.min_x == b.min_x && a.max_x == b.max_x && a.min_y == b.min_y && a.max_y == b.max_y &&
         a.mouse_type == b.mouse_type;
}

std::string Show(const MOUSE_SETTINGS& m) {
  return std::to_string(m.min_x) + " " + std::to_string(m.max_x) + " " + std::to_string(m.min_y) +
         " " + std::to_string(m.max_y) + " status " + std::to_string(m.mouse_type);
}

// The back buffer as the last poll before the acceptance left it.
std::vector<u16>& Snapshot() {
  static std::vector<u16> pixels;
  return pixels;
}
MOUSE_SETTINGS snapshot_until = kBefore;

class CalibrationTest : public ToolkitTest {
 protected:
  void SetUp() override {
    ToolkitTest::SetUp();
    for (const DEMO_FILE& f : DemoCalibrationPictures()) WriteFile("DATA/" + f.name, f.bytes);
    StoreMouseCalibration(kBefore);
    ASSERT_EQ(CfgSaveSettings(), 0);
    InpMouseReset();
    Snapshot().clear();
  }
  void TearDown() override {
    SetPollHook(nullptr);
    ToolkitTest::TearDown();
  }
  // Runs the screen on a script of event lines (times relative, "+N"); its result.
  u16 Run(const std::string& lines, u16 intro = 0) {
    // A key or button a script held (or whose release it did not reach) goes up first.
    for (u32 button : {0u, 1u}) PltMouseFeedButton(button, false, PltClockMs());
    PltKeyboardFeed(1, false);
    LoadScript(lines + std::to_string(kSafetyMs) + " key escape tap\n");
    start_ = PltClockMs();
    return MouCalibrationScreen(intro);
  }
  bool EndedBeforeTheSafetyEscape() const { return PltClockMs() - start_ < kSafetyMs; }
  // Keeps the back buffer at every poll until the settings change.
  static void KeepSnapshots() {
    snapshot_until = *CfgGetMouseSettings();
    SetPollHook([] {
      if (!Same(*CfgGetMouseSettings(), snapshot_until)) return;
      Snapshot().resize(640 * 480);
      ScrGrabRect(Snapshot().data(), 0, 0, 640, 480);
    });
  }
  // The background picture in the screen's layout.
  std::vector<u16> Background() {
    IMAGE_DESC d{};
    d.directory = PTH_DEFAULT;
    std::strcpy(d.name, "CALIB_BD.P24");
    EXPECT_EQ(ImgLoadImage(nullptr, &d), 0);
    void* p = nullptr;
    EXPECT_EQ(MemGetPointerFromID(d.pixels, &p), 0);
    std::vector<u16> pixels(static_cast<u16*>(p), static_cast<u16*>(p) + 640 * 480);
    ScrFreeImage(&d);
    return pixels;
  }
  // A palette colour as the screen shows it (drawn into the back buffer's corner).
  static u16 Colour(u8 index) {
    ScrFillRect(0, index, 0, 0, 1, 1);
    u16 pixel = 0;
    ScrGrabRect(&pixel, 0, 0, 1, 1);
    return pixel;
  }
  static u16 White() { return Colour(1); }
  u32 start_ = 0;
};

// The nudge that ends the wait for motion, and the two presses that end the measurement and
// accept it.
const char kNudge[] = "+50 move 1 0\n";
const char kFinish[] = "+50 button 1 tap\n+300 button 1 tap\n";

std::string Moves(const std::vector<std::pair<int, int>>& moves) {
  std::string s;
  for (const auto& m : moves)
    s += "+10 move " + std::to_string(m.first) + " " + std::to_string(m.second) + "\n";
  return s;
}

TEST_F(CalibrationTest, StoredCalibrationIsHandedOverAndCheckedEachWay) {
  struct Case {
    MOUSE_SETTINGS stored;
    u16 result;
  } cases[] = {
      {{-25, 25, -25, 25, -1}, 0},    {{-20, 20, -20, 20, -1}, 0}, {{-19, 20, -20, 20, -1}, 1},
      {{-20, 19, -20, 20, -1}, 1},    {{-20, 20, -19, 20, -1}, 1}, {{-20, 20, -20, 19, -1}, 1},
      {{-256, 256, -256, 256, 0}, 1},  // made with another mouse
      {{0, 0, 0, 0, 0}, 1},            // the defaults: never calibrated
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Show(c.stored));
    StoreMouseCalibration(c.stored);
    EXPECT_EQ(MouLoadCalibration(), c.result);
  }
  // The input layer takes the stored extremes, valid or not.
  StoreMouseCalibration({-40, 80, -20, 10, 0});
  EXPECT_EQ(MouLoadCalibration(), 1);
  i16 x = 40, y = -10;
  InpScaleMouseMotion(&x, &y);
  EXPECT_EQ(x, 128);
  EXPECT_EQ(y, -128);
}

TEST_F(CalibrationTest, ExtremesMoveOnlyOnThreeSamplesInARowToTheLeastOfThem) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, int>> moves;
    MOUSE_SETTINGS stored;
  } cases[] = {
      {"no motion", {}, {-25, 25, -25, 25, -1}},
      {"one fast sample", {{-60, 0}}, {-25, 25, -25, 25, -1}},
      {"two fast, one slow", {{-60, 0}, {-60, 0}, {-10, 0}}, {-25, 25, -25, 25, -1}},
      {"three left", {{-40, 0}, {-60, 0}, {-50, 0}}, {-40, 25, -25, 25, -1}},
      {"three right", {{30, 0}, {80, 0}, {70, 0}}, {-25, 30, -25, 25, -1}},
      {"three up", {{0, -30}, {0, -90}, {0, -45}}, {-25, 25, -30, 25, -1}},
      {"three down", {{0, 100}, {0, 120}, {0, 110}}, {-25, 25, -25, 100, -1}},
      {"three diagonal", {{-50, 50}, {-55, 60}, {-70, 52}}, {-50, 25, -25, 50, -1}},
      {"a run of four", {{-30, 0}, {-80, 0}, {-90, 0}, {-100, 0}}, {-80, 25, -25, 25, -1}},
      {"alternating", {{60, 0}, {-60, 0}, {60, 0}, {-60, 0}}, {-25, 25, -25, 25, -1}},
  };
  const u32 free_before = MemGetFreeMemory();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StoreMouseCalibration(kBefore);
    EXPECT_EQ(Run(kNudge + Moves(c.moves) + kFinish), 0);
    EXPECT_TRUE(EndedBeforeTheSafetyEscape());
    const MOUSE_SETTINGS* stored = CfgGetMouseSettings();
    EXPECT_TRUE(Same(*stored, c.stored)) << Show(*stored);
    EXPECT_EQ(MemGetFreeMemory(), free_before);  // the five pictures are freed
    // Saved, and valid at the next start.
    CfgResetModule();
    ASSERT_EQ(CfgLoadSettings(), 1);
    EXPECT_TRUE(Same(*CfgGetMouseSettings(), c.stored)) << Show(*CfgGetMouseSettings());
    EXPECT_EQ(MouLoadCalibration(), 0);
  }
}

TEST_F(CalibrationTest, SecondButtonAtTheQuestionMeasuresAgainFromTheStart) {
  struct Case {
    const char* answer;
    MOUSE_SETTINGS stored;
  } cases[] = {
      {"+300 button 1 tap\n", {-60, 25, -25, 25, -1}},
      // Measured again: nothing moves, the extremes are the starting ones.
      {"+300 button 2 tap\n+300 move 1 0\n+50 button 1 tap\n+300 button 1 tap\n",
       {-25, 25, -25, 25, -1}},
      // Both buttons: the first is among them.
      {"+300 button 2 down\n+0 button 1 down\n+100 button 1 up\n+0 button 2 up\n",
       {-60, 25, -25, 25, -1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    StoreMouseCalibration(kBefore);
    const std::string script =
        kNudge + Moves({{-60, 0}, {-60, 0}, {-60, 0}}) + "+50 button 1 tap\n" + c.answer;
    EXPECT_EQ(Run(script), 0);
    EXPECT_TRUE(EndedBeforeTheSafetyEscape());
    EXPECT_TRUE(Same(*CfgGetMouseSettings(), c.stored)) << Show(*CfgGetMouseSettings());
  }
}

TEST_F(CalibrationTest, EscapeAtEveryWaitEndsWithTheAbortAndTouchesNothingBeforeTheAcceptance) {
  struct Case {
    const char* wait;
    u16 intro;
    std::string script;
    bool stored;
  } cases[] = {
      {"intro, for a press", 1, "+50 key escape tap\n", false},
      {"intro, for the release", 1, "+50 button 1 down\n+50 key escape tap\n", false},
      {"for motion", 0, "+50 key escape tap\n", false},
      {"measuring", 0, std::string(kNudge) + "+50 key escape tap\n", false},
      {"question, for the release", 0,
       std::string(kNudge) + "+50 button 1 down\n+100 key escape tap\n", false},
      {"question, for the answer", 0,
       std::string(kNudge) + "+50 button 1 tap\n+300 key escape tap\n", false},
      {"after the acceptance, for the release", 0,
       std::string(kNudge) + "+50 button 1 tap\n+300 button 1 down\n+100 key escape tap\n", true},
  };
  const u32 free_before = MemGetFreeMemory();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.wait);
    StoreMouseCalibration(kBefore);
    ASSERT_EQ(CfgSaveSettings(), 0);
    const std::string file = ReadFile("verdant.ini");
    testing::internal::CaptureStdout();
    EXPECT_EQ(Run(c.script, c.intro), EC_MOUSE_ABORT);
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(EndedBeforeTheSafetyEscape());
    EXPECT_EQ(MemGetFreeMemory(), free_before);
    // Only the wait for motion says so, on a white start-up box at (0, 63).
    EXPECT_EQ(PltPresentedFrame()[64 * 640 + 1] == White(), std::string(c.wait) == "for motion");
    const MOUSE_SETTINGS accepted = {-25, 25, -25, 25, -1};
    EXPECT_TRUE(Same(*CfgGetMouseSettings(), c.stored ? accepted : kBefore))
        << Show(*CfgGetMouseSettings());
    if (c.stored)
      EXPECT_NE(ReadFile("verdant.ini"), file);
    else
      EXPECT_EQ(ReadFile("verdant.ini"), file);
    PltResetScript();
  }
}

TEST_F(CalibrationTest, HugeExtremesGiveAClippedBoxOverARestoredPage) {
  KeepSnapshots();
  const std::string moves =
      Moves({{5000, 0}, {5000, 0}, {5000, 0}, {0, 5000}, {0, 5000}, {0, 5000}});
  const std::string script =
      std::string(kNudge) + "+20 move 150 100\n" + "+5 dump calibration_measuring.png\n" + moves +
      "+50 button 1 tap\n+200 dump calibration_question.png\n" + "+100 button 1 tap\n";
  ASSERT_EQ(Run(script), 0);
  EXPECT_TRUE(Same(*CfgGetMouseSettings(), {-25, 5000, -25, 5000, -1}))
      << Show(*CfgGetMouseSettings());
  ASSERT_EQ(Snapshot().size(), 640u * 480u);
  const std::vector<u16> background = Background();
  const std::vector<u16>& shown = Snapshot();
  const u16 colour20 = Colour(20);
  auto at = [](const std::vector<u16>& p, int x, int y) { return p[y * 640 + x]; };
  // The box: left and top at -25 / 5 + 157 - 7 and -25 / 5 + 198 - 10, the others beyond the
  // screen; its top and left sides run to the screen's edges.
  EXPECT_EQ(at(shown, 145, 183), colour20);
  EXPECT_EQ(at(shown, 639, 183), colour20);
  EXPECT_EQ(at(shown, 145, 479), colour20);
  EXPECT_EQ(at(shown, 400, 183), colour20);
  // The first box's right and bottom sides (x 169, y 213) are gone: the background is back
  // there, and everywhere on the panel away from the box's sides, the mouse and the texts.
  u32 differ = 0;
  for (int y = 186; y < 300; ++y)
    for (int x = 148; x < 290; ++x) {
      if (x >= 150 && x < 150 + 15 && y >= 188 && y < 188 + 20) continue;  // the mouse
      if (at(shown, x, y) != at(background, x, y)) ++differ;
    }
  EXPECT_EQ(differ, 0u);
  EXPECT_TRUE(std::filesystem::exists("calibration_measuring.png"));
  EXPECT_TRUE(std::filesystem::exists("calibration_question.png"));
}

TEST_F(CalibrationTest, IntroPageWaitsForAPressAndItsRelease) {
  const std::string script =
      std::string("+50 dump calibration_intro.png\n+10 move 5 0\n+50 button 1 tap\n") +
      "+200 move 1 0\n" + Moves({{-70, 0}, {-70, 0}, {-70, 0}}) + kFinish;
  EXPECT_EQ(Run(script, 1), 0);
  // The motion before the press was no measurement's.
  EXPECT_TRUE(Same(*CfgGetMouseSettings(), {-70, 25, -25, 25, -1})) << Show(*CfgGetMouseSettings());
  EXPECT_TRUE(std::filesystem::exists("calibration_intro.png"));
}

TEST_F(CalibrationTest, DamagedPictureIsFatal) {
  WriteFile("DATA/CAL_MSE3.P24", DemoEncodeTga(DemoMakePicture(16, 20, 1, 2, 3), {}));
  const std::string text = FatalText([this] { Run(""); });
  EXPECT_NE(text.find("CAL_MSE3.P24"), std::string::npos) << text;
}

// The trail's pictures: one mouse on the colour key, each fainter than the one before it
// (closer to the panel it is drawn on).
TEST_F(CalibrationTest, MousePicturesFadeFromTheFirstToTheLast) {
  const u16 key = ImgConvertPixel(255, 0, 255);
  i64 previous = 0;
  u32 previous_shape = 0;
  for (int k = 1; k <= 4; ++k) {
    SCOPED_TRACE(k);
    IMAGE_DESC d{};
    d.directory = PTH_DEFAULT;
    std::snprintf(d.name, sizeof d.name, "CAL_MSE%d.P24", k);
    ASSERT_EQ(ImgLoadImage(nullptr, &d), 0);
    EXPECT_EQ(d.width, 15);
    EXPECT_EQ(d.height, 20);
    void* p = nullptr;
    ASSERT_EQ(MemGetPointerFromID(d.pixels, &p), 0);
    const u16* pixels = static_cast<const u16*>(p);
    u32 shape = 0;
    i64 distance = 0;  // from the panel's colour, summed over the mouse
    const u16 panel = ImgConvertPixel(40, 70, 25);
    // Red and green of a pixel in either layout (5-6-5 or 5-5-5).
    const bool wide = ImgConvertPixel(0, 0, 255) == 0xF800;
    auto red = [wide](u16 v) { return wide ? v >> 11 : (v >> 10) & 31; };
    auto green = [wide](u16 v) { return wide ? (v >> 6) & 31 : (v >> 5) & 31; };
    for (int i = 0; i < 15 * 20; ++i) {
      if (pixels[i] == key) continue;
      ++shape;
      distance += std::abs(red(pixels[i]) - red(panel)) + std::abs(green(pixels[i]) - green(panel));
    }
    EXPECT_GT(shape, 100u);
    EXPECT_LT(shape, 15u * 20u);  // transparent around the mouse
    if (k > 1) {
      EXPECT_EQ(shape, previous_shape);
      EXPECT_LT(distance, previous);
    }
    previous = distance;
    previous_shape = shape;
    ScrFreeImage(&d);
  }
}

// The rows a text inks when drawn at the top of the screen in the font: first and last.
std::pair<int, int> InkRows(const std::string& text, u16 font) {
  ScrFillRect(0, 0, 0, 0, 640, 40);
  std::vector<u16> blank(640 * 40);
  ScrGrabRect(blank.data(), 0, 0, 640, 40);
  FntSelectFont(font);
  FntSetTextColour(20);
  FntSetTextBackground(45);
  FntDrawText(text.c_str(), 0, 0);
  std::vector<u16> drawn(640 * 40);
  ScrGrabRect(drawn.data(), 0, 0, 640, 40);
  int first = 40, last = -1;
  for (int i = 0; i < 640 * 40; ++i)
    if (drawn[i] != blank[i]) {
      first = std::min(first, i / 640);
      last = std::max(last, i / 640);
    }
  return {first, last};
}

// Each text of the screen fits its place in every language: from its x to the screen's edge
// (338 pixels for the texts from x 302), and the lines drawn 12 pixels apart do not touch.
TEST_F(CalibrationTest, TextsFitTheirPlacesInEveryLanguage) {
  struct Place {
    u16 id, font, x;
  } places[] = {{277, 10, 39}, {278, 10, 39}, {279, 6, 98},  {280, 6, 98},
                {281, 6, 302}, {282, 6, 302}, {283, 6, 302}, {284, 6, 302},
                {285, 6, 302}, {286, 6, 302}, {287, 6, 302}, {288, 6, 302}};
  const u16 consecutive[][2] = {{279, 280}, {281, 282}, {282, 283}, {283, 284}, {286, 287}};
  for (u32 language = 0; language < DEMO_LANGUAGES; ++language) {
    std::string bytes, error;
    ASSERT_TRUE(DemoBuildGameText(language, &bytes, &error)) << error;
    std::vector<std::string> lines;
    for (size_t at = 0, end; (end = bytes.find("\r\n", at)) != std::string::npos; at = end + 2)
      lines.push_back(bytes.substr(at, end - at));
    ASSERT_GT(lines.size(), 288u);
    for (const Place& p : places) {
      SCOPED_TRACE(std::string(demo_language_codes[language]) + " text " + std::to_string(p.id));
      const std::string& text = lines[p.id];
      ASSERT_FALSE(text.empty());
      EXPECT_EQ(text.find('\xBE'), std::string::npos);  // one line each
      FntSelectFont(p.font);
      u16 w = 0, h = 0;
      ASSERT_EQ(FntMeasureText(text.c_str(), &w, &h), 0);
      EXPECT_LE(w, 640 - p.x) << DemoCodePage850ToUtf8(text);
    }
    for (const auto& pair : consecutive) {
      SCOPED_TRACE(std::string(demo_language_codes[language]) + " texts " +
                   std::to_string(pair[0]) + " and " + std::to_string(pair[1]));
      const auto upper = InkRows(lines[pair[0]], 6), lower = InkRows(lines[pair[1]], 6);
      EXPECT_LT(upper.second, 12 + lower.first);
    }
  }
}
}  // namespace
