// The system options screen: its tree against the golden file, the sliders' steps and where
// they start, the tabs, the option boxes (pairs and switches), the volume sliders and the fatal
// slider, and the sound tests on the virtual device. The restart question is the end-to-end
// test's (test_system_options_e2e.cpp).
#include <filesystem>
#include <string>
#include <vector>

#include "audio/sound.h"
#include "audio/stream.h"
#include "core/options.h"
#include "core/soundhook.h"
#include "game/game_classes_fixture.h"
#include "gfx/font.h"
#include "gfx/screen.h"
#include "gfx/toolkit/button.h"
#include "gfx/toolkit/controls.h"
#include "gfx/toolkit/msgbox.h"
#include "gfx/toolkit/slider.h"
#include "gfx/toolkit/window.h"
#include "gfx/toolkit/windowids.h"
#include "platform/clock.h"
#include "platform/platform.h"
#include "screens/framework.h"
#include "screens/golden_tree.h"
#include "screens/sysoptions.h"

namespace {
// Every slider: its wid, steps, the option it starts from and the value of a step.
struct SLIDER_CASE {
  u16 wid, option, steps;
  u32 (*value)(u16 step);
};
u32 Volume(u16 k) { return k < 32 ? k * 4u : 127u; }
const SLIDER_CASE kSliders[] = {
    {771, OPT_MASTER_VOLUME, 33, Volume},
    {774, OPT_EFFECTS_VOLUME, 33, Volume},
    {777, OPT_AMBIENT_VOLUME, 33, Volume},
    {780, OPT_MUSIC_VOLUME, 33, Volume},
    {783, OPT_SPEECH_VOLUME, 33, Volume},
    {790, OPT_COMMENT_FREQUENCY, 21, [](u16 k) { return 5u * k; }},
    {791, OPT_RATE_LEVEL, 6, [](u16 k) { return 20u * k; }},
};

class SystemOptionsTest : public GameClassesTest {
 protected:
  // The options the golden file's boxes and the sliders' starts stand for.
  static void SetPattern() {
    const u16 on[] = {OPT_PLAN_VIEW, OPT_VIDEO,    OPT_SHADOWS,         OPT_SHOT_ANALYSIS,
                      OPT_DIVOTS,    OPT_IMPERIAL_UNITS};
    const u16 off[] = {OPT_SWING_FEEDBACK, OPT_REVERSE_VIEW,      OPT_CLOUDS,
                       OPT_HOLE_INTRO,     OPT_SPLASHES,          OPT_SWAP_MOUSE_BUTTONS,
                       OPT_SOUND_EFFECTS,  OPT_MUSIC};
    for (u16 o : on) OptSetOption(o, 1);
    for (u16 o : off) OptSetOption(o, 0);
    // Without a running sound system only a toggle turns these on.
    for (u16 o : {OPT_SOUND, OPT_AMBIENT, OPT_COMMENTARY})
      if (!OptGetOption(o)) OptToggleOption(o);
    const u16 levels[][2] = {{OPT_MASTER_VOLUME, 127}, {OPT_EFFECTS_VOLUME, 64},
                             {OPT_AMBIENT_VOLUME, 0},  {OPT_MUSIC_VOLUME, 100},
                             {OPT_SPEECH_VOLUME, 3},   {OPT_COMMENT_FREQUENCY, 100},
                             {OPT_RATE_LEVEL, 33}};
    for (const auto& l : levels) OptSetOption(l[0], l[1]);
  }
  static u16 Build() {
    MnuSetCurrentScreen(WID_MAINMENU);
    MnuSetReturnScreen(WID_MAINMENU);
    return MnuBuildSystemOptions();
  }
  static void Click(u16 wid) { WinSendMessage(Window(wid), MSG_CLICK, 0, 0); }
  static u16 State(u16 wid) { return WinGetRadioState(Window(wid)); }
  static void DestroyScreen() {
    if (!WinIsWindowIDInUse(MNU_WID_SYSOPTIONS)) return;
    u16 top = Window(MNU_WID_SYSOPTIONS);
    WinDestroyWindow(&top);
  }
  // The size a text takes in a font with the flags, as the toolkit sizes a text window.
  static void Measure(u16 font, u16 text, u16 flags, u16* w, u16* h) {
    u16 probe = 0;
    ASSERT_EQ(WinCreateWindow(&probe, 0x7F00, CLS_TEXT, 0, 0, 0, 0, 0, WIN_ROOT, 0), 0);
    FntSelectFont(font);
    ASSERT_EQ(WinSetText(probe, text, flags), 0);
    WinGetSize(probe, w, h);
    WinDestroyWindow(&probe);
    FntSelectFont(0);
  }
  // A TGA's width x height from its header.
  std::string TgaSize(const std::string& name) {
    const std::string tga = ReadFile(name);
    EXPECT_GE(tga.size(), 18u) << name;
    if (tga.size() < 18) return "";
    auto word = [&](size_t at) {
      return static_cast<u8>(tga[at]) | static_cast<u8>(tga[at + 1]) << 8;
    };
    return std::to_string(word(12)) + "x" + std::to_string(word(14));
  }
};

TEST_F(SystemOptionsTest, BothPagesAreBuiltAsTheirTablesSayWithTheSlidersOnTheirSteps) {
  SetPattern();
  FntSelectFont(3);
  ASSERT_EQ(Build(), 0);
  EXPECT_EQ(FntGetCurrentFont(), 0);
  // Each slider's table and its start: volumes at (level + 1) / 4, the frequency at / 5, the
  // rate at / 20.
  const u16 starts[] = {32, 16, 0, 25, 1, 20, 1};
  for (size_t n = 0; n < std::size(kSliders); ++n) {
    const SLIDER_CASE& s = kSliders[n];
    SCOPED_TRACE(s.wid);
    const u16 slider = Window(s.wid);
    u16 count = 0;
    MEMHANDLE table = 0;
    ASSERT_EQ(WinGetSliderSteps(slider, &count, &table), 0);
    ASSERT_EQ(count, s.steps);
    const u8* values = WinBlockPointer(table, 4u * count);
    ASSERT_NE(values, nullptr);
    for (u16 k = 0; k < count; ++k) {
      const u32 v = values[4 * k] | values[4 * k + 1] << 8 | values[4 * k + 2] << 16 |
                    static_cast<u32>(values[4 * k + 3]) << 24;
      EXPECT_EQ(v, s.value(k)) << "step " << k;
    }
    EXPECT_EQ(WinGetSliderValue(slider), s.value(starts[n]));
    // The parts are the toolkit's: the golden file leaves them out.
    for (u16 n = 0, parts = WinGetChildCount(slider); n < parts; ++n)
      if (u16 part = WinGetChildSlot(slider, n)) WinDestroyWindow(&part);
  }
  u16 hw = 0, hh = 0;
  Measure(11, 442, 0x3800, &hw, &hh);
  u16 box_w = 0, box_h = 0, test_w = 0, test_h = 0;
  WinGetSize(Window(750), &box_w, &box_h);
  WinGetSize(Window(772), &test_w, &test_h);
  EXPECT_GT(box_w, 0);
  const IMAGE_DESC* plain = WinGetSkin(WIN_SKIN_PLAIN_UP, 2);
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(test_w, plain->width);
  EXPECT_EQ(GoldenTreeDifference(Window(MNU_WID_SYSOPTIONS), "system_options.txt",
                                 {{"bar", TgaSize("DATA/MENUSBAR.TGA")},
                                  {"head", TgaSize("DATA/SYSHEAD.TGA")},
                                  {"subheading_x", std::to_string(73 + hw + 8)},
                                  {"nav_skin", "110x21"},
                                  {"box", std::to_string(box_w) + "x" + std::to_string(box_h)},
                                  {"test", std::to_string(plain->width) + "x" +
                                               std::to_string(plain->height)}}),
            "");
  DestroyScreen();
}

// The sound page's test buttons, at 511 in rows 20 apart, as the installation's skin sizes them:
// each inside the page (its frame's width) and clear of the next.
TEST_F(SystemOptionsTest, TheSoundPagesTestButtonsStandInsideThePageAndApart) {
  ASSERT_EQ(Build(), 0);
  i16 px, py, x, y, last_bottom = 0;
  u16 pw, ph, w, h;
  WinGetRect(Window(737), &px, &py, &pw, &ph);
  for (u16 wid : {772, 775, 778, 781, 784}) {
    SCOPED_TRACE(wid);
    WinGetRect(Window(wid), &x, &y, &w, &h);
    EXPECT_GE(x, px);
    EXPECT_LE(x + w, px + pw) << "past the page's right edge";
    EXPECT_LE(y + h, py + ph);
    EXPECT_GE(y, last_bottom) << "over the button above";
    last_bottom = static_cast<i16>(y + h);
  }
  DestroyScreen();
}

TEST_F(SystemOptionsTest, ATabShowsItsPageAndMovesTheMarkersAndTheSelectedTabIgnoresAClick) {
  ASSERT_EQ(Build(), 0);
  auto shown_and_enabled = [](u16 wid) {
    return !WinTestStyleByID(wid, WSTYLE_HIDDEN) && WinTestStyleByID(wid, WSTYLE_ENABLED);
  };
  auto at = [](u16 wid) {
    i16 x, y;
    u16 w, h;
    WinGetRectFromWindowID(wid, &x, &y, &w, &h);
    return std::to_string(x) + "," + std::to_string(y);
  };
  struct CASE {
    u16 tab, page, other_page;
    const char* frame;
    const char* marker;
  };
  const CASE cases[] = {{736, 737, 735, "72,128", "213,130"},
                        {736, 737, 735, "72,128", "213,130"},  // already selected
                        {734, 735, 737, "72,106", "213,108"}};
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.tab);
    Click(c.tab);
    EXPECT_TRUE(shown_and_enabled(c.page));
    EXPECT_TRUE(WinTestStyleByID(c.other_page, WSTYLE_HIDDEN));
    EXPECT_FALSE(WinTestStyleByID(c.other_page, WSTYLE_ENABLED));
    EXPECT_TRUE(WinTestStyleByID(c.tab, WSTYLE_SELECTED));
    EXPECT_EQ(WinGetTextRecord(Window(c.tab))->background_colour, 31);
    EXPECT_EQ(WinGetTextRecord(Window(c.tab == 734 ? 736 : 734))->background_colour, 47);
    EXPECT_EQ(at(741), c.frame);
    EXPECT_EQ(at(740), c.marker);
  }
  // The pointer over a tab lights its text.
  WinSendMessage(Window(736), MSG_MOUSEENTER, 0, 0);
  EXPECT_EQ(WinGetTextRecord(Window(736))->text_colour, 20);
  WinSendMessage(Window(736), MSG_MOUSELEAVE, 0, 0);
  EXPECT_EQ(WinGetTextRecord(Window(736))->text_colour, 32);
  DestroyScreen();
}

