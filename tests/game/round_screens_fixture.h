// The scorecard's and the leaderboard's tests: the game's windows on the demo installation's
// pictures, course descriptions and player files, with a course file of known values as course
// 1 (the demo's own changes with its designs), the first hole current, lengths in metres, and
// the round flow the two screens' buttons run recorded.
#pragma once

#include <string>
#include <vector>

#include "core/options.h"
#include "course/course.h"
#include "game/game_classes_fixture.h"
#include "game/options.h"
#include "game/player.h"
#include "game/profile.h"
#include "game/scorecard.h"
#include "gfx/toolkit/msgbox.h"
#include "gfx/toolkit/windowids.h"
#include "tools/kit/course/files.h"
#include "tools/kit/formats/scramble.h"

// The test course: every tee set rated 72.0 with slope 113 (a course handicap is the index),
// par 72 (36 and 36), pars and stroke indexes the same from every tee, lengths in yards of
// whole metres (kRoundMetres) that differ by tee set.
inline const u16 kRoundPars[18] = {4, 3, 5, 4, 4, 3, 4, 5, 4, 4, 3, 5, 4, 4, 3, 4, 5, 4};
inline const u16 kRoundIndexes[18] = {7, 15, 1, 11, 3, 17, 9,  5, 13,
                                      8, 16, 2, 12, 4, 18, 10, 6, 14};
inline u16 RoundMetres(u16 tee, u16 hole) {  // hole 1..18
  static const u16 base[18] = {350, 150, 460, 330, 370, 140, 340, 450, 320,
                               360, 160, 470, 340, 380, 130, 350, 440, 330};
  return static_cast<u16>(base[hole - 1] + 10 * tee);
}

// One player of a test round.
struct ROUND_PLAYER {
  const char* name = "";
  std::vector<i8> strokes = {};      // holes 1.. (missing: none)
  std::vector<u16> unfinished = {};  // holes (1..) whose strokes are not played out
  i16 score_total = 0;               // the running total the standing reads
  i16 handicap = 0;                  // index, tenths
  bool recorded = false;
  u8 tee_set = 3;
};

// What the recording round flow was asked, each call with whether window 400 or 3000 stood.
inline std::vector<std::string> round_calls;
inline u16 round_holes_left = 1;  // what continuing answers
inline u16 round_disc_present = 1;
inline u16 round_disc_identified = 0;
inline void RoundNote(const std::string& call) {
  const bool up = WinIsWindowIDInUse(WID_SCORECARD) || WinIsWindowIDInUse(WID_LEADERBOARD);
  round_calls.push_back(call + (up ? " over the screen" : " without it"));
}
inline const SCC_ROUND_FLOW kRecordingRoundFlow = {
    [] {
      RoundNote("continue");
      return round_holes_left;
    },
    [] { RoundNote("end round"); },
    [] { RoundNote("quit round"); },
    [](u16 parent, u16 yes_class) -> i16 {
      RoundNote("ask quit on " + std::to_string(WinGetWindowID(parent)) + " with class " +
                std::to_string(yes_class));
      return 0;
    },
    [](u32 course, u16 hole) -> u16 {
      RoundNote("select course " + std::to_string(course) + " hole " + std::to_string(hole));
      return round_disc_present;
    },
    [] {
      RoundNote("identify disc");
      return round_disc_identified;
    }};

class RoundScreensTest : public GameClassesTest {
 protected:
  void SetUp() override {
    GameClassesTest::SetUp();
    CopyDemoFolders({"COURSES", "SAVED"});
    WriteCourse();
    OptSetOption(OPT_IMPERIAL_UNITS, 0);
    GopSetOption(GOP_MATCH_TYPE, 0);
    GopSetOption(GOP_USE_HANDICAPS, 0);
    GopSetOption(GOP_PLAY_FOR_HANDICAPS, 0);
    GopSetOption(GOP_NUMBER_OF_HOLES, 18);
    GopSetOption(GOP_HOLES_LEFT, 17);
    for (u16 hole = 0; hole < GOP_HOLES; ++hole) GopSetPlayableHole(hole, 1);
    CrsSetCurrentHole(1);
    round_calls.clear();
    round_holes_left = 1;
    round_disc_present = 1;
    round_disc_identified = 0;
    SccSetRoundFlow(&kRecordingRoundFlow);
  }

