// Handicaps: the course handicap in single precision, the strokes on a hole, the adjusted
// score, the update after a round (the first, a later one worked by hand, the rounds that
// change nothing), the skill level moved with it and each level's range.
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "game/handicap.h"
#include "game/profile.h"
#include "game/scoring.h"
#include "scoring_fixture.h"

namespace {

// The course values of the worked example and the single-precision case, whose double result
// would be -29: the float nearest 69.05 lies just above it.
TEST_F(ScoringTest, TheCourseHandicapIsWorkedInSinglePrecisionAndCappedAt36Point4) {
  const struct {
    i16 index;
    u16 slope;
    u32 rating;
    i16 course;
  } cases[] = {
      {280, 113, 7200, 280}, {50, 130, 7150, 53},   {400, 140, 7300, 364},
      {0, 113, 6905, -28},   {-30, 113, 7200, -29},  // no lower limit
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.index);
    Course(c.rating, c.slope, 72);
    EXPECT_EQ(HcpCourseHandicap(c.index), c.course);
  }
}

TEST_F(ScoringTest, StrokesFallOnTheLowestStrokeIndexesFirst) {
  GopSetOption(GOP_USE_HANDICAPS, 1);
  const struct {
    i16 index;      // at slope 113, rated at par
    i16 low, high;  // strokes on stroke indexes up to the split, and beyond
    u16 split;
  } cases[] = {
      {280, 2, 1, 10},  // c = 28: one on every hole, a second on 1..10
      {-30, -1, 0, 2},  // c = -2: one less on 1 and 2
      {40, 1, 0, 4},    // c = 4
      {0, 0, 0, 18},
  };
  for (const auto& c : cases)
    for (u16 hole = 1; hole <= 18; ++hole)
      EXPECT_EQ(HcpStrokesOnHole(c.index, hole), hole <= c.split ? c.low : c.high)
          << c.index << " hole " << hole;
  GopSetOption(GOP_USE_HANDICAPS, 0);
  EXPECT_EQ(HcpStrokesOnHole(280, 1), 0);
}

TEST_F(ScoringTest, EachHoleIsCappedByTheHandicapAndHolesNotPlayedCountNothing) {
  ASSERT_EQ(PlrSelect(AddPlayer(0), 0), 0);
  const struct {
    i16 handicap;
    u16 cap;
  } cases[] = {{90, 6}, {91, 7}, {190, 7}, {290, 8}, {390, 9}, {490, 10}, {491, 11}, {-50, 6}};
  Strokes(PlrCurrentSlot(), std::vector<i8>(18, 12));
  for (const auto& c : cases) {
    PlrCurrentSlot()->profile.handicap = c.handicap;
    EXPECT_EQ(HcpAdjustedScore(), 18 * c.cap) << c.handicap;
  }
  Strokes(PlrCurrentSlot(), {3, 9, 5, 4, 7});
  EXPECT_EQ(HcpSumCappedScores(6), 3 + 6 + 5 + 4 + 6);
}

class HandicapUpdateTest : public ScoringTest {
 protected:
  void SetUp() override {
    ScoringTest::SetUp();
    Course(7200, 125, 72);
    ASSERT_EQ(PlrSelect(AddPlayer(150), 0), 0);
    // 16 holes of 5 and two of 9, which a handicap of 15.0 caps at 7: 94.
    std::vector<i8> strokes(18, 5);
    strokes[3] = strokes[11] = 9;
    Strokes(PlrCurrentSlot(), strokes);
  }
  static const PLAYER_PROFILE& Profile() { return PlrCurrentSlot()->profile; }
};

// The first round starts the history (its index stored, the count 1) and keeps the handicap.
TEST_F(HandicapUpdateTest, TheFirstUpdateStoresTheHistoryAndKeepsTheHandicap) {
  PlrSetHandicapHistory(0, 140);
  EXPECT_EQ(HcpUpdatePlayer(), 0);
  EXPECT_EQ(Profile().handicap, 150);
  EXPECT_EQ(Profile().handicap_rounds, 1);
  // d = ((94 - 72) x 10848 / 125 + 5) / 10 = 191; with the four missing rounds at par + H =
  // 222: 191 + 147 + 98 + 65 + 43 = 544, x 32768 / 85359 + 0.5: 209.
  EXPECT_EQ(Profile().history[0], 209);
  EXPECT_EQ(Profile().history[1], 140);
}

// The second round by hand: d = 191 as above; the sum of the weighted entries, each product
// divided by 32768 first: 191 + 21845 x 140 / 32768 (93) + three missing rounds at 222 (98, 65,
// 43) = 490 (one sum divided once would give 492); 490 x (2 x 32768 / 85359) / 2 + 0.5 = 188.6.
TEST_F(HandicapUpdateTest, ALaterUpdateSetsTheHandicapFromTheWeightedHistory) {
  PlrSetHandicapHistory(0, 140);
  PlrSetHandicapRounds(1);
  EXPECT_EQ(HcpUpdatePlayer(), 1);
  EXPECT_EQ(Profile().handicap, 188);
  EXPECT_EQ(Profile().handicap_rounds, 2);
  EXPECT_EQ(Profile().history[0], 188);
  EXPECT_EQ(Profile().history[1], 140);
  EXPECT_EQ(Profile().history[2], 0);
}

