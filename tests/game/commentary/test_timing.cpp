// When the commentary speaks, under the virtual clock with the test trace: the pre-shot talk
// and its repeat, the queued talk after 2 s of silence, the pending sections in order during
// a flight, and the speaking switch.
#include <algorithm>
#include <string>
#include <vector>

#include "facts_fixture.h"
#include "game/game.h"
#include "game/playwindow.h"
#include "gfx/toolkit/timer.h"
#include "gfx/toolkit/window.h"
#include "gfx/toolkit/windowids.h"
#include "platform/clock.h"
#include "tools/harness/shot_harness.h"

namespace commentary_test {
namespace {
// Each section says its key (section s key s + 1), again after two aging steps; section 0 only
// while fact 6 (slot 161) is 0.
std::string Says(u16 s, const std::string& also = "") {
  return "record\n  when section = " + std::to_string(s) + also + "\n  weight 300\n  say k" +
         std::to_string(s + 1) + "\n  rest 1\n";
}

class TimingTest : public FactsTest {
 protected:
  // The toolkit started first (on a memory of its own), for the game screen's timed messages;
  // then the clock as the commentary tests keep it.
  void SetUp() override {
    SoundTest::SetUp();
    std::string error;
    ASSERT_TRUE(DemoStartToolkit(root_, 0, &error)) << error;
    PltClockSetVirtual(0, 0);
    WinClearClock();
    SetUpCommentary();
    SetUpCourse();
    CmtShutdown();
    std::map<u16, std::string> sources;
    for (u16 s = 0; s < CMT_SECTIONS; ++s) sources[s] = Says(s, s == 0 ? " and fact_6 = 0" : "");
    Compile(sources);
    ASSERT_EQ(Begin(), 1);
    // The player's first ask is made section 0; later ones keep their section.
    SetSlot(161, 0);
    CmtSpeakSection(0, CMT_NO_LIMIT_MS);
    ASSERT_EQ(Said(), 1u);
    ASSERT_EQ(WinCreateWindow(&screen_, WID_GAMESCREEN, CLS_DEFAULT, WSTYLE_ENABLED, 0, 0, 640, 480,
                              WIN_ROOT, 32),
              0);
    GamSetAfterShotMode(0);
    Wait(5000);  // silence
  }
  void TearDown() override {
    WinDestroyWindow(&screen_);
    GamSetAfterShotMode(0);
    FactsTest::TearDown();
  }
  // The commentary messages waiting for the game screen, and when the first is due (ms).
  u16 Posted() { return WinCountTimers(screen_, MSG_GS_COMMENTARY); }
  static u32 Due() {
    WinAdvanceClock();
    return WinTimeToNextTimer(100000);
  }
  u32 Said() const { return CmtTrace()->phrase_count; }
  // The clock moved on with the sound played, and the phrases said rested enough to be said
  // again.
  static void Wait(u32 ms) {
    Run(ms);
    CmtAddToCounter(2);
    CmtAgePhrases();
  }

