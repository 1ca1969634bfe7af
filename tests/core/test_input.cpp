// Keyboard and mouse: key events and their characters, timed mouse samples, scaling, the
// report-interval estimate, the cursor layer and the devices' acquisition.
#include <time.h>

#include "core/input.h"
#include "core/port.h"
#include "platform/clock.h"
#include "platform/devices.h"
#include "platform/script.h"
#include "platform/window.h"
#include "support.h"

namespace {
const u32 P = 29826;  // the swing's sample interval at start

u32 Ticks(u32 ms) { return static_cast<u32>(static_cast<u64>(ms * 1193.04647)); }

class InputTest : public StartupTest {
 protected:
  void SetUp() override {
    StartupTest::SetUp();
    ASSERT_EQ(PrtCreateMainWindow(nullptr), 1u);
    ASSERT_EQ(InpInitDirectInput(), 1u);
    InpStartReportInterval();
    base_ = PltClockMs() + 1000;
  }
  void Queue(u32 offset, i32 data, u32 time) {
    PltMouseQueueRecord(offset, static_cast<u32>(data), time);
  }
  MOUSE_SAMPLE Read(i16 expected_result) {
    MOUSE_SAMPLE s{-1, -1, 0xFFFF};
    EXPECT_EQ(InpReadMouseBuffered(&s), expected_result);
    return s;
  }
  u32 base_;  // a record time ahead of the clock
};

// Keys: positive codes go down, negative codes come up, 0 scans the keyboard and reads the
// key when one waits; each scan gives the character read, or -1 when no key was waiting.
struct KeyCase {
  const char* what;
  std::vector<int> steps;
  std::vector<int> expected;
};

const KeyCase kKeyCases[] = {
    {"a held key gives one event", {30, 0, 0, -30, 0, 30, 0}, {'a', -1, -1, 'a'}},
    {"a key let go and pressed again between two scans gives a second event",
     {1, 0, -1, 1, 0, 0},
     {27, 27, -1}},
    {"a tap between two scans gives its event", {30, -30, 0, 0}, {'a', -1}},
    {"a cursor key pressed again between two scans", {200, 0, -200, 200, 0}, {200, 200}},
    {"Shift alone gives none", {42, 0, 54, 0}, {-1, -1}},
    {"Shift gives the shifted table", {42, 30, 0, -30, 4, 0, -4, 43, 0}, {'A', 156, '|'}},
    {"Caps Lock toggles the letters only",
     {58, 0, -58, 0, 30, 0, -30, 3, 0, -3, 58, 0, -58, 30, 0},
     {0, -1, 'A', '2', 0, 'a'}},
    {"Caps Lock and Shift give a small letter", {58, 0, -58, 42, 30, 0}, {0, 'a'}},
    {"cursor Up and keypad 8 both give 200", {200, 0, -200, 0, 72, 0}, {200, -1, 200}},
    {"the other cursor keys of both blocks",
     {203, 0, -203, 205, 0, -205, 208, 0, -208, 75, 0},
     {203, 205, 208, 203}},
    {"function keys", {87, 0, -87, 88, 0, -88, 59, 0, -59, 68, 0}, {5, 6, 187, 196}},
    {"the separate block's Home, End, Insert and Delete give 0, the keypad's give codes",
     {199, 0, -199, 207, 0, -207, 210, 0, -210, 211, 0, -211, 71, 0, -71, 79, 0, -79, 83, 0},
     {0, 0, 0, 0, 199, 207, 211}},
    {"a lower second key while the first is held, then the first again",
     {32, 0, 31, 0, -31, 0},
     {'d', 's', 'd'}},
    {"a higher second key while the first is held gives nothing", {31, 0, 32, 0}, {'s', -1}},
    {"control keys", {14, 0, -14, 28, 0, -28, 1, 0, -1, 57, 0, -57, 15, 0}, {8, 13, 27, 32, 0}},
};

TEST_F(InputTest, KeyEventsAndTheirCharacters) {
  for (const KeyCase& c : kKeyCases) {
    SCOPED_TRACE(c.what);
    InpResetModule();
    PltResetDevices();
    ASSERT_EQ(InpInitDirectInput(), 1u);
    std::vector<int> got;
    for (int step : c.steps) {
      if (step > 0) PltKeyboardFeed(static_cast<u8>(step), true);
      if (step < 0) PltKeyboardFeed(static_cast<u8>(-step), false);
      if (step == 0) got.push_back(InpKeyPressed() ? InpReadKey() : -1);
    }
    EXPECT_EQ(got, c.expected);
  }
}

TEST_F(InputTest, AnUnreadKeyIsGoneAfterTheNextScan) {
  PltKeyboardFeed(30, true);
  EXPECT_EQ(InpKeyPressed(), 1);
  EXPECT_EQ(InpKeyPressed(), 0);  // still held: no new event, and the old one is gone
  EXPECT_EQ(InpGetKey(), 0);      // nothing waits: no character, and no wait
  PltKeyboardFeed(30, false);
  PltKeyboardFeed(48, true);
  EXPECT_EQ(InpKeyPressed(), 1);
  InpClearKey();
  EXPECT_EQ(InpReadKey(), 0);
}

TEST_F(InputTest, LostFocusLosesTheKeyboardUntilItIsAcquiredAgain) {
  PltSetWindowFocus(false);
  PltKeyboardFeed(30, true);
  EXPECT_EQ(InpKeyPressed(), 0);
  EXPECT_EQ(InpIsKeyboardInstalled(), 0);
  EXPECT_EQ(InpKeyPressed(), 0);  // the acquisition is refused while another window has focus
  PltSetWindowFocus(true);
  EXPECT_EQ(InpKeyPressed(), 0);  // this scan acquires it again
  EXPECT_EQ(InpIsKeyboardInstalled(), 1);
  EXPECT_EQ(InpKeyPressed(), 1);
  EXPECT_EQ(InpReadKey(), 'a');
}

TEST_F(InputTest, RecordsOfOneTimeStampMakeOneSample) {
  Queue(PLT_MOUSE_X, 5, base_);
  Queue(PLT_MOUSE_Y, -3, base_);
  Queue(PLT_MOUSE_BUTTON0, 0x80, base_);
  Queue(PLT_MOUSE_X, 2, base_ + 8);
  Queue(PLT_MOUSE_Y, 1, base_ + 8);
  MOUSE_SAMPLE s = Read(3);  // two records still pending
  EXPECT_EQ(s.x, 5);
  EXPECT_EQ(s.y, -3);
  EXPECT_EQ(s.buttons, 1);
  s = Read(1);
  EXPECT_EQ(s.x, 2);
  EXPECT_EQ(s.y, 1);
  EXPECT_EQ(s.buttons, 1);
  EXPECT_EQ(InpGetLastSampleTime(), Ticks(base_ + 8));
}

TEST_F(InputTest, SilentMouseGivesEmptySamplesOneIntervalApart) {
  while (PltClockMs() < 300) {
    timespec t{0, 10000000};
    nanosleep(&t, nullptr);
  }
  // A real sample just now: less than one and a half intervals later there is nothing.
  Queue(PLT_MOUSE_X, 1, PltClockMs());
  Read(1);
  Read(0);
  // One 100 ms ago: then empty samples follow, each one interval after the one before.
  u32 then = PltClockMs() - 100;
  Queue(PLT_MOUSE_Y, 4, then);
  Queue(PLT_MOUSE_BUTTON1, 0x80, then);
  EXPECT_EQ(Read(1).y, 4);
  int empty = 0;
  i16 result;
  MOUSE_SAMPLE s;
  while ((result = InpReadMouseBuffered(&s)) == 1 && empty < 100) {
    ++empty;
    EXPECT_EQ(s.x, 0);
    EXPECT_EQ(s.y, 0);
    EXPECT_EQ(s.buttons, 2);
    EXPECT_EQ(InpGetLastSampleTime(), Ticks(then) + empty * P);
  }
  EXPECT_EQ(result, 0);
  // 100 ms is 3.35 intervals; the last empty sample leaves less than 1.5 of them.
  EXPECT_GE(empty, 3);
  EXPECT_LE(empty, 4);
}

TEST_F(InputTest, OverflowDropsTheRead) {
  for (int i = 0; i < 65; ++i) Queue(PLT_MOUSE_X, 1, base_ + 8 * i);
  Read(0);
  Queue(PLT_MOUSE_X, 9, base_ + 1000);
  MOUSE_SAMPLE s = Read(1);
  EXPECT_EQ(s.x, 9);
}

TEST_F(InputTest, ReleasingTheFirstButtonClearsBoth) {
  const struct {
    u32 offset;
    i32 data;
    u16 buttons;
  } steps[] = {
      {PLT_MOUSE_BUTTON1, 0x80, 2}, {PLT_MOUSE_BUTTON0, 0x80, 3}, {PLT_MOUSE_BUTTON0, 0, 0},
      {PLT_MOUSE_X, 1, 0},  // the second button is still held, but reads up
      {PLT_MOUSE_BUTTON1, 0x80, 2}, {PLT_MOUSE_BUTTON1, 0, 0},
  };
  u32 t = base_;
  for (const auto& step : steps) {
    Queue(step.offset, step.data, t += 8);
    EXPECT_EQ(Read(1).buttons, step.buttons);
  }
}

TEST_F(InputTest, MotionScalesByTheCalibratedExtremes) {
  const struct {
    i16 block[4];
    i16 x, y, scaled_x, scaled_y;
  } cases[] = {
      {{-256, 256, -256, 256}, 300, -300, 256, -256}, {{-256, 256, -256, 256}, 128, -64, 128, -64},
      {{-100, 50, -20, 40}, 25, -7, 128, -89},   // toward zero
      {{-100, 50, -20, 40}, -30, 41, -76, 256},  // clamped to the extreme first
      {{0, 0, 0, 0}, 300, -128, 256, -128},      // a zero limit counts as 256
      {{-100, 0, 0, 40}, 100, -300, 100, -256},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.block[0] << " " << c.block[1] << " " << c.block[2] << " "
                                    << c.block[3] << ": " << c.x << ", " << c.y);
    InpSetMouseCalibration(c.block);
    i16 x = c.x, y = c.y;
    InpScaleMouseMotion(&x, &y);
    EXPECT_EQ(x, c.scaled_x);
    EXPECT_EQ(y, c.scaled_y);
  }
}

