// The scoring module: the aim angle and the stance it chooses, the automatic club choice on a
// table of distances of our own, the bag queries, the gimmie, strokes and points by match
// type, the standings, and match play (the opponent, the hole's result, closing a hole, a
// decided match).
#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/memory.h"
#include "core/paths.h"
#include "core/settings.h"
#include "course/areas.h"
#include "course/ground.h"
#include "course/provider.h"
#include "course/views.h"
#include "game/commentary/engine.h"
#include "game/game.h"
#include "game/handicap.h"
#include "game/scoring.h"
#include "scoring_fixture.h"
#include "swing/catalogue.h"
#include "swing/clubs.h"
#include "swing/distances.h"
#include "swing/impact.h"
#include "swing/shot.h"
#include "tools/kit/course/files.h"
#include "tools/kit/formats/groundfx.h"
#include "tools/kit/golfer/swing.h"

namespace {
// One metre in 16.16 fixed point. The longest distance used here, 400 * M = 26,214,400, still fits
// an i32.
const i32 M = 65536;
const f64 kDegree = 3.14159265358979 / 180;

// Shifts bind tighter than |, so the word is the in-play flag, the ground kind from bit 8 up, and
// the material in the low byte. The ground is derived from the material, so the two can't
// disagree.
u16 Lie(u8 material) {
  return static_cast<u16>(LIE_IN_PLAY | TerGroundOfMaterial(material) << 8 | material);
}
bool ChipMode() {
  u16 stance;
  PlrGetStanceWord(&stance);
  return (stance & PLR_STANCE_CHIP) != 0;
}

// ---- aim and stance ----

class AimTest : public ScoringTest {
 protected:
  void SetUp() override {
    ScoringTest::SetUp();
    // The aim tests turn screen columns into bearings, so the viewport and the camera must both be
    // set before a column is asked for.
    CamSetViewport(640, 480, 0, 0, 0);
    // The eye at the origin 1.7 m up, looking along -z.
    const i32 eye[3] = {0, static_cast<i32>(1.7 * M), 0}, target[3] = {0, 0, -50 * M};
    CamLookAt(eye, target, 1.2f, 0);
  }
  // The ball on the bearing from the eye, 10 m out, and the pin on the bearing from the ball:
  // the pin's own column aims at it.
  static void Place(f64 from_eye, f64 toward, i32 ball[3], f64 pin_distance = 5) {
    // Bearing 0 is straight ahead along -z and positive bearings are to the right, hence the minus
    // on the cosine: 20 degrees gives x = 3.42 m and z = -9.40 m.
    ball[0] = static_cast<i32>(10 * std::sin(from_eye * kDegree) * M);
    ball[1] = 0;
    ball[2] = static_cast<i32>(-10 * std::cos(from_eye * kDegree) * M);
    // The default 5 m is shorter than the ball's 10 m, which keeps the pin in front of the eye
    // even when the aim points almost back at it. From -20 toward 170.5 the pin lands at about z =
    // -4.5 m; at 20 m it would be behind the camera and its column would mean nothing.
    const i32 pin[3] = {ball[0] + static_cast<i32>(pin_distance * std::sin(toward * kDegree) * M),
                        0,
                        ball[2] - static_cast<i32>(pin_distance * std::cos(toward * kDegree) * M)};
    CrsSetPinPosition(pin);
  }
};

// The angle is the aim's bearing less the eye's, brought into -180..180 and truncated toward
// zero on both sides; the photo choice takes it from the player service.
TEST_F(AimTest, TheAngleIsBroughtIntoAHalfTurnEitherWayAndTruncatedTowardZero) {
  // The last row tells truncation from flooring: -10.7 must give -10, not -11, mirroring the 10 of
  // 10.7. The bearings keep a fraction because the pin's column is a whole pixel, so the bearing
  // recovered from it is slightly off, and a whole-degree aim could tip either way.
  const struct {
    f64 from_eye, toward;
    i32 angle;
  } cases[] = {
      {-20, 170.5, -169},  // 190.5 is -169.5
      {20, -170.5, 169},   // -190.5 is 169.5
      {0, 10.7, 10},      {0, -10.7, -10}, {0, -170.4, -170},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.toward);
    i32 ball[3];
    Place(c.from_eye, c.toward, ball);
    EXPECT_EQ(PlrGetAimAngle(ball, static_cast<u16>(CamPinScreenX(0))), c.angle);
  }
  // Comparing the pointers shows the service uses this very function, so the cases above hold for
  // its callers too.
  EXPECT_EQ(PrvPlayer()->aim_angle, &PlrGetAimAngle);
}

