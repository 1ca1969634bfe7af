// The lesson scripts' engine on the lesson course, under the virtual clock, with scripts and
// media of the test's own and a play window that only records its clicks: spoken lines that
// wait for their text and speech or run on, the ways back and forward through the sections,
// the demonstrations and the player's turns, the videos; and the demonstration swings' loader.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <vector>

#include "core/error.h"
#include "core/input.h"
#include "core/maths.h"
#include "course/course.h"
#include "game/game.h"
#include "game/player.h"
#include "game/shotrecords.h"
#include "gfx/toolkit/typewriter.h"
#include "gfx/toolkit/windowids.h"
#include "platform/devices.h"
#include "screens/lessons/lesson_fixture.h"
#include "screens/lessons/media.h"
#include "screens/lessons/scripts.h"
#include "swing/mouse.h"
#include "swing/record.h"
#include "video/clip.h"
#include "video/named.h"

namespace {
const u16 kFakePlayClass = 502;
const u16 kPlayWindow = 204;
const u32 kSpeechBytes = 11025;  // one second of speech: two samples a byte at 22,050 a second

// What the play window was asked to play: the current row at each click.
struct PLAY_CLICK {
  u8 opcode;
  std::string name;
  bool operator==(const PLAY_CLICK& o) const { return opcode == o.opcode && name == o.name; }
};
std::vector<PLAY_CLICK> g_play_clicks;
WINPROC g_play_procedure = nullptr;

i16 FakePlayProc(u16 window, u16 message, u16 wparam, u32 lparam) {
  if (message != MSG_CLICK) return g_play_procedure(window, message, wparam, lparam);
  g_play_clicks.push_back({LesGetCurrentOpcode(), LesGetCurrentRow()->name});
  return 0;
}

// A row flagged as the lesson scripts flag them: the player's turn with the player's gauge, the
// professional's lines and demonstrations with the demonstration gauge.
LESSON_SCRIPT_ROW Op(u8 opcode, u32 parameter = 0, const char* name = "") {
  const u16 turn = opcode == LES_OP_TRY || opcode == LES_OP_TRY_INTRO;
  const u16 shown = opcode == LES_OP_SAY || opcode == LES_OP_DEMO;
  LESSON_SCRIPT_ROW row{parameter, opcode, turn, turn, shown, ""};
  std::snprintf(row.name, sizeof row.name, "%s", name);
  return row;
}

class LessonEngineTest : public LessonTest {
 protected:
  void SetUp() override {
    LessonTest::SetUp();
    g_play_clicks.clear();
    lessons_ = root_ + "/lessondisc/VERDANT/LESSONS/";
    // The professional's lines of the test: the disc's own file is a link, replaced.
    Replace("English/Ardley.ENG",
            "[SHORT] LINE.RAW\r\nWatch me.\r\n"
            "[LONG] LINE.RAW\r\nThis line runs on for a good while, one word after another, "
            "so that it is still being typed when the rows after it have run.\r\n"
            "[CLIP] LINE.RAW\r\nHere the video shows the hole from the tee. It ends long "
            "before this text does, so its last picture stays while the words come in, one "
            "after the other, up to the very last of them.\r\n");
    Replace("English/LINE.RAW", std::string(kSpeechBytes, '\x88'));
    LesEnableSpeech();
  }
  void TearDown() override {
    SetPollHook(nullptr);
    LessonTest::TearDown();
  }

  void Replace(const std::string& name, const std::string& bytes) {
    std::filesystem::remove(lessons_ + name);
    std::ofstream(lessons_ + name, std::ios::binary) << bytes;
  }

  // The swing lesson or a course lesson of practice's first group running, its play window
  // recording its clicks.
  void StartSwingLesson() {
    ASSERT_EQ(LesStartLessonMode(), 1);
    Click(LES_WID_RIGHT_HANDED);
    ASSERT_TRUE(LesIsSwingLessonActive());
    FakePlayWindow();
  }
  void StartCourseLesson() {
    PractiseAt(0);
    Click(LES_WID_FIRST_CHOICE);
    ASSERT_TRUE(LesIsCourseLessonActive());
    FakePlayWindow();
  }
  static void FakePlayWindow() {
    const u16 window = WinGetWinHandleFromWindowID(kPlayWindow);
    if (WinGetWindowRecord(window)->class_id == kFakePlayClass) return;
    g_play_procedure = WinGetWindowProcedure(window);
    WinRegisterClass(kFakePlayClass, 4, FakePlayProc);
    WinGetWindowRecord(window)->class_id = kFakePlayClass;
  }
  // The rows run as the lesson's script from its start.
  static void RunScript(const LESSON_SCRIPT_ROW* rows) {
    LesSetScriptStart(rows);
    LesSetCurrentRow(rows);
    LesRunScriptFromStart();
  }
  static long RowIndex(const LESSON_SCRIPT_ROW* rows) { return LesGetCurrentRow() - rows; }