// A click on a box, from an option's value: the option after it and the states of the box and
// its partner (0 for none).
struct BOX_CASE {
  const char* name;
  u16 box, partner, option, before, after;
};
const BOX_CASE kBoxCases[] = {
    {"the ticked metric box changes nothing", 760, 761, OPT_IMPERIAL_UNITS, 0, 0},
    {"yards tick, metres clear", 761, 760, OPT_IMPERIAL_UNITS, 0, 1},
    {"the ticked yards box changes nothing", 761, 760, OPT_IMPERIAL_UNITS, 1, 1},
    {"metres tick, yards clear", 760, 761, OPT_IMPERIAL_UNITS, 1, 0},
    {"the ticked left button changes nothing", 763, 764, OPT_SWAP_MOUSE_BUTTONS, 0, 0},
    {"swapped buttons tick, left clears", 764, 763, OPT_SWAP_MOUSE_BUTTONS, 0, 1},
    {"left ticks, swapped clears", 763, 764, OPT_SWAP_MOUSE_BUTTONS, 1, 0},
    {"plan view off", 750, 0, OPT_PLAN_VIEW, 1, 0},
    {"plan view on", 750, 0, OPT_PLAN_VIEW, 0, 1},
    {"splashes on", 759, 0, OPT_SPLASHES, 0, 1},
    {"music off", 779, 0, OPT_MUSIC, 1, 0},
    {"sound off needs no question", 770, 0, OPT_SOUND, 1, 0},
    {"commentary off needs no question", 782, 0, OPT_COMMENTARY, 1, 0},
};

