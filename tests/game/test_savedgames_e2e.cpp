// A saved game resumed in the real game main, headless on the virtual clock, played by the round
// driver on a copy of the demo installation: a round saved after hole 2 and taken up again by
// another run of the program, after another round, goes on exactly as the round that was not
// interrupted; the installation's own saved game resumes on hole 3.
//
// What the test takes of the demo course: on holes 1 and 2, with the driver's swings and the
// changes of kSwingChanges, the first player takes or halves hole 1 and the second wins hole 2,
// with a penalty on hole 2. A new course may need other changes: the test names the outcome it
// missed.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "core/bytes.h"
#include "core/files.h"
#include "core/maths.h"
#include "core/options.h"
#include "course/course.h"
#include "game/commentary/engine_seam.h"
#include "game/commentary/state.h"
#include "game/game.h"
#include "game/options.h"
#include "game/player.h"
#include "game/playwindow.h"
#include "game/savedgames.h"
#include "game/scorecard.h"
#include "game/shot.h"
#include "game/shotfiles.h"
#include "game/shotrecords.h"
#include "gfx/screen.h"
#include "gfx/toolkit/controls.h"
#include "gfx/toolkit/mainloop.h"
#include "gfx/toolkit/window.h"
#include "gfx/toolkit/windowids.h"
#include "platform/clock.h"
#include "platform/crandom.h"
#include "screens/framework.h"
#include "screens/courseselect.h"
#include "screens/playercreate.h"
#include "screens/playermenu.h"
#include "support.h"
#include "swing/record.h"
#include "tools/harness/pointer.h"
#include "tools/harness/round_driver.h"
#include "tools/harness/tree_dump.h"
#include "tools/kit/command/saved_game.h"

