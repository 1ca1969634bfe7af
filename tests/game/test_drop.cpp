// Taking a drop on the quick demo hole with area lists and solids of the test's own: the line
// from the pin through the reference point and its yards, the searches towards the hole and away
// with the outward limit, the legal-point test (out of play, no photo, a blocked swing), the
// start of a drop from the ball and after a ball out of play, the panel's confirm, cancel, steps
// and keys, and the replay of a recorded drop, which reaches the yard the player confirmed.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/files.h"
#include "core/memory.h"
#include "course/areas.h"
#include "course/course.h"
#include "course/ground.h"
#include "course/materials.h"
#include "course/scene/photochoice.h"
#include "course/solids.h"
#include "game/aftershot.h"
#include "game/cycle_seam.h"
#include "game/drop.h"
#include "game/game.h"
#include "game/player.h"
#include "game/playwindow.h"
#include "game/shotfiles.h"
#include "gfx/toolkit/windowids.h"
#include "platform/clock.h"
#include "playwindow_fixture.h"
#include "shotfile_fixture.h"
#include "swing/impact.h"
#include "swing/shot.h"
#include "tools/kit/course/files.h"
#include "tools/kit/course/objects.h"

namespace {
const i32 M = 65536;
const f64 YARD_METRES = DRP_YARD / 65536.0;
// The reference point of most cases: this many metres from the pin along the hole's in-play
// strip towards the tee.
const f64 kReference = 40;

// A range of yards behind the reference point, both ends included.
struct YARDS {
  i32 first, last;
};

class DropTest : public PlayScreenTest {
 protected:
  void SetUp() override {
    PlayScreenTest::SetUp();
    GamSetCycleServices(nullptr);
  }
  // The hole with one player, human or recorded, on the tee; the options box's entries real.
  void StartHole(bool human = true) {
    player_ = AddPlayer(human ? "Ann Example" : "Rob Recorded", 100, human);
    BuildScreen();
    for (u16 wid : {u16{346}, u16{347}}) {
      u16 stand_in = WinGetWinHandleFromWindowID(wid);
      WinDestroyWindow(&stand_in);
    }
    WinGetWindowRecord(WinGetWinHandleFromWindowID(WID_OPTIONSBOX))->class_id = 45;
    LoadHole(1, &photo_);
    PltClockSetVirtual(PltClockMs(), 1);
    ClockRunsOnPolls(true);
    PlrGetBallPosition(tee_);
    CrsGetPinPosition(pin_);
    PlrSetShotNumber(3);
  }

  // The point `metres` from the pin along the line through the tee, on the ground.
  void Along(f64 metres, i32 out[3]) const {
    const f64 dx = tee_[0] - pin_[0], dz = tee_[2] - pin_[2];
    const f64 length = std::sqrt(dx * dx + dz * dz);
    out[0] = pin_[0] + static_cast<i32>(std::lround(dx / length * metres * M));
    out[2] = pin_[2] + static_cast<i32>(std::lround(dz / length * metres * M));
    out[1] = TerGroundHeight(out);
  }
  // The point n yards behind the reference point at `reference` metres from the pin.
  void Yard(i32 n, i32 out[3], f64 reference = kReference) const {
    Along(reference + n * YARD_METRES, out);
  }