TEST_F(SystemOptionsTest, AnOptionBoxSetsItsOptionAndAPairKeepsOneBoxTicked) {
  for (const BOX_CASE& c : kBoxCases) {
    SCOPED_TRACE(c.name);
    if (OptGetOption(c.option) != c.before) OptToggleOption(c.option);
    ASSERT_EQ(OptGetOption(c.option), c.before);
    ASSERT_EQ(Build(), 0);
    // A pair's box stands for value 0 (the first) or 1; a switch for 1.
    const bool second = c.partner && c.box > c.partner;
    Click(c.box);
    EXPECT_FALSE(WinIsMessageBoxOpen());
    EXPECT_EQ(OptGetOption(c.option), c.after);
    EXPECT_EQ(State(c.box), c.partner ? u16{1} : c.after);
    if (c.partner) {
      EXPECT_EQ(State(c.partner), 0) << (second ? "the first" : "the second");
    }
    EXPECT_FALSE(FileExists("SYSOPTS.CFG")) << "only done and the restart save";
    DestroyScreen();
  }
}

TEST_F(SystemOptionsTest, AVolumeSliderStoresItsStepsValueAndAnUnknownSliderIsFatal) {
  ASSERT_EQ(Build(), 0);
  struct CASE {
    u16 wid, option, level, code;
    u32 stored;
  };
  const CASE cases[] = {
      {771, OPT_MASTER_VOLUME, 127, CMD_SLIDER_DEC, 124},  // from the top step to 31
      {774, OPT_EFFECTS_VOLUME, 64, CMD_SLIDER_INC, 68},
      {790, OPT_COMMENT_FREQUENCY, 50, CMD_SLIDER_INC, 55},
      {791, OPT_RATE_LEVEL, 40, CMD_SLIDER_DEC, 20},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.wid);
    const SLIDER_CASE* s = nullptr;
    for (const SLIDER_CASE& k : kSliders)
      if (k.wid == c.wid) s = &k;
    ASSERT_NE(s, nullptr);
    WinSetSliderValue(Window(c.wid), c.level);
    WinSendMessage(Window(c.wid), MSG_COMMAND, c.code, 0);
    EXPECT_EQ(OptGetOption(c.option), c.stored);
    EXPECT_EQ(WinGetSliderValue(Window(c.wid)), c.stored);
  }
  // Another command leaves the option.
  OptSetOption(OPT_MUSIC_VOLUME, 9);
  WinSendMessage(Window(780), MSG_COMMAND, CMD_REFRESH, 0);
  EXPECT_EQ(OptGetOption(OPT_MUSIC_VOLUME), 9);
  // A slider of the class with a wid of none of them.
  u16 stray = 0;
  ASSERT_EQ(WinCreateWindow(&stray, 7000, MNU_CLS_VOLUME_SLIDER, WSTYLE_ENABLED, 10, 10, 150, 15,
                            WIN_ROOT, 4),
            0);
  ASSERT_EQ(WinCreateSliderBar(stray, 0, 3, 1), 0);
  EXPECT_NE(FatalText([&] { WinSendMessage(stray, MSG_COMMAND, CMD_SLIDER_INC, 0); })
                .find("An invalid slider bar has been operated in the volume controls"),
            std::string::npos);
}

