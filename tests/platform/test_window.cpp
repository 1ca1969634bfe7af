// The SDL side of the window, display and devices, on SDL's dummy video driver: SDL events
// reach the window procedure and the devices, a frame goes through the renderer, and the
// display has a retrace. On a private X server: the real program losing its display.
#include <SDL.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <fcntl.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/display.h"
#include "core/input.h"
#include "core/port.h"
#include "gfx/screen.h"
#include "platform/clock.h"
#include "platform/devices.h"
#include "platform/platform.h"
#include "platform/surface.h"
#include "platform/window.h"
#include "support.h"

namespace {
class SdlWindowTest : public StartupTest {
 protected:
  void SetUp() override {
    StartupTest::SetUp();
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    PltSetHeadless(false);
    ASSERT_EQ(PrtCreateMainWindow(nullptr), 1u);
    ASSERT_NE(PltGetSdlWindow(), nullptr);
    ASSERT_EQ(DspInit(1, 0), 1u);
    ASSERT_EQ(InpInitDirectInput(), 1u);
  }
  void TearDown() override {
    PltResetWindow();
    PltResetDisplay();
    PltSetHeadless(true);
    unsetenv("SDL_VIDEODRIVER");
    StartupTest::TearDown();
  }
  void PushWindowEvent(u8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    e.window.windowID = SDL_GetWindowID(PltGetSdlWindow());
    ASSERT_EQ(SDL_PushEvent(&e), 1);
  }
  void PushKey(SDL_Scancode key, bool down, bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = key;
    e.key.repeat = repeat;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
  }
};

TEST_F(SdlWindowTest, KeysArriveAsScanCodesWithoutRepeats) {
  PushKey(SDL_SCANCODE_UP, true);
  EXPECT_EQ(InpKeyPressed(), 1);
  EXPECT_EQ(InpReadKey(), 200);
  PushKey(SDL_SCANCODE_UP, false);
  PushKey(SDL_SCANCODE_UP, true, true);  // a repeat of a released key changes nothing
  EXPECT_EQ(InpKeyPressed(), 0);
  PushKey(SDL_SCANCODE_UP, true);  // a tap between two scans is a press
  PushKey(SDL_SCANCODE_UP, false);
  EXPECT_EQ(InpKeyPressed(), 1);
  EXPECT_EQ(InpReadKey(), 200);
  PushKey(SDL_SCANCODE_KP_8, true);
  EXPECT_EQ(InpKeyPressed(), 1);
  EXPECT_EQ(InpReadKey(), 200);
}

TEST_F(SdlWindowTest, MouseEventsFillTheBufferAndTheImmediateState) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.xrel = 5;
  e.motion.yrel = -3;
  ASSERT_EQ(SDL_PushEvent(&e), 1);
  e = SDL_Event{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_RIGHT;
  ASSERT_EQ(SDL_PushEvent(&e), 1);
  u16 buttons;
  InpGetMouseButtons(&buttons);
  EXPECT_EQ(buttons, 2);
  // Read in one pump, motion and button share a report: one sample.
  MOUSE_SAMPLE s;
  EXPECT_EQ(InpReadMouseBuffered(&s), 1);
  EXPECT_EQ(s.x, 5);
  EXPECT_EQ(s.y, -3);
  EXPECT_EQ(s.buttons, 2);
}

TEST_F(SdlWindowTest, WindowEventsBecomeNoticesAndCloseIsSwallowed) {
  PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  PrtPumpMessages();
  EXPECT_EQ(PrtAppActive, 0u);
  EXPECT_EQ(InpKeyPressed(), 0);
  EXPECT_EQ(InpIsKeyboardInstalled(), 0);
  PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
  PushWindowEvent(SDL_WINDOWEVENT_CLOSE);
  ScrFlushDirtyRects();
  PrtPumpMessages();
  EXPECT_EQ(PrtAppActive, 1u);
  EXPECT_EQ(ScrGetDirtyRectCount(), 1);
  EXPECT_TRUE(PltIsWindow(PrtMainWindow));
}

TEST_F(SdlWindowTest, FramesGoThroughTheRendererAndSurviveADeviceReset) {
  SDL_Event e{};
  e.type = SDL_RENDER_DEVICE_RESET;
  ASSERT_EQ(SDL_PushEvent(&e), 1);
  PrtPumpMessages();
  PrtLockBackBuffer();  // restores the lost surfaces and the texture
  ASSERT_EQ(PrtFrameBuffer, PltSurfacePixels(DspGetBackSurface()));
  for (i32 i = 0; i < 640 * 480; ++i) PrtFrameBuffer[i] = 0x07E0;
  PrtUnlockBackBuffer();
  ASSERT_EQ(DspBlitToPrimary(0, 0, 640, 480), 1u);
  u32 shown = PltPresentCount();
  DspPresent();
  EXPECT_EQ(PltPresentCount(), shown + 1);
  EXPECT_EQ(PltPresentedFrame()[12345], 0x07E0);
  PushWindowEvent(SDL_WINDOWEVENT_EXPOSED);
  PrtPumpMessages();  // shown again, then painted
  PLT_MESSAGE m;
  EXPECT_FALSE(PltPeekMessage(&m));
}
TEST_F(SdlWindowTest, TheDisplayHasARetraceAtItsRefreshRate) {
  const u32 rate = PltRetraceRate();
  ASSERT_GT(rate, 0u);
  PltClockSetVirtual(0, 0);
  ASSERT_EQ(DspWaitVerticalBlank(), 1u);
  EXPECT_EQ(PltClockMs(), (1000 + rate - 1) / rate);
}

// Runs a program in a folder (empty: this one) with its environment changed ("NAME=value"
// sets, "NAME" removes), its standard output and error into files; its id.
pid_t Start(const std::vector<std::string>& args, const std::vector<std::string>& changes,
            const std::string& folder, const std::string& output) {
  std::vector<std::string> environment;
  auto name = [](const std::string& e) { return e.substr(0, e.find('=')); };
  for (const std::string& c : changes)
    if (c.find('=') != std::string::npos) environment.push_back(c);
  for (char** e = environ; *e; ++e) {
    bool changed = false;
    for (const std::string& c : changes) changed = changed || name(c) == name(*e);
    if (!changed) environment.push_back(*e);
  }
  std::vector<char*> argv, envp;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  for (const std::string& e : environment) envp.push_back(const_cast<char*>(e.c_str()));
  argv.push_back(nullptr);
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (!folder.empty()) posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  posix_spawn_file_actions_addopen(&actions, 1, (output + ".out").c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, (output + ".err").c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = -1;
  if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

// Waits up to `seconds` for the process to end: its wait status, or -1 when it still runs.
int Finish(pid_t pid, int seconds) {
  for (int tenths = 0; tenths < seconds * 10; ++tenths) {
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) return status;
    usleep(100000);
  }
  return -1;
}

bool XvfbInstalled() { return std::system("command -v Xvfb >/dev/null 2>&1") == 0; }

// The real program on a private X server that then goes away: the program ends with status 1
// and a line on standard error, and a second start is not kept out by the first one's lock.
class DisplayLossTest : public StartupTest {
 protected:
  void TearDown() override {
    for (pid_t pid : {program_, server_})
      if (pid > 0) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
      }
    StartupTest::TearDown();
  }
  pid_t program_ = -1, server_ = -1;
};

TEST_F(DisplayLossTest, TheProgramEndsWithStatusOneWhenItLosesTheDisplay) {
  if (!XvfbInstalled()) GTEST_SKIP() << "Xvfb is not installed (Debian packages xvfb, xauth)";
  const std::string demo = root_ + "/demo", verdant = demo + "/verdant";
  // A copy of the test run's quick installation, which the program writes into.
  std::filesystem::copy(VERDANT_DEMO_DATA, demo, std::filesystem::copy_options::recursive);

  // The server writes its display number to the pipe once it takes connections.
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  server_ = Start({"Xvfb", "-displayfd", std::to_string(ready[1]), "-nolisten", "tcp", "-screen",
                   "0", "800x600x24"},
                  {}, "", root_ + "/xvfb");
  close(ready[1]);
  ASSERT_GT(server_, 0);
  pollfd wait_for_number = {ready[0], POLLIN, 0};
  ASSERT_EQ(poll(&wait_for_number, 1, 30000), 1) << "Xvfb did not start";
  char number[16] = {};
  ASSERT_GT(read(ready[0], number, sizeof number - 1), 0);
  close(ready[0]);
  const std::string display = ":" + std::to_string(std::atoi(number));

  // Once the frame of the script's dump is written, the program runs on the display.
  const std::string frame = root_ + "/running.png", lock = root_ + "/demo.lock";
  WriteFile("ready.txt", "500 dump " + frame + "\n");
  program_ = Start(
      {VERDANT_PROGRAM, "-j"},
      {"VERDANT_HEADLESS=0", "DISPLAY=" + display, "VERDANT_WINDOW=1", "VERDANT_LOCK_FILE=" + lock,
       "VERDANT_INPUT_SCRIPT=" + root_ + "/ready.txt", "VERDANT_DRIVES", "VERDANT_CLOCK"},
      verdant, root_ + "/first");
  ASSERT_GT(program_, 0);
  for (int tenths = 0; tenths < 600 && !std::filesystem::exists(frame); ++tenths) {
    ASSERT_EQ(waitpid(program_, nullptr, WNOHANG), 0) << ReadFile("first.err");
    usleep(100000);
  }
  ASSERT_TRUE(std::filesystem::exists(frame)) << ReadFile("first.err");

  kill(server_, SIGTERM);
  waitpid(server_, nullptr, 0);
  server_ = -1;
  const int status = Finish(program_, 20);
  ASSERT_NE(status, -1) << "the program still runs without its display";
  program_ = -1;
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_NE(ReadFile("first.err").find("The Verdant: the connection to the display was lost."),
            std::string::npos)
      << ReadFile("first.err");

  // A second start takes the lock and runs (headless, quitting at once).
  WriteFile("quit.txt", "0 quit\n");
  program_ = Start({VERDANT_PROGRAM, "-j"},
                   {"VERDANT_HEADLESS=1", "VERDANT_LOCK_FILE=" + lock,
                    "VERDANT_INPUT_SCRIPT=" + root_ + "/quit.txt", "VERDANT_DRIVES"},
                   verdant, root_ + "/second");
  ASSERT_GT(program_, 0);
  const int second = Finish(program_, 60);
  ASSERT_NE(second, -1) << "the second start did not end";
  program_ = -1;
  EXPECT_TRUE(WIFEXITED(second) && WEXITSTATUS(second) == 0) << second << ReadFile("second.err");
  EXPECT_NE(ReadFile("second.out").find("Initialising memory."), std::string::npos);
}
}  // namespace