TEST_F(InputTest, ReportIntervalEstimateIgnoresAPause) {
  u32 t = 50000000;
  auto note = [&t](u32 interval) { InpNoteSampleInterval(t += interval); };
  for (int i = 0; i < 20; ++i) note(10000);
  u32 count = InpGetReportIntervalCount();
  ASSERT_GT(count, 10u);
  EXPECT_EQ(InpGetReportIntervalSum(), static_cast<i32>(count * 10000));
  // The pause and the two intervals after it are each the largest of their last three.
  note(600000);
  note(10000);
  note(10000);
  EXPECT_EQ(InpGetReportIntervalCount(), count);
  note(10000);
  EXPECT_EQ(InpGetReportIntervalCount(), count + 1);
  EXPECT_EQ(InpGetReportIntervalSum(), static_cast<i32>((count + 1) * 10000));
  // A mouse a quarter faster still counts; a faster one starts the estimate again.
  note(8000);
  EXPECT_EQ(InpGetReportIntervalCount(), count + 2);
  note(5000);
  note(5000);
  note(5000);
  EXPECT_EQ(InpGetReportIntervalCount(), 1u);
  EXPECT_EQ(InpGetReportIntervalSum(), 5000);
}

TEST_F(InputTest, ReportIntervalEstimateStopsAfterAThousand) {
  u32 t = 50000000;
  for (int i = 0; i < 1100; ++i) InpNoteSampleInterval(t += 9544);
  EXPECT_EQ(InpGetReportIntervalCount(), 1000u);
}

