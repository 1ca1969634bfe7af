// The commentary's script compiler: a source of every construct against its golden listing
// (decoded from the bytes written), the keys' sample numbers, and each refusal with the line
// it names.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "support.h"
#include "tools/kit/commentary/compiler.h"

namespace {
// Tables of keys k1 to k6 and every number word; German has a key of its own.
CMC_INPUT Input(const std::string& section0, const std::string& section1 = "") {
  CMC_INPUT input;
  // Only the first two sections are given text. The others stay empty, which the compiler accepts,
  // so a test need supply no more than the records it is about.
  for (u16 s = 0; s < CMT_SECTIONS; ++s)
    input.sections[s].name = CmtScriptStem(s) + std::string("txt");
  input.sections[0].text = section0;
  input.sections[1].text = section1;
  // Sample 400 has a text here and 399 has none. A refusal below depends on that gap:
  // @398+pin_yards:1..2 can reach 398 + 1 = 399.
  std::string table = "# keys\n@2 The test.\n@400 base\n";
  for (int k = 1; k <= 6; ++k)
    table += "k" + std::to_string(k) + " Key " + std::to_string(k) + ".\n";
  // A set, so that a sample which more than one number style can say still gets a single line in
  // the table.
  std::set<i32> words;
  for (i32 code : {10000, 10100, 10200, 10300})
    for (i32 s : CmcSpokenSamples(code)) words.insert(s);
  // Each word has a line of its own, with a space after the number. The missing-word check at the
  // end of the file finds sample 851 by that form and cuts its line out.
  for (i32 s : words) table += "@" + std::to_string(s) + " word\n";
  // Language 1 alone has only_german, so a record may say that key only if its languages clause
  // leaves the others out. Without the clause, the refusal names ENG, which is language 0.
  for (u32 k = 0; k < DEMO_LANGUAGES; ++k)
    input.tables[k] = {std::string("speech_") + demo_language_codes[k] + ".txt",
                       table + (k == 1 ? "only_german Nur Deutsch.\n" : "")};
  return input;
}

// The first record's follow 3 needs the third record's followon 3 in both ENG and GER, or the
// source is refused. That phrase and its follow-on must also stay within 20 samples together, so
// adding to either say clause uses up that room. The postfix condition puts operands before their
// operators and must never pop more than it has pushed. The weight of -32768 is the lowest
// constant a condition or weight may hold.
const char kEveryConstruct[] = R"(# Every clause and every operator.
record
  languages ENG GER
  follow 3
  random 6
  when section = 0 and (pin_yards >= 100 or not abs(rival_gap) <= 2) and chance(40)
  weight 250
  weight hole_number * 10 + par - 1 if strokes_to_par < 0 else 5 / 1
  weight (club = 18) * 100 if putting != 0
  say k1 @2 k3+hole_number @400-1+random A(pin_yards) B(pin_feet+3) C(pin_yards-5) D(rest_feet+20)
  set hole_memory_45 = 1
  set round_memory_22 += strokes
  set shot_memory_60 -= 2
  set swing_memory_110 *= v14
  set v200 /= 3
  set shared_0 below 10
  set fact_26 = random 7
  rest 500

record
  languages GER
  weight 300
  say only_german

record
  followon 3
  when postfix section 0 = [ 300 , 10 ] pin_feet 5 > or v45 1 - 2 * 3 / abs ( par ) + 4 <= and 5 >= or
  say k2

record
  weight -32768 if holes_left > 1
  say k4 k5
  rest -1
)";

