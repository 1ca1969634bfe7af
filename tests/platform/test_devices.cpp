// The input devices: motion gathered into reports on the grid, the record buffer and its
// overflow, acquisition, and the scan codes of SDL keys and script names.
#include <SDL.h>

#include "platform/devices.h"
#include "platform/window.h"
#include "support.h"

namespace {
i32 NoticeProc(u32 window, u32 message, u32 wparam, i32 lparam) {
  return PltDefWindowProc(window, message, wparam, lparam);
}

class DevicesTest : public StartupTest {
 protected:
  void SetUp() override {
    StartupTest::SetUp();
    window_ = PltCreateMainWindow("test", 640, 480, NoticeProc);
    ASSERT_NE(window_, 0u);
    ASSERT_EQ(PltInputCreate(), PLT_DEVICE_OK);
    ASSERT_EQ(PltInputDeviceCreate(PLT_DEVICE_MOUSE), PLT_DEVICE_OK);
    ASSERT_EQ(PltInputDeviceSetFormat(PLT_DEVICE_MOUSE), PLT_DEVICE_OK);
    ASSERT_EQ(PltInputDeviceSetCooperation(PLT_DEVICE_MOUSE, window_, true), PLT_DEVICE_OK);
    ASSERT_EQ(PltInputDeviceSetBufferSize(PLT_DEVICE_MOUSE, 64), PLT_DEVICE_OK);
    ASSERT_EQ(PltInputDeviceAcquire(PLT_DEVICE_MOUSE), PLT_DEVICE_OK);
  }
  // The records waiting, as "offset:data@time" words.
  std::string Take() {
    PLT_MOUSE_RECORD records[80];
    u32 count = 80;
    EXPECT_TRUE(PltDeviceSucceeded(PltMouseGetData(records, &count)));
    std::string out;
    for (u32 i = 0; i < count; ++i)
      out += (out.empty() ? "" : " ") + std::to_string(records[i].offset) + ":" +
             std::to_string(static_cast<i32>(records[i].data)) + "@" +
             std::to_string(records[i].time_ms - kBase);
    return out;
  }
  static const u32 kBase = 80000000;  // well ahead of the clock: nothing closes by itself
  u32 window_ = 0;
};

TEST_F(DevicesTest, MotionIsGatheredIntoOneReportPerGridSlot) {
  PltMouseFeedMotion(3, 1, kBase + 1);
  PltMouseFeedMotion(2, -1, kBase + 5);
  EXPECT_EQ(Take(), "");  // the slot is still open
  PltMouseCloseReports(kBase + 7);
  EXPECT_EQ(Take(), "");
  PltMouseCloseReports(kBase + 8);
  EXPECT_EQ(Take(), "0:5@0");  // y added up to nothing: only an x record
  // Motion in a later slot closes the one before.
  PltMouseFeedMotion(-4, 6, kBase + 17);
  PltMouseFeedMotion(1, 0, kBase + 30);
  EXPECT_EQ(Take(), "0:-4@16 4:6@16");
  PltMouseCloseReports(kBase + 40);
  EXPECT_EQ(Take(), "0:1@24");
}

TEST_F(DevicesTest, ButtonsGoOutAtOnceWithTheMotionOfTheirSlot) {
  PltMouseFeedMotion(2, 2, kBase + 1);
  PltMouseFeedButton(0, true, kBase + 3);
  EXPECT_EQ(Take(), "0:2@0 4:2@0 12:128@0");
  // Released in the same slot: the next slot carries it, and the motion after it.
  PltMouseFeedButton(0, false, kBase + 6);
  PltMouseFeedMotion(1, 0, kBase + 7);
  PltMouseCloseReports(kBase + 100);
  EXPECT_EQ(Take(), "12:0@8 0:1@16");
  // Motion of an earlier slot goes out first with its own time.
  PltMouseFeedMotion(0, 3, kBase + 200);
  PltMouseFeedButton(1, true, kBase + 213);
  EXPECT_EQ(Take(), "4:3@200 13:128@208");
}

TEST_F(DevicesTest, FullBufferReportsAnOverflowOnce) {
  for (u32 i = 0; i < 70; ++i) PltMouseFeedButton(0, i % 2 == 0, kBase + 8 * i);
  PLT_MOUSE_RECORD records[80];
  u32 count = 80;
  EXPECT_EQ(PltMouseGetData(records, &count), PLT_DEVICE_OVERFLOW);
  EXPECT_EQ(count, 64u);
  EXPECT_EQ(records[63].time_ms, kBase + 8 * 63);
  count = 80;
  EXPECT_EQ(PltMouseGetData(records, &count), PLT_DEVICE_OK);
  EXPECT_EQ(count, 0u);
}

TEST_F(DevicesTest, LosingTheFocusUnacquiresAndDropsWhatWaits) {
  PltMouseFeedButton(0, true, kBase);
  PltSetWindowFocus(false);
  PLT_MOUSE_RECORD record;
  u32 count = 1;
  EXPECT_EQ(PltMouseGetData(&record, &count), PLT_DEVICE_NOT_ACQUIRED);
  EXPECT_EQ(PltInputDeviceAcquire(PLT_DEVICE_MOUSE), PLT_DEVICE_NOT_ACQUIRED);
  PltMouseFeedMotion(5, 5, kBase + 10);  // nobody holds the device: dropped
  PltSetWindowFocus(true);
  ASSERT_EQ(PltInputDeviceAcquire(PLT_DEVICE_MOUSE), PLT_DEVICE_OK);
  PltMouseCloseReports(kBase + 100);
  EXPECT_EQ(Take(), "");
  // The immediate state still knows the button held all along.
  PLT_MOUSE_STATE state;
  ASSERT_EQ(PltMouseGetState(&state), PLT_DEVICE_OK);
  EXPECT_EQ(state.buttons[0], 0x80);
}

// A key's presses are kept until they are taken, once each, and only while the keyboard is
// acquired; holding a key, or a second down for a held one, is no new press.
TEST_F(DevicesTest, KeyPressesWaitUntilTakenWhileTheKeyboardIsAcquired) {
  ASSERT_EQ(PltInputDeviceCreate(PLT_DEVICE_KEYBOARD), PLT_DEVICE_OK);
  ASSERT_EQ(PltInputDeviceSetFormat(PLT_DEVICE_KEYBOARD), PLT_DEVICE_OK);
  ASSERT_EQ(PltInputDeviceSetCooperation(PLT_DEVICE_KEYBOARD, window_, false), PLT_DEVICE_OK);
  u8 pressed[256], held[256];
  PltKeyboardFeed(30, true);  // not acquired yet
  ASSERT_EQ(PltInputDeviceAcquire(PLT_DEVICE_KEYBOARD), PLT_DEVICE_OK);
  ASSERT_EQ(PltKeyboardTakePresses(pressed), PLT_DEVICE_OK);
  EXPECT_EQ(pressed[30], 0);
  PltKeyboardFeed(30, false);
  PltKeyboardFeed(30, true);
  PltKeyboardFeed(30, true);  // a repeat of the held key
  PltKeyboardFeed(1, true);
  PltKeyboardFeed(1, false);
  ASSERT_EQ(PltKeyboardGetState(held), PLT_DEVICE_OK);
  EXPECT_EQ(held[30], 0x80);
  EXPECT_EQ(held[1], 0);
  ASSERT_EQ(PltKeyboardTakePresses(pressed), PLT_DEVICE_OK);
  EXPECT_EQ(pressed[30], 1);
  EXPECT_EQ(pressed[1], 1);
  ASSERT_EQ(PltKeyboardTakePresses(pressed), PLT_DEVICE_OK);
  EXPECT_EQ(pressed[30] + pressed[1], 0);
  PltKeyboardFeed(30, false);
  PltSetWindowFocus(false);
  PltKeyboardFeed(30, true);
  PltSetWindowFocus(true);
  ASSERT_EQ(PltInputDeviceAcquire(PLT_DEVICE_KEYBOARD), PLT_DEVICE_OK);
  ASSERT_EQ(PltKeyboardTakePresses(pressed), PLT_DEVICE_OK);
  EXPECT_EQ(pressed[30], 0);
}

TEST_F(DevicesTest, ScanCodesByPhysicalPositionAndByName) {
  const struct {
    SDL_Scancode sdl;
    const char* name;
    u8 code;
  } keys[] = {
      {SDL_SCANCODE_ESCAPE, "escape", 1},
      {SDL_SCANCODE_1, "1", 2},
      {SDL_SCANCODE_0, "0", 11},
      {SDL_SCANCODE_EQUALS, "equals", 13},
      {SDL_SCANCODE_Q, "q", 16},
      {SDL_SCANCODE_A, "A", 30},
      {SDL_SCANCODE_LSHIFT, "lshift", 42},
      {SDL_SCANCODE_RSHIFT, "rshift", 54},
      {SDL_SCANCODE_CAPSLOCK, "capslock", 58},
      {SDL_SCANCODE_F10, "f10", 68},
      {SDL_SCANCODE_KP_7, "kp7", 71},
      {SDL_SCANCODE_KP_8, "kp8", 72},
      {SDL_SCANCODE_KP_PERIOD, "kpperiod", 83},
      {SDL_SCANCODE_F11, "f11", 87},
      {SDL_SCANCODE_F12, "f12", 88},
      {SDL_SCANCODE_HOME, "home", 199},
      {SDL_SCANCODE_UP, "up", 200},
      {SDL_SCANCODE_LEFT, "left", 203},
      {SDL_SCANCODE_RIGHT, "right", 205},
      {SDL_SCANCODE_END, "end", 207},
      {SDL_SCANCODE_DOWN, "down", 208},
      {SDL_SCANCODE_INSERT, "insert", 210},
      {SDL_SCANCODE_DELETE, "delete", 211},
  };
  for (const auto& k : keys) {
    SCOPED_TRACE(k.name);
    EXPECT_EQ(PltScanCodeFromSdl(k.sdl), k.code);
    EXPECT_EQ(PltScanCodeFromName(k.name), k.code);
  }
  EXPECT_EQ(PltScanCodeFromSdl(SDL_SCANCODE_NONUSHASH), 43);
  EXPECT_EQ(PltScanCodeFromSdl(SDL_SCANCODE_AUDIOPLAY), 0);
  EXPECT_EQ(PltScanCodeFromName("72"), 72);
  EXPECT_EQ(PltScanCodeFromName("256"), 0);
  EXPECT_EQ(PltScanCodeFromName("nokey"), 0);
}
}  // namespace