  // One pass of the main loop: the clock on by a millisecond, the timer that is due delivered.
  static void Pass() {
    PltClockAdvance(1);
    WinAdvanceClock();
    WinDispatchTimers();
  }
  // Passes until the condition holds (at most limit).
  template <class F>
  static void PassUntil(F done, u32 limit = 20000) {
    for (u32 n = 0; n < limit && !done(); ++n) Pass();
    EXPECT_TRUE(done()) << "not within " << limit << " passes";
  }

  // A demonstration swing written by the program's own shot record: the lesson hole's, or
  // another hole or course; cut bytes short.
  void WriteRecording(const std::string& name, u8 hole = 1, u16 course = 0, u32 cut = 0) {
    MOU_SWING* swing = MouGetSwing();
    swing->history_count = 40;
    for (u16 i = 0; i < swing->history_count; ++i)
      swing->history[i] = static_cast<i16>(i * 7 - 100);
    MouHeaderSetU32(MOU_HDR_INTERVAL, MOU_INTERVAL_MIN * 25);
    const i32 recorded[3] = {3 * 65536, 0, -40 * 65536};
    SetPlayer(recorded, kRecordedLie, kRecordedClub, kRecordedStance, kRecordedAim);
    std::vector<u8> record;
    ShrWriteShotRecord(&record);
    SHOT_RECORD_HEADER header;
    ShrDecodeHeader(record.data(), &header);
    header.hole = hole;
    header.course = course;
    ShrEncodeHeader(&header, record.data());
    record.resize(record.size() - cut);
    Replace(name + ".rec", std::string(record.begin(), record.end()));
  }
  static void SetPlayer(const i32 ball[3], u16 lie, u8 club, u16 stance, u16 aim) {
    PlrSetBallPosition(ball);
    PlrSetBallLie(lie);
    PlrSetClub(club);
    PlrSetStanceWord(stance);
    GamSetAimMarkerX(aim);
  }
  struct PLAYER_STATE {
    i32 ball[3];
    u16 lie, stance, aim;
    u8 club;
    bool operator==(const PLAYER_STATE& o) const {
      return std::memcmp(ball, o.ball, sizeof ball) == 0 && lie == o.lie && stance == o.stance &&
             aim == o.aim && club == o.club;
    }
  };
  static PLAYER_STATE PlayerState() {
    PLAYER_STATE s{};
    PlrGetBallPosition(s.ball);
    s.lie = PlrGetBallLie();
    PlrGetStanceWord(&s.stance);
    s.aim = GamGetAimMarkerX();
    s.club = PlrGetClub();
    return s;
  }