// Compiles the source with a second section that alone says k6, then checks the key numbers, the
// decoded scripts of two languages and the choice of records for a third.
TEST(CommentaryCompilerTest, EveryConstructCompilesToItsListing) {
  CMC_COMMENTARY out;
  std::string error;
  ASSERT_TRUE(CmcCompile(
      Input(kEveryConstruct, "record\n  when section = 1\n  weight 200\n  say k6\n"), &out, &error))
      << error;
  // Keys take the first free numbers from 78 in the order named: k1 to k6, then German's.
  EXPECT_EQ(out.keys.at(78), "k1");
  // The six shared keys take 78 to 83, which leaves 84 for the key that only German has.
  EXPECT_EQ(out.keys.at(84), "only_german");
  // English and German are both listed because their records differ: the one that says only_german
  // is in the German script alone. The heading before each script shows in the golden file which
  // section and language it belongs to.
  std::string listing;
  for (u32 k : {0u, 1u})
    for (u16 s : {0, 1})
      listing += std::string("== ") + CmtScriptStem(s) + demo_language_codes[k] + "\n" +
                 CmcListScript(out.languages[k].scripts[s], out.keys);
  ExpectGolden("tools/golden/commentary_listing.txt", listing);
  // French has the records of every language only.
  EXPECT_EQ(out.languages[2].scripts[0].find("<RS>", 4), out.languages[2].scripts[0].rfind("<RS>"));
  // The fourth record has no languages clause, so French keeps it. It says k5, the fifth key from
  // 78, which is 78 + 4 = 82.
  EXPECT_TRUE(out.languages[2].section_samples[0].count(82)) << "k5 in French";
}