TEST_F(InputTest, CursorIsClampedToItsWindowAndAddsUpEverySample) {
  u16 buttons;
  i16 x, y;
  Queue(PLT_MOUSE_X, 5, base_);
  Queue(PLT_MOUSE_X, 7, base_ + 8);
  Queue(PLT_MOUSE_Y, -2, base_ + 16);
  InpReadMouse(&buttons, &x, &y);
  EXPECT_EQ(x, 332);
  EXPECT_EQ(y, 238);
  Queue(PLT_MOUSE_X, 1000, base_ + 24);
  Queue(PLT_MOUSE_Y, -1000, base_ + 24);
  InpReadMouse(&buttons, &x, &y);
  EXPECT_EQ(x, 639);
  EXPECT_EQ(y, 0);
  InpSetMouseWindow(0, 0, 640, 480);
  Queue(PLT_MOUSE_X, 1000, base_ + 32);
  Queue(PLT_MOUSE_Y, 1000, base_ + 32);
  InpReadMouse(&buttons, &x, &y);
  EXPECT_EQ(x, 640);
  EXPECT_EQ(y, 480);
  // A new position drops the motion that was waiting, and is not clamped.
  Queue(PLT_MOUSE_X, 50, base_ + 40);
  InpSetMousePosition(700, -5);
  InpReadMouse(&buttons, &x, &y);
  EXPECT_EQ(x, 640);
  EXPECT_EQ(y, 0);
}

TEST_F(InputTest, ButtonSwapExchangesTheCursorReadOnly) {
  u16 buttons, immediate;
  i16 x, y;
  Queue(PLT_MOUSE_BUTTON0, 0x80, base_);
  InpSetMouseButtonSwap(0);
  InpReadMouse(&buttons, &x, &y);
  EXPECT_EQ(buttons, 2);
  InpGetMouseButtons(&immediate);
  EXPECT_EQ(immediate, 1);
  EXPECT_EQ(InpSetMouseButtonSwap(1), 1);
  InpReadMouse(&buttons, &x, &y);
  EXPECT_EQ(buttons, 1);
}