// The full club mask lets the swing serve any club, which leaves the filmed angle as the only
// thing that tells the test's three swings apart.
SWING_INFO Swing(u8 id, i16 angle) {
  SWING_INFO s{};
  s.identity = {{'I', 'R'}, angle, 0, 0, 40, -12, 50, id};
  s.linkage = DemoOneSwingLinkage();
  s.club_mask = ~0u;
  return s;
}

// The stance is the swing the lie gives for the aim marker's angle, the aim its bearing in
// whole degrees: a right-handed golfer aiming right stands as the swing filmed turned left.
TEST_F(AimTest, TheStanceIsTheSwingForTheAimMarkersAngle) {
  // The swing path and the installed list must be in the settings, and the catalogue on disk,
  // before the swing info is loaded.
  LoadSettings({"[Directories]", "SwingDataPath=C:\\SWINGS", "[Installed]", "Swings=M01"});
  WriteFile("SWINGS/MPLR0001/SWING.BIN",
            DemoEncodeSwingCatalogue(SWG_VERSION, 255, {Swing(7, -20), Swing(8, 0), Swing(9, 20)}));
  ASSERT_EQ(SwgLoadSwingInfo(1), 0);
  TerBuildSplineTable();
  std::string bytes, error;
  ASSERT_TRUE(DemoEncodeLnd(
      {{-64 * M, -64 * M, 32, 32, 18, 18}}, [](i32, i32) { return 0; }, &bytes, &error))
      << error;
  MEMHANDLE ground = 0;
  void* p = nullptr;
  // The surface is used through its handle, so the block has to outlive all the cases and is freed
  // only after the loop.
  ASSERT_EQ(MemAllocateMemory(static_cast<u32>(bytes.size()), &ground, &p, MID_DATA, 0), 0);
  std::memcpy(p, bytes.data(), bytes.size());
  ASSERT_EQ(TerUseGroundSurface(ground), 1);
  ASSERT_EQ(PlrSelect(AddPlayer(100), 0), 0);

  // The sign flips between aim and filmed angle: aiming 17 to the right looks for a swing near
  // -17, and swing 7 at -20 is closer than swing 8 at 0. An aim of 3 is closest to swing 8. The
  // expected aim drops the fraction, 17.4 to 17 and -17.4 to -17.
  const struct {
    f64 toward;
    u16 swing;
    i16 aim;
  } cases[] = {{17.4, 7, 17}, {-17.4, 9, -17}, {3.4, 8, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.toward);
    i32 ball[3];
    // With the ball straight ahead of the eye, the eye's bearing is 0 and the angle for the swing
    // equals the aim's own bearing.
    Place(0, c.toward, ball, 20);
    PlrSetBallPosition(ball);
    // The marker takes the pin's column, so the aim runs through the pin. Ball and marker are both
    // set before the update, which works from them.
    GamSetAimMarkerX(static_cast<u16>(CamPinScreenX(0)));
    u16 swing = 0;
    PlrUpdateStanceAndAim(CLB_5I, &swing);
    EXPECT_EQ(swing, c.swing);
    EXPECT_EQ(PlrGetStanceSwing(), c.swing);
    EXPECT_EQ(PlrCurrentSlot()->aim_bearing, c.aim);
    // The attribute is compared as an i16 so that an aim to the left, such as -17, keeps its sign.
    EXPECT_EQ(static_cast<i16>(PlrGetAttribute(30, 0)), c.aim);
  }
  MemFreeMemory(&ground);
}

// ---- clubs ----