namespace {
namespace fs = std::filesystem;
const u16 kSavedGamesButton = 9;  // on the main menu
const u16 kLoadButtonClass = 173, kSaveButtonClass = 175, kBackButton = 2002;
const u16 kSavedHole = 2, kResumedHole = 3, kOtherHole = 5;
const u32 kSeed = 1997;
const u32 kClock = 851299200u;

// Swings of the round changed from the ones the driver plans (by hole, player and the player's
// swing on the hole, from 1): the backswing's meter target in percent and the side motion.
struct SWING_CHANGE {
  u16 hole, player, swing;
  f64 target;
  i16 side;
};
const SWING_CHANGE kSwingChanges[] = {
    {2, 0, 1, 100, 120},  // the first player's tee shot on hole 2 sliced out of play
    {2, 0, 2, 100, 120},  // and again
};

bool Shown(u16 wid) {
  return WinIsWindowIDInUse(wid) && WinIsShownByID(wid) && WinTestStyleByID(wid, WSTYLE_ENABLED);
}

// A temporary file with the gust clock of each swing record's wind state zeroed: a reading of
// the program's clock at the swing's start, which no replay uses and which two runs of the
// program cannot share.
std::string WithoutGustClocks(std::vector<u8> file) {
  if (file.size() < SVR_TEMP_HEADER_BYTES) return std::string(file.begin(), file.end());
  SVR_TEMP_HEADER h;
  SvrDecodeTempHeader(file.data(), &h);
  const u32 clock_at = SHR_HEADER_BYTES + MOU_HDR_WIND + MOU_WIND_STATE_SIZE - 4;
  for (u16 hole = 0; hole < SVR_HOLES; ++hole) {
    if (h.offset[hole] == 0) continue;
    const u32 table = h.offset[hole] + h.bytes[hole] - SVR_ENTRY_BYTES * h.count[hole];
    for (u16 i = 0; i < h.count[hole]; ++i) {
      if (table + SVR_ENTRY_BYTES * (i + 1u) > file.size()) break;
      SHOT_ENTRY e;
      SvrDecodeShotEntry(&file[table + SVR_ENTRY_BYTES * i], &e);
      const u32 at = h.offset[hole] + e.offset + clock_at;
      if (e.size > clock_at && at + 4 <= file.size()) BytPutU32(&file[at], 0);
    }
  }
  return std::string(file.begin(), file.end());
}

// What a saved game restores, at a moment of a run: each used slot as stored with its reload
// count apart, the set-up, the commentary's block, every temporary file, the hole, the player to
// play with the ball, lie, club and photo, and (at a hole's end) the scorecard's windows.
struct ROUND_STATE {
  std::vector<std::string> slots, temps;
  std::vector<u16> reloads;
  std::string setup, commentary, scorecard;
  u16 hole = 0, current = 0;
  std::vector<i32> ball;  // the current player's ball, lie, club and photo
};
ROUND_STATE Capture() {
  ROUND_STATE s;
  for (u16 i = 0; i < PLR_SLOTS; ++i) {
    PLAYER_SLOT slot = *PlrGetSlot(i);
    if (slot.in_use) s.reloads.push_back(slot.reload_count);
    slot.reload_count = 0;
    u8 bytes[PLR_SLOT_BYTES];
    PlrEncodeSlot(&slot, bytes);
    s.slots.emplace_back(reinterpret_cast<char*>(bytes), sizeof bytes);
    char path[32];
    SvrTempPath(i, path, sizeof path);
    std::vector<u8> file;
    ShrLoadFileBytes(path, &file);
    s.temps.push_back(WithoutGustClocks(file));
  }
  u8 setup[GOP_SETUP_BYTES];
  GopEncodeCurrentSetup(0, setup);
  s.setup.assign(reinterpret_cast<char*>(setup), sizeof setup);
  std::vector<u8> block;
  CmtEncodeState(&block);
  s.commentary.assign(block.begin(), block.end());
  s.hole = CrsGetCurrentHole();
  s.current = PlrGetCurrentIndex();
  i32 ball[3];
  PlrGetBallPosition(ball);
  s.ball = {ball[0], ball[1], ball[2], PlrGetBallLie(), PlrGetClub(), PlrGetPhotoNumber()};
  s.scorecard = DemoDumpWindowTreeByID(WID_SCORECARD);
  return s;
}

// One run of the program and what its hooks saw.
struct RESUME_RUN {
  ROUND_DRIVER driver;
  std::string saved_folder, kept_folder;  // drive C:'s "SAVED" and where a copy is kept
  bool save = false;                      // the game is saved after hole 2
  u16 save_button = 0;                    // on the save screen
  bool saved = false;                     // by the save button, the folders kept aside
  bool load = false;                      // from the main menu, slot 0 is loaded
  bool other_round = false;               // after a round of the driver's own
  bool stop_at_start = false;             // the run ends once hole 3 has started
  bool loaded = false, started = false;
  u16 load_button = 0;
  ROUND_STATE start, end;          // hole 3 before its first shot, and at its scorecard
  std::vector<ROUND_SHOT> replay;  // given to the driver once the game is loaded
};
RESUME_RUN* run = nullptr;

void Reseed() {
  PltSrand(kSeed);
  MthRandSeed(kSeed);
  CmtSetRandomSeed(kSeed);
}

void ChangeSwing(SCRIPTED_SWING* swing) {
  const u16 hole = CrsGetCurrentHole(), player = PlrGetCurrentIndex();
  const u16 n = run->driver.holes[hole].swings[player];
  for (const SWING_CHANGE& c : kSwingChanges)
    if (c.hole == hole && c.player == player && c.swing == n && !run->load) {
      swing->target = c.target;
      swing->side = c.side;
    }
}

// The save screen's button of the class (load or save), 0 when there is none.
u16 SaveScreenButton(u16 class_id) {
  const u16 screen = WinGetWinHandleFromWindowID(SVG_WID_SCREEN);
  for (u16 n = 0; n < WinGetChildCount(screen); ++n)
    if (const u16 child = WinGetChildSlot(screen, n))
      if (WinGetClassID(child) == class_id && WinGetWindowID(child) != kBackButton)
        return WinGetWindowID(child);
  return 0;
}

u16 Instead() {
  RESUME_RUN& r = *run;
  ROUND_DRIVER& d = r.driver;
  const u16 screen = MnuGetCurrentScreen(), hole = CrsGetCurrentHole();
  const bool scorecard = Shown(WID_SCORECARDCONTINUE);
  if (r.save && hole == kSavedHole) {
    // The scorecard's save button, the save screen's first slot and its save button (which
    // keeps the save folders aside), then back to the scorecard.
    if (Shown(SVG_WID_SCREEN)) {
      if (!r.save_button) {
        r.save_button = SaveScreenButton(kSaveButtonClass);
        if (!r.save_button) d.failure = "no save button";
        return r.save_button;  // the first slot is chosen
      }
      // The save folders kept aside, then back to the scorecard, the round going on from the
      // same seeds as the loaded one.
      r.saved = fs::exists(r.saved_folder + "/GAMES/GAME01.SAV");
      if (!r.saved) d.failure = "the game was not saved";
      if (!fs::exists(r.kept_folder))
        fs::copy(r.saved_folder, r.kept_folder, fs::copy_options::recursive);
      r.save = false;
      Reseed();
      return kBackButton;
    }
    if (scorecard && Shown(SCC_WID_SAVE_GAME)) return SCC_WID_SAVE_GAME;
  }
  if (r.load && !r.loaded) {
    if (screen == WID_MAINMENU && (!r.other_round || d.leaderboards > 0) &&
        Shown(kSavedGamesButton)) {
      // (The other round is over.) The save folders as they were kept, then the saved games.
      fs::remove_all(r.saved_folder);
      fs::copy(r.kept_folder, r.saved_folder, fs::copy_options::recursive);
      return kSavedGamesButton;
    }
    if (screen != SVG_WID_SCREEN || !Shown(SVG_WID_SCREEN)) return 0;
    r.loaded = true;
    d.replay = r.replay;
    d.replayed = 0;
    Reseed();
    if (!(r.load_button = SaveScreenButton(kLoadButtonClass))) d.failure = "no load button";
    return r.load_button;
  }
  if (hole != kResumedHole || (r.load && !r.loaded)) return 0;
  const ROUND_HOLE_TRACE& t = d.holes[hole];
  if (!r.started && screen == WID_GAMESCREEN && Shown(GAM_WID_PLAYWINDOW) &&
      !Shown(WID_AFTERSHOTBAR) && t.swings[0] + t.swings[1] == 0) {
    r.started = true;
    r.start = Capture();
    if (r.load && !r.stop_at_start) DemoDumpFrame("resumed_hole3");
    if (r.stop_at_start) RoundDriverFinish();
  }
  if (scorecard) {
    r.end = Capture();
    RoundDriverFinish();
  }
  return 0;
}

class ResumeTest : public StartupTest {
 protected:
  void TearDown() override {
    run = nullptr;
    PltClockSetWallClock(nullptr);
    StartupTest::TearDown();
  }
  // The demo installation copied into drive C:, with the speech alone heard (music, effects
  // and ambience off) and the commentary on or off.
  void Install(bool commentary) {
    fs::copy(std::string(VERDANT_DEMO_DATA) + "/verdant", root_,
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    OptLoadOptions();
    for (u16 option : {u16{OPT_MUSIC}, u16{OPT_SOUND_EFFECTS}, u16{OPT_AMBIENT}})
      OptSetOption(option, 0);
    OptSetOption(OPT_COMMENTARY, commentary);
    OptSaveOptions();
    OptResetModule();
  }
  // The game main with the run's driver.
  void Play(RESUME_RUN* r) {
    run = r;
    r->saved_folder = root_ + "/SAVED";
    r->kept_folder = root_ + "/KEPT";
    r->driver.instead = Instead;
    r->driver.adjust = ChangeSwing;
    r->driver.swing_seed = kSeed;
    // Frames of run B alone (run A's are the whole round's).
    r->driver.frames = r->load && !r->stop_at_start ? "resumed_" : "";
    PltClockSetWallClock(&kClock);
    const int status =
        RoundDriverRunGame(&r->driver, (std::string(VERDANT_DEMO_DATA) + "/cd").c_str());
    EXPECT_EQ(r->driver.failure, "");
    if (!r->driver.failure.empty())
      for (const std::string& line : r->driver.holes[r->driver.last_hole].lines)
        std::printf("  %s\n", line.c_str());
    EXPECT_EQ(status, 0);
    EXPECT_FALSE(FileExists("error.txt"));
  }
};

// Up to eight bytes from an offset, in hex.
std::string HexFrom(const std::string& bytes, size_t at) {
  std::string out;
  char hex[4];
  for (size_t i = at; i < bytes.size() && i < at + 8; ++i) {
    std::snprintf(hex, sizeof hex, " %02x", static_cast<u8>(bytes[i]));
    out += hex;
  }
  return out.empty() ? " (end)" : out;
}

// Equal bytes, or where they first differ and what each holds from there.
testing::AssertionResult SameBytes(const std::string& a, const std::string& b) {
  if (a == b) return testing::AssertionSuccess();
  size_t at = 0;
  while (at < a.size() && at < b.size() && a[at] == b[at]) ++at;
  return testing::AssertionFailure()
         << "the bytes differ from byte " << at << " (" << a.size() << " and " << b.size()
         << " long):" << HexFrom(a, at) << " against" << HexFrom(b, at);
}

void ExpectSameRound(const ROUND_STATE& a, const ROUND_STATE& b, u16 reloads_more) {
  ASSERT_EQ(a.slots.size(), PLR_SLOTS);
  ASSERT_EQ(b.slots.size(), PLR_SLOTS);
  for (u16 i = 0; i < PLR_SLOTS; ++i) {
    EXPECT_TRUE(SameBytes(a.slots[i], b.slots[i])) << "slot " << i;
    EXPECT_TRUE(SameBytes(a.temps[i], b.temps[i])) << "temporary file " << i;
  }
  ASSERT_EQ(a.reloads.size(), b.reloads.size());
  for (size_t i = 0; i < a.reloads.size(); ++i)
    EXPECT_EQ(b.reloads[i], a.reloads[i] + reloads_more);
  EXPECT_TRUE(SameBytes(a.setup, b.setup)) << "the set-up";
  EXPECT_EQ(a.hole, b.hole);
  EXPECT_EQ(a.current, b.current);
  EXPECT_EQ(a.ball, b.ball) << "the ball, lie, club and photo of the player on the tee";
}

// Two players of the installation play holes 1 and 2 of a stroke round, the first taking or
// halving hole 1, the second winning hole 2 after a penalty; at the scorecard of hole 2 its save
// button saves the game into the save screen's first slot, the save folders are kept aside and
// the screen's back button returns to the scorecard. Run A goes on into hole 3.
// Run B, a new start of the program on the folders kept aside, plays a round of another hole,
// puts the folders back and loads the game from the saved games screen: at hole 3 before its
// first shot both hold the same round (the reload count one more in B), the player on the tee
// the winner of hole 2; after the same swings both end hole 3 alike (the commentary's records
// apart: they count the asks its timers make while the ball flies, which the pace of the
// program's clock decides). Once with the commentary off and once with it on.
TEST_F(ResumeTest, ASavedGameGoesOnAsTheRoundThatWasNotInterrupted) {
  for (bool commentary : {false, true}) {
    SCOPED_TRACE(commentary ? "commentary on" : "commentary off");
    const auto began = std::chrono::steady_clock::now();
    if (commentary) {
      fs::remove_all(root_);
      fs::create_directories(root_);
      ResetProcess();
    }
    Install(commentary);
    RESUME_RUN a;
    a.save = true;
    Play(&a);
    ASSERT_TRUE(a.started);
    for (u16 hole : {1, 2}) ASSERT_TRUE(a.driver.holes[hole].scored) << hole;
    const ROUND_HOLE_TRACE& one = a.driver.holes[1];
    const ROUND_HOLE_TRACE& two = a.driver.holes[2];
    std::printf("hole 1: %d and %d strokes; hole 2: %d and %d, penalties %u and %u\n",
                one.strokes[0], one.strokes[1], two.strokes[0], two.strokes[1], two.penalties[0],
                two.penalties[1]);
    ASSERT_LE(one.strokes[0], one.strokes[1]) << "the first player takes or halves hole 1";
    ASSERT_LT(two.strokes[1], two.strokes[0]) << "the second player wins hole 2";
    ASSERT_GT(two.penalties[0] + two.penalties[1], 0) << "a penalty on hole 2";
    EXPECT_EQ(a.start.hole, kResumedHole);
    EXPECT_EQ(a.start.current, 1) << "the winner of hole 2 on the tee";
    for (const ROUND_SHOT& shot : a.driver.shots)
      if (shot.hole == kResumedHole) a.replay.push_back(shot);
    ASSERT_FALSE(a.replay.empty());
    ASSERT_FALSE(a.end.scorecard.empty());

    // Run B from the folders kept aside.
    ResetProcess();
    fs::remove_all(root_ + "/SAVED");
    fs::copy(root_ + "/KEPT", root_ + "/SAVED", fs::copy_options::recursive);
    RESUME_RUN b;
    b.load = b.other_round = true;
    b.replay = a.replay;
    b.driver.first_hole = kOtherHole;
    b.driver.hole_count = 1;
    Play(&b);
    ASSERT_TRUE(b.loaded);
    ASSERT_TRUE(b.started);
    EXPECT_TRUE(b.driver.holes[kOtherHole].scored) << "the other round was played";
    ExpectSameRound(a.start, b.start, 1);
    EXPECT_TRUE(SameBytes(a.start.commentary, b.start.commentary)) << "the commentary's records";
    EXPECT_EQ(b.driver.replayed, a.replay.size());
    ExpectSameRound(a.end, b.end, 1);
    EXPECT_EQ(a.end.scorecard, b.end.scorecard) << "the scorecard's cells";
    std::printf("%s: %.0f s\n", commentary ? "with the commentary" : "without the commentary",
                std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count());
  }
}

// The installation's saved game passes the check and, loaded from the saved games screen,
// resumes on hole 3 with its two players.
TEST_F(ResumeTest, TheInstallationsSavedGameResumesOnHoleThree) {
  Install(false);
  std::vector<u8> bytes;
  ASSERT_TRUE(ShrLoadFileBytes("SAVED\\GAMES\\GAME01.SAV", &bytes));
  static SVG_GAME game;
  EXPECT_EQ(SvgCheckGame(bytes.data(), static_cast<u32>(bytes.size()), &game), nullptr);
  EXPECT_EQ(game.block.players, 2);
  EXPECT_EQ(game.block.hole, DEMO_SAVED_GAME_HOLE);
  EXPECT_EQ(game.block.time, DEMO_SAVED_GAME_CLOCK);
  RESUME_RUN r;
  r.load = r.stop_at_start = true;
  r.driver.set_up = true;  // no round of the driver's own
  fs::copy(root_ + "/SAVED", root_ + "/KEPT", fs::copy_options::recursive);
  Play(&r);
  ASSERT_TRUE(r.started);
  EXPECT_EQ(r.start.hole, kResumedHole);
  EXPECT_EQ(r.start.reloads, (std::vector<u16>{1, 1}));
  EXPECT_EQ(
      BytGetU16(reinterpret_cast<const u8*>(ReadFile("SAVED/GAMES/GAME01.SAV").data()) + 1060), 1);
}
}  // namespace
