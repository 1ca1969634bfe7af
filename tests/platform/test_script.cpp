// Input scripts: their format, their timing, and the events they give.
#include <cstdlib>
#include <filesystem>

#include "platform/devices.h"
#include "platform/png.h"
#include "platform/script.h"
#include "platform/surface.h"
#include "platform/window.h"
#include "support.h"

namespace {
// Loads input scripts as text, runs them up to a chosen time and checks what came out: key states,
// mouse records, window notices, a dumped frame or a call of the quit handler. Most tests pass
// PltScriptRun a time counted from kStart, so they never wait for the real clock. Window events
// end in RecordingProc, which adds them to this shared list; Notices() dispatches what is still
// queued, then hands over the list and empties it.
std::vector<PLT_MESSAGE> notices;

i32 RecordingProc(u32 window, u32 message, u32 wparam, i32 lparam) {
  // Painting is passed on but not recorded, so the expected lists need not say when the window is
  // redrawn.
  if (message != PLT_WM_PAINT && message != PLT_WM_ERASEBKGND)
    notices.push_back({window, message, wparam, lparam});
  // The default procedure must still see each message: it is what destroys the window after a
  // close.
  return PltDefWindowProc(window, message, wparam, lparam);
}

class ScriptTest : public StartupTest {
 protected:
  void SetUp() override {
    StartupTest::SetUp();
    window_ = PltCreateMainWindow("test", 640, 480, RecordingProc);
    ASSERT_NE(window_, 0u);
    // Drops whatever creating the window has recorded, so a test sees only its own notices.
    notices.clear();
    PltInputCreate();
    for (u32 device : {PLT_DEVICE_KEYBOARD, PLT_DEVICE_MOUSE}) {
      PltInputDeviceCreate(device);
      PltInputDeviceSetFormat(device);
      PltInputDeviceSetCooperation(device, window_, device == PLT_DEVICE_MOUSE);
      PltInputDeviceAcquire(device);
    }
    PltInputDeviceSetBufferSize(PLT_DEVICE_MOUSE, 64);
  }
  // A failed ASSERT leaves only this helper; the test that called it goes on.
  void Load(const std::string& text) {
    std::string error;
    ASSERT_TRUE(PltScriptLoadText(text, kStart, &error)) << error;
  }
  // Window notices handed to the procedure so far.
  std::vector<u32> Notices() {
    PLT_MESSAGE m;
    while (PltPeekMessage(&m)) PltDispatchMessage(&m);
    std::vector<u32> out;
    for (const PLT_MESSAGE& n : notices) out.push_back(n.message);
    notices.clear();
    return out;
  }
  static const u32 kStart = 70000000;  // the script's time 0, far ahead of the clock
  u32 window_ = 0;
};

TEST_F(ScriptTest, BadLinesAreRefusedWithTheirNumber) {
  // Built by count, because a string made from the literal "\0" would be empty.
  const std::string nul(1, '\0');
  const struct {
    std::string text;
    const char* error;
  } cases[] = {
      {"10 key nokey down", "line 1: unknown key \"nokey\""},
      {"# fine\n\n10 key a sideways", "line 3: key wants down, up or tap"},
      {"jump 3", "line 1: a line starts with its time in milliseconds, then a command"},
      {"10", "line 1: a line starts with its time in milliseconds, then a command"},
      {"-5 close", "line 1: a line starts with its time in milliseconds, then a command"},
      {"10 move 3", "line 1: unknown command \"move\" or wrong arguments"},
      {"10 move 3 y", "line 1: move wants two counts"},
      {"10 button 4 down", "line 1: button wants 1, 2 or 3"},
      {"10 focus sideways", "line 1: unknown command \"focus\" or wrong arguments"},
      {"10 fly", "line 1: unknown command \"fly\" or wrong arguments"},
      {"10 quit now", "line 1: unknown command \"quit\" or wrong arguments"},
      {"86400000 close\n+1 close", "line 2: time beyond a day"},
      // Each would pass for a shorter word: "1", "a", the file "a".
      {"10 close\n1" + nul + "5 close", "line 2: a NUL byte in the line"},
      {"10 key a" + nul + "x down", "line 1: a NUL byte in the line"},
      {"10 dump a" + nul + "/../b.png", "line 1: a NUL byte in the line"},
      {nul + "\n10 close", "line 1: a NUL byte in the line"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    std::string error;
    EXPECT_FALSE(PltScriptLoadText(c.text, kStart, &error));
    EXPECT_EQ(error, c.error);
  }
  std::string error;
  // A NUL after the "#" is part of the comment and does no harm. The length of 15 takes in the
  // literal's closing NUL as well.
  EXPECT_TRUE(PltScriptLoadText(std::string("10 close # a\0b", 15), kStart, &error)) << error;
  EXPECT_FALSE(PltScriptLoadFile((root_ + "/missing.txt").c_str(), kStart, &error));
  EXPECT_EQ(error, "cannot be read");
}

TEST_F(ScriptTest, EventsRunWhenTheirTimeHasCome) {
  Load(
      "# keys and buttons\n"
      "100 key a tap      # down now, up 100 ms later\n"
      "+50 button 1 down\n"
      "+10 move 4 -2\n"
      "400 button 1 up\n");
  // The tap makes two events, down at 100 and up at 200. "+50" counts from the line before, not
  // from the release, so the button goes down at 150 and the move comes at 160; the last event is
  // at 400.
  EXPECT_EQ(PltScriptPending(), 5u);
  u8 keys[256];
  PltScriptRun(kStart + 99);
  ASSERT_EQ(PltKeyboardGetState(keys), PLT_DEVICE_OK);
  // 30 is the scan code of the A key; 0x80 in its byte means that it is held down.
  EXPECT_EQ(keys[30], 0);
  PltScriptRun(kStart + 100);
  ASSERT_EQ(PltKeyboardGetState(keys), PLT_DEVICE_OK);
  EXPECT_EQ(keys[30], 0x80);
  PltScriptRun(kStart + 199);
  EXPECT_EQ(PltScriptPending(), 2u);  // the key's release and the button's
  PltScriptRun(kStart + 200);
  ASSERT_EQ(PltKeyboardGetState(keys), PLT_DEVICE_OK);
  EXPECT_EQ(keys[30], 0);
  PltScriptRun(kStart + 1000);
  EXPECT_EQ(PltScriptPending(), 0u);
  // The mouse events reached the device with the script's times.
  PltMouseCloseReports(kStart + 1000);
  PLT_MOUSE_RECORD r[8];
  // Goes in as the room in r and comes back as the number of records read.
  u32 count = 8;
  ASSERT_EQ(PltMouseGetData(r, &count), PLT_DEVICE_OK);
  // A move gives one record for each axis, so three mouse lines make four records.
  ASSERT_EQ(count, 4u);
  EXPECT_EQ(r[0].offset, PLT_MOUSE_BUTTON0);
  // Record times are rounded down to a grid: 150 becomes 144, while 160 already lies on it.
  EXPECT_EQ(r[0].time_ms, kStart + 144);  // the grid slot of 150
  EXPECT_EQ(r[1].offset, PLT_MOUSE_X);
  EXPECT_EQ(static_cast<i32>(r[1].data), 4);
  EXPECT_EQ(r[1].time_ms, kStart + 160);
  EXPECT_EQ(r[2].offset, PLT_MOUSE_Y);
  EXPECT_EQ(static_cast<i32>(r[2].data), -2);
  EXPECT_EQ(r[3].offset, PLT_MOUSE_BUTTON0);
  EXPECT_EQ(r[3].data, 0u);
}

TEST_F(ScriptTest, WindowEventsBecomeNotices) {
  Load("0 focus out\n1 focus in\n2 close\n3 device arrived\n4 device removed\n");
  PltScriptRun(kStart + 10);
  // Losing the focus tells the window first and then the application; gaining it runs the other
  // way round. The destroy notice follows from the close.
  EXPECT_EQ(Notices(), (std::vector<u32>{PLT_WM_ACTIVATE, PLT_WM_ACTIVATEAPP, PLT_WM_ACTIVATEAPP,
                                         PLT_WM_ACTIVATE, PLT_WM_CLOSE, PLT_WM_DESTROY}));
  // The default procedure closed the window: the device notices found none.
  EXPECT_FALSE(PltIsWindow(window_));
}

TEST_F(ScriptTest, DumpWritesThePresentedFrame) {
  std::string path = root_ + "/shot.png";
  Load("5 dump " + path + "\n");
  PltScriptRun(kStart + 4);
  EXPECT_FALSE(std::filesystem::exists(path));
  PltScriptRun(kStart + 5);
  i32 w = 0, h = 0;
  std::vector<u8> rgb;
  ASSERT_TRUE(PltReadPng(path.c_str(), &w, &h, &rgb));
  EXPECT_EQ(w, 640);
  EXPECT_EQ(h, 480);
}

// The run ends through the program's quit handler; until there is one the script waits there.
TEST_F(ScriptTest, QuitWaitsForTheHandlerThenCallsIt) {
  // Static, so that the lambda can count without a capture; it is set to zero because it outlives
  // one run of the test.
  static int quits;
  quits = 0;
  Load("10 quit\n20 key a down\n");
  PltScriptRun(kStart + 30);
  // The key at 20 is due as well, but events keep their order, so it waits behind the quit.
  EXPECT_EQ(PltScriptPending(), 2u);
  u8 keys[256];
  ASSERT_EQ(PltKeyboardGetState(keys), PLT_DEVICE_OK);
  EXPECT_EQ(keys[30], 0);
  PltScriptSetQuitHandler([] { ++quits; });
  // The same time is enough: the quit now finds its handler, and the key held behind it follows.
  PltScriptRun(kStart + 30);
  EXPECT_EQ(quits, 1);
  EXPECT_EQ(PltScriptPending(), 0u);
  PltResetScript();  // forgets the handler too
  Load("0 quit\n");
  PltScriptRun(kStart + 1);
  EXPECT_EQ(quits, 1);
  EXPECT_EQ(PltScriptPending(), 1u);
}

TEST_F(ScriptTest, SettingNamesTheScriptOfTheWindow) {
  std::string path = root_ + "/input.txt";
  WriteFile("input.txt", "0 key escape down\n");
  // The script is taken up when a window is created, so the window from SetUp has to go first.
  PltResetWindow();
  setenv("VERDANT_INPUT_SCRIPT", path.c_str(), 1);
  u32 window = PltCreateMainWindow("test", 640, 480, RecordingProc);
  // Removed before the check below, which could leave the test early and pass the setting on to
  // later tests.
  unsetenv("VERDANT_INPUT_SCRIPT");
  ASSERT_NE(window, 0u);
  EXPECT_EQ(PltScriptPending(), 1u);
  // Here the event pump runs the script by itself; the key at time 0 is already due.
  PltPumpEvents();
  EXPECT_EQ(PltScriptPending(), 0u);
}
}  // namespace
