// The intro in the real game main on a copy of the quick installation, headless on the virtual
// clock with the virtual sound device playing: its pictures shown at their times counted from
// the sting's start T, the clip's last frame kept in the intro's picture, the final dissolve
// into the next screen's picture; the skips (a mouse button held at start-up, Escape at a
// wait), a key that is dropped, music off, a missing clip, pictures of other sizes (each copy
// clipped to both pictures, under the sanitizers) and the lesson marker. Every run ends
// on the main menu (the lesson intro first with the marker) and quits cleanly.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "core/maths.h"
#include "core/memory.h"
#include "gfx/screen.h"
#include "gfx/toolkit/msgbox.h"
#include "gfx/toolkit/textbitmap.h"
#include "gfx/toolkit/window.h"
#include "gfx/toolkit/windowids.h"
#include "platform/surface.h"
#include "screens/intro.h"
#include "screens/lessons/lessonscreens.h"
#include "screens/screen_run_fixture.h"
#include "tools/harness/pointer.h"
#include "tools/kit/pictures/pictures.h"
#include "tools/kit/video/clip.h"

namespace {
const u32 kTicksPerMs = 1193;
const u32 kStartDeadlineMs = 600000, kDeadlineMs = 10000;
// A pass of the sequence's loops under the virtual clock is a few milliseconds.
const i64 kPassMs = 60;
const i64 kUnseen = -1;

// What the start-up watch saw, in milliseconds counted from T.
struct INTRO_SEEN {
  i64 presents_marked = kUnseen;  // the picture PRESENTS set (before T)
  i64 presents = kUnseen, blank = kUnseen, title_background = kUnseen;  // first shown
  i64 title_dissolve = kUnseen, clip = kUnseen, final_dissolve = kUnseen;
  std::string final_picture;  // 1904's at the final dissolve
  bool frame_kept = false;    // 1903 held 1905's picture at (205, 0) before the final dissolve
  u32 t = 0;                  // T, in ticks
  u32 presented = 0;
  u32 mark_before = 0;   // the time mark when PRESENTS was set
  u32 startup_mark = 0;  // the screen layer's, which the first wait counts from
  // An input line sent when the watch first sees that moment ("presents", "title_dissolve"),
  // or at the first poll ("start").
  std::string when, input;
};
INTRO_SEEN seen;

std::string PictureName(u16 wid) {
  if (!WinIsWindowIDInUse(wid)) return "";
  const BITMAP_INFO* b = WinGetBitmapRecord(WinGetWinHandleFromWindowID(wid));
  return b ? b->name : "";
}
const u16* Pixels(u16 wid, u16* w, u16* h) {
  if (!WinIsWindowIDInUse(wid)) return nullptr;
  const BITMAP_INFO* b = WinGetBitmapRecord(WinGetWinHandleFromWindowID(wid));
  void* p = nullptr;
  if (!b || MemGetPointerFromID(b->pixels, &p) != 0) return nullptr;
  *w = b->width;
  *h = b->height;
  return static_cast<const u16*>(p);
}
// 1905's picture at (205, 0) of 1903's.
bool FrameKept() {
  u16 vw = 0, vh = 0, sw = 0, sh = 0;
  const u16* video = Pixels(INT_WID_VIDEO, &vw, &vh);
  const u16* screen = Pixels(INT_WID_INTRO, &sw, &sh);
  if (!video || !screen) return false;
  const u32 w = std::min<u32>(vw, sw - INT_VIDEO_X), h = std::min(vh, sh);
  for (u32 y = 0; y < h; ++y)
    for (u32 x = 0; x < w; ++x)
      if (screen[y * sw + INT_VIDEO_X + x] != video[y * vw + x]) return false;
  return true;
}

void Send(const char* moment) {
  if (seen.when != moment) return;
  std::string error;
  EXPECT_TRUE(DemoInput(seen.input, &error)) << error;
  seen.when.clear();
}

void StartupWatch() {
  Send("start");
  if (!IntGetIntroWindow() || !WinIsWindowIDInUse(INT_WID_INTRO)) return;
  if (!seen.startup_mark) seen.startup_mark = IntGetStartTime();
  const i64 now = static_cast<i64>(TimGetTicks());
  const auto since_t = [&] { return (now - static_cast<i64>(seen.t)) / kTicksPerMs; };
  const std::string shown = PictureName(INT_WID_INTRO);
  if (seen.presents_marked == kUnseen && shown == "PRESENTS.TGA") {
    seen.presents_marked = now;
    seen.mark_before = IntGetStartTime();
  }
  if (PltPresentCount() != seen.presented) {
    seen.presented = PltPresentCount();
    if (seen.presents == kUnseen && shown == "PRESENTS.TGA") {
      seen.t = IntGetStartTime();
      seen.presents = since_t();
      Send("presents");
    } else if (seen.presents != kUnseen && seen.blank == kUnseen && shown == "BLANK.TGA") {
      seen.blank = since_t();
    } else if (seen.title_background == kUnseen && shown == "TITLEBG.TGA") {
      seen.title_background = since_t();
    }
  }
  if (seen.title_dissolve == kUnseen && IntGetDissolveBatch()) {
    seen.title_dissolve = since_t();
    Send("title_dissolve");
  }
  if (seen.clip == kUnseen && IntIsIntroPlaying()) seen.clip = since_t();
  const std::string final_picture = PictureName(INT_WID_FINAL);
  if (seen.final_picture.empty() && !final_picture.empty() && final_picture != "TITLESCN.TGA") {
    seen.final_picture = final_picture;
    seen.frame_kept = FrameKept();
  }
  if (seen.final_dissolve == kUnseen && IntGetDissolveBatch() >= 16384 &&
      !seen.final_picture.empty())
    seen.final_dissolve = since_t();
}

// The ending every run shares: the main menu, then quit through the question.
std::vector<DEMO_STEP> MainMenuAndQuit() {
  return {DemoWaitStep({DEMO_WHEN_SCREEN, WID_MAINMENU}, kStartDeadlineMs),
          DemoWaitStep({DEMO_WHEN_CURSOR, CUR_ARROW}, kDeadlineMs),
          DemoKeyStep("escape"),
          DemoWaitStep({DEMO_WHEN_BOX_OPEN, 1}, kDeadlineMs),
          DemoClickChildStep(WID_MSGBOX, 41)};
}

struct INTRO_CASE {
  const char* name;
  std::function<void(const std::string& root)> adjust;
  const char* when;  // the moment of the input line, or ""
  const char* input;
  bool plays;         // the sequence runs to its end
  bool clip;          // the sting clip plays
  bool music;         // the start-up music plays: the sting waits for the end of its pass
  const char* final;  // the final picture
  std::vector<DEMO_STEP> before_menu;  // steps of a screen that comes first
};

// The music flag of "SYSOPTS.CFG" (byte 5, bit 7) off.
void MusicOff(const std::string& root) {
  std::fstream f(root + "/SYSOPTS.CFG", std::ios::in | std::ios::out | std::ios::binary);
  f.seekg(5);
  const int byte = f.get();
  f.seekp(5);
  f.put(static_cast<char>(byte & 0x7F));
}

void PrintTo(const INTRO_CASE& c, std::ostream* os) { *os << c.name; }

// The sequence's pictures of other sizes than the data kit writes: a blank ground of 320 x 240
// and a clip of 441 x 170 (with transparent pixels) in a video window of its size, wider than the
// room right of (205, 0).
void OtherSizes(const std::string& root) {
  const DEMO_TGA_OPTIONS plain = {false, false, false};
  std::ofstream(root + "/DATA/BLANK.TGA", std::ios::binary)
      << DemoEncodeTga(DemoMakePicture(320, 240, 10, 22, 14), plain);
  std::ofstream(root + "/DATA/INTRO.TGA", std::ios::binary)
      << DemoEncodeTga(DemoMakePicture(441, 170, 10, 22, 14), plain);
  std::vector<DEMO_PICTURE> frames;
  for (u8 f = 0; f < 20; ++f) {
    DEMO_PICTURE p = DemoMakePicture(441, 170, static_cast<u8>(40 + 8 * f), 120, 60);
    for (i32 y = 0; y < 170; y += 7)
      for (i32 x = f; x < 441; x += 11) DemoSetPixel(&p, x, y, 0, 0, 0, 0);
    frames.push_back(p);
  }
  DEMO_CLIP clip;
  std::string error;
  ASSERT_TRUE(DemoEncodeClip(frames, {false, 5, false, false}, &clip, &error)) << error;
  std::ofstream(root + "/STING.QVF", std::ios::binary) << clip.bytes;
}

class IntroRunTest : public ScreenRunTest, public ::testing::WithParamInterface<INTRO_CASE> {};

TEST_P(IntroRunTest, TheIntroPlaysToItsTimesOrIsSkippedAndTheNextScreenComesUp) {
  const INTRO_CASE& c = GetParam();
  seen = INTRO_SEEN{};
  seen.when = c.when;
  seen.input = c.input;
  DEMO_SCREEN_DRIVER d;
  d.startup_watch = StartupWatch;
  d.steps = c.before_menu;
  for (const DEMO_STEP& s : MainMenuAndQuit()) d.steps.push_back(s);
  // A button held from the start goes up once the main loop runs.
  static bool released;
  released = std::string(c.input) != "button 1 down";
  d.watch = [](size_t) {
    std::string error;
    if (!released) released = DemoInput("button 1 up", &error);
  };
  const std::string name = c.name;
  d.steps.insert(d.steps.begin() + static_cast<long>(c.before_menu.size()) + 2,
                 DemoDumpStep("intro_then_" + name));
  const int status = RunDriven(&d, [&] {
    if (c.adjust) c.adjust(root_);
  });
  ExpectCleanEnd(d, status);
  if (!c.plays) {
    EXPECT_EQ(seen.final_dissolve, kUnseen);
    EXPECT_EQ(seen.final_picture, "") << "the final picture is not set";
    return;
  }
  ASSERT_NE(seen.presents, kUnseen);
  EXPECT_NEAR(static_cast<f64>(seen.presents), 0, kPassMs);
  // PRESENTS set when the sting is queued and the music near its end (at once without music),
  // and shown at T, when the sting starts: at least a second later (exactly one without music).
  const f64 queued = static_cast<f64>(seen.mark_before - seen.startup_mark) / kTicksPerMs;
  const f64 lead = static_cast<f64>(seen.t - seen.mark_before) / kTicksPerMs;
  if (c.music) {
    EXPECT_GT(queued, 2000 + kPassMs);
    EXPECT_GE(lead, 1000);
  } else {
    EXPECT_NEAR(queued, 2000, kPassMs);
    EXPECT_NEAR(lead, 1000, kPassMs);
  }
  EXPECT_NEAR(static_cast<f64>(seen.blank), 3000, kPassMs);
  EXPECT_NEAR(static_cast<f64>(seen.title_background), 4000, kPassMs);
  EXPECT_NEAR(static_cast<f64>(seen.title_dissolve), 5800, kPassMs);
  if (c.clip) {
    EXPECT_NEAR(static_cast<f64>(seen.clip), 11500, kPassMs);
    EXPECT_TRUE(seen.frame_kept);
  } else {
    EXPECT_EQ(seen.clip, kUnseen);
  }
  EXPECT_NEAR(static_cast<f64>(seen.final_dissolve), 23500, kPassMs);
  EXPECT_EQ(seen.final_picture, c.final);
  if (std::string(c.final) == "INTROBG.TGA") {
    EXPECT_FALSE(FileExists("lesson.txt"));
  }
}

const std::vector<DEMO_STEP> kLessonIntro = {
    DemoWaitStep({DEMO_WHEN_SCREEN, LES_WID_INTRO}, kStartDeadlineMs),
    DemoWaitStep({DEMO_WHEN_CLICKABLE, LES_WID_INTRO_QUIT}, kDeadlineMs),
    DemoClickStep(LES_WID_INTRO_QUIT),
};

INSTANTIATE_TEST_SUITE_P(
    Runs, IntroRunTest,
    ::testing::Values(
        INTRO_CASE{"to_its_end", {}, "", "", true, true, true, "MENUBACK.TGA", {}},
        INTRO_CASE{"a_key_dropped", {}, "presents", "key a tap", true, true, true, "MENUBACK.TGA",
                   {}},
        INTRO_CASE{"button_held", {}, "start", "button 1 down", false, false, true, "", {}},
        INTRO_CASE{"escape_in_the_title", {}, "title_dissolve", "key escape tap", false, false, true,
                   "", {}},
        INTRO_CASE{"music_off", MusicOff, "", "", true, true, false, "MENUBACK.TGA", {}},
        INTRO_CASE{"no_sting_clip",
                   [](const std::string& root) { std::filesystem::remove(root + "/STING.QVF"); },
                   "", "", true, false, true, "MENUBACK.TGA", {}},
        INTRO_CASE{"pictures_of_other_sizes", OtherSizes, "", "", true, true, true,
                   "MENUBACK.TGA", {}},
        INTRO_CASE{"lesson_marker",
                   [](const std::string& root) { std::ofstream(root + "/lesson.txt") << "1\n"; },
                   "", "", true, true, true, "INTROBG.TGA", kLessonIntro}),
    [](const ::testing::TestParamInfo<INTRO_CASE>& info) { return std::string(info.param.name); });
}  // namespace