// The sound tests on the virtual device: while a test's stream is open, the time it stays open
// and the output rate; after it, the stream stopped and the start-up rate back.
struct STREAM_WATCH {
  bool seen = false;
  u32 first = 0, last = 0, rate = 0;
};
STREAM_WATCH g_watch;
SND_SERVICES g_sound;
void WatchPoll() {
  g_sound.poll();
  if (!SndStreamState().open) return;
  if (!g_watch.seen) g_watch.first = PltClockMs();
  g_watch.seen = true;
  g_watch.last = PltClockMs();
  g_watch.rate = SndGetOutputRate();
}

class SoundTestButtonsTest : public SystemOptionsTest {
 protected:
  void SetUp() override {
    SystemOptionsTest::SetUp();
    testing::internal::CaptureStdout();
    const u16 started = StartSound();
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(started, 1);
    const std::string demo = std::string(VERDANT_DEMO_DATA) + "/verdant/SFX/";
    for (const char* name : {"TEST_AMB.AM2", "TEST_MUS.AM4"})
      std::filesystem::copy_file(demo + name, root_ + "/SFX/" + name,
                                 std::filesystem::copy_options::overwrite_existing);
    g_sound = SndGetServices();
    static SND_SERVICES watched;
    watched = g_sound;
    watched.poll = WatchPoll;
    SndInstallServices(&watched);
  }
  void TearDown() override {
    SndInstallServices(&g_sound);
    SystemOptionsTest::TearDown();
  }
};

