// The commentary engine over small scripts with a fixed seed: what becomes a candidate, the
// result counter, the busy speaker, the units, the best ten and the follow-ons, the penalties
// and their aging, the scope memories, the frequency and the emphasis, its own generator, the
// spoken numbers, the weighted pick, and the faults of outside scripts.
#include <algorithm>
#include <climits>
#include <set>

#include "commentary_fixture.h"
#include "core/maths.h"
#include "platform/clock.h"

namespace commentary_test {
namespace {
// A record of section 0 saying key k with a weight, and what else it holds.
std::string Said(int k, int weight = 300, const std::string& more = "") {
  return "record\n  when section = 0\n  weight " + std::to_string(weight) + "\n  say k" +
         std::to_string(k) + "\n" + more;
}

TEST_F(CommentaryTest, OnlyRecordsWhoseConditionHoldsWithAWeightOfTenOrMoreAreCandidates) {
  const struct {
    const char* name;
    std::string record;
    bool said;
  } cases[] = {
      {"the section", Record("", Section(0), {KeySample(1)}), true},
      {"an empty condition: weight 0", Record("", "", {KeySample(1)}), false},
      {"weight 9", Record("", "[" + Const(9) + "]", {KeySample(1)}), false},
      {"weight 10", Record("", "[" + Const(10) + "]", {KeySample(1)}), true},
      {"an unset variable",
       Record("", "[" + Const(300) + "]" + Var(45) + Const(0) + "=", {KeySample(1)}), false},
      {"not applicable",
       Record("", "[" + Const(300) + "]" + Var(46) + Const(0) + "^", {KeySample(1)}), false},
      {"low 16 bits 0",
       Record("", "[" + Const(300) + "]" + Const(256) + Const(256) + "*", {KeySample(1)}), false},
      {"no 'P'", "<RS>[" + Const(300) + "]\nX" + Big(KeySample(1)) + Big(0), false},
      {"an unknown flag",
       Record(std::string("FX\x01\x00", 4), "[" + Const(300) + "]", {KeySample(1)}), false},
      {"a follow-on alone",
       Record(std::string("FS\x07\x00", 4), "[" + Const(300) + "]", {KeySample(1)}), false},
      {"sample 1331", Record("", "[" + Const(300) + "]", {1331}), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CmtShutdown();
    scripts_[0] = c.record + "<ER>";
    ASSERT_EQ(Begin(), 1);
    SetSlot(46, CMT_NOT_APPLICABLE);
    EXPECT_EQ(Ask(0), c.said ? 0 : -1);
  }
}

// Section 4 that finds nothing hands the next ask to section 5; from then on section 4 says
// nothing until a choice for another section.
TEST_F(CommentaryTest, AResultAskThatFindsNothingHandsTheNextOneToTheSummary) {
  Compile({{0, Said(1)},
           {4, "record\n  when section = 4 and v45 = 1\n  weight 300\n  say k2\n"},
           {5, "record\n  when section = 5\n  weight 300\n  say k3\n  rest -5\n"},
           {1, "record\n  when section = 1\n  weight 300\n  say k4\n  rest -5\n"}});
  ASSERT_EQ(Begin(), 1);
  SetSlot(45, 0);
  EXPECT_EQ(Ask(0), 0);
  const u16 asks[] = {4, 4, 4, 4, 1, 4};
  const i16 sections[] = {-1, 5, -1, -1, 1, -1};
  for (size_t i = 0; i < std::size(asks); ++i) {
    SCOPED_TRACE(i);
    const u32 said = CmtTrace()->phrase_count;
    Ask(asks[i]);
    EXPECT_EQ(CmtTrace()->phrase_count - said, sections[i] < 0 ? 0u : 1u);
    if (sections[i] >= 0) {
      EXPECT_EQ(Last().section, sections[i]);
    }
  }
  // Another section sets the counter back, and a result that finds its phrase talks.
  Ask(0);
  SetSlot(45, 1);
  EXPECT_EQ(Ask(4), 0);
  EXPECT_EQ(Last().section, 4);
}

TEST_F(CommentaryTest, AChoiceWhileTheSpeakerIsBusySaysNothingButKeepsItsBookkeeping) {
  Compile({{0, Said(1) + Said(2)}, {1, "record\n  when section = 1\n  weight 300\n  say k3\n"}});
  ASSERT_EQ(Begin(), 1);
  EXPECT_NE(Ask(0), -1);
  SetSlot(CMT_VAR_PRE_SHOT, 1);
  SetSlot(60, 5);
  SetSlot(CMT_VAR_CHOICE, 9);
  EXPECT_EQ(CmtSpeakSection(1, CMT_NO_LIMIT_MS), 0u);  // the first phrase still plays
  EXPECT_EQ(CmtTrace()->phrase_count, 1u);
  EXPECT_EQ(Slot(CMT_VAR_SECTION), 1);
  EXPECT_EQ(Slot(60), 0);
  EXPECT_EQ(Slot(CMT_VAR_PRE_SHOT), 0);
  EXPECT_EQ(Slot(CMT_VAR_CHOICE), 0);
  EXPECT_GT(CmtSpeechTimeLeft(), 0);
  EXPECT_EQ(Ask(1), 0);
}

TEST_F(CommentaryTest, WithImperialUnitsOffNumbersInStylesBToDAreLeftOut) {
  std::string source;
  for (const char* number : {"A(pin_yards)", "B(pin_yards)", "C(pin_yards)", "D(pin_yards)"})
    source += std::string("record\n  when section = 0\n  weight 300\n  say k1 ") + number + "\n";
  Compile({{0, source}});
  for (u16 imperial : {0, 1}) {
    SCOPED_TRACE(imperial);
    CmtShutdown();
    OptSetOption(OPT_IMPERIAL_UNITS, imperial);
    ASSERT_EQ(Begin(), 1);
    SetSlot(124, 50);
    std::set<i32> said;
    for (int i = 0; i < 6; ++i)
      if (i32 r = Ask(0); r >= 0) said.insert(r);
    EXPECT_EQ(said, imperial ? (std::set<i32>{0, 1, 2, 3}) : (std::set<i32>{0}));
  }
}

// A phrase drawn whose list cannot be built (a number outside 1-799, past twenty samples) is
// taken empty: nothing is said, and no other phrase in its place.
TEST_F(CommentaryTest, APhraseThatCannotBeBuiltSaysNothingInItsPlace) {
  const struct {
    const char* name;
    std::vector<i32> words;
    i32 yards, said;
  } cases[] = {
      {"a number of 5", {-10 - 10000, 124}, 5, 0},
      {"a number of 0", {-10 - 10000, 124}, 0, -1},
      {"a number of 800", {-10 - 10000, 124}, 800, -1},
      {"21 samples", std::vector<i32>(21, KeySample(1)), 5, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CmtShutdown();
    // Weights 32767 and 10: the seed draws the first.
    scripts_[0] = Record("", "[" + Const(32767) + "]", c.words) +
                  Record("", "[" + Const(10) + "]", {KeySample(2)}) + "<ER>";
    ASSERT_EQ(Begin(), 1);
    SetSlot(124, c.yards);
    EXPECT_EQ(Ask(0), c.said);
  }
}

TEST_F(CommentaryTest, OnlyTheBestTenTakePartAndAFollowOnComesOnlyAfterItsPhrase) {
  std::string source;
  for (int k = 1; k <= 12; ++k) source += Said(k, 100 + 10 * k);  // records 0-11
  Compile({{0, source}});
  ASSERT_EQ(Begin(), 1);
  // Aged between the asks, all twelve qualify each time.
  std::set<i32> said;
  for (int i = 0; i < 200; ++i) {
    said.insert(Ask(0));
    CmtAddAgingSteps(3);
    CmtAgePhrases();
  }
  EXPECT_EQ(said, (std::set<i32>{2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));

  CmtShutdown();
  Compile(
      {{0, "record\n  follow 7\n  when section = 0\n  weight 300\n  say k1\n" +
               std::string("record\n  followon 7\n  when section = 0\n  weight 900\n  say k2\n") +
               "record\n  followon 8\n  when section = 0\n  weight 900\n  say k3\n" +
               "record\n  follow 8\n  languages GER\n  weight 300\n  say k4\n" +
               "record\n  followon 7\n  when section = 0\n  weight 900\n  say k5\n"}});
  ASSERT_EQ(Begin(), 1);
  EXPECT_EQ(Ask(0), 0);
  EXPECT_TRUE(Last().records[1] == 1 || Last().records[1] == 3) << Last().records[1];
  EXPECT_EQ(Last().samples.size(), 2u);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(Ask(0), -1) << "no follow-on is said alone";
}

// Rest time h: penalty 10000 and rest factor min(h / 1000 x 1.1, 0.999); each aging step
// multiplies the penalty by it, and both are 0 once it falls below 3. A negative rest: never
// again.
TEST_F(CommentaryTest, ASaidPhraseRestsAndAgingClearsItsPenalty) {
  const struct {
    i32 rest;
    f32 factor;
    u16 steps_held, steps_cleared;
  } cases[] = {{20, 0.022f, 2, 3}, {100, 0.11f, 3, 4}, {2000, 0.999f, 2925, 2926}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rest);
    CmtShutdown();
    Compile({{0, Said(1, 300, "  rest " + std::to_string(c.rest) + "\n")}});
    ASSERT_EQ(Begin(), 1);
    EXPECT_EQ(Ask(0), 0);
    EXPECT_EQ(CmtGetPenalty(0, 0), 10000);
    EXPECT_FLOAT_EQ(CmtGetRestFactor(0, 0), c.factor);
    EXPECT_EQ(Ask(0), -1);
    CmtAddAgingSteps(c.steps_held);
    CmtAgePhrases();
    EXPECT_GE(CmtGetPenalty(0, 0), 3);
    EXPECT_FLOAT_EQ(CmtGetRestFactor(0, 0), c.factor);
    CmtAddAgingSteps(static_cast<u16>(c.steps_cleared - c.steps_held));
    CmtAgePhrases();
    EXPECT_EQ(CmtGetPenalty(0, 0), 0);
    EXPECT_EQ(CmtGetRestFactor(0, 0), 0.0f);
    EXPECT_EQ(Ask(0), 0);
  }
  CmtShutdown();
  Compile({{0, Said(1, 300, "  rest -1\n")}});
  ASSERT_EQ(Begin(), 1);
  EXPECT_EQ(Ask(0), 0);
  EXPECT_EQ(CmtGetPenalty(0, 0), 0);
  EXPECT_EQ(CmtGetRestFactor(0, 0), -1.0f);
  CmtPutVariable(CMT_VAR_NEW_ROUND, 1);
  CmtAddAgingSteps(50);
  CmtAgePhrases();
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Ask(0), -1);
}

TEST_F(CommentaryTest, AHoleMemoryKeepsAPhraseBackUntilTheNewHoleMarkClearsIt) {
  Compile({{0,
            "record\n  when section = 0 and hole_memory_45 = 0\n  weight 300\n  say k1\n"
            "  set hole_memory_45 = 1\n"}});
  ASSERT_EQ(Begin(), 1);
  SetSlot(45, 0);
  EXPECT_EQ(Ask(0), 0);
  EXPECT_EQ(Slot(45), 1);
  CmtAddAgingSteps(5);
  CmtAgePhrases();
  EXPECT_EQ(CmtGetPenalty(0, 0), 0);
  EXPECT_EQ(Ask(0), -1);
  SetSlot(CMT_VAR_NEW_HOLE, 1);
  EXPECT_EQ(Ask(0), 0);
  EXPECT_EQ(Slot(CMT_VAR_NEW_HOLE), 0);
}

TEST_F(CommentaryTest, TheFrequencyOptionPenalisesEveryWeight) {
  Compile({{0, Said(1, 250)}});
  const struct {
    u16 frequency;
    i32 penalty;
    bool said;
  } cases[] = {{100, 0, true}, {40, 240, true}, {39, 244, false}, {127, -108, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.frequency);
    CmtShutdown();
    OptSetOption(OPT_COMMENT_FREQUENCY, c.frequency);
    ASSERT_EQ(Begin(), 1);
    EXPECT_EQ(Ask(0), c.said ? 0 : -1);
    EXPECT_EQ(CmtGetVariable(CMT_SHARED_FREQUENCY), c.penalty);
  }
}

TEST_F(CommentaryTest, TheEmphasisCountFollowsTheVariablesSet) {
  // Each record qualifies once the one before has set its variable.
  Compile({{0, Said(1, 300, "  set v60 = 1\n  set v73 += 2\n  rest -1\n") +
                   "record\n  when section = 0 and v60 = 1\n  weight 200\n  say k2\n"
                   "  set v59 = 1\n  set v83 = 1\n  set v85 = 1\n  set v101 = 1\n"
                   "  set v103 = 1\n  rest -1\n"
                   "record\n  when section = 0 and v83 = 1\n  weight 100\n  say k3\n"
                   "  set v59 = 1\n  rest -1\n"}});
  ASSERT_EQ(Begin(), 1);
  const i32 emphasis[] = {50, 0, 0};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(Ask(0), i);
    EXPECT_EQ(CmtGetEmphasis(), emphasis[i]);
  }
}

// The commentary draws its own generator: the shared one is where it was.
TEST_F(CommentaryTest, PicksPhrasesChancesAndTheTestPhraseLeaveTheSharedGeneratorAlone) {
  Compile({{0,
            "record\n  random 5\n  when section = 0 and chance(50)\n  weight 300\n  say k1\n"
            "  set v60 = random 4\n" +
                Said(2) + Said(3, 310)}});
  MthRandSeed(12345);
  MTH_RANDOM expected{12345};
  ASSERT_EQ(Begin({{CMT_TEST_SAMPLE, Tone(9)}}), 1);  // the open seeds its own
  const u32 commentary = CmtGetRandomState();
  for (int i = 0; i < 3; ++i) Ask(0);
  CmtPlayTestPhrase();
  EXPECT_GE(CmtTrace()->phrase_count, 3u);
  EXPECT_NE(CmtGetRandomState(), commentary);
  EXPECT_EQ(MthRandNext(), MthRandomNext(&expected));
}

// Each draw steps the commentary's generator twice: an 'F' 'R' value (at the scan and again at
// the pick), a chance and the pick.
TEST_F(CommentaryTest, EachDrawTakesTwoStepsOfTheGenerator) {
  Compile(
      {{0, "record\n  random 5\n  when section = 0 and chance(100)\n  weight 300\n  say k1\n"}});
  ASSERT_EQ(Begin(), 1);
  MTH_RANDOM expected{CmtGetRandomState()};
  ASSERT_EQ(Ask(0), 0);
  for (int step = 0; step < 8; ++step) MthRandomNext(&expected);
  EXPECT_EQ(CmtGetRandomState(), expected.state);
}

// Variables wrap in 32 bits; a division by 0 makes a condition false, adds nothing in a weight
// group and leaves a set record's variable as it was.
TEST_F(CommentaryTest, ArithmeticWrapsAndADivisionByZeroHarmsNothing) {
  const std::string v45 = Var(45), v46 = Var(46);
  // Record 1 qualifies once record 2 has set variable 50.
  scripts_[0] =
      Record("", "[" + Const(300) + "]" + v45 + Const(0) + "/", {KeySample(1)}) +
      Record("", "[" + Const(300) + v45 + "/][" + Const(20) + "]" + Var(50) + Const(1) + "=",
             {KeySample(2)}) +
      Record("", "[" + Const(300) + "]" + v46 + v46 + "*", {KeySample(3)},
             "S" + Big(47) + "\x05V" + Big(45) + "S" + Big(48) + "\x05V" + Big(49) + "S" + Big(50) +
                 "\x01#" + Big(1)) +
      "<ER>";
  ASSERT_EQ(Begin(), 1);
  SetSlot(45, 0);
  SetSlot(46, 65537);  // squared: 2^32 + 2^17 + 1 wraps to 131073, whose low 16 bits are 1
  SetSlot(47, 77);
  SetSlot(48, INT32_MIN);
  SetSlot(49, -1);
  // Record 1 weighs 20 (the group that divides by 0 adds nothing): below record 2's 300.
  EXPECT_EQ(Ask(0), 2);
  EXPECT_EQ(Slot(47), 77);
  EXPECT_EQ(Slot(48), INT32_MIN);
  EXPECT_EQ(Ask(0), 1);
  EXPECT_EQ(Ask(0), -1);
}

// Faults of an outside script: a variable past 336, more than 1024 records, a stack passed,
// no end mark. None is spoken, nothing is read past the block.
TEST_F(CommentaryTest, RecordsNamingVariablesPast336AreNeverCandidates) {
  const std::string w = "[" + Const(300) + "]";
  const struct {
    const char* name;
    std::string record;
  } cases[] = {
      {"in the condition", Record("", w + Var(337) + Const(0) + "^", {KeySample(1)})},
      {"absolute", Record("", w + "@V" + Big(400) + Const(0) + "^", {KeySample(1)})},
      {"in a weight", Record("", "[" + Var(337) + "]", {KeySample(1)})},
      {"a sample word", Record("", w, {-10 - 100, 337})},
      {"a number", Record("", w, {-10 - 10000, 337})},
      {"a set record", Record("", w, {KeySample(1)}, "S" + Big(337) + "\x01#" + Big(1))},
      {"a set operand", Record("", w, {KeySample(1)}, "S" + Big(45) + "\x01V" + Big(0xFFFF))},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CmtShutdown();
    scripts_[0] = c.record + "<ER>";
    ASSERT_EQ(Begin(), 1);
    EXPECT_EQ(Ask(0), -1);
  }
}

TEST_F(CommentaryTest, OutsideScriptsAreReadOnlyWithinTheirBlocks) {
  std::string many;
  for (int r = 0; r < 1024; ++r) many += Record("", "", {KeySample(1)});
  std::string deep = "[" + Const(300) + "]";
  for (u32 i = 0; i < CMT_STACK_DEPTH; ++i) deep += Const(1);
  const struct {
    const char* name;
    std::string script;
    i32 said;
  } cases[] = {
      {"record 1023 of 1024",
       many.substr(0, many.size() - Record("", "", {KeySample(1)}).size()) +
           Record("", Section(0), {KeySample(2)}) + "<ER>",
       1023},
      {"record 1024, the 1025th", many + Record("", Section(0), {KeySample(2)}) + "<ER>", -1},
      {"a stack at its depth", Record("", deep.substr(0, deep.size() - 3), {KeySample(1)}) + "<ER>",
       0},
      {"a stack passed", Record("", deep, {KeySample(1)}) + "<ER>", -1},
      {"a pop of the empty stack",
       Record("", "[" + Const(300) + "]" + "==", {KeySample(1)}) + "<ER>", -1},
      {"no end mark", Record("", Section(0), {KeySample(1)}), 0},
      {"cut in its words", Record("", Section(0), {KeySample(1)}).substr(0, 20), -1},
      {"cut in its condition", "<RS>[" + Const(300) + "]" + Var(121), -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CmtShutdown();
    scripts_[0] = c.script;
    ASSERT_EQ(Begin(), 1);
    EXPECT_EQ(Ask(0), c.said);
  }
}

TEST_F(CommentaryTest, APlayerWhoseRecordIsNotInTheListHearsNothing) {
  Compile({{0, Said(1)}});
  ASSERT_EQ(Begin(), 1);
  CmtSetPlayerList(nullptr, 0);
  EXPECT_EQ(Ask(0), -1);
  EXPECT_EQ(Slot(CMT_VAR_SECTION), CMT_NOT_SET) << "nothing is chosen";
  EXPECT_EQ(CmtTrace()->ask_count, 1u);
  // Second in the list, after another player's record.
  const u16 me = PlrGetCurrentIndex();
  PLAYER_SLOT slot{};
  PlrInitNewSlot(&slot);
  slot.in_use = 1;
  u16 other = PLR_FIRST_FREE;
  ASSERT_EQ(PlrAddSlot(&slot, &other), 0);
  ASSERT_EQ(PlrSelect(other, 0), 0);
  const MEMHANDLE list[] = {PlrGetCommentaryHandle(), record_};
  ASSERT_EQ(PlrSelect(me, 0), 0);
  CmtSetPlayerList(list, 2);
  EXPECT_EQ(CmtGetVariable(CMT_SHARED_PLAYERS), 2);
  EXPECT_EQ(Ask(0), 0);
}

// A ranged sum is said only while its variable is in its range: the record tests it.
TEST_F(CommentaryTest, ARangedSumHoldsOnlyInItsRange) {
  Compile({{0, "record\n  weight 300\n  say k1+pin_yards:0..2\n  rest 1\n"}});
  ASSERT_EQ(Begin(), 1);
  const struct {
    i32 yards, said;  // the key said, 0 for nothing
  } cases[] = {{-1, 0}, {0, 1}, {1, 2}, {2, 3}, {3, 0}, {40, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.yards);
    SetSlot(124, c.yards);
    CmtAddAgingSteps(1);
    CmtAgePhrases();
    const i32 record = Ask(0);
    EXPECT_EQ(record, c.said ? 0 : -1);
    if (c.said) {
      EXPECT_EQ(Last().samples, std::vector<i32>{KeySample(c.said)});
    }
  }
}

// The rows of each style, codes at their middle; {} where a row fails.
TEST(SpokenNumberTest, EachStyleSaysItsRows) {
  const struct {
    i32 n;
    std::vector<i32> a, b, c, d;
  } rows[] = {
      {1, {3}, {114}, {797}, {749}},
      {19, {21}, {132}, {815}, {767}},
      {20, {22}, {134, 142}, {817}, {768}},
      {21, {30, 38}, {134, 143}, {817}, {768}},
      {99, {37, 46}, {141, 151}, {825}, {776}},
      {100, {47}, {}, {825}, {776}},
      {101, {59}, {}, {825}, {776}},
      {105, {63}, {}, {782, 831}, {782, 788}},
      {119, {77}, {}, {782, 832}, {782, 789}},
      {120, {53, 22}, {53, 134, 142}, {782, 832}, {782, 789}},
      {190, {53, 29}, {53, 141, 142}, {840}, {846}},
      {250, {54, 25}, {54, 137, 142}, {783, 835}, {783, 792}},
      {600, {52}, {}, {830}, {781}},
      {694, {58, 37, 41}, {58, 141, 146}, {845}, {851}},
      {695, {58, 37, 42}, {58, 141, 147}, {}, {}},
      {699, {58, 37, 46}, {58, 141, 151}, {}, {}},
      {0, {}, {}, {}, {}},
      {700, {}, {}, {}, {}},
      {701, {}, {}, {}, {}},
      {797, {}, {}, {}, {}},
  };
  for (const auto& row : rows) {
    const std::vector<i32>* styles[] = {&row.a, &row.b, &row.c, &row.d};
    for (int style = 0; style < 4; ++style) {
      SCOPED_TRACE(std::to_string(row.n) + " in style " + "ABCD"[style]);
      i32 samples[3];
      const i32 middle = 10000 + 100 * style;
      const u16 n = CmtSpokenNumber(middle, row.n, samples);
      EXPECT_EQ(std::vector<i32>(samples, samples + n), *styles[style]);
      // The offset of the code moves the number.
      const u16 m = CmtSpokenNumber(middle + 20, row.n - 20, samples);
      EXPECT_EQ(std::vector<i32>(samples, samples + m), *styles[style]);
    }
  }
  i32 samples[3];
  for (i32 code : {9979, 10021, 10079, 10121, 10321, 0})
    EXPECT_EQ(CmtSpokenNumber(code, 50, samples), 0u) << code;
}

TEST(CommentaryPickTest, TenThousandPicksGiveEachItsShare) {
  const std::vector<i32> tables[] = {{10, 20, 30, 40}, {9000, 9000, 9000, 9000}};
  for (const auto& weights : tables) {
    SCOPED_TRACE(weights[0]);
    CmtSetRandomSeed(99);
    u32 total = 0;
    for (i32 w : weights) total += static_cast<u32>(w);
    std::vector<u32> picked(weights.size());
    const u8 tried[4] = {};
    for (int i = 0; i < 10000; ++i) {
      const u16 k = CmtDrawCandidate(weights.data(), tried, 4, total);
      ASSERT_LT(k, 4);
      ++picked[k];
    }
    for (size_t k = 0; k < weights.size(); ++k)
      EXPECT_NEAR(picked[k] / 10000.0, weights[k] / static_cast<f64>(total), 0.02) << k;
  }
  // A tried candidate is never drawn again.
  const i32 weights[] = {10, 20, 30};
  const u8 tried[] = {0, 1, 0};
  for (int i = 0; i < 100; ++i) EXPECT_NE(CmtDrawCandidate(weights, tried, 3, 40), 1);
}
}  // namespace
}  // namespace commentary_test