TEST_F(InputTest, DrainDropsTheRecordsButKeepsTheButtons) {
  Queue(PLT_MOUSE_BUTTON0, 0x80, base_);
  Queue(PLT_MOUSE_X, 3, base_ + 8);
  EXPECT_EQ(Read(2).buttons, 1);
  Queue(PLT_MOUSE_X, 4, base_ + 16);
  EXPECT_EQ(InpDrainMouseBuffer(), 0);
  MOUSE_SAMPLE s;
  InpReadMouseBuffered(&s);
  EXPECT_EQ(s.x, 0);
  EXPECT_EQ(s.buttons, 1);
  InpResetMouseBuffer();
  InpReadMouseBuffered(&s);
  EXPECT_EQ(s.buttons, 0);
}

TEST_F(InputTest, ImmediateButtonsKeepTheLastStateWhileTheMouseIsLost) {
  u16 buttons;
  PltMouseFeedButton(1, true, base_);
  InpGetMouseButtons(&buttons);
  EXPECT_EQ(buttons, 2);
  PltSetWindowFocus(false);
  PltMouseFeedButton(1, false, base_ + 8);
  InpGetMouseButtons(&buttons);
  EXPECT_EQ(buttons, 2);
  MOUSE_SAMPLE s;
  EXPECT_EQ(InpReadMouseBuffered(&s), 0);  // and the buffered read gives nothing
  PltSetWindowFocus(true);
  InpGetMouseButtons(&buttons);  // acquires it again
  InpGetMouseButtons(&buttons);
  EXPECT_EQ(buttons, 0);
}

TEST_F(InputTest, SetUpFailsWhenAnyStepFails) {
  const struct {
    u32 fault;
    u16 keyboard_installed;
  } cases[] = {
      {PLT_INPUT_FAULT_CREATE, 0},           {PLT_INPUT_FAULT_DEVICE, 0},
      {PLT_INPUT_FAULT_FORMAT, 0},           {PLT_INPUT_FAULT_COOPERATION, 0},
      {PLT_INPUT_FAULT_ACQUIRE_KEYBOARD, 0}, {PLT_INPUT_FAULT_ACQUIRE_MOUSE, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fault);
    InpReleaseDirectInput();
    InpResetModule();
    PltResetDevices();
    PltInputSetFault(c.fault);
    EXPECT_EQ(InpInitDirectInput(), 0u);
    EXPECT_EQ(InpIsKeyboardInstalled(), c.keyboard_installed);
  }
  // Without the main window the devices cannot be tied to it.
  InpReleaseDirectInput();
  InpResetModule();
  PltResetDevices();
  PrtDestroyMainWindow();
  EXPECT_EQ(InpInitDirectInput(), 0u);
}

TEST_F(InputTest, ReleaseLetsGoOfBothDevices) {
  InpReleaseDirectInput();
  EXPECT_EQ(InpIsKeyboardInstalled(), 0);
  PltKeyboardFeed(30, true);
  EXPECT_EQ(InpKeyPressed(), 0);
  EXPECT_EQ(InpKeyPressed(), 0);  // no device to acquire again
  u32 count = 1;
  PLT_MOUSE_RECORD record;
  EXPECT_EQ(PltMouseGetData(&record, &count), PLT_DEVICE_FAILED);
  u16 buttons = 7;
  InpGetMouseButtons(&buttons);
  EXPECT_EQ(buttons, 0);
  EXPECT_EQ(InpDrainMouseBuffer(), 0);  // nothing to drain, and no wait
}

TEST_F(InputTest, WaitForKeyOrButtonEndsWithTheScriptedEvent) {
  for (const char* script : {"30 key a down\n", "30 button 1 down\n"}) {
    SCOPED_TRACE(script);
    std::string error;
    u32 start = PltClockMs();
    ASSERT_TRUE(PltScriptLoadText(script, start, &error)) << error;
    InpWaitKeyOrButton();
    EXPECT_GE(PltClockMs() - start, 30u);
    EXPECT_EQ(PltScriptPending(), 0u);
    EXPECT_EQ(InpKeyPressed(), 0);  // the key was taken; held, it gives no new event
  }
}

TEST_F(InputTest, MouseStatusAndKeyboardFlag) {
  u32 status = 1;
  InpGetMouseStatus(&status);
  EXPECT_EQ(status, 0u);
  EXPECT_EQ(InpMouseReset(), 0);
  InpGetMouseStatus(&status);
  EXPECT_EQ(status, 0xFFFFFFFFu);
  EXPECT_EQ(InpRemoveMouse(), 0);
  EXPECT_EQ(InpIsKeyboardInstalled(), 1);  // the acquisition installs it
  InpRemoveKeyboard();
  EXPECT_EQ(InpIsKeyboardInstalled(), 0);
  InpWaitKeyOrButton();  // returns at once without the keyboard
}
}  // namespace
