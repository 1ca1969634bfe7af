// The play screen fixture (see playwindow_fixture.h).
#include "playwindow_fixture.h"
#include "game/cycle_seam.h"

#include <cstring>
#include <map>

#include "core/prefetch.h"
#include "course/ground.h"
#include "course/scene/flag.h"
#include "course/scene/loader.h"
#include "game/windows.h"
#include "gfx/toolkit/button.h"
#include "gfx/toolkit/windowids.h"
#include "screens/gamescreen.h"
#include "screens/framework.h"
#include "swing/clubs.h"

namespace {
const u16 kLoggedClass = 501;

// The procedure behind each logged window.
std::map<u16, WINPROC>& RealProcedures() {
  static std::map<u16, WINPROC> procedures;
  return procedures;
}

i16 LoggedProc(u16 window, u16 message, u16 wparam, u32 lparam) {
  const u16 wid = WinGetWindowID(window);
  // Paints and creations stay out of the log, so Logged never returns them. The entry is made
  // before the real procedure runs, so a message which that procedure sends to another logged
  // window comes after it.
  if (message != MSG_PAINT && message != MSG_CREATE) {
    WIN_CLOCK clock;
    WinGetClock(&clock);
    MessageLog().push_back({clock.low, wid, message, wparam});
  }
  const auto real = RealProcedures().find(wid);
  return (real != RealProcedures().end() ? real->second : WinBitmapProc)(window, message, wparam,
                                                                         lparam);
}

u16 FakeShotResult(i32 rest[3], u16 rest_lie) {
  CycleCalls().calls.push_back("shot result");
  // The size is taken from the destination array: the parameter rest is a pointer, and its sizeof
  // would not cover the three coordinates.
  std::memcpy(CycleCalls().rest, rest, sizeof CycleCalls().rest);
  CycleCalls().rest_lie = rest_lie;
  return 0;
}
u16 FakeRecordedShot(i32 rest[3], u16 rest_lie, u16 shot_type) {
  CycleCalls().calls.push_back("recorded shot");
  std::memcpy(CycleCalls().rest, rest, sizeof CycleCalls().rest);
  CycleCalls().rest_lie = rest_lie;
  CycleCalls().shot_type = shot_type;
  return 0;
}
void FakeAfterDrop() { CycleCalls().calls.push_back("after drop"); }
i16 FakePanelCommand(u16 window, u16 message) {
  CycleCalls().calls.push_back("panel " + std::to_string(WinGetWindowID(window)) + " " +
                               std::to_string(message));
  return 0;
}
u16 FakeHandicapBox() {
  ++CycleCalls().handicap_box_calls;
  return CycleCalls().handicap_box_shown;
}

// The windows the tests watch: those that keep their procedure, and those whose own
// procedure would go on into other modules (the presentation, the options box), which only
// paint.
const u16 kWatched[] = {200, 207, 250, 321, 342, 359};
const u16 kSwallowed[] = {206, 290};
// Stand-ins for the options box's entries a recorded player clicks, which the box builds only
// when it opens.
const u16 kStandIns[] = {346, 347};

// Puts an existing window under LoggedProc by changing the class in its record. With forward its
// own procedure still runs behind the log; without, WinBitmapProc takes its place.
void Watch(u16 wid, bool forward) {
  if (!WinIsWindowIDInUse(wid)) return;  // the record symbol of a match without recorded players
  const u16 window = WinGetWinHandleFromWindowID(wid);
  // The procedure must be read before the class changes. Read afterwards, it would be LoggedProc
  // itself, which would then call itself without end; watching a window twice would do the same.
  RealProcedures()[wid] = forward ? WinGetWindowProcedure(window) : WinBitmapProc;
  WinGetWindowRecord(window)->class_id = kLoggedClass;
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
  // These three are statics that outlive a test, so entries of the previous one are dropped here.
  CycleCalls() = CYCLE_CALLS{};
  MessageLog().clear();
  RealProcedures().clear();
  const std::string installation = VERDANT_DEMO_DATA;
  std::filesystem::copy(
      installation + "/verdant", root_,
      std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
  PltMapDrive('D', (installation + "/cd").c_str(), PLT_DRIVE_CDROM);
  PltClockSetVirtual(10000, 0);
  ASSERT_EQ(PrtCreateMainWindow(nullptr), 1u);
  PltSetPixelLayout(16);
  ASSERT_EQ(DspInit(1, 0), 1u);
  ASSERT_EQ(InpInitDirectInput(), 1u);
  ASSERT_EQ(MemInit(8912896, 17301504), 0);
  CfgLoadSettings();
  OptLoadOptions();
  // What the game main starts before the main menu.
  PhyInitClubTable();
  ClbLoadGroundEffects();
  ClbStartup();
  TerBuildSplineTable();
  ASSERT_EQ(ScrInit(), 0);
  CrsClearCourseData();
  ASSERT_EQ(GamInit(), 0);
  ASSERT_EQ(PlrResetAll(), 0);
  PreInit();
  WinClearClock();
  WinAdvanceClock();
  WinRegisterClass(kLoggedClass, 4, LoggedProc);
  // Static because the table is handed over by address and must outlive SetUp; TearDown takes it
  // out again with null.
  static const GAM_CYCLE_SERVICES fakes = {FakeShotResult, FakeRecordedShot, FakeAfterDrop,
                                           FakePanelCommand, FakeHandicapBox};
  GamSetCycleServices(&fakes);
  CrsSetCurrentCourse(1);
  CrsSetCurrentHole(1);
}

void PlayScreenTest::TearDown() {
  GamSetCycleServices(nullptr);
  GamShutdown();
  PreShutdown();
  StartupTest::TearDown();
}

u16 PlayScreenTest::AddPlayer(const char* name, i16 handicap, bool human, bool left_handed) {
  PLAYER_SLOT s{};
  PlrInitNewSlot(&s);
  std::strncpy(s.profile.name, name, sizeof s.profile.name - 1);
  s.profile.handicap = handicap;
  s.profile.golfer = 1;
  // Both flags are cleared before being set, so the arguments decide them whatever the new slot's
  // defaults are; the other options are kept.
  s.profile.options =
      static_cast<u8>((s.profile.options & ~(PLR_OPT_HUMAN | PLR_OPT_LEFT_HANDED)) |
                      (human ? PLR_OPT_HUMAN : 0) | (left_handed ? PLR_OPT_LEFT_HANDED : 0));
  u16 index = PLR_FIRST_FREE;
  EXPECT_EQ(PlrAddSlot(&s, &index), 0);
  // The order is assigned anew after each player, so it covers all those added so far.
  PlrAssignPlayOrder();
  return index;
}

void PlayScreenTest::BuildScreen() {
  ASSERT_EQ(PnlBuildGameScreen(), 0);
  const u16 screen = WinGetWinHandleFromWindowID(WID_GAMESCREEN);
  for (u16 wid : kStandIns) {
    u16 window = 0;
    ASSERT_EQ(WinCreateWindow(&window, wid, kLoggedClass, WSTYLE_ENABLED, 0, 0, 8, 8, screen, 0),
              0);
    RealProcedures()[wid] = WinBitmapProc;
  }
  for (u16 wid : kWatched) Watch(wid, true);
  for (u16 wid : kSwallowed) Watch(wid, false);
  MnuSetCurrentScreen(WID_GAMESCREEN);
}

void PlayScreenTest::LoadHole(u16 hole, BITMAP_INFO* photo) {
  CrsSetCurrentHole(static_cast<u8>(hole));
  *photo = BITMAP_INFO{};
  ASSERT_EQ(CrsLoadCurrentHole(photo), 0);
  ASSERT_NE(photo->pixels, 0u);
}

void PlayScreenTest::ClockRunsOnPolls(bool on) {
  void (*advance)() = [] { PltClockAdvance(1); };
  // A null hook stops the polls from moving the clock, leaving it to RunFor.
  SetPollHook(on ? advance : nullptr);
}

void PlayScreenTest::RunFor(u32 ms) {
  // Single steps let each timer fire at its own millisecond, so logged times are exact: RunFor(3)
  // from platform time 10000 delivers at 10001, 10002 and 10003. The inner loop empties the due
  // timers before time moves on, and RunFor(0) delivers nothing.
  for (u32 t = 0; t < ms; ++t) {
    PltClockAdvance(1);
    WinAdvanceClock();
    while (WinDispatchTimers()) {
    }
  }
}

// Reads the same clock that stamps the log, so its value can be compared with an entry's ms.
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

u16 PlayScreenTest::TextId(u16 wid) const {
  // The window must have a text record, as the result is read straight through it.
  return WinGetTextRecord(WinGetWinHandleFromWindowID(wid))->text;
}

// Returns copies in order of arrival, so messages logged later do not alter a result already
// taken. WIN_ANY switches off the test of message or wparam, but wid must match in every case.
std::vector<LOGGED_MESSAGE> PlayScreenTest::Logged(u16 wid, u16 message, u16 wparam) const {
  std::vector<LOGGED_MESSAGE> out;
  for (const LOGGED_MESSAGE& m : MessageLog())
    if (m.wid == wid && (message == WIN_ANY || m.message == message) &&
        (wparam == WIN_ANY || m.wparam == wparam))
      out.push_back(m);
  return out;
}