class ClubChoiceTest : public ScoringTest {
 protected:
  // Every ground at full power, and course 1's distances: club c goes 230 - 10 c metres.
  void SetUp() override {
    ScoringTest::SetUp();
    // The demo tables are changed only in the first power cell of each row, and must be written
    // before they are loaded.
    DEMO_GROUND_EFFECTS effects = DemoGroundEffects();
    for (DEMO_GROUND_SECTION& g : effects.grounds)
      for (auto& row : g.power.cells) row[0] = "100";
    WriteGroundEffects(&effects);
    ClbLoadGroundEffects();
    // The distances file lists one line per club up to the putter, then the putter's 26 m, then
    // the putts of 1 to 26 m, then the end mark. All distances are 16.16 metres written as decimal
    // text.
    std::string text = "ClubMaxDistances of each club\r\n";
    for (i32 c = 0; c < CLB_PUTT; ++c) text += std::to_string((230 - 10 * c) * M) + "\r\n";
    text += std::to_string(26 * M) + "\r\nDistances of the putts\r\n";
    for (i32 k = 1; k <= 26; ++k) text += std::to_string(k * M) + "\r\n";
    std::string scrambled, error;
    ASSERT_TRUE(DemoScramble(text + "End\r\n", &scrambled, &error)) << error;
    WriteFile("DISC/course01/GENERAL/01_066.CFG", scrambled);
    // The table is found by path, course and dryness: the file name carries course 1 and 066, so
    // the dryness must be 66, and the course is marked as not installed to have it read from the
    // disc path. All of this has to precede the load.
    PthSetPath(PTH_CD, "DISC\\");
    CfgClearCourseInstalled(1);
    GopSetOption(GOP_WEATHER_DRYNESS, 66);
    ClbLoadDistances();
    // Guards the setup: 100 m is 230 - 10 * 13, so a table that was not read, or is shifted by a
    // line, stops the test here rather than in a puzzling club choice.
    ASSERT_EQ(ClbGetMaxDistance(CLB_7I), 100 * M);
    ASSERT_EQ(PlrSelect(AddPlayer(100), 0), 0);
  }
};

