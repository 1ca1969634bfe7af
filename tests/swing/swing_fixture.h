// Swing tests: the toolkit up on the demo data, a one-swing catalogue whose film has a frame
// for every linkage frame, the animation loaded over a plain photo, a stand-in for the golfer
// window that draws the frame it is told, and the mouse fed one report per pass of the swing
// from a script of samples.
#pragma once

#include <algorithm>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "../gfx/toolkit/toolkit_fixture.h"
#include "core/input.h"
#include "core/maths.h"
#include "core/memory.h"
#include "course/areas.h"
#include "course/ground.h"
#include "gfx/toolkit/feedback.h"
#include "platform/clock.h"
#include "platform/devices.h"
#include "swing/animation.h"
#include "swing/catalogue.h"
#include "swing/clubs.h"
#include "swing/impact.h"
#include "swing/launch.h"
#include "swing/lie.h"
#include "swing/meter.h"
#include "swing/model.h"
#include "swing/mouse.h"
#include "swing/pending.h"
#include "swing/record.h"
#include "swing/rle.h"
#include "swing/shot.h"
#include "tools/demo_course.h"
#include "tools/demo_groundfx.h"
#include "tools/demo_swing.h"

namespace swing_test {
using toolkit_test::ToolkitTest;

enum : u16 { kGolferClass = 120 };

// One pass's mouse report: motion, the swing button (the second) held or not, the cancel
// button (the first) down or not, and the Escape key pressed.
struct STEP {
  i16 dx, dy;
  bool held;
  bool cancel = false;
  bool escape = false;
};

// The demo catalogue's linkage with tempos of 50 %: top at frame 50, impact 68, last 118.
inline SWING_LINKAGE TestLinkage() {
  SWING_LINKAGE k = DemoOneSwingLinkage();
  k.animation_tempo = 50;
  k.backswing_tempo = 50;
  return k;
}

inline void Add(std::vector<STEP>* steps, u32 count, STEP step) {
  steps->insert(steps->end(), count, step);
}

struct FEED {
  std::deque<STEP> steps;
  bool held = false, cancel = false;
  u32 passes = 0, idle_passes = 0;
  std::vector<u32> painted;  // the frames the golfer window was told
  void (*each_pass)() = nullptr;
};
inline FEED& Feed() {
  static FEED feed;
  return feed;
}

// Once per pass of the swing (each pass paints the golfer): the next report, then 20 ms (with
// the clock's reads of the pass, less than one and a half sample intervals).
inline void FeedPass() {
  if (!MouIsSwingActive()) return;
  FEED& f = Feed();
  ++f.passes;
  if (f.each_pass) f.each_pass();
  const u32 now = PltClockMs();
  if (f.steps.empty() && ++f.idle_passes > 400) PltKeyboardFeed(1, true);  // never hang: Escape
  if (!f.steps.empty()) {
    const STEP s = f.steps.front();
    f.steps.pop_front();
    if (s.held != f.held) PltMouseFeedButton(1, s.held, now);
    if (s.cancel != f.cancel) PltMouseFeedButton(0, s.cancel, now);
    PltKeyboardFeed(1, s.escape);
    f.held = s.held;
    f.cancel = s.cancel;
    PltMouseFeedMotion(s.dx, s.dy, now);
  }
  PltClockAdvance(20);
  PltMouseCloseReports(PltClockMs());
}

inline i16 GolferProc(u16 window, u16 message, u16 wparam, u32 lparam) {
  if (message == MSG_PAINT) {
    Feed().painted.push_back(lparam);
    AnmDrawFrameAtTime(static_cast<u16>(lparam), nullptr);
    FeedPass();
    return 1;
  }
  return WinDefWindowProc(window, message, wparam, lparam);
}

inline u16 TestSpan(ANM_GOLFER_SPAN* out, u16) {
  *out = {320, 300, 100};
  return 0;
}

class SwingTest : public ToolkitTest {
 protected:
  void SetUp() override {
    ToolkitTest::SetUp();
    Feed() = FEED{};
    PhyInitClubTable();
    // The fairway's timing point early, so that a beginner's release comes within a script.
    DEMO_GROUND_EFFECTS effects = DemoGroundEffects();
    effects.grounds[GND_FAIRWAY].tc = "0.05";
    WriteGroundEffects(&effects);
    ClbLoadGroundEffects();
    LoadSettings({"[Directories]", "SwingDataPath=C:\\SWINGS", "[Installed]", "Swings=M01"});
    SWING_INFO info{};
    info.identity = {{'P', 'T'}, 0, 0, 0, 40, -12, 50, 0};
    info.club_mask = 0xFFFFFFFF;
    info.linkage = TestLinkage();
    WriteFile("SWINGS/MPLR0001/SWING.BIN", DemoEncodeSwingCatalogue(SWG_VERSION, 255, {info}));
    WriteFilm(FilmFrames());
    ASSERT_EQ(SwgLoadSwingInfo(1), 0);
    ANM_PLAYER_HOOKS anm{TestSpan, nullptr, nullptr, nullptr};
    AnmSetPlayerHooks(&anm);
    ASSERT_EQ(AnmLoadSwing(0), 0);
    void* p = nullptr;
    ASSERT_EQ(MemAllocateMemory(640 * 480 * 2, &photo_, &p, MID_SWING, 0), 0);
    std::fill_n(static_cast<u16*>(p), 640 * 480, 0x4208);
    AnmSetBackgroundImage(photo_);
    WinRegisterClass(kGolferClass, 0, GolferProc);
    Make(MOU_WID_GOLFER, 0, 0, 640, 400, WIN_ROOT, WSTYLE_ENABLED, kGolferClass);
    MouSetSwingActive(0);
    // The practice ground under the ball, where a struck ball flies.
    TerBuildSplineTable();
    for (const DEMO_FILE& f : DemoPracticeGroundFiles()) WriteFile("DATA/" + f.name, f.bytes);
    ASSERT_EQ(TerLoadGroundData(0, &hole_), 1);
  }
  // A film of n frames, each 16 x 40 pixels of one colour by its number.
  void WriteFilm(int frames) {
    DEMO_S16 film{16, 40, 8, 38, {}};
    std::vector<u8> row(RleRowBytesMax(16));
    for (int f = 0; f < frames; ++f) {
      std::string code;
      const std::vector<u16> pixels(16, static_cast<u16>(0x0841 * (f % 31) + 0x20));
      for (int y = 0; y < 40; ++y) {
        const u32 n = RleEncodeRow(row.data(), pixels.data(), 16);
        code.append(reinterpret_cast<char*>(row.data()), n);
      }
      code.push_back(static_cast<char>(RLE_FRAME_END));
      film.frames.push_back(code);
    }
    WriteFile("SWINGS/MPLR0001/PT000.S16", DemoEncodeS16(film));
  }
  void Script(const std::vector<STEP>& steps) { Feed().steps.assign(steps.begin(), steps.end()); }
  // The length of the film: one frame for each of the linkage's.
  virtual int FilmFrames() const { return TestLinkage().last_frame / 32 + 1; }
  i16 Swing(i16 mode = MOU_MODE_LIVE) {
    const i32 ball[3] = {0, 0, 0};
    const i16 result = MouControlSwing(ball, mode);
    MouSetSwingActive(0);
    return result;
  }
  MEMHANDLE photo_ = 0;
  HOLE_INFO hole_{};
};

// A full swing: the button pressed at address, the club taken back 50 a sample (within the
// tempo's limit) to exactly -2000, held there, then pulled through at full speed.
inline std::vector<STEP> FullSwing(u32 pause = 4, i16 forward = 250) {
  std::vector<STEP> s;
  Add(&s, 8, {0, 0, true});  // the press resets the swing; let it settle
  Add(&s, 40, {-50, 0, true});
  Add(&s, pause, {0, 0, true});
  Add(&s, 80, {forward, 0, true});
  return s;
}
}  // namespace swing_test
