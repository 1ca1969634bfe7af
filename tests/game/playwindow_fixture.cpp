// The play screen fixture (see playwindow_fixture.h).
#include "playwindow_fixture.h"

#include <cstring>
#include <map>

#include "course/flag.h"
#include "game/windows.h"
#include "gfx/toolkit/button.h"
#include "screens/pending.h"

namespace {
const u16 kLoggedClass = 501;

// The procedure behind each logged window.
std::map<u16, WINPROC>& RealProcedures() {
  static std::map<u16, WINPROC> procedures;
  return procedures;
}

i16 LoggedProc(u16 window, u16 message, u16 wparam, u32 lparam) {
  const u16 wid = WinGetWindowID(window);
  if (message != MSG_PAINT && message != MSG_CREATE) {
    WIN_CLOCK clock;
    WinGetClock(&clock);
    MessageLog().push_back({clock.low, wid, message, wparam});
  }
  const auto real = RealProcedures().find(wid);
  return (real != RealProcedures().end() ? real->second : WinBitmapProc)(window, message, wparam,
                                                                           lparam);
}

u16 FakeShotResult(const i32 rest[3], u16 rest_lie) {
  CycleCalls().calls.push_back("shot result");
  std::memcpy(CycleCalls().rest, rest, sizeof CycleCalls().rest);
  CycleCalls().rest_lie = rest_lie;
  return 0;
}
u16 FakeRecordedShot(const i32 rest[3], u16 rest_lie, u16 shot_type) {
  CycleCalls().calls.push_back("recorded shot");
  std::memcpy(CycleCalls().rest, rest, sizeof CycleCalls().rest);
  CycleCalls().rest_lie = rest_lie;
  CycleCalls().shot_type = shot_type;
  return 0;
}
void FakeAfterDrop() { CycleCalls().calls.push_back("after drop"); }
void FakePanelCommand(u16 window, u16 message) {
  CycleCalls().calls.push_back("panel " + std::to_string(WinGetWindowID(window)) + " " +
                               std::to_string(message));
}
u16 FakeHandicapBox() {
  ++CycleCalls().handicap_box_calls;
  return CycleCalls().handicap_box_shown;
}

// A window of the stand-in screen: its id, its parent's (0 the root), its class (kLoggedClass
// for an observed one, whose procedure is `real`), its rectangle and child slots; text windows
// get a placeholder in their font (by game-text line when by_id), strips a picture of frames.
struct SCREEN_WINDOW {
  u16 wid, parent, class_id;
  i16 x, y;
  u16 w, h, slots;
  WINPROC real = nullptr;
  u16 font = 0;
  const char* text = nullptr;
  u16 by_id = 0;
  u16 frames = 0;
};

std::vector<SCREEN_WINDOW> ScreenWindows() {
  return {
      {200, 0, kLoggedClass, 0, 0, 640, 480, 48, GamPictureWindowProc},
      {340, 200, CLS_FLAG, 320, 108, 1, 1, 2},
      {341, 340, CLS_BITMAP, 320, 108, 1, 1, 0},
      {342, 340, kLoggedClass, 320, 80, 1, 1, 0, GamFlagTimerWindowProc},
      {242, 200, CLS_BITMAP, 0, 0, 1, 1, 1},
      {246, 200, CLS_BITMAP, 0, 0, 6, 6, 0},
      {218, 200, CLS_BITMAP, 520, 100, 0, 0, 0},
      {290, 200, kLoggedClass, 250, 50, 264, 200, 0},
      {250, 200, kLoggedClass, 0, 0, 24, 24, 0},
      {224, 200, CLS_BITMAP, 11, 8, 28, 34, 1},
      {225, 224, 30, 19, 20, 20, 18, 0, nullptr, 10, "18"},
      {201, 200, CLS_BITMAP, 40, 7, 320, 36, 4},
      {227, 201, 30, 279, 9, 0, 0, 0, nullptr, 10, "Level"},
      {228, 201, 30, 83, 8, 0, 0, 0, nullptr, 9, "First"},
      {202, 201, 30, 121, 8, 0, 0, 0, nullptr, 11, "SURNAME"},
      {226, 201, 30, 43, 22, 0, 0, 0, nullptr, 7, "PAR 6"},
      {269, 200, CLS_BITMAP, 213, 27, 200, 20, 4},
      {271, 269, 30, 260, 28, 0, 0, 0, nullptr, 8, " 1"},
      {265, 269, 30, 320, 28, 0, 0, 0, nullptr, 8, "500 Yds"},
      {321, 200, kLoggedClass, 2, 2, 10, 10, 0},
      {284, 200, CLS_BITMAP, 510, 451, 120, 26, 3},
      {285, 284, CLS_BITMAP, 517, 453, 0, 0, 0, nullptr, 0, nullptr, 0, 3},
      {287, 284, CLS_TEXT, 548, 455, 36, 18, 0, nullptr, 7, "0.00"},
      {277, 200, CLS_BITMAP, 83, 452, 0, 0, 1, nullptr, 0, nullptr, 0, 13},
      {278, 277, 30, 86, 455, 0, 0, 0, nullptr, 7, nullptr, 51},
      {266, 200, CLS_BITMAP, 248, 440, 100, 30, 0},
      {204, 200, 44, 248, 440, 100, 30, 0, nullptr, 8, "Play"},
      {359, 200, kLoggedClass, 100, 400, 300, 20, 0},
      {206, 200, kLoggedClass, 14, 452, 60, 20, 2},
      {207, 200, kLoggedClass, 524, 7, 100, 40, 3},
      {338, 200, 28, 439, 451, 30, 20, 1},
      {339, 338, 30, 475, 453, 0, 0, 0, nullptr, 6, "1"},
      {215, 200, CLS_BITMAP, 603, 471, 10, 5, 0},
      {212, 200, CLS_BITMAP, 594, 441, 40, 30, 2},
      {213, 212, CLS_TEXT, 596, 448, 0, 0, 0, nullptr, 7, " 1W "},
      {350, 200, CLS_BITMAP, 460, 302, 170, 20, 5},
      {325, 350, CLS_RADIOBUTTON, 580, 308, 12, 12, 0},
      {214, 200, CLS_BITMAP, 460, 325, 180, 120, 17},
      {216, 200, CLS_BITMAP, 300, 300, 100, 100, 0},
      {230, 200, CLS_BITMAP, 0, 60, 640, 360, 0},
      {244, 200, CLS_BITMAP, 360, 24, 200, 150, 0},
      // The options box's entries and the drop panel's controls a recorded player clicks.
      {347, 200, kLoggedClass, 20, 300, 40, 20, 0},
      {346, 200, kLoggedClass, 20, 320, 40, 20, 0},
      {1291, 200, kLoggedClass, 20, 340, 40, 20, 0},
      {1292, 200, kLoggedClass, 20, 360, 40, 20, 0},
  };
}

// A strip of frames 8 x 8 pixels each, frame n filled with n.
void SetStrip(u16 window, u16 frames) {
  MEMHANDLE pixels = 0;
  void* p = nullptr;
  const u32 bytes = 2u * 8 * 8 * frames;
  ASSERT_EQ(MemAllocateMemory(bytes, &pixels, &p, MID_DATA, 0), 0);
  for (u32 i = 0; i < bytes / 2; ++i) static_cast<u16*>(p)[i] = static_cast<u16>(i / 64 + 1);
  BITMAP_INFO info{};
  info.format = 6;
  info.width = 8;
  info.height = static_cast<u16>(8 * frames);
  info.frame_width = 8;
  info.frame_height = 8;
  info.pixels = pixels;
  ASSERT_EQ(WinSetBitmapInfo(window, &info), 0);
}
}  // namespace