  u16 screen_ = 0;
};

// The pre-shot talk speaks section 0 and posts its repeat after (phrase + 2000) / 10 ms, also
// when nothing was said; in next-shot mode it does neither.
TEST_F(TimingTest, ThePreShotTalkPostsItsRepeat) {
  const struct {
    const char* name;
    u16 mode;
    i32 quiet;  // fact 6: 1 keeps section 0 from talking
    u32 said;
    bool posted;
  } cases[] = {
      {"a phrase", 0, 0, 1, true},
      {"nothing to say", 0, 1, 0, true},
      {"next-shot mode", 1, 0, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WinKillTimers(WIN_ANY, WIN_ANY);
    GamSetAfterShotMode(c.mode);
    Wait(5000);
    const u32 said = Said(), asks = CmtTrace()->ask_count;
    SetSlot(161, c.quiet);
    SetSlot(124, 777);
    CmtPreShotComment(CMT_NO_LIMIT_MS);
    EXPECT_EQ(Said() - said, c.said);
    EXPECT_EQ(CmtTrace()->ask_count - asks, c.mode == 1 ? 0u : 1u);
    ASSERT_EQ(Posted(), c.posted ? 1 : 0);
    if (c.posted) {
      const u32 ms = c.said ? Last().ms : 0;
      EXPECT_EQ(Due(), (ms + 2000) / 10);
    }
    EXPECT_EQ(Slot(124) == 777, c.mode == 1) << "the distance to the pin";
  }
}

// The metres to the pin before a shot in a round in metres; not applicable in yards.
TEST_F(TimingTest, ThePreShotTalkGivesTheMetresOnlyInMetres) {
  const i32 ball[3] = {0, 0, -150 * 65536};
  PlrSetBallPosition(ball);
  for (u16 imperial : {0, 1}) {
    SCOPED_TRACE(imperial);
    OptSetOption(OPT_IMPERIAL_UNITS, imperial);
    CmtPreShotComment(CMT_NO_LIMIT_MS);
    ASSERT_GT(Slot(124), 100) << "yards";
    if (imperial) {
      EXPECT_EQ(Slot(128), CMT_NOT_APPLICABLE);
    } else {
      EXPECT_NEAR(Slot(128), Slot(124) * 0.9144, 1.0);
    }
  }
}

// The queued talk speaks only after 2 s of silence and posts itself again after (phrase + 1000)
// / 10 ms for the result, (phrase + 2000) / 10 for another section; not in next-shot mode.
TEST_F(TimingTest, TheQueuedTalkWaitsForTwoSecondsOfSilence) {
  const struct {
    const char* name;
    u16 mode, section;
    u32 silence_ms;  // since the last phrase ended
    u32 said;
    bool posted;
    u32 gap;
  } cases[] = {
      {"the result after 2 s", 0, 4, 2000, 1, true, 1000},
      {"the result after 1.9 s", 0, 4, 1900, 0, true, 1000},
      {"the summary after 3 s", 0, 5, 3000, 1, true, 2000},
      {"the summary at once", 0, 5, 0, 0, true, 2000},
      {"next-shot mode", 1, 4, 3000, 0, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WinKillTimers(WIN_ANY, WIN_ANY);
    GamSetAfterShotMode(0);
    // A phrase, played to its end, then the silence.
    Wait(5000);
    CmtSpeakSection(1, CMT_NO_LIMIT_MS);
    ASSERT_EQ(Last().section, 1);
    Wait(Last().ms + 1 + c.silence_ms);
    GamSetAfterShotMode(c.mode);
    const u32 said = Said();
    CmtSayOrQueue(c.section);
    EXPECT_EQ(Said() - said, c.said);
    if (c.said) {
      EXPECT_EQ(Last().section, c.section);
    }
    ASSERT_EQ(Posted(), c.posted ? 1 : 0);
    if (c.posted) {
      EXPECT_EQ(Due(), ((c.said ? Last().ms : 0) + c.gap) / 10);
    }
  }
}

// The sections flagged during a flight are spoken in order 1 to 5, each only when flagged and
// after 2000 ms of silence, within the time given.
TEST_F(TimingTest, PendingSectionsComeInOrderAfterSilence) {
  EXPECT_EQ(CmtSpeakPending(5000), 0) << "nothing flagged";
  CmtFlagSection(CMT_CLEAR_SECTIONS);
  CmtFlagSection(3);
  CmtFlagSection(2);
  EXPECT_EQ(CmtSpeakPending(5000), 0) << "section 1 not flagged";
  CmtFlagSection(1);
  for (i32 section = 1; section <= 5; ++section) {
    SCOPED_TRACE(section);
    if (section == 4) {
      EXPECT_EQ(CmtSpeakPending(5000), 0) << "section 4 not flagged";
      CmtFlagSection(5);
      EXPECT_EQ(CmtSpeakPending(5000), 0) << "section 5 only after 4";
      CmtFlagSection(4);
    }
    const u32 said = Said();
    const i32 answer = CmtSpeakPending(5000);
    ASSERT_EQ(Said() - said, 1u);
    EXPECT_EQ(Last().section, section);
    EXPECT_EQ(answer, static_cast<i32>(Last().ms) + 2000);
    EXPECT_EQ(CmtTrace()->asks.back().longest_ms, 5000u) << "the flight time left";
    // Busy, then not yet 2 s of silence.
    EXPECT_EQ(CmtSpeakPending(5000), 0);
    Wait(Last().ms + 1999);
    EXPECT_EQ(CmtSpeakPending(5000), 0);
    Wait(2);
  }
  EXPECT_EQ(CmtSpeakPending(5000), 0) << "after section 5";
  // 2000 for no time, in next-shot mode and when the commentary does not run.
  CmtFlagSection(CMT_CLEAR_SECTIONS);
  CmtFlagSection(1);
  EXPECT_EQ(CmtSpeakPending(0), 2000);
  GamSetAfterShotMode(1);
  EXPECT_EQ(CmtSpeakPending(5000), 2000);
  GamSetAfterShotMode(0);
  CmtShutdown();
  EXPECT_EQ(CmtSpeakPending(5000), 2000);
  EXPECT_EQ(CmtTrace()->pending_ms.back(), 5000u);
}

// With the speaking switch off a phrase is chosen and committed as not said: nothing plays and
// its rest keeps it from being chosen again at once.
TEST_F(TimingTest, WithTheSpeakingSwitchOffAPhraseCommitsAndPlaysNothing) {
  CmtShutdown();
  Compile({{1, "record\n  when section = 1\n  weight 300\n  say k2\n"}});
  ASSERT_EQ(Begin(), 1);
  EXPECT_EQ(CmtGetSpeaking(), 1);
  SetSlot(161, 0);
  EXPECT_EQ(Ask(0), 0) << "the first ask, heard";
  Run(500);
  CmtSetSpeaking(0);
  CmtPutVariable(CMT_SHARED_UNSAID, 1);
  const size_t frames = sound_test::CapturedFrames();
  EXPECT_EQ(Ask(1), -1);
  Run(300);
  const std::vector<i16>& c = PltAudioCaptured();
  EXPECT_EQ(std::count_if(c.begin() + static_cast<long>(2 * frames), c.end(),
                          [](i16 v) { return v != 0; }),
            0)
      << "nothing heard";
  EXPECT_EQ(CmtGetVariable(CMT_SHARED_UNSAID), 0) << "committed";
  EXPECT_GT(CmtGetPenalty(1, 0), 0);
  CmtSetSpeaking(1);
  EXPECT_EQ(Ask(1), -1) << "resting";
  CmtSetSpeaking(0);
  CmtShutdown();
  CmtResetModule();
  EXPECT_EQ(CmtGetSpeaking(), 1) << "back on at the module's start";
}

}  // namespace
}  // namespace commentary_test