  // The hole's area list: no ground (out of play) but for a fairway corridor 8 m wide along the
  // line over these yards behind the reference point.
  void InPlay(const std::vector<YARDS>& ranges, f64 reference = kReference) {
    std::vector<DEMO_AREA> areas;
    const f64 dx = tee_[0] - pin_[0], dz = tee_[2] - pin_[2];
    const f64 length = std::sqrt(dx * dx + dz * dz);
    const f64 ux = dx / length, uz = dz / length;
    for (const YARDS& r : ranges) {
      const f64 from = reference + (r.first - 0.5) * YARD_METRES;
      const f64 to = reference + (r.last + 0.5) * YARD_METRES;
      // Counter-clockwise, a vertex every half metre.
      const f64 corners[5][2] = {{from, -4}, {to, -4}, {to, 4}, {from, 4}, {from, -4}};
      std::vector<std::pair<i32, i32>> outline;
      for (int c = 0; c < 4; ++c) {
        const f64 dt = corners[c + 1][0] - corners[c][0], ds = corners[c + 1][1] - corners[c][1];
        const int steps = std::max(1, static_cast<int>(std::ceil(std::hypot(dt, ds) * 2)));
        for (int k = 0; k < steps; ++k) {
          const f64 t = corners[c][0] + dt * k / steps, s = corners[c][1] + ds * k / steps;
          outline.push_back({pin_[0] + static_cast<i32>((ux * t - uz * s) * M),
                             pin_[2] + static_cast<i32>((uz * t + ux * s) * M)});
        }
      }
      areas.push_back({MAT_FAIRWAY, 12 | 0x80, outline, {}});
    }
    const std::string bytes = DemoEncodeAreaList(0, 12, areas);
    MEMHANDLE list = TerAreaList();
    ASSERT_EQ(MemReallocMemory(&list, static_cast<i32>(bytes.size())), 0);
    void* p = nullptr;
    ASSERT_EQ(MemGetPointerFromID(list, &p), 0);
    std::memcpy(p, bytes.data(), bytes.size());
    ASSERT_EQ(TerCheckAreaList(static_cast<const u8*>(p), static_cast<u32>(bytes.size())), 1);
  }
  // The hole's solids: the flagstick and a wall 6 m wide across the line, 0.6 m thick, on each
  // of these yards, where no golfer can swing.
  void Walls(const std::vector<i32>& yards, f64 reference = kReference) {
    std::vector<std::string> shapes = {
        DemoEncodeShapeRecord(DemoFlagstick(pin_[0], pin_[1], pin_[2]))};
    for (i32 n : yards) {
      i32 at[3];
      Yard(n, at, reference);
      // The line runs along z, within a degree.
      shapes.push_back(DemoEncodeShapeRecord(
          {1, SHP_BOX, {3 * M, M, 3 * M / 10}, {0, 0, 0}, 16, {at[0], at[1] + M, at[2]}}));
    }
    SolFreeHole();
    SolLoadObjectModels(
        BlockHolding(DemoEncodeCollisionList(shapes, {})), BlockHolding(DemoEncodeObjectList({})),
        BlockHolding(DemoEncodeHiddenList({})), BlockHolding(DemoEncodeHiddenList({})));
    SolSelectForCurrentPhoto();
  }
  // Keeps only the photos whose eye lies at least `metres` from the pin towards the tee: the
  // choice's records are moved to the front of the hole's database, whose count goes down (the
  // records behind them still give the other photos' cameras by number).
  void PhotosFrom(f64 metres) {
    i32 from[3];
    Along(metres, from);
    void* p = nullptr;
    ASSERT_EQ(MemGetPointerFromID(CrsGetPhotoDatabase(0), &p), 0);
    u8* records = static_cast<u8*>(p);
    const u16 count = PhoCandidateCount();
    u16 kept = 0;
    for (u16 i = 0; i < count; ++i) {
      PHO_CANDIDATE c;
      ASSERT_TRUE(PhoCandidateAt(i, &c));
      if (c.camera.eye_z < from[2]) continue;  // the tee lies towards +z of the pin
      std::memmove(records + kept * 34u, records + i * 34u, 34);
      ++kept;
    }
    ASSERT_GT(kept, 0);
    CrsEditHoleInfo()->photo_count = kept;
  }

  // The ball where the player lies, for a drop from the ball.
  void BallAt(const i32 at[3]) {
    PlrSetBallPosition(at);
    PlrSetBallLie(TerLieAt(at, 0));
  }
  void BallAtReference(f64 reference = kReference) {
    i32 at[3];
    Along(reference, at);
    BallAt(at);
  }
  // A flight from the ball's position in play to the reference point and on to a rest out of
  // play 30 m beyond it: the rest position and lie the bar shows.
  void FlightOutOfPlay(f64 reference = kReference) {
    i32 start[3], last[3], rest[3];
    PlrGetBallPosition(start);
    Along(reference, last);
    Along(reference + 30, rest);
    rest[0] += 40 * M;  // off the strip
    PhySetBallStart(start);
    PHY_TRAJECTORY* t = PhyTrajectoryToRestore();
    BALL_STATE* b = PhyGetBallState();
    for (int i = 0; i < 3; ++i) {
      last[i] -= (last[i] - start[i]) % 8;
      rest[i] -= (rest[i] - last[i]) % 8;
      t->track[i][0] = (last[i] - start[i]) / 8;
      t->track[i][1] = (rest[i] - last[i]) / 8;
      b->rest[i] = rest[i];
    }
    t->track[3][0] = t->track[3][1] = 0;
    b->sample_count = 2;
    b->event_count = 0;
    b->rest_lie = TerLieAt(rest, 0);
    ASSERT_EQ(b->rest_lie & LIE_IN_PLAY, 0);
  }

