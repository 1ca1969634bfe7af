// The installation's commentary at a few moments of a round, in each language: the record
// state of the moment, the section asked (the talk before a shot asked a few times, as the
// game repeats it), and one of the phrases written for that moment said.
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "commentary_fixture.h"
#include "tools/kit/commentary/commentary.h"

namespace commentary_test {
namespace {
using SLOTS = std::vector<std::pair<u16, i32>>;

class SituationTest : public CommentaryTest {
 protected:
  static void SetUpTestSuite() {
    CMC_INPUT input;
    std::string error;
    ASSERT_TRUE(DemoCommentarySources(&input, &error)) << error;
    ASSERT_TRUE(CmcCompile(input, &content_, &error)) << error;
    for (const auto& key : content_.keys) samples_[key.second] = key.first;
  }
  // The language's scripts and a bank of tones for every sample it has a text for, started
  // with the fixture player and a second one in the list.
  void StartLanguage(u32 k) {
    CmtShutdown();
    const std::string code = demo_language_codes[k];
    for (u16 s = 0; s < CMT_SECTIONS; ++s)
      WriteFile(std::string("DATA/") + CmtScriptStem(s) + code, content_.languages[k].scripts[s]);
    std::map<i32, std::string> tones;
    for (const auto& text : content_.languages[k].texts) tones[text.first] = Tone(1);
    const DEMO_SPEECH_BANK bank = DemoAssembleSpeechBank(tones);
    WriteFile("SFX/DSIDX" + code + ".22A", bank.index);
    WriteFile("SFX/DSFX_" + code + ".22A", bank.bank);
    ASSERT_EQ(CmtStartup(0, code.c_str()), 1);
    CmtSetRandomSeed(11);
    if (!rival_) {
      const u16 me = PlrGetCurrentIndex();
      PLAYER_SLOT slot{};
      PlrInitNewSlot(&slot);
      slot.in_use = 1;
      u16 other = PLR_FIRST_FREE;
      ASSERT_EQ(PlrAddSlot(&slot, &other), 0);
      ASSERT_EQ(PlrSelect(other, 0), 0);
      rival_ = PlrGetCommentaryHandle();
      ASSERT_EQ(PlrSelect(me, 0), 0);
    }
    const MEMHANDLE list[] = {record_, rival_};
    CmtSetPlayerList(list, 2);
  }
  // A record at the start of a round and a hole, with these slots.
  void SetUpRecord(MEMHANDLE r, const SLOTS& slots) {
    CmtInitPlayerRecord(r);
    const SLOTS start = {{117, 1}, {118, 1}, {119, 1}, {120, 1}, {129, 0},  {131, 0},
                         {133, 0}, {156, 0}, {157, 0}, {159, 0}, {174, 0}, {216, 0},
                         {218, 0}, {220, CMT_NOT_SET}, {250, 0}};
    for (const auto& [slot, v] : start) CmtSetSlot(r, slot, v);
    for (const auto& [slot, v] : slots) CmtSetSlot(r, slot, v);
    const i32 par = CmtGetSlot(r, 14);
    if (CmtGetSlot(r, 132) == CMT_NOT_SET) CmtSetSlot(r, 132, CmtGetSlot(r, 131) - par);
  }
  // The keys a phrase said, "@" and the number for samples without one.
  static std::set<std::string> Keys(const CMT_TRACE_PHRASE& phrase) {
    std::set<std::string> keys;
    for (i32 s : phrase.samples) {
      const auto key = content_.keys.find(s);
      keys.insert(key != content_.keys.end() ? key->second : "@" + std::to_string(s));
    }
    return keys;
  }