CYCLE_CALLS& CycleCalls() {
  static CYCLE_CALLS calls;
  return calls;
}
std::vector<LOGGED_MESSAGE>& MessageLog() {
  static std::vector<LOGGED_MESSAGE> log;
  return log;
}

void PlayScreenTest::SetUp() {
  StartupTest::SetUp();
  CycleCalls() = CYCLE_CALLS{};
  MessageLog().clear();
  RealProcedures().clear();
  const std::string installation = VERDANT_DEMO_DATA;
  std::filesystem::copy(installation + "/verdant", root_,
                        std::filesystem::copy_options::recursive |
                            std::filesystem::copy_options::overwrite_existing);
  PltMapDrive('D', (installation + "/cd").c_str(), PLT_DRIVE_CDROM);
  PltClockSetVirtual(10000, 0);
  ASSERT_EQ(PrtCreateMainWindow(nullptr), 1u);
  PltSetPixelLayout(16);
  ASSERT_EQ(DspInit(1, 0), 1u);
  ASSERT_EQ(InpInitDirectInput(), 1u);
  ASSERT_EQ(MemInit(17301504, 33554432), 0);
  CfgLoadSettings();
  OptLoadOptions();
  ASSERT_EQ(ScrInit(), 0);
  ASSERT_EQ(GamInit(), 0);
  WinClearClock();
  WinAdvanceClock();
  WinRegisterClass(kLoggedClass, 4, LoggedProc);
  static const GAM_CYCLE_SERVICES fakes = {FakeShotResult, FakeRecordedShot, FakeAfterDrop,
                                           FakePanelCommand, FakeHandicapBox};
  GamSetCycleServices(&fakes);
  CrsSetCurrentCourse(1);
  CrsSetCurrentHole(1);
}