  static constexpr u16 kRecordedLie = 0x0504, kRecordedStance = 0x0203, kRecordedAim = 301;
  static constexpr u8 kRecordedClub = 3;
  std::string lessons_;
};

// Sections 0 to 2 of a script whose rows wait on the player's turn.
const LESSON_SCRIPT_ROW kSections[] = {
    Op(LES_OP_SECTION, 0), Op(LES_OP_SETVAR, 1), Op(LES_OP_TRY_INTRO),  // 0..2
    Op(LES_OP_SECTION, 1), Op(LES_OP_SETVAR, 2), Op(LES_OP_TRY),        // 3..5
    Op(LES_OP_SECTION, 2), Op(LES_OP_TRY),                              // 6..7
    Op(LES_OP_END)};

TEST_F(LessonEngineTest, ASpokenLineWaitsForItsTextAndSpeechOrLetsTheScriptRunOn) {
  StartSwingLesson();
  // Parameter 0: the line is typed, then its second of speech ends, then the panel clicks next.
  const LESSON_SCRIPT_ROW waits[] = {Op(LES_OP_SECTION, 0), Op(LES_OP_SAY, 0, "SHORT"),
                                     Op(LES_OP_TRY), Op(LES_OP_END)};
  RunScript(waits);
  ASSERT_EQ(RowIndex(waits), 1);
  const u32 speech_end = TypGetSpeechEnd();
  ASSERT_NE(speech_end, 0u);
  PassUntil([] { return TypGetChannel(1)->cursor && !*TypGetChannel(1)->cursor; });
  EXPECT_EQ(RowIndex(waits), 1) << "moved on when the text was typed";
  EXPECT_LT(static_cast<i32>(TimGetTicks() - speech_end), 0) << "typed after the speech";
  bool early = false;
  PassUntil([&] {
    early = early || RowIndex(waits) != 1;
    return static_cast<i32>(TimGetTicks() - speech_end) >= 0;
  });
  EXPECT_FALSE(early) << "moved on before the speech was over";
  // Then at once (the next row's own work takes the clock on further).
  u32 passes = 0;
  for (; RowIndex(waits) == 1 && passes < 1000; ++passes) Pass();
  EXPECT_LE(passes, 3u);
  EXPECT_EQ(RowIndex(waits), 2);
  const TYPE_CHANNEL* lines = TypGetChannel(1);
  EXPECT_STREQ(lines->line[TYP_LINES - 1], "Watch me.");
  EXPECT_TRUE(WinIsShownByID(LES_WID_SWING));
  EXPECT_TRUE(WinTestStyleByID(LES_WID_NEXT, WSTYLE_ENABLED));

  // Any other parameter: the next row runs at once, the line still to be typed.
  const LESSON_SCRIPT_ROW runs_on[] = {Op(LES_OP_SECTION, 0), Op(LES_OP_SAY, 1, "LONG"),
                                       Op(LES_OP_TRY), Op(LES_OP_END)};
  RunScript(runs_on);
  EXPECT_EQ(RowIndex(runs_on), 2);
  EXPECT_FALSE(TypGetChannel(1)->finished);
  EXPECT_NE(*TypGetChannel(1)->cursor, 0);
}

TEST_F(LessonEngineTest, TheButtonsStepBackAndSkipThroughTheSections) {
  StartCourseLesson();
  const struct {
    const char* what;
    u16 nexts;  // clicks of next first: each moves on to the next section's turn
    u16 button;
    long row;
    u16 section, variable;
  } cases[] = {
      {"next", 1, 0, 5, 1, 2},
      {"back one in the first section: the script again", 0, LES_WID_RESTART_SECTION, 2, 0, 1},
      {"back two in the first section: the counter runs out", 0, LES_WID_PREVIOUS, 2, 0, 1},
      {"back one in section 1: its start", 1, LES_WID_RESTART_SECTION, 5, 1, 2},
      {"back two from section 1: section 0", 1, LES_WID_PREVIOUS, 2, 0, 1},
      {"back two by the other button", 1, LES_WID_PREVIOUS_SECTION, 2, 0, 1},
      {"skip from section 0", 0, LES_WID_NEXT_SECTION, 5, 1, 2},
      {"skip from section 1 (section 2 sets no variable)", 1, LES_WID_NEXT_SECTION, 7, 2, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    RunScript(kSections);
    ASSERT_EQ(RowIndex(kSections), 2);
    for (u16 n = 0; n < c.nexts; ++n) Click(LES_WID_NEXT);
    if (c.button) {
      // Marks that only the rows run again put right.
      LesSetSection(29);
      LesSetLessonVariable(0);
      Click(c.button);
    }
    EXPECT_EQ(RowIndex(kSections), c.row);
    EXPECT_EQ(LesGetRowCounter(), c.row);
    EXPECT_EQ(LesGetSectionNumber(), c.section);
    EXPECT_EQ(LesGetLessonVariable(), c.variable);
    EXPECT_TRUE(LesIsCourseLessonActive());
  }
  EXPECT_TRUE(g_play_clicks.empty());

  // The skip in the last section, and next on its turn, reach END: the lesson is left for its
  // practice (END is never run: the lesson would stay on its hole).
  for (u16 button : {LES_WID_NEXT_SECTION, LES_WID_NEXT}) {
    SCOPED_TRACE(button);
    RunScript(kSections);
    Click(LES_WID_NEXT);
    Click(LES_WID_NEXT);
    ASSERT_EQ(RowIndex(kSections), 7);
    Click(button);
    EXPECT_FALSE(LesIsCourseLessonActive());
    EXPECT_TRUE(LesIsPracticeActive());
    EXPECT_EQ(LesGetCurrentRow(), &LES_IDLE_ROW);
    if (button == LES_WID_NEXT_SECTION) {
      Click(LES_WID_FIRST_CHOICE);
      FakePlayWindow();
    }
  }
}

TEST_F(LessonEngineTest, ADemonstrationIsPlayedThenThePlayerMaySwingAgainOrMoveOn) {
  StartSwingLesson();
  WriteRecording("fixdemo");
  const LESSON_SCRIPT_ROW rows[] = {Op(LES_OP_SECTION, 0), Op(LES_OP_DEMO, 0, "fixdemo"),
                                    Op(LES_OP_TRY), Op(LES_OP_END)};
  RunScript(rows);
  // The recording loaded, the play window clicked; the shot's end moves the script on.
  EXPECT_EQ(g_play_clicks, (std::vector<PLAY_CLICK>{{LES_OP_DEMO, "fixdemo"}}));
  EXPECT_TRUE(MouRecordIsLoaded());
  EXPECT_EQ(PlrGetClub(), kRecordedClub);
  EXPECT_EQ(RowIndex(rows), 1);
  LesAfterShot(0);
  ASSERT_EQ(RowIndex(rows), 2);
  EXPECT_TRUE(WinIsShownByID(LES_WID_SWING));

  // The player's swings: each shot leaves the turn as it was, swing again or next.
  for (int shot = 0; shot < 2; ++shot) {
    SCOPED_TRACE(shot);
    Click(LES_WID_SWING);
    EXPECT_EQ(g_play_clicks.back(), (PLAY_CLICK{LES_OP_TRY, ""}));
    LesAfterShot(0);
    EXPECT_EQ(RowIndex(rows), 2);
    EXPECT_TRUE(WinIsShownByID(LES_WID_SWING));
    EXPECT_TRUE(WinIsShownByID(LES_WID_NEXT));
    EXPECT_TRUE(WinTestStyleByID(LES_WID_NEXT, WSTYLE_ENABLED));
  }
  EXPECT_EQ(g_play_clicks.size(), 3u);
  // A given-up swing leaves the lesson: the swing lesson, begun at the start, to the main menu.
  LesAfterShot(1);
  EXPECT_FALSE(LesIsLessonActive());
  EXPECT_EQ(MnuGetCurrentScreen(), WID_MAINMENU);
}

// Each refused file leaves the player as it was; a row whose recording is missing moves on
// without a click of the play window.
TEST_F(LessonEngineTest, ADemonstrationSwingIsLoadedOnlyFromARecordOfTheLessonHole) {
  StartSwingLesson();
  WriteRecording("good");
  const u32 full = static_cast<u32>(std::filesystem::file_size(lessons_ + "good.rec"));
  ASSERT_GT(full, SHR_HEADER_BYTES + MOU_HEADER_SIZE + 1);
  const struct {
    const char* what;
    u8 hole;
    u16 course;
    u32 cut;  // bytes cut off the end; all but this many when `keep`
    u32 keep;
    u16 status;
  } cases[] = {
      {"the lesson hole's", 1, 0, 0, 0, 0},
      {"another hole", 2, 0, 0, 0, EC_SHOT_RELOAD},
      {"another course", 1, 3, 0, 0, EC_SHOT_RELOAD},
      {"100 bytes", 1, 0, 0, 100, EC_SHOT_RELOAD},
      {"the two headers but one byte", 1, 0, 0, SHR_HEADER_BYTES + MOU_HEADER_SIZE - 1,
       EC_SHOT_RELOAD},
      {"its swing one byte short", 1, 0, 1, 0, EC_SHOT_RELOAD},
      {"missing", 1, 0, 0, 0, EC_OPEN_FILE_NAMED},
  };
  const i32 before_ball[3] = {-2 * 65536, 0, 5 * 65536};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string name = std::string("case") + std::to_string(&c - cases);
    if (c.status != EC_OPEN_FILE_NAMED)
      WriteRecording(name, c.hole, c.course, c.keep ? full - c.keep : c.cut);
    MouRecordResetModule();
    SetPlayer(before_ball, 0x0101, 7, 0x0100, 250);
    const PLAYER_STATE before = PlayerState();
    EXPECT_EQ(LesLoadDemoSwing(name.c_str()), c.status);
    if (c.status) {
      EXPECT_TRUE(PlayerState() == before);
      EXPECT_FALSE(MouRecordIsLoaded());
      continue;
    }
    // From the lesson's ball (the swing lesson's fixed tee), as recorded otherwise.
    i32 ball[3];
    PlrGetBallPosition(ball);
    EXPECT_EQ(ball[0], LES_TEE_X);
    EXPECT_EQ(ball[2], LES_TEE_Z);
    EXPECT_EQ(PlrGetBallLie(), kRecordedLie);
    EXPECT_EQ(PlrGetClub(), kRecordedClub);
    u16 stance = 0;
    PlrGetStanceWord(&stance);
    EXPECT_EQ(stance, kRecordedStance);
    EXPECT_EQ(GamGetAimMarkerX(), kRecordedAim);
    EXPECT_TRUE(MouRecordIsLoaded());
    EXPECT_EQ(MouRecordLoadedCount(), 40);
  }

  const LESSON_SCRIPT_ROW rows[] = {Op(LES_OP_SECTION, 0), Op(LES_OP_DEMO, 0, "gone"),
                                    Op(LES_OP_TRY), Op(LES_OP_END)};
  testing::internal::CaptureStderr();
  RunScript(rows);
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(RowIndex(rows), 2);
  EXPECT_TRUE(g_play_clicks.empty());
  EXPECT_NE(said.find("\"gone\""), std::string::npos) << said;
}

// The video's rows: the clip named, then played with its text and speech.
const LESSON_SCRIPT_ROW kVideo[] = {Op(LES_OP_SECTION, 5), Op(LES_OP_SETVIDEO, 0, "intro.qvf"),
                                    Op(LES_OP_VIDEO, 0, "CLIP"), Op(LES_OP_TRY), Op(LES_OP_END)};

// What the polls of a video saw: whether the clip played, its frame, whether its text was done.
struct VIDEO_POLL {
  bool open, playing, text_done;
  u16 frame;
};
std::vector<VIDEO_POLL> g_video_polls;
bool g_press_escape = false;  // Escape pressed once the clip's text is being typed
u32 g_escape_at = 0;          // the poll it was pressed at

void WatchVideo() {
  PltClockAdvance(1);
  if (!VidIsOpen() && g_video_polls.empty()) return;
  g_video_polls.push_back({VidIsOpen() != 0, VidIsPlaying() != 0, TypGetChannel(0)->finished != 0,
                           VidGetCurrentFrame()});
  if (!g_escape_at && g_press_escape && !TypGetChannel(0)->finished)
    g_escape_at = static_cast<u32>(g_video_polls.size());
  // Pressed anew at every poll while the clip is open, whichever scan takes it.
  if (g_escape_at && VidIsOpen()) {
    PltKeyboardFeed(1, false);
    PltKeyboardFeed(1, true);
  }
}

TEST_F(LessonEngineTest, AVideoKeepsItsLastFrameUntilItsTextIsDone) {
  StartCourseLesson();
  g_video_polls.clear();
  g_press_escape = false;
  g_escape_at = 0;
  SetPollHook(WatchVideo);
  RunScript(kVideo);
  EXPECT_EQ(RowIndex(kVideo), 3);
  EXPECT_STREQ(LesGetVideoName(), "intro.qvf");
  ASSERT_FALSE(g_video_polls.empty());
  u16 last = 0;
  for (const VIDEO_POLL& p : g_video_polls) last = std::max(last, p.frame);
  EXPECT_GT(last, 0) << "the clip showed one frame";
  size_t held = 0;
  for (const VIDEO_POLL& p : g_video_polls)
    if (p.open && !p.playing && !p.text_done) {
      ++held;
      EXPECT_EQ(p.frame, last);
    }
  EXPECT_GT(held, 0u) << "the text was done before the clip ended";
  EXPECT_TRUE(LesIsCourseLessonActive());
}

TEST_F(LessonEngineTest, EscapeDuringALessonVideoStopsItsSpeechAndTextsAndLeavesTheLesson) {
  StartCourseLesson();
  g_video_polls.clear();
  g_press_escape = true;
  g_escape_at = 0;
  InpKeyPressed();  // the keyboard acquired, so that it takes the key
  SetPollHook(WatchVideo);
  RunScript(kVideo);
  SetPollHook(nullptr);
  ASSERT_NE(g_escape_at, 0u) << "the clip's text was never typed";
  // Closed while it still played and its text was still being typed.
  size_t closed = g_escape_at;
  while (closed < g_video_polls.size() && g_video_polls[closed].open) ++closed;
  ASSERT_GT(closed, g_escape_at);
  EXPECT_TRUE(g_video_polls[closed - 1].playing);
  EXPECT_FALSE(g_video_polls[closed - 1].text_done);
  EXPECT_EQ(TypGetSpeechEnd(), 0u);
  for (u8 channel = 0; channel < TYP_CHANNELS; ++channel) {
    EXPECT_TRUE(TypGetChannel(channel)->finished) << int(channel);
    EXPECT_STREQ(TypGetChannel(channel)->line[0], "") << int(channel);
  }
  EXPECT_FALSE(LesIsCourseLessonActive());
  EXPECT_TRUE(LesIsPracticeActive());
}
}  // namespace