  static CMC_COMMENTARY content_;
  static std::map<std::string, i32> samples_;
  MEMHANDLE rival_ = 0;
};
CMC_COMMENTARY SituationTest::content_;
std::map<std::string, i32> SituationTest::samples_;

struct SITUATION {
  const char* name;
  u16 section;
  bool imperial;
  SLOTS slots, shared;
  std::set<std::string> expected;  // one of these keys is said
  u16 asks;                        // of the section, at most
};

const SLOTS kTee = {{1, 5}, {13, 410}, {14, 4}, {15, 7}, {16, 9}, {123, 2}, {165, 3}, {166, 0},
                    {167, 0}, {124, 405}, {125, 1215}, {128, -100}};
const SLOTS kApproach = {{1, 5}, {13, 410}, {14, 4}, {15, 7}, {16, 9}, {123, 0}, {131, 1},
                         {165, 4}, {166, 1}, {167, 0}, {124, 150}, {125, 450}, {128, -100}};
const SLOTS kMetric = {{124, 150}, {125, 450}, {128, 137}};
const std::set<std::string> kApproachKeys = {"from_fairway", "distance_leaves", "distance_about",
                                             "lie_fairway_1", "lie_fairway_2"};
const SLOTS kRest = {{1, 5}, {13, 410}, {14, 4}, {123, 1}, {165, 4}, {166, 1}, {167, 0}};
// Nothing said yet on the hole.
const SLOTS kShared = {{14, 1}, {36, 18}, {37, 14}, {38, 4}, {39, 1}, {40, 0}, {41, 0}, {43, -100}};

SLOTS With(SLOTS base, const SLOTS& more) {
  base.insert(base.end(), more.begin(), more.end());
  return base;
}

const SITUATION kSituations[] = {
    {"an approach of 150 yards from the fairway", 0, true, kApproach, kShared, kApproachKeys, 1},
    {"the approach in metres", 0, false, With(kApproach, kMetric), kShared, kApproachKeys, 1},
    {"a tee shot on the hardest hole", 0, true, With(kTee, {{15, 1}}), kShared,
     {"rating_hardest"}, 3},
    {"a ball in the water", 4, true,
     With(kRest, {{131, 1}, {193, 5}, {194, 18}, {211, -2}, {187, 180}}), kShared,
     {"result_water_1", "result_water_2", "result_water_3"}, 1},
    {"the splash as it lands", 2, true,
     With(kRest, {{131, 1}, {193, 5}, {194, 18}, {211, -2}, {187, 180}}), kShared,
     {"roll_water"}, 1},
    {"a birdie putt holed", 4, true,
     With(kRest, {{131, 2}, {165, 1}, {167, 1}, {216, 1}, {193, 1}, {194, 13}, {211, 4}}), kShared,
     {"result_birdie_1", "result_birdie_2", "result_birdie_3"}, 1},
    {"a three-putt", 4, true,
     With(kRest, {{131, 4}, {165, 1}, {167, 1}, {216, 2}, {193, 1}, {194, 13}, {211, 4}}), kShared,
     {"result_three_putt_1", "result_three_putt_2", "result_three_putt_3"}, 1},
    {"the last hole of a close match", 0, true, With(kTee, {{1, 18}, {14, 5}}),
     With(kShared, {{37, 1}, {38, 17}, {39, 0}, {40, 1}}), {"last_hole_close"}, 3},
    {"a par-6 hole 18", 0, true, With(kTee, {{1, 18}, {14, 6}, {13, 640}}), kShared,
     {"par_six"}, 3},
};

TEST_F(SituationTest, EachMomentSaysOneOfItsPhrasesInEveryLanguage) {
  for (u32 k = 0; k < DEMO_LANGUAGES; ++k)
    for (const SITUATION& s : kSituations) {
      SCOPED_TRACE(std::string(demo_language_codes[k]) + ": " + s.name);
      OptSetOption(OPT_IMPERIAL_UNITS, s.imperial ? 1 : 0);
      ASSERT_NO_FATAL_FAILURE(StartLanguage(k));
      CmtTraceReset();
      SetUpRecord(record_, s.slots);
      SetUpRecord(rival_, {{1, CmtGetSlot(record_, 1)}, {14, CmtGetSlot(record_, 14)}});
      for (const auto& [slot, v] : s.shared) CmtSetShared(slot, v);
      // The new round's and hole's marks clear the memories at the first ask; a section
      // after the shot follows one before it.
      if (s.section != 0) Ask(0);
      bool heard = false;
      for (u16 ask = 0; ask < s.asks && !heard; ++ask) {
        const u32 said = CmtTrace()->phrase_count;
        Ask(s.section);
        if (CmtTrace()->phrase_count == said) continue;
        for (const std::string& key : Keys(Last())) heard |= s.expected.count(key) > 0;
      }
      EXPECT_TRUE(heard) << "said: " << ::testing::PrintToString(Keys(Last()));
      // In metres no number of yards or feet is said.
      for (const CMT_TRACE_PHRASE& p : CmtTrace()->phrases)
        for (i32 sample : p.samples) {
          if (!s.imperial) {
            EXPECT_TRUE(sample < 749 || sample > 851) << sample;
          }
        }
    }
}

// The announcement of a hole names a sample of the hole and its par only for a par of 3 to 5;
// a par 6 on hole 18 asks for nothing past them.
TEST_F(SituationTest, AParSixIsAnnouncedByItsNumber) {
  for (u32 k = 0; k < DEMO_LANGUAGES; ++k)
    for (i32 par : {3, 4, 5, 6}) {
      SCOPED_TRACE(std::string(demo_language_codes[k]) + " par " + std::to_string(par));
      OptSetOption(OPT_IMPERIAL_UNITS, 1);
      ASSERT_NO_FATAL_FAILURE(StartLanguage(k));
      CmtTraceReset();
      SetUpRecord(record_, With(kTee, {{1, 18}, {14, par}}));
      SetUpRecord(rival_, {{1, 18}, {14, par}});
      CmtSetShared(14, 1);
      for (u16 ask = 0; ask < 3; ++ask) Ask(0);
      std::vector<i32> announced;
      for (const CMT_TRACE_PHRASE& p : CmtTrace()->phrases)
        for (i32 sample : p.samples)
          if (sample >= 1000 && sample < 1060) announced.push_back(sample);
      if (par == 6) {
        EXPECT_EQ(announced, std::vector<i32>{});
      } else {
        EXPECT_EQ(announced, std::vector<i32>{1000 + par - 3 + 51}) << "once a hole";
      }
    }
}
}  // namespace
}  // namespace commentary_test