TEST_F(HandicapUpdateTest, TheIndexStaysWithinItsLimitsAndSumsInSixteenBits) {
  const struct {
    i16 adjusted;
    i16 history;  // entries 1..19
    i16 index;
  } cases[] = {
      {200, 300, HCP_MOST},    // far above
      {40, -600, HCP_LEAST},   // far below
      {94, 20000, HCP_LEAST},  // the sum passes 32767 and wraps
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.history);
    for (u16 i = 1; i < 20; ++i) PlrSetHandicapHistory(i, c.history);
    PlrSetHandicapRounds(25);  // counted as 20
    EXPECT_EQ(HcpComputeIndex(c.adjusted), c.index);
    EXPECT_EQ(PlrGetHandicapHistory(0), c.index);
  }
  // No round counted yet: the handicap, with this round's differential stored.
  PlrSetHandicapRounds(0);
  EXPECT_EQ(HcpComputeIndex(94), 150);
  EXPECT_EQ(PlrGetHandicapHistory(0), 191);
}

// A round short of 18 holes would read as a very good one, and a course without a slope rates
// no round: neither changes anything.
TEST_F(HandicapUpdateTest, ARoundThatCannotBeRatedChangesNothing) {
  for (u16 h = 1; h <= 18; ++h) PlrSetHandicapHistory(h - 1, static_cast<i16>(100 + h));
  PlrSetHandicapRounds(6);
  const PLAYER_PROFILE before = Profile();
  const struct {
    const char* name;
    u16 holes, slope;
  } cases[] = {{"nine holes", 9, 125}, {"no slope", 18, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Course(7200, c.slope, 72);
    Strokes(PlrCurrentSlot(), std::vector<i8>(c.holes, 4));
    EXPECT_EQ(HcpUpdatePlayer(), 0);
    EXPECT_EQ(Profile().handicap, before.handicap);
    EXPECT_EQ(Profile().handicap_rounds, before.handicap_rounds);
    EXPECT_EQ(std::vector<i16>(Profile().history, Profile().history + 20),
              std::vector<i16>(before.history, before.history + 20));
  }
  EXPECT_EQ(HcpComputeIndex(90), 150);  // slope 0: the index as it is, nothing stored
  EXPECT_EQ(PlrGetHandicapHistory(0), before.history[0]);
}

// Each level moves at its own thresholds; a change is stored and written, once.
TEST_F(ScoringTest, TheSkillLevelMovesAtItsOwnThresholds) {
  const u16 slot = AddPlayer(100);
  PlrSlotAt(slot)->profile.file_number = 7;
  ASSERT_EQ(PlrSelect(slot, 0), 0);
  std::filesystem::create_directories(root_ + "/SAVED/PLAYERS");
  const std::string file = "SAVED/PLAYERS/00000007.PLR";
  const struct {
    u16 level;
    i16 handicap;
    u16 after;
  } cases[] = {
      {1, 220, 1}, {1, 221, 0}, {2, 80, 2}, {2, 81, 1}, {2, 221, 0}, {0, 39, 2},
      {0, 40, 1},  {0, 200, 0}, {1, 39, 2}, {1, 40, 1}, {3, 0, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level * 1000 + c.handicap);
    PlrSetAttribute(5, c.level);
    std::filesystem::remove(root_ + "/" + file);
    const bool changed = c.after != c.level;
    EXPECT_EQ(HcpUpdateSkillLevel(c.handicap), changed ? 1 : 0);
    EXPECT_EQ(PlrGetAttribute(5, 0), c.after);
    ASSERT_EQ(FileExists(file), changed);
    if (!changed) continue;
    PLAYER_PROFILE written{};
    const std::string bytes = ReadFile(file);
    ASSERT_EQ(bytes.size(), PLR_PROFILE_BYTES);
    ASSERT_EQ(PlrDecodeProfile(reinterpret_cast<const u8*>(bytes.data()), &written), 0);
    EXPECT_EQ((written.options & PLR_OPT_SKILL) >> 4, c.after);
  }
}

TEST_F(ScoringTest, AHandicapIsKeptInsideTheSkillLevelsRange) {
  const struct {
    u16 level;
    i16 handicap, kept;
  } cases[] = {{1, 300, 220},     {1, 30, 40},   {1, 150, 150},   {2, 100, 80},
               {2, -6000, -5000}, {0, 150, 200}, {0, 6000, 5000}, {3, 100, 0}};
  for (const auto& c : cases)
    EXPECT_EQ(HcpClampToSkillLevel(c.level, c.handicap), c.kept) << c.level << " " << c.handicap;
}

TEST(HandicapWeightsTest, EachWeighsTwoThirdsOfTheLastButEntry14) {
  for (u16 i = 0; i < HCP_WEIGHTS; ++i)
    EXPECT_EQ(static_cast<long>(HANDICAP_WEIGHTS[i]),
              i == 14 ? 122L : std::lround(32768 * std::pow(2.0 / 3, i)))
        << i;
}
}  // namespace