  void WriteCourse() {
    DEMO_COURSE course = DemoCourseOne();
    course.name = "Test Links";
    for (u16 tee = 0; tee < 4; ++tee) {
      course.tees[tee].par = 72;
      course.tees[tee].rating = 72.0f;
      course.tees[tee].slope = 113;
      course.tees[tee].yards = 0;
    }
    for (u16 h = 0; h < 18; ++h)
      for (u16 tee = 0; tee < 4; ++tee) {
        course.holes[h].par[tee] = kRoundPars[h];
        course.holes[h].stroke[tee] = kRoundIndexes[h];
        // The fewest yards that make the whole metres.
        u32 yards = static_cast<u32>(RoundMetres(tee, static_cast<u16>(h + 1)) / 0.9144);
        while (static_cast<u32>(yards * 0.9144) < RoundMetres(tee, static_cast<u16>(h + 1)))
          ++yards;
        course.holes[h].yards[tee] = yards;
        course.tees[tee].yards += yards;
      }
    std::string scrambled, error;
    ASSERT_TRUE(DemoScramble(DemoCourseText(course), &scrambled, &error)) << error;
    WriteFile("COURSES/COURSE01.INF", scrambled);
    CrsSetCourseNumber(1);
    ASSERT_EQ(CrsLoadCourseFile(1), 0);
    ASSERT_EQ(CrsGetInfo(CRSINFO_HOLE_LENGTH, 3, 2), RoundMetres(2, 3));
  }

  // The player in the next slot, holed on the current hole.
  static u16 AddPlayer(const ROUND_PLAYER& p) {
    PLAYER_SLOT s{};
    PlrInitNewSlot(&s);
    std::snprintf(s.profile.name, sizeof s.profile.name, "%s", p.name);
    if (p.recorded) s.profile.options &= static_cast<u8>(~PLR_OPT_HUMAN);
    s.profile.handicap = p.handicap;
    s.tee_set = p.tee_set;
    s.hole_and_course = static_cast<u16>(CrsGetCurrentHole() | 1 << 5);
    s.lie = PLR_GND_HOLED << 8;
    for (size_t h = 0; h < p.strokes.size() && h < 18; ++h) {
      s.strokes[h] = p.strokes[h];
      s.played_out[h] = p.strokes[h] != 0;
    }
    for (u16 hole : p.unfinished) s.played_out[hole - 1] = 0;
    if (CrsGetCurrentHole() <= p.strokes.size()) s.shot = p.strokes[CrsGetCurrentHole() - 1];
    s.running_score = p.score_total;
    u16 index = PLR_FIRST_FREE;
    EXPECT_EQ(PlrAddSlot(&s, &index), 0);
    return index;
  }
  static void AddPlayers(const std::vector<ROUND_PLAYER>& players) {
    for (const ROUND_PLAYER& p : players) AddPlayer(p);
    PlrSelect(0, 0);
  }
  // The text of a window by id, and its colours.
  static std::string TextOf(u16 wid) { return Text(Window(wid)); }
  static std::string ColoursOf(u16 wid) {
    const TEXT_INFO* t = WinGetTextRecord(Window(wid));
    return t ? std::to_string(t->text_colour) + "/" + std::to_string(t->background_colour) : "";
  }
  // The message box's button of a class (0: none).
  static u16 BoxButton(u16 class_id) {
    if (!WinIsMessageBoxOpen()) return 0;
    const u16 box = WinGetWinHandleFromWindowID(WID_MSGBOX);
    for (u16 n = 0, count = WinGetChildCount(box); n < count; ++n)
      if (const u16 child = WinGetChildSlot(box, n); child && WinGetClassID(child) == class_id)
        return child;
    return 0;
  }
  // The message box's text.
  static std::string BoxText() {
    const u16 box = WinGetWinHandleFromWindowID(WID_MSGBOX);
    for (u16 n = 0, count = WinGetChildCount(box); n < count; ++n)
      if (const u16 child = WinGetChildSlot(box, n); child && WinGetClassID(child) == CLS_TEXT)
        return Text(child);
    return "";
  }
};