void PlayScreenTest::TearDown() {
  GamSetCycleServices(nullptr);
  GamShutdown();
  StartupTest::TearDown();
}

u16 PlayScreenTest::AddPlayer(const char* name, i16 handicap, bool human, bool left_handed) {
  PLAYER_SLOT s{};
  PlrInitNewSlot(&s);
  std::strncpy(s.profile.name, name, sizeof s.profile.name - 1);
  s.profile.handicap = handicap;
  s.profile.golfer = 1;
  s.profile.options = static_cast<u8>((s.profile.options & ~(PLR_OPT_HUMAN | PLR_OPT_LEFT_HANDED)) |
                                      (human ? PLR_OPT_HUMAN : 0) |
                                      (left_handed ? PLR_OPT_LEFT_HANDED : 0));
  u16 index = PLR_FIRST_FREE;
  EXPECT_EQ(PlrAddSlot(&s, &index), 0);
  PlrAssignPlayOrder();
  return index;
}

void PlayScreenTest::BuildScreen() {
  for (const SCREEN_WINDOW& w : ScreenWindows()) {
    const u16 parent = w.parent ? WinGetWinHandleFromWindowID(w.parent) : u16{WIN_ROOT};
    u16 window = 0;
    const u32 style = w.wid == 200 ? WSTYLE_HIDDEN : WSTYLE_ENABLED;
    ASSERT_EQ(WinCreateWindow(&window, w.wid, w.class_id, style, w.x, w.y, w.w, w.h, parent,
                              w.slots),
              0)
        << w.wid;
    if (w.real) RealProcedures()[w.wid] = w.real;
    if (w.frames) SetStrip(window, w.frames);
    if (w.text || w.by_id) {
      FntSelectFont(w.font);
      if (w.by_id)
        WinSetText(window, w.by_id, TXT_BY_ID | 0x900);
      else
        WinSetTextString(window, w.text, 0x800);
    }
  }
  FntSelectFont(0);
  MnuSetCurrentScreen(GAM_WID_GAMESCREEN);
}

void PlayScreenTest::LoadHole(u16 hole, BITMAP_INFO* photo) {
  CrsSetCurrentHole(static_cast<u8>(hole));
  *photo = BITMAP_INFO{};
  ASSERT_EQ(CrsLoadCurrentHole(photo), 0);
  ASSERT_NE(photo->pixels, 0u);
}

void PlayScreenTest::RunFor(u32 ms) {
  for (u32 t = 0; t < ms; ++t) {
    PltClockAdvance(1);
    WinAdvanceClock();
    while (WinDispatchTimers()) {
    }
  }
}

u32 PlayScreenTest::Now() const {
  WIN_CLOCK clock;
  WinGetClock(&clock);
  return clock.low;
}

std::string PlayScreenTest::Text(u16 wid) const {
  char text[128];
  WinGetText(WinGetWinHandleFromWindowID(wid), text, sizeof text);
  return text;
}

u16 PlayScreenTest::Frame(u16 wid) const {
  u16 frame = 0;
  WinGetAnimFrameByID(wid, &frame, 0);
  return frame;
}

std::vector<LOGGED_MESSAGE> PlayScreenTest::Logged(u16 wid, u16 message) const {
  std::vector<LOGGED_MESSAGE> out;
  for (const LOGGED_MESSAGE& m : MessageLog())
    if (m.wid == wid && (message == WIN_ANY || m.message == message)) out.push_back(m);
  return out;
}
