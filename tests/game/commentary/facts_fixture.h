// The commentary running over course 1 (its course file as the demo has it: par 3, 4, 5 and 4
// over and over, stroke index = hole) with a per-hole info file for every hole whose values
// tell where they came from: general value i of hole h is 100 h + i (the first the hole),
// value v of tee set t is 1000 (t + 1) + v, but for the par and stroke index of the course file.
#pragma once

#include <string>

#include "commentary_fixture.h"
#include "course/course.h"
#include "game/commentary/facts.h"
#include "game/commentary/state.h"
#include "game/options.h"
#include "tools/kit/course/files.h"
#include "tools/kit/formats/holeinfo.h"
#include "tools/kit/formats/scramble.h"

namespace commentary_test {

class FactsTest : public CommentaryTest {
 protected:
  void SetUp() override {
    CommentaryTest::SetUp();
    SetUpCourse();
  }
  void SetUpCourse() {
    std::string scrambled, error;
    ASSERT_TRUE(DemoScramble(DemoCourseText(DemoCourseOne()), &scrambled, &error)) << error;
    WriteFile("COURSES/COURSE01.INF", scrambled);
    CrsSetCourseNumber(1);
    ASSERT_EQ(CrsLoadCourseFile(1), 0);
    for (u16 h = 1; h <= 18; ++h) WriteInfo(h, DemoHoleInfoText(Info(h)));
    ASSERT_EQ(Begin(), 1);
  }

  static DEMO_HOLE_INFO Info(u16 hole) {
    DEMO_HOLE_INFO info{};
    for (u16 i = 0; i < DEMO_GENERAL_VALUES; ++i) info.general[i] = i ? 100 * hole + i : hole;
    for (u16 t = 0; t < DEMO_INFO_TEE_SETS; ++t)
      for (u16 v = 0; v < DEMO_TEE_VALUES; ++v) info.tees[t][v] = 1000 * (t + 1) + v;
    for (u16 t = 0; t < DEMO_INFO_TEE_SETS; ++t) {
      info.tees[t][1] = CrsGetInfo(CRSINFO_HOLE_PAR, hole, t);
      info.tees[t][2] = CrsGetInfo(CRSINFO_STROKE_INDEX, hole, t);
    }
    return info;
  }
  // The per-hole file of a hole, scrambled from this text, in the current course's folder.
  void WriteInfo(u16 hole, const std::string& text) {
    std::string scrambled, error;
    ASSERT_TRUE(DemoScramble(text, &scrambled, &error)) << error;
    WriteProgramFile(InfoPath(hole), scrambled);
  }
  static std::string InfoPath(u16 hole) {
    char folder[160], name[16];
    CrsGeneralFolder(-1, folder, sizeof folder);
    std::snprintf(name, sizeof name, "HOLE%02u.CIF", hole);
    return folder + std::string(name);
  }

  // Another player of the match: its slot, selected.
  u16 AddPlayer(i16 handicap = 0) {
    PLAYER_SLOT slot{};
    PlrInitNewSlot(&slot);
    slot.in_use = 1;
    slot.profile.handicap = handicap;
    u16 index = PLR_FIRST_FREE;
    EXPECT_EQ(PlrAddSlot(&slot, &index), 0);
    EXPECT_EQ(PlrSelect(index, 0), 0);
    return index;
  }
  // The current player on a hole, its record set up for it.
  void StartHole(u16 hole) {
    PlrSetHoleNumber(hole);
    CmtHoleStart();
  }
  static i32 Get(MEMHANDLE r, u16 slot) { return CmtGetSlot(r, slot); }
  static void Put(MEMHANDLE r, u16 slot, i32 v) { CmtSetSlot(r, slot, v); }
};

}  // namespace commentary_test