  // The bytes of the player's temporary shot file; empty when there is none.
  std::string TempFile() {
    char name[32];
    std::snprintf(name, sizeof name, "SAVED/TEMP/PLR%05u.TMP", player_);
    return ReadFile(name);
  }
  // The kind of the hole's entry (from 1) in the player's temporary shot file.
  u16 EntryKind(u16 entry) const {
    u16 kind = 0xFFFF;
    EXPECT_EQ(SvrReadShotEntry(player_, CrsGetCurrentHole(), entry, &kind), 0) << entry;
    return kind;
  }

  u16 BallYard() const {
    i32 ball[3];
    return DrpYardCount(PlrGetBallPosition(ball));
  }
  void Click(u16 wid) { WinSendMessageByID(wid, MSG_CLICK, 0, 0); }
  void Key(u16 wid, u16 key) { WinSendMessageByID(wid, MSG_KEY, key, 0); }
  bool Offered(u16 wid) const { return Shown(wid) && Enabled(wid); }

  u16 player_ = 0;
  BITMAP_INFO photo_{};
  i32 tee_[3]{}, pin_[3]{};
};

TEST_F(DropTest, TheLineStepsOneYardTowardsThePinAndCountsYardsBehindTheReference) {
  StartHole();
  const struct {
    const char* what;
    i32 from_pin_x, from_pin_z;  // units
    i32 step_x, step_z;          // -1: along the line, of a yard's length
  } cases[] = {
      {"less than one unit from the pin: due +z", 0, 0, 0, DRP_YARD},
      {"one unit beside the pin: towards it", 1, 0, -DRP_YARD, 0},
      {"behind the pin along +z", 0, 50 * M, 0, -DRP_YARD},
      {"on a diagonal", 30 * M, 40 * M, -1, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const i32 at[3] = {pin_[0] + c.from_pin_x, 0, pin_[2] + c.from_pin_z};
    BallAt(at);
    DrpStartDrop(1, 1);
    i32 reference[3], step[2];
    DrpGetReferencePoint(reference);
    DrpGetStep(step);
    EXPECT_EQ(reference[0], at[0]);
    EXPECT_EQ(reference[2], at[2]);
    if (c.step_x != -1) {
      EXPECT_EQ(step[0], c.step_x);
      EXPECT_EQ(step[1], c.step_z);
    } else {
      EXPECT_NEAR(step[0], -DRP_YARD * 0.6, 1);
      EXPECT_NEAR(step[1], -DRP_YARD * 0.8, 1);
    }
    for (i32 n : {1, 2, 17, 400, 1000}) {
      i32 point[3];
      DrpPointBehind(n, point);
      EXPECT_EQ(point[0], at[0] - n * step[0]) << n;
      EXPECT_EQ(point[2], at[2] - n * step[1]) << n;
      EXPECT_EQ(point[1], TerGroundHeight(point)) << n;
      EXPECT_EQ(DrpYardCount(point), n) << n;
    }
    // Whole yards are rounded: half a yard less one unit is yard 0, half a yard yard 1.
    const i32 short_of_half[3] = {at[0], 0, at[2] + DRP_HALF_YARD - 1};
    const i32 half[3] = {at[0], 0, at[2] + DRP_HALF_YARD};
    EXPECT_EQ(DrpYardCount(short_of_half), 0);
    EXPECT_EQ(DrpYardCount(half), 1);
  }
  // Far points: the distance is taken in 64 bits.
  const i32 far[3] = {pin_[0] + 0x30000000, 0, pin_[2]};
  BallAt(pin_);
  DrpStartDrop(1, 1);
  EXPECT_EQ(DrpYardCount(far), (0x30000000ll + DRP_HALF_YARD) / DRP_YARD);
}

TEST_F(DropTest, TheFirstLegalYardBehindPointsThatAreNotLegal) {
  StartHole();
  const struct {
    const char* what;
    std::vector<YARDS> in_play;
    std::vector<i32> walls;
    f64 photos_from;  // metres from the pin; 0: every photo
    i32 yard;         // the first legal yard; 0 when the measured edge of the photos decides
  } cases[] = {
      {"the first yard behind the reference", {{1, 60}}, {}, 0, 1},
      {"yards 1 to 3 out of play", {{4, 60}}, {}, 0, 4},
      {"out of play but for yard 2", {{2, 2}, {9, 60}}, {}, 0, 2},
      {"walls on yards 1 and 2", {{1, 60}}, {1, 2}, 0, 3},
      {"walls on yards 3 to 5 behind yards out of play", {{3, 60}}, {3, 4, 5}, 0, 6},
      {"no photo near the pin", {{1, 60}}, {}, kReference + 45, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    LoadHole(1, &photo_);
    PlrSetShotNumber(3);
    InPlay(c.in_play);
    Walls(c.walls);
    if (c.photos_from > 0) PhotosFrom(c.photos_from);
    i32 expected = c.yard;
    if (!expected) {
      // The first yard some photo shows, found through the photo choice itself.
      for (i32 n = 1; n < 60 && !expected; ++n) {
        i32 point[3];
        Yard(n, point);
        u16 photo = 0;
        if (PhoChoosePhoto(point, &photo, PHO_MODE_GOLFER, MAT_FAIRWAY) == 0) expected = n;
      }
      ASSERT_GT(expected, 5) << "the photos kept show the yards near the reference";
    }
    BallAtReference();
    const u16 lie = PlrGetBallLie();
    u8 state[PLR_SHOT_STATE_BYTES];
    PlrSaveShotState(state);
    // The test only finds the point and changes nothing.
    EXPECT_EQ(DrpStartDrop(1, 1), 1);
    u8 after[PLR_SHOT_STATE_BYTES];
    PlrSaveShotState(after);
    EXPECT_EQ(std::memcmp(state, after, sizeof state), 0);
    EXPECT_EQ(PlrGetBallLie(), lie);
    EXPECT_FALSE(Shown(DRP_WID_PANEL));

    ASSERT_EQ(DrpStartDrop(1, 0), 1);
    EXPECT_EQ(BallYard(), expected);
    i32 ball[3], point[3];
    PlrGetBallPosition(ball);
    DrpPointBehind(expected, point);
    EXPECT_EQ(ball[0], point[0]);
    EXPECT_EQ(ball[2], point[2]);
    EXPECT_EQ(ball[1], TerGroundHeight(ball));
    EXPECT_NE(PlrGetBallLie() & LIE_IN_PLAY, 0);
    EXPECT_TRUE(Shown(DRP_WID_PANEL));
    EXPECT_FALSE(Enabled(DRP_WID_PANEL)) << "it would take its controls' clicks";
    EXPECT_TRUE(Offered(DRP_WID_CONFIRM));
    EXPECT_TRUE(Offered(DRP_WID_CANCEL));
    EXPECT_FALSE(Shown(DRP_WID_FORWARD)) << "no legal yard nearer the hole";
    EXPECT_TRUE(Offered(DRP_WID_BACKWARD));
    EXPECT_FALSE(Shown(GAM_WID_PLAYWINDOW));
    DrpHidePanel();
  }
}

TEST_F(DropTest, TheSearchesStepOverIllegalYardsAndStopAtTheirEnds) {
  StartHole();
  InPlay({{2, 3}, {6, 8}, {12, 12}});
  BallAtReference();
  ASSERT_EQ(DrpStartDrop(1, 1), 1);
  const struct {
    const char* what;
    i32 from;
    bool farther;
    i32 found;  // 0: none
  } cases[] = {
      {"towards the hole from 12", 12, false, 8},
      {"towards the hole from 6", 6, false, 3},
      {"towards the hole from 2: never the reference point", 2, false, 0},
      {"towards the hole from 1", 1, false, 0},
      {"away from 3", 3, true, 6},
      {"away from 8", 8, true, 12},
      {"away from 0", 0, true, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    i32 from[3], out[3];
    DrpPointBehind(c.from, from);
    u16 photo = 0;
    const u16 found =
        c.farther ? DrpSearchFarther(from, out, &photo) : DrpSearchNearer(from, out, &photo);
    EXPECT_EQ(found, c.found ? 1 : 0);
    if (c.found) {
      EXPECT_EQ(DrpYardCount(out), c.found);
      EXPECT_NE(photo, 0);
    }
  }
  i32 limit = 0;
  EXPECT_EQ(DrpGetOutwardLimit(&limit), 0) << "no outward search has run out of yards";
}

TEST_F(DropTest, AnOutwardSearchThatRunsOutOfYardsRemembersWhereItStarted) {
  StartHole();
  InPlay({{1, 12}});
  BallAtReference();
  ASSERT_EQ(DrpStartDrop(1, 1), 1);
  i32 from[3], out[3];
  u16 photo = 0;
  DrpPointBehind(12, from);
  EXPECT_EQ(DrpSearchFarther(from, out, &photo), 0);
  i32 limit = 0;
  ASSERT_EQ(DrpGetOutwardLimit(&limit), 1);
  EXPECT_EQ(limit, 12);
  // Yard 20 becomes legal: a later search from yard 5 looks no farther than 12, and finds
  // yard 9 only once it is legal.
  InPlay({{1, 5}, {20, 20}});
  DrpPointBehind(5, from);
  EXPECT_EQ(DrpSearchFarther(from, out, &photo), 0);
  InPlay({{1, 5}, {9, 9}, {20, 20}});
  EXPECT_EQ(DrpSearchFarther(from, out, &photo), 1);
  EXPECT_EQ(DrpYardCount(out), 9);
  EXPECT_EQ(DrpGetOutwardLimit(&limit), 1);
  EXPECT_EQ(limit, 12);
  // A new drop forgets the limit.
  InPlay({{20, 20}});
  ASSERT_EQ(DrpStartDrop(1, 1), 1);
  EXPECT_EQ(DrpGetOutwardLimit(&limit), 0);
  // Nothing legal at all within 1000 yards: no drop, and the limit is the start.
  InPlay({});
  EXPECT_EQ(DrpStartDrop(1, 1), 0);
  ASSERT_EQ(DrpGetOutwardLimit(&limit), 1);
  EXPECT_EQ(limit, 0);
}

TEST_F(DropTest, ADropFromTheBallIsRefusedOnTheFirstShotOfAHole) {
  StartHole();
  InPlay({{1, 60}});
  BallAtReference();
  i32 ball[3];
  PlrGetBallPosition(ball);
  for (u16 shot : {u16{0}, u16{1}}) {
    PlrSetShotNumber(shot);
    EXPECT_EQ(DrpStartDrop(1, 1), 0) << shot;
    EXPECT_EQ(DrpStartDrop(1, 0), 0) << shot;
    i32 after[3];
    PlrGetBallPosition(after);
    EXPECT_EQ(std::memcmp(ball, after, sizeof ball), 0);
    EXPECT_FALSE(Shown(DRP_WID_PANEL));
  }
  PlrSetShotNumber(2);
  EXPECT_EQ(DrpStartDrop(1, 1), 1);
}

// Confirming and cancelling a drop of either mode, for a human and a recorded player.
TEST_F(DropTest, ConfirmAddsThePenaltyAndCancelPutsTheBallBack) {
  const struct {
    const char* what;
    u16 mode;
    bool confirm;
    u16 strokes;  // added to the shot number
  } cases[] = {
      {"confirming a drop from the ball", DRP_MODE_FROM_BALL, true, 1},
      {"confirming a drop after a ball out of play", DRP_MODE_OUT_OF_PLAY, true, 2},
      {"cancelling a drop from the ball", DRP_MODE_FROM_BALL, false, 0},
      {"cancelling a drop after a ball out of play", DRP_MODE_OUT_OF_PLAY, false, 0},
  };
  StartHole();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    LoadHole(1, &photo_);
    PlrSetShotNumber(3);
    InPlay({{4, 60}, {-60, 0}}, kReference);
    i32 start[3];
    if (c.mode == DRP_MODE_FROM_BALL) {
      BallAtReference();
    } else {
      Along(kReference - 20, start);  // in play, nearer the pin
      BallAt(start);
      FlightOutOfPlay();
    }
    i32 before[3];
    PlrGetBallPosition(before);
    const u16 lie = PlrGetBallLie(), rest_lie = PhyGetRestLie();
    WriteShotEntries(player_, CrsGetCurrentHole(), {{SHT_NORMAL, 0}, {SHT_NORMAL, 0}});
    const std::string file = TempFile();
    if (c.mode == DRP_MODE_FROM_BALL) {
      GamSetAfterShotMode(0);
      WinSendMessageByID(WID_OPTIONSBOX, MSG_CLICK, 0, 0);
      ASSERT_TRUE(WinIsWindowIDInUse(GAM_CMD_DROP_BACK)) << "the options box offers the drop";
      Click(GAM_CMD_DROP_BACK);
    } else {
      i32 rest[3];
      PhyGetRestPosition(rest);
      ASSERT_EQ(GamShowShotResult(rest, rest_lie), 0);
      ASSERT_TRUE(Enabled(GAM_WID_DROP));
      WinSendMessageByID(GAM_WID_DROP, MSG_COMMAND, CMD_TOGGLE_CLICKED, 0);
    }
    EXPECT_EQ(DrpGetMode(), c.mode);
    ASSERT_TRUE(Offered(DRP_WID_CONFIRM));
    EXPECT_EQ(BallYard(), 4);
    Click(DRP_WID_BACKWARD);
    EXPECT_EQ(BallYard(), 5);
    const u16 shot = PlrGetShotNumber();
    Click(c.confirm ? DRP_WID_CONFIRM : DRP_WID_CANCEL);
    EXPECT_EQ(PlrGetShotNumber(), shot + c.strokes);
    EXPECT_FALSE(Shown(DRP_WID_PANEL));
    EXPECT_FALSE(Shown(DRP_WID_CONFIRM));
    i32 ball[3];
    PlrGetBallPosition(ball);
    if (c.confirm) {
      EXPECT_EQ(BallYard(), 5);
      EXPECT_EQ(GamGetAfterShotMode(), 0);
      EXPECT_FALSE(PlrGetPreviousPosition(nullptr));
      EXPECT_TRUE(Shown(GAM_WID_PLAYWINDOW)) << "the next shot is prepared";
      // Last, since reading a shot's entry restores that shot: the drop button's entry (after a
      // ball out of play), then the drop back of the yard count less one.
      const u16 drop_back = c.mode == DRP_MODE_FROM_BALL ? 3 : 4;
      if (c.mode == DRP_MODE_OUT_OF_PLAY) {
        EXPECT_EQ(EntryKind(3), SHT_DROP);
      }
      EXPECT_EQ(EntryKind(drop_back), SHT_DROPBACK);
      EXPECT_EQ(SvrGetDropBackSteps(), 4);
    } else {
      EXPECT_EQ(TempFile(), file) << "the file as it was before the drop";
      EXPECT_EQ(std::memcmp(ball, before, sizeof ball), 0);
      EXPECT_EQ(PlrGetBallLie(), lie);
      EXPECT_EQ(PhyGetRestLie(), rest_lie);
      if (c.mode == DRP_MODE_FROM_BALL) {
        EXPECT_TRUE(Shown(GAM_WID_PLAYWINDOW));
      } else {
        // The bar again, for the same rest and lie, offering the drop.
        ASSERT_TRUE(Shown(WID_AFTERSHOTBAR));
        EXPECT_TRUE(Enabled(GAM_WID_DROP));
        EXPECT_FALSE(Shown(WID_GOLFERSPRITE));
        u16 bar = WinGetWinHandleFromWindowID(WID_AFTERSHOTBAR);
        WinDestroyWindow(&bar);
      }
    }
  }
}

TEST_F(DropTest, BackToThePreviousPositionAddsAStrokeAndPlaysFromThere) {
  StartHole();
  InPlay({{-60, 60}});
  i32 previous[3], ball[3];
  Along(kReference + 30, previous);
  BallAt(previous);
  PlrSavePreviousState();
  BallAtReference();
  const u16 shot = PlrGetShotNumber();
  WinSendMessageByID(WID_OPTIONSBOX, MSG_CLICK, 0, 0);
  ASSERT_TRUE(WinIsWindowIDInUse(GAM_CMD_PREVIOUS)) << "the options box offers the move back";
  Click(GAM_CMD_PREVIOUS);
  PlrGetBallPosition(ball);
  EXPECT_EQ(ball[0], previous[0]);
  EXPECT_EQ(ball[2], previous[2]);
  EXPECT_EQ(PlrGetShotNumber(), shot + 1);
  EXPECT_TRUE(Shown(GAM_WID_PLAYWINDOW));
  // Nothing more to go back to.
  EXPECT_EQ(DrpHasPreviousPosition(), 0);
  DrpReplayFromPrevious();
  EXPECT_EQ(PlrGetShotNumber(), shot + 1);
}

TEST_F(DropTest, TheStepButtonsAndKeysMoveOneLegalYardAndHideAtTheEnds) {
  StartHole();
  InPlay({{2, 2}, {5, 6}, {9, 9}});
  BallAtReference();
  DrpSetMode(DRP_MODE_FROM_BALL);
  ASSERT_EQ(DrpStartDrop(1, 0), 1);
  ASSERT_EQ(BallYard(), 2);
  const struct {
    const char* what;
    u16 wid, message, key;
    i32 yard;
    bool forward, backward;  // offered after it
  } steps[] = {
      {"a click away from the hole", DRP_WID_BACKWARD, MSG_CLICK, 0, 5, true, true},
      {"the down key on the cancel button", DRP_WID_CANCEL, MSG_KEY, DRP_KEY_DOWN, 6, true, true},
      {"the down key on a step button", DRP_WID_FORWARD, MSG_KEY, DRP_KEY_DOWN, 9, true, false},
      {"left on the confirm button changes nothing", DRP_WID_CONFIRM, MSG_KEY, DRP_KEY_LEFT, 9,
       true, false},
      {"right on a step button changes nothing", DRP_WID_BACKWARD, MSG_KEY, DRP_KEY_RIGHT, 9, true,
       false},
      {"the up key on the confirm button", DRP_WID_CONFIRM, MSG_KEY, DRP_KEY_UP, 6, true, true},
      {"a click towards the hole", DRP_WID_FORWARD, MSG_CLICK, 0, 5, true, true},
      {"the up key on a step button", DRP_WID_BACKWARD, MSG_KEY, DRP_KEY_UP, 2, false, true},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.what);
    WinSendMessageByID(s.wid, s.message, s.key, 0);
    EXPECT_EQ(BallYard(), s.yard);
    EXPECT_EQ(Offered(DRP_WID_FORWARD), s.forward);
    EXPECT_EQ(Offered(DRP_WID_BACKWARD), s.backward);
    EXPECT_NE(PlrGetBallLie() & LIE_IN_PLAY, 0);
    EXPECT_TRUE(Offered(DRP_WID_CONFIRM));
  }
  // Escape on the cancel button cancels.
  const u16 shot = PlrGetShotNumber();
  Key(DRP_WID_CANCEL, DRP_KEY_ESCAPE);
  EXPECT_FALSE(Shown(DRP_WID_PANEL));
  EXPECT_EQ(BallYard(), 0);
  EXPECT_EQ(PlrGetShotNumber(), shot);
}

TEST_F(DropTest, TheConfirmAndCancelButtonsLightUpUnderThePointer) {
  StartHole();
  for (u16 wid : {DRP_WID_CONFIRM, DRP_WID_CANCEL}) {
    const u16 window = WinGetWinHandleFromWindowID(wid);
    WinSendMessage(window, MSG_MOUSEENTER, 0, 0);
    EXPECT_EQ(WinGetTextRecord(window)->text_colour, 47) << wid;
    WinSendMessage(window, MSG_MOUSELEAVE, 0, 0);
    EXPECT_EQ(WinGetTextRecord(window)->text_colour, 32) << wid;
  }
}

// A recorded player's drop replays the steps of its stored count: the yard count confirmed less
// one. Yards 1 to 3 are out of play, so the first legal yard is 4 and a drop confirmed at yard
// 6 stores 5 steps; clicking the backward step five times would leave the ball at yard 9.

TEST_F(DropTest, ARecordedDropIsReplayedToTheYardThePlayerConfirmed) {
  const struct {
    const char* what;
    bool through_options_box;  // a drop back from the ball, else a drop after a ball out of play
    u16 steps;
    std::vector<YARDS> in_play;
    i32 yard;  // where the drop is confirmed
  } cases[] = {
      {"after a ball out of play, confirmed at yard 6", false, 5, {{-60, 0}, {4, 60}}, 6},
      {"from the ball, confirmed at yard 6", true, 5, {{-60, 0}, {4, 60}}, 6},
      {"a stored count of 0", false, 0, {{-60, 0}, {4, 60}}, 4},
      {"from the ball with a stored count of 0", true, 0, {{-60, 0}, {4, 60}}, 4},
      {"yard 6 is no longer legal: the next legal yard", false, 5, {{-60, 0}, {4, 4}, {7, 60}}, 7},
      {"the farther search finds nothing: where the ball stands", true, 5, {{-60, 0}, {4, 5}}, 5},
  };
  StartHole(false);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    LoadHole(1, &photo_);
    PlrSetShotNumber(3);
    InPlay(c.in_play);
    const u16 shot = PlrGetShotNumber();
    if (c.through_options_box) {
      // The third entry, which the play window's click reads, is the drop back.
      WriteShotEntries(player_, CrsGetCurrentHole(),
                       {{SHT_NORMAL, 0}, {SHT_NORMAL, 0}, {SHT_DROPBACK, c.steps}});
      BallAtReference();
      Click(GAM_WID_PLAYWINDOW);
    } else {
      // The drop of the third shot, then its drop back.
      WriteShotEntries(player_, CrsGetCurrentHole(),
                       {{SHT_NORMAL, 0}, {SHT_NORMAL, 0}, {SHT_DROP, 0}, {SHT_DROPBACK, c.steps}});
      i32 start[3];
      Along(kReference - 20, start);
      BallAt(start);
      FlightOutOfPlay();
      i32 rest[3];
      PhyGetRestPosition(rest);
      ASSERT_EQ(GamReplayRecordedShot(rest, PhyGetRestLie(), SHT_DROP), 0);
    }
    EXPECT_EQ(BallYard(), c.yard);
    EXPECT_FALSE(Shown(DRP_WID_PANEL)) << "confirmed";
    EXPECT_EQ(PlrGetShotNumber(), shot + (c.through_options_box ? 1 : 2));
    EXPECT_EQ(SvrGetDropBackSteps(), c.steps);
  }
  // A recorded player writes and removes no entry: the file is as the round left it.
  const std::string recorded = TempFile();
  ASSERT_FALSE(recorded.empty());
  LoadHole(1, &photo_);
  PlrSetShotNumber(3);
  InPlay({{-60, 0}, {4, 60}});
  BallAtReference();
  DrpSetMode(DRP_MODE_OUT_OF_PLAY);
  ASSERT_EQ(DrpStartDrop(1, 0), 1);
  Click(DRP_WID_CANCEL);
  u16 bar = WinGetWinHandleFromWindowID(WID_AFTERSHOTBAR);
  WinDestroyWindow(&bar);
  ASSERT_EQ(DrpStartDrop(1, 0), 1);
  Click(DRP_WID_CONFIRM);
  EXPECT_EQ(TempFile(), recorded);
}

TEST_F(DropTest, TheReplayNeverClicksMoreThanItsCount) {
  StartHole();
  InPlay({{1, 60}});
  BallAtReference();
  const struct {
    u16 steps;
    i32 yard;
  } cases[] = {{0, 1}, {1, 2}, {3, 4}, {10, 11}};
  DrpSetMode(DRP_MODE_FROM_BALL);
  for (const auto& c : cases) {
    ASSERT_EQ(DrpStartDrop(1, 0), 1);
    ASSERT_EQ(BallYard(), 1);
    DrpReplaySteps(c.steps);
    EXPECT_EQ(BallYard(), c.yard) << c.steps;
    Click(DRP_WID_CANCEL);
  }
}
}  // namespace