TEST_F(SoundTestButtonsTest, EachTestPlaysForItsTimeAndLeavesTheStreamStoppedAtTheStartUpRate) {
  struct CASE {
    u16 button, off_option;  // and the switch that makes the wait 0
    bool stream;
    u32 wait_ms, rate;
  };
  const CASE cases[] = {
      {772, OPT_SOUND, true, 2000, 22050},  {775, OPT_SOUND_EFFECTS, false, 800, 0},
      {778, OPT_AMBIENT, true, 2000, 22050}, {781, OPT_MUSIC, true, 2000, 44100},
      {784, OPT_COMMENTARY, false, 1500, 0},
  };
  ASSERT_EQ(Build(), 0);
  Click(MNU_WID_SYSOPTIONS_SECOND_TAB);
  for (const CASE& c : cases)
    for (bool off : {false, true}) {
      SCOPED_TRACE(std::to_string(c.button) + (off ? " switched off" : ""));
      // Every switch on but the one tried off.
      for (u16 flag = OPT_SOUND; flag <= OPT_COMMENTARY; ++flag)
        if (OptGetOption(flag) != (off && flag == c.off_option ? 0 : 1)) OptToggleOption(flag);
      g_watch = STREAM_WATCH{};
      const u32 start = PltClockMs();
      Click(c.button);
      const u32 took = PltClockMs() - start;
      EXPECT_EQ(SndStreamState().open, 0u);
      EXPECT_EQ(SndGetOutputRate(), 22050u);
      EXPECT_EQ(ScrGetCursor(), CUR_ARROW);
      // The whole sound off waits for nothing; a test's own switch off makes its wait 0.
      const u32 wait = off ? 0 : c.wait_ms;
      EXPECT_GE(took, wait);
      EXPECT_LT(took, wait + 500);
      if (wait > 0) {
        EXPECT_EQ(g_watch.seen, c.stream);
      }
      if (g_watch.seen) {
        EXPECT_GE(g_watch.last - g_watch.first + 50, wait);
        EXPECT_EQ(g_watch.rate, c.rate);
      }
    }
}

TEST(SystemOptionsSteps, TheVolumeStepsAndWhereALevelStarts) {
  const u16 levels[][2] = {{127, 32}, {126, 31}, {64, 16}, {63, 16}, {62, 15}, {3, 1}, {0, 0}};
  for (const auto& l : levels) EXPECT_EQ(MnuVolumeStartStep(l[0]), l[1]) << l[0];
  for (u16 k = 0; k < MNU_VOLUME_STEPS; ++k) EXPECT_EQ(MnuVolumeStepValue(k), Volume(k)) << k;
}
}  // namespace