TEST_F(ClubChoiceTest, TheLieCapsTheDistanceAndTheNearestClubInTheBagIsChosen) {
  const u32 kWoods2To5 = 1u << CLB_2W | 1u << CLB_3W | 1u << 3 | 1u << CLB_5W;
  // The 250 m fairway rows are a pair: the distance is cut to the 3 wood's, and with the 2 to 5
  // woods out of the bag the driver is the nearest club left. The two chip-distance rows differ
  // only in that limit, which moves the stance and not the club.
  const struct {
    const char* name;
    u8 material;
    i32 distance;    // to the pin, 16.16 metres
    u32 out_of_bag;  // clubs taken out
    u16 chip_distance;
    u16 no_auto;
    u8 club;
    bool chip;
  } cases[] = {
      {"the green", PLR_MAT_GREEN, 200 * M, 0, 0, 0, CLB_PUTT, false},
      {"the apron, near", PLR_MAT_APRON, 5 * M, 0, 0, 0, CLB_PUTT, false},
      {"the apron, far", PLR_MAT_APRON, 150 * M, 0, 9000, 0, CLB_PUTT, false},
      {"40 m in sand: the sand wedge", 8, 40 * M, 0, 0, 0, CLB_SW, true},
      {"40 m in sand without it: nearest 42 m", 8, 40 * M, 1u << CLB_SW, 0, 0, CLB_PW, true},
      {"fairway, beyond the 3 wood: cut to it", 4, 250 * M, 0, 0, 0, CLB_3W, false},
      {"fairway without the 2 to 5 woods: the driver", 4, 250 * M, kWoods2To5, 0, 0, CLB_1W, false},
      {"tee: no cap, the driver even out of the bag", PLR_MAT_TEE, 400 * M, 1u << CLB_1W, 0, 0,
       CLB_1W, false},
      {"60.4 m, chip distance 4580", 4, 3770149, 0, 4580, 0, CLB_PW, false},
      {"60.4 m, chip distance 6500", 4, 3770149, 0, 6500, 0, CLB_PW, true},
      {"the player chooses: kept", 4, 150 * M, 0, 0, 1, CLB_5I, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PLAYER_SLOT* s = PlrCurrentSlot();
    // The bag is rebuilt for each case before clubs are taken out, so a club removed for one row
    // is back for the next.
    s->profile.bag = PLR_NEW_BAG | 1u << CLB_2W | 1u << 3 | 1u << CLB_1I;
    s->profile.bag &= ~c.out_of_bag;
    s->profile.chip_distance = c.chip_distance;
    PlrSetAttribute(4, c.no_auto);
    PlrSetBallLie(Lie(c.material));
    // The 5 iron and the chip stance are leftovers planted on purpose. Only the last row expects
    // both to survive; in the others the 5 iron must be replaced.
    PlrSetClub(CLB_5I);
    PlrSetStanceWord(PLR_STANCE_CHIP);  // cleared by the choice unless it keeps the club
    s->distance_to_pin = c.distance;
    EXPECT_EQ(PlrAutoSelectClub(), c.club);
    EXPECT_EQ(PlrGetClub(), c.club);
    // A chip is also expected where the club does change, in the two sand rows and with chip
    // distance 6500, so a set flag does not by itself mean the choice was skipped.
    EXPECT_EQ(ChipMode(), c.chip);
  }
}

TEST_F(ScoringTest, TheBagIsCountedInClubOrder) {
  ASSERT_EQ(PlrSelect(AddPlayer(100), 0), 0);
  PLAYER_SLOT* s = PlrCurrentSlot();
  s->profile.bag = 1u << CLB_3W | 1u << CLB_7I | 1u << CLB_PUTT;
  // The count starts at 1 and follows club order, not the order the bits were written in. Both 0
  // and a number past the last club give CLB_ALL.
  const struct {
    u16 n, club;
  } nth[] = {{0, CLB_ALL}, {1, CLB_3W}, {2, CLB_7I}, {3, CLB_PUTT}, {4, CLB_ALL}};
  for (const auto& c : nth) EXPECT_EQ(PlrNthClubInBag(c.n), c.club) << c.n;
  EXPECT_EQ(PlrHasClub(CLB_7I), 1);
  EXPECT_EQ(PlrHasClub(CLB_8I), 0);
  PlrSetClub(CLB_PUTT);
  // Unlike the lookup above, this index starts at 0, so the putter, third in the bag, is 2. A club
  // missing from the bag also gives 0, the same answer as the first club.
  EXPECT_EQ(PlrClubIndexInBag(), 2);
  PlrSetClub(CLB_8I);  // not in the bag
  EXPECT_EQ(PlrClubIndexInBag(), 0);
  s->profile.bag = 0;
  // With an empty bag even the first club is answered with 0, so callers can't rely on CLB_ALL to
  // notice it.
  EXPECT_EQ(PlrNthClubInBag(1), 0);
  // The pairs sit on the borders: 0 to 6, 7 to 16, then 17 and 18 each a category alone.
  const u16 categories[][2] = {{0, 0}, {6, 0}, {7, 1}, {16, 1}, {17, 2}, {18, 3}};
  for (const auto& c : categories) EXPECT_EQ(PlrClubCategory(c[0]), c[1]) << c[0];
}

// Gimmie 61 is 0.61 m, compared as 16.16 metres truncated.
TEST_F(ScoringTest, TheGimmieIsStrictlyNearerThanItsDistanceAndNeverForAHoledBall) {
  ASSERT_EQ(PlrSelect(AddPlayer(100), 0), 0);
  const i32 pin[3] = {0, 0, 0};
  CrsSetPinPosition(pin);
  // The mask keeps the top bit and the material byte, and the ground kind between them is replaced
  // by holed.
  const u16 green = Lie(PLR_MAT_GREEN), holed = (green & 0x80FF) | PLR_GND_HOLED << 8;
  // Both sides truncate alike: 0.61 m is 39976.96, stored as 39976 for ball and gimmie, so the
  // equal distance is refused, while 0.60 m (39321) passes. A gimmie of 0 gives nothing, since no
  // distance is below 0, and a holed ball is refused even at distance 0.
  const struct {
    u8 gimmie;
    f64 metres;
    u16 lie;
    u16 within;
  } cases[] = {
      {61, 0.60, green, 1}, {61, 0.61, green, 0}, {61, 0, holed, 0},
      {0, 0.05, green, 0},  {16, 0.15, green, 1}, {16, 0.16, green, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.metres);
    PlrSetGimmieDistance(c.gimmie);
    BALL_STATE* ball = PhyGetBallState();
    // With the pin at the origin and only z set, the distance is exactly the z offset and no
    // square root can blur the borderline cases.
    ball->rest[0] = ball->rest[1] = 0;
    ball->rest[2] = -static_cast<i32>(c.metres * M);
    ball->rest_lie = c.lie;
    EXPECT_EQ(PlrIsWithinGimmie(), c.within);
  }
}

// ---- the scoring of a hole ----

TEST_F(ScoringTest, PointsFollowTheMatchType) {
  ASSERT_EQ(PlrSelect(AddPlayer(100), 0), 0);
  // The expected points below rest on these two pars, so a change to the test course shows up here
  // first.
  ASSERT_EQ(Par(1), 4);
  ASSERT_EQ(Par(4), 5);
  // Stableford points are par - strokes + 2, floored at 0: 7 strokes on the par 4 give -1, so 0; 2
  // strokes on the par 5 give 5. Stroke play returns the strokes themselves, and types 3 and 4
  // give 0.
  const struct {
    u16 match_type, hole;
    i8 strokes;
    i16 points;
  } cases[] = {
      {MTY_STABLEFORD, 1, 7, 0},
      {MTY_STABLEFORD, 1, 1, 5},
      {MTY_STABLEFORD, 4, 2, 5},
      {MTY_STABLEFORD, 1, 9, 0},  // not below 0
      {MTY_STROKEPLAY, 1, 6, 6},
      {3, 1, 3, 0},
      {4, 4, 3, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.match_type * 100 + c.strokes);
    GopSetOption(GOP_MATCH_TYPE, c.match_type);
    PlrCurrentSlot()->strokes[c.hole - 1] = c.strokes;
    EXPECT_EQ(PlrGetHolePoints(c.hole), c.points);
  }
}

// The running score: strokes less par in stroke play, the points in the other types; with
// handicaps the net strokes.
TEST_F(ScoringTest, AHoleResultStoresTheStrokesAndMovesTheRunningScore) {
  // 28 strokes are one on each of the 18 holes and a second on the 10 hardest, so index 13
  // receives just one.
  const u16 slot = AddPlayer(280);  // course handicap 28: 2 strokes on indexes 1..10
  // Adding a player does not select him, so there is no current player yet and setting a score
  // must be fatal.
  EXPECT_NE(
      FatalText([] { PlrSetHoleScore(4); }).find("Requesting info from invalid current player!"),
      std::string::npos);
  Course(7200, 113, 72);  // again, after the fatal error's shutdown
  ASSERT_EQ(PlrSelect(slot, 0), 0);
  const struct {
    u16 match_type, handicaps, hole, shot;
    i16 total;  // after the hole, from 0
  } cases[] = {
      {MTY_STROKEPLAY, 0, 1, 6, 2},   // par 4
      {MTY_STROKEPLAY, 0, 4, 4, -1},  // par 5
      {MTY_STROKEPLAY, 1, 1, 6, 0},   // net 4
      {MTY_STABLEFORD, 0, 2, 4, 1},   // par 3: 3 - 4 + 2
      {MTY_STABLEFORD, 1, 13, 5, 2},  // par 4, stroke index 13: one stroke, net 4
      {3, 0, 1, 2, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.hole * 100 + c.match_type * 10 + c.handicaps);
    GopSetOption(GOP_MATCH_TYPE, c.match_type);
    GopSetOption(GOP_USE_HANDICAPS, c.handicaps);
    PLAYER_SLOT* s = PlrCurrentSlot();
    // Recording adds to the running score, so it goes back to 0 before each case to make the total
    // that of one hole.
    s->running_score = 0;
    PlrSetHoleNumber(c.hole);
    // The shot number is where the recorded strokes come from; nothing else passes them in.
    PlrSetShotNumber(c.shot);
    PlrRecordHoleResult();
    // The stored strokes stay gross even with handicaps: in the third case 6 is stored although
    // the total counts a net 4.
    EXPECT_EQ(PlrGetHoleScore(c.hole), static_cast<i8>(c.shot));
    EXPECT_EQ(PlrGetScoreTotal(), c.total);
  }
  // The last case left the total at 0, so the sum is -3.
  PlrAddToScoreTotal(-3);
  EXPECT_EQ(PlrGetScoreTotal(), -3);
  // Hole numbers run from 1 to 18; on either side of that range the score reads as 0.
  EXPECT_EQ(PlrGetHoleScore(0), 0);
  EXPECT_EQ(PlrGetHoleScore(19), 0);
}

// ---- standings ----

TEST_F(ScoringTest, StandingsPutTheBetterTotalFirstAndTiesInPlayOrder) {
  for (u16 n = 0; n < 3; ++n) AddPlayer(100);
  PlrAssignPlayOrder();
  // Stroke play ranks the lowest total first and the other two types the highest, so 3 comes last
  // or first. The tied slots 1 and 2 keep their play order in both directions.
  const i16 totals[] = {3, -1, -1};
  for (u16 slot = 0; slot < 3; ++slot) PlrSlotAt(slot)->running_score = totals[slot];
  // The last player is selected so that the check on the current index can show that asking for a
  // standing leaves the selection alone.
  ASSERT_EQ(PlrSelect(2, 0), 0);
  const struct {
    u16 match_type;
    std::vector<u16> slots;
  } cases[] = {
      {MTY_STROKEPLAY, {1, 2, 0}}, {MTY_MATCHPLAY, {0, 1, 2}}, {MTY_STABLEFORD, {0, 1, 2}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.match_type);
    GopSetOption(GOP_MATCH_TYPE, c.match_type);
    std::vector<u16> places;
    for (u16 place = 1; place <= 3; ++place) places.push_back(PlrGetByStanding(place));
    EXPECT_EQ(places, c.slots);
    EXPECT_EQ(PlrGetByStanding(0), PLR_NO_SLOT);
    EXPECT_EQ(PlrGetByStanding(4), PLR_NO_SLOT);
    EXPECT_EQ(PlrGetCurrentIndex(), 2);
  }
}

// Equal totals: whatever the slots' play orders, the places follow them.
TEST_F(ScoringTest, EqualTotalsStandInPlayOrderForEveryPermutation) {
  for (u16 n = 0; n < 4; ++n) AddPlayer(100);
  // The list must start in ascending order: next_permutation then visits all 24 orders and returns
  // false after the last.
  std::vector<u16> orders = {1, 2, 3, 4};
  do {
    for (u16 slot = 0; slot < 4; ++slot) PlrSlotAt(slot)->play_order = orders[slot];
    for (u16 place = 1; place <= 4; ++place)
      EXPECT_EQ(PlrGetSlot(PlrGetByStanding(place))->play_order, place)
          << orders[0] << orders[1] << orders[2] << orders[3];
  } while (std::next_permutation(orders.begin(), orders.end()));
}

// ---- match play ----

class MatchPlayTest : public ScoringTest {
 protected:
  void SetUp() override {
    ScoringTest::SetUp();
    GopSetOption(GOP_MATCH_TYPE, MTY_MATCHPLAY);
    // The pin stands away from where the tests put the balls, so a ball moved to it can be told
    // from one left lying.
    const i32 pin[3] = {3 * M, 0, -300 * M};
    CrsSetPinPosition(pin);
    // The tests count on this order and on the final selection: me_ is the current player when
    // each test body begins.
    me_ = AddPlayer(126, kHole);   // 13 strokes
    them_ = AddPlayer(34, kHole);  // 3 strokes
    ASSERT_EQ(PlrSelect(me_, 0), 0);
  }
  static constexpr u16 kHole = 5;  // par 4, stroke index 5
  u16 me_ = 0, them_ = 0;
};

// 12.6 against 3.4 on the course (slope 113, rated at its par) is 13 strokes against 3: the
// higher handicap receives one on stroke indexes 1..10, the lower gives it.
TEST_F(MatchPlayTest, TheHigherHandicapReceivesTheDifferenceByStrokeIndex) {
  GopSetOption(GOP_USE_HANDICAPS, 1);
  for (u16 hole = 1; hole <= 18; ++hole) {
    SCOPED_TRACE(hole);
    // 13 less 3 leaves 10 strokes. The hole number serves as the stroke index here, so holes 1 to
    // 10 get one each.
    const i16 strokes = hole <= 10 ? 1 : 0;
    ASSERT_EQ(PlrSelect(me_, 0), 0);
    EXPECT_EQ(HcpMatchStrokesOnHole(hole), strokes);
    ASSERT_EQ(PlrSelect(them_, 0), 0);
    // The giver's strokes are the receiver's negated, so the sign tells which side of the match is
    // asking.
    EXPECT_EQ(HcpMatchStrokesOnHole(hole), -strokes);
  }
  GopSetOption(GOP_USE_HANDICAPS, 0);
  EXPECT_EQ(HcpMatchStrokesOnHole(1), 0);
}

TEST_F(MatchPlayTest, TheHoleIsWonHalvedOrLostOnceTheStrokesDecideIt) {
  enum : u16 { OPEN = PLR_HOLE_OPEN, WON = PLR_HOLE_WON, HALVED = PLR_HOLE_HALVED };
  enum : u16 { LOST = PLR_HOLE_LOST };
  // While the opponent is still playing, his shot number is the least he can finish in. Holed in 4
  // against his 5th shot is won, but against his 4th he may still halve. In the same way, 4 played
  // without holing can give 5 at best and loses to a 4. Nine played stays open because he has not
  // finished. On an earlier hole the recorded strokes alone decide, whatever the shot numbers and
  // the flag say.
  const struct {
    const char* name;
    u16 hole, final_flag, handicaps;
    u16 my_shot, their_shot;
    u8 their_played_out;
    i8 my_strokes, their_strokes;  // recorded on the hole
    u16 result;
  } cases[] = {
      {"holed in 4, they play their 5th", kHole, 1, 0, 4, 5, 0, 0, 0, WON},
      {"holed in 4, they play their 4th", kHole, 1, 0, 4, 4, 0, 0, 0, OPEN},
      {"holed in 4 as they did", kHole, 1, 0, 4, 4, 1, 0, 4, HALVED},
      {"holed in 5, they in 4", kHole, 1, 0, 5, 4, 1, 0, 4, LOST},
      {"4 played, they holed in 4", kHole, 0, 0, 4, 4, 1, 0, 4, LOST},
      {"3 played, they holed in 4", kHole, 0, 0, 3, 4, 1, 0, 4, OPEN},
      {"9 played, they play their 2nd", kHole, 0, 0, 9, 2, 0, 0, 0, OPEN},
      {"both recorded, neither played out", kHole, 1, 0, 4, 4, 0, 4, 4, HALVED},
      {"holed in 5 with a stroke, they in 4", kHole, 1, 1, 5, 4, 1, 0, 4, HALVED},
      {"an earlier hole, 3 against 4", 2, 0, 0, 9, 9, 0, 3, 4, WON},
      {"an earlier hole, 4 each", 2, 0, 0, 1, 1, 0, 4, 4, HALVED},
      {"an earlier hole, 5 against 4", 2, 1, 0, 1, 1, 0, 5, 4, LOST},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GopSetOption(GOP_USE_HANDICAPS, c.handicaps);
    PLAYER_SLOT* me = PlrSlotAt(me_);
    PLAYER_SLOT* them = PlrSlotAt(them_);
    me->shot = c.my_shot;
    them->shot = c.their_shot;
    // The hole's fields are written in every case, because results recorded for one case would
    // otherwise decide the next; 0 strokes means none are recorded.
    them->played_out[c.hole - 1] = c.their_played_out;
    me->strokes[c.hole - 1] = c.my_strokes;
    them->strokes[c.hole - 1] = c.their_strokes;
    EXPECT_EQ(PlrMatchHoleResult(c.hole, c.final_flag), c.result);
    // The same position asked in stroke play must stay open. The match type is put back at once,
    // since the next case depends on it.
    GopSetOption(GOP_MATCH_TYPE, MTY_STROKEPLAY);
    EXPECT_EQ(PlrMatchHoleResult(c.hole, c.final_flag), OPEN);
    GopSetOption(GOP_MATCH_TYPE, MTY_MATCHPLAY);
  }
}

// Closing the hole puts both balls in: the opponent at least at par, the closing player one
// beyond him and the strokes he receives; the opponent wins the hole.
TEST_F(MatchPlayTest, ClosingAHoleGivesItToTheOpponent) {
  ASSERT_EQ(Par(kHole), 4);
  const u16 fairway = Lie(4), holed = (fairway & 0x80FF) | PLR_GND_HOLED << 8;
  // The opponent gets the larger of par and one more than his shot number: 2 gives 4, 5 gives 6.
  // The closing player gets one more than that plus any stroke received, 4 + 1 + 1 = 6, unless his
  // shot number is already higher, as 8 is.
  const struct {
    const char* name;
    u16 handicaps;
    bool their_ball_holed;
    u16 their_shot, my_shot;
    u16 their_strokes, my_strokes;
  } cases[] = {
      {"they play their 2nd: par, and one more", 0, false, 2, 3, 4, 5},
      {"they play their 5th", 0, false, 5, 3, 6, 7},
      {"with a stroke received", 1, false, 2, 3, 4, 6},
      {"already beyond", 0, false, 2, 8, 4, 8},
      {"their ball holed in 3 stays", 0, true, 3, 2, 3, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CmtTraceReset();
    GopSetOption(GOP_USE_HANDICAPS, c.handicaps);
    // me_ comes last so that he is the current player when the hole is closed.
    for (u16 slot : {them_, me_}) {
      ASSERT_EQ(PlrSelect(slot, 0), 0);
      const i32 ball[3] = {0, 0, -200 * M};
      PlrSetBallPosition(ball);
      PlrSetBallLie(slot == them_ && c.their_ball_holed ? holed : fairway);
      PlrSetShotNumber(slot == them_ ? c.their_shot : c.my_shot);
      PLAYER_SLOT* s = PlrCurrentSlot();
      // Both start as played out, so the 0 expected later can only come from the closing. A ball
      // that was already holed keeps its 1.
      s->played_out[kHole - 1] = 1;
      s->running_score = 0;
    }
    PlrMatchCloseHole();
    EXPECT_EQ(PlrGetCurrentIndex(), me_);
    i32 pin[3];
    CrsGetPinPosition(pin);
    for (u16 slot : {them_, me_}) {
      const PLAYER_SLOT* s = PlrGetSlot(slot);
      const bool put_in = slot == me_ || !c.their_ball_holed;
      EXPECT_EQ(PlrLieGround(s->lie), PLR_GND_HOLED) << slot;
      // The whole word is compared, so the in-play bit and the fairway material must survive while
      // the ground changes.
      EXPECT_EQ(s->lie, holed) << slot;
      EXPECT_EQ(s->played_out[kHole - 1], put_in ? 0 : 1) << slot;
      // The opponent's holed ball is not moved: it stays at -200 m, while a ball that is put in
      // goes to the pin at -300 m.
      EXPECT_EQ(s->ball[2], put_in ? pin[2] : -200 * M) << slot;
      // In match play the running score counts holes up, so one player's gain is the other's loss.
      EXPECT_EQ(s->running_score, slot == me_ ? -1 : 1);
    }
    EXPECT_EQ(PlrGetSlot(them_)->strokes[kHole - 1], c.their_strokes);
    EXPECT_EQ(PlrGetSlot(me_)->strokes[kHole - 1], c.my_strokes);
    EXPECT_EQ(PlrGetSlot(me_)->shot, c.my_strokes);
    EXPECT_EQ(CmtTrace()->calls[CMT_CALL_MATCH_HOLE_CLOSED], 1u);
  }
}

TEST_F(MatchPlayTest, TheMatchIsDecidedWhenTheLeadExceedsTheHolesLeft) {
  // A lead of 3 with 2 holes left can't be caught, whichever side holds it, while a lead of 2
  // still can. With no holes left the match is decided even when level, a case the lead alone
  // would not settle.
  const struct {
    u16 left;
    i16 score;
    u16 decided;
  } cases[] = {{2, 3, 1}, {2, -3, 1}, {2, 2, 0}, {2, -2, 0}, {0, 0, 1}, {18, 0, 0}};
  for (const auto& c : cases) {
    GopSetOption(GOP_HOLES_LEFT, c.left);
    PlrCurrentSlot()->running_score = c.score;
    EXPECT_EQ(PlrMatchIsDecided(), c.decided) << c.left << " " << c.score;
  }
}

TEST_F(MatchPlayTest, TheOpponentIsTheFirstOtherPlayerAndAloneThereIsNone) {
  EXPECT_EQ(PlrGetMatchOpponent(), them_);
  ASSERT_EQ(PlrSelect(them_, 0), 0);
  EXPECT_EQ(PlrGetMatchOpponent(), me_);
  // Frees them_, who is current at this point, so me_ has to be selected again before he can ask
  // for an opponent.
  PlrFreeCurrentSlot();
  ASSERT_EQ(PlrSelect(me_, 0), 0);
  // Kept last because a fatal error shuts the game's state down, and nothing after it could use
  // the players.
  EXPECT_NE(FatalText([] {
              PlrGetMatchOpponent();
            }).find("In a matchplay situation with only one player."),
            std::string::npos);
}
}  // namespace