// Each source has a single fault, and the whole message is compared. A change to the wording, the
// line number or the order of the compiler's checks can therefore fail a case here.
TEST(CommentaryCompilerTest, EachRefusalNamesItsLine) {
  // A(pin_yards) counts as the most samples it can need, which is 3, so 18 keys and the number
  // come to 21, one past the limit of 20. The follow-on case adds up the same way: 15 + 4 + 3 =
  // 22.
  std::string twenty_one = "record\n  weight 300\n  say";
  for (int i = 0; i < 18; ++i) twenty_one += " k1";
  twenty_one += " A(pin_yards)\n";
  std::string records;
  for (int i = 0; i <= 1024; ++i) records += "record\n  say k1\n";
  const struct {
    const char* name;
    // The two rest values are chosen for their bytes: 1045579068 is 0x3E52453C, which stored low
    // byte first spells <ER>, and 1045647932 is 0x3E53523C, which spells <RS>.
    std::string source;
    // A fault within one clause names that clause's line. A fault of the record as a whole, such
    // as too many samples, an unanswered follow-on or nothing said, names the line where the
    // record starts.
    std::string refusal;
  } cases[] = {
      {"a variable past 336", "record\n  when v337 = 1\n  say k1\n",
       "shotprep.txt:2: variable 337 is outside 0-336"},
      {"a shared slot past 63", "record\n  say k1\n  set shared_64 = 1\n",
       "shotprep.txt:3: variable 337 is outside 0-336"},
      {"a number of one", "record\n  say A(v400)\n",
       "shotprep.txt:2: variable 400 is outside 0-336"},
      {"sample 0", "record\n  say @0\n", "shotprep.txt:2: sample 0 is outside 1-1330"},
      {"sample 1331", "record\n  say @1331\n", "shotprep.txt:2: sample 1331 is outside 1-1330"},
      {"21 samples", twenty_one,
       "shotprep.txt:1: the phrase says up to 21 samples with its follow-on, more than 20"},
      {"21 with the follow-on",
       "record\n  follow 1\n  say k1 k1 k1 k1 k1 k1 k1 k1 k1 k1 k1 k1 k1 k1 k1\n"
       "record\n  followon 1\n  say k2 k2 k2 A(pin_yards) k2\n",
       "shotprep.txt:1: the phrase says up to 22 samples with its follow-on, more than 20"},
      {"1025 records", records, "shotprep.txt:2049: more than 1024 records in ENG"},
      {"an unanswered follow-on", "record\n  follow 9\n  say k1\n",
       "shotprep.txt:1: no record answers follow-on 9 in ENG"},
      {"a follow-on answered elsewhere only",
       "record\n  follow 2\n  say k1\nrecord\n  languages ITA\n  followon 2\n  say k2\n",
       "shotprep.txt:1: no record answers follow-on 2 in ENG"},
      {"a division by 0", "record\n  when pin_yards / (0) = 1\n  say k1\n",
       "shotprep.txt:2: a division by the constant 0"},
      {"a weight divided by 0", "record\n  weight 300 / 0\n  say k1\n",
       "shotprep.txt:2: a division by the constant 0"},
      {"a set divided by 0", "record\n  say k1\n  set v45 /= 0\n",
       "shotprep.txt:3: a division by the constant 0"},
      {"a pop of more than was pushed", "record\n  when postfix 1 = =\n  say k1\n",
       "shotprep.txt:2: the condition pops more values than it pushed"},
      {"a weight group's empty part", "record\n  when postfix [ 1 , ]\n  say k1\n",
       "shotprep.txt:2: the condition pops more values than it pushed"},
      {"a stack too deep",
       "record\n  when postfix 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24 25 "
       "26 27 28 29 30 31 32\n  say k1\n",
       "shotprep.txt:2: the condition needs more than the engine's 32 values of stack"},
      {"a random bound of 0", "record\n  random 0\n  say k1\n",
       "shotprep.txt:2: a random value needs a bound of 1 or more"},
      {"a random set of 0", "record\n  say k1\n  set v45 = random 0\n",
       "shotprep.txt:3: a random value needs a bound of 1 or more"},
      {"a rest forming <ER>", "record\n  say k1\n  rest 1045579068\n",
       "shotprep.txt:1: the record's bytes hold \"<ER>\" at 11 (a constant or a sample forms it)"},
      {"a rest forming <RS>", "record\n  say k1\n  rest 1045647932\n",
       "shotprep.txt:1: the record's bytes hold \"<RS>\" at 11 (a constant or a sample forms it)"},
      {"an unknown key", "record\n  say k9\n", "shotprep.txt:2: no speech key k9"},
      {"a key one language lacks", "record\n  say only_german\n",
       "shotprep.txt:2: the key only_german has no text in ENG"},
      {"a weight of a comparison", "record\n  weight pin_yards < 3\n  say k1\n",
       "shotprep.txt:2: '<' is not expected here"},
      {"a chance in a group", "record\n  when postfix [ chance ( 5 ) ]\n  say k1\n",
       "shotprep.txt:2: 'chance' cannot be used in a weight"},
      {"a constant of 17 bits", "record\n  when pin_yards = 65536\n  say k1\n",
       "shotprep.txt:2: the constant 65536 is outside -32768..32767"},
      {"an offset past 20", "record\n  say C(pin_yards+21)\n",
       "shotprep.txt:2: 'C(pin_yards+21)': an offset is at most 20 either way"},
      {"a record saying nothing", "record\n  weight 300\n",
       "shotprep.txt:1: the record says nothing"},
      {"an unknown clause", "record\n  shout k1\n", "shotprep.txt:2: 'shout' is not a clause"},
      {"an unknown name", "record\n  when pin_miles = 3\n  say k1\n",
       "shotprep.txt:2: no variable is named pin_miles"},
      {"a range reaching a sample without a text", "record\n  say @398+pin_yards:1..2\n",
       "shotprep.txt:2: sample 399 (398 + 1) has no text in ENG"},
      {"a range from high to low", "record\n  say @400+pin_yards:2..1\n",
       "shotprep.txt:2: '@400+pin_yards:2..1': a range is LOW..HIGH, 16-bit numbers, LOW first"},
      {"a range without its end", "record\n  say k1+pin_yards:1\n",
       "shotprep.txt:2: 'k1+pin_yards:1': a range is LOW..HIGH, 16-bit numbers, LOW first"},
  };
  // The output and the error are new for each case, so no message can be left over from the case
  // before.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CMC_COMMENTARY out;
    std::string error;
    EXPECT_FALSE(CmcCompile(Input(c.source), &out, &error));
    EXPECT_EQ(error, c.refusal);
  }
  // A number style whose words a language lacks.
  CMC_INPUT input = Input("record\n  say k1 D(pin_feet)\n");
  // The word must be in the table: if it were not found, the erase below would throw instead of
  // the test failing with a message.
  const size_t at = input.tables[3].text.find("@851 ");
  // The + 1 takes the line's newline too, so no blank line is left: "@851 word" is 9 characters,
  // and 10 are erased.
  input.tables[3].text.erase(at, input.tables[3].text.find('\n', at) - at + 1);
  CMC_COMMENTARY out;
  std::string error;
  EXPECT_FALSE(CmcCompile(input, &out, &error));
  // Only table 3 lost the word, so the refusal has to name SPA although the same record compiles
  // for the languages before it.
  EXPECT_EQ(error, "shotprep.txt:2: sample 851 of style D has no text in SPA");
}
}  // namespace
