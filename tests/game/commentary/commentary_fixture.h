// Commentary tests: sound started on the virtual device (capture kept) under a clock that moves
// only when the test moves it, small scripts compiled from sources (or written as bytes) for
// English, a bank of short tones for their samples, and one fixture player, the only one of the
// commentary's list.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "audio/sound_fixture.h"
#include "core/bytes.h"
#include "core/memory.h"
#include "core/options.h"
#include "game/commentary/commentary.h"
#include "game/commentary/engine.h"
#include "game/commentary/engine_seam.h"
#include "game/player.h"
#include "tools/kit/commentary/commentary.h"
#include "tools/kit/commentary/compiler.h"

namespace commentary_test {
using sound_test::Cosine;
using sound_test::Segment;

// The test table: keys k1 to k40, and every number word, in each language.
inline std::string TestTable() {
  std::string table;
  for (int k = 1; k <= 40; ++k)
    table += "k" + std::to_string(k) + " key " + std::to_string(k) + "\n";
  std::set<i32> words;
  for (i32 code : {10000, 10100, 10200, 10300})
    for (i32 s : CmcSpokenSamples(code)) words.insert(s);
  for (i32 s : words) table += "@" + std::to_string(s) + " word\n";
  return table;
}

// The sample the compiler gives key k of the test table: 78 to 113, then from 152 (past the
// number words of style B).
inline i32 KeySample(int k) { return k <= 36 ? 77 + k : 152 + k - 37; }

class CommentaryTest : public sound_test::SoundTest {
 protected:
  void SetUp() override {
    SoundTest::SetUp();
    SetUpCommentary();
  }
  // What the fixture adds to the sound tests' start.
  void SetUpCommentary() {
    LoadSettings({"[Directories]", "DefaultPath=C:\\DATA", "[Installed]", "Data=1"});
    OptLoadOptions();  // the defaults, without a file
    Start({});
    for (u16 s = 0; s < CMT_SECTIONS; ++s) scripts_[s] = "<ER>";
    PLAYER_SLOT slot{};
    PlrInitNewSlot(&slot);
    slot.in_use = 1;
    u16 index = PLR_FIRST_FREE;
    ASSERT_EQ(PlrAddSlot(&slot, &index), 0);
    ASSERT_EQ(PlrSelect(index, 0), 0);
    record_ = PlrGetCommentaryHandle();
  }
  void TearDown() override {
    CmtShutdown();
    SndShutdown();
    SoundTest::TearDown();
  }

  // Compiles sources of sections (the others keep what they had) with the test table.
  void Compile(const std::map<u16, std::string>& sources) {
    CMC_INPUT input;
    for (u16 s = 0; s < CMT_SECTIONS; ++s) input.sections[s].name = CmtScriptStem(s);
    for (const auto& source : sources) input.sections[source.first].text = source.second;
    for (CMC_SOURCE& table : input.tables) table = {"table", TestTable()};
    std::string error;
    ASSERT_TRUE(CmcCompile(input, &commentary_, &error)) << error;
    for (const auto& source : sources)
      scripts_[source.first] = commentary_.languages[0].scripts[source.first];
  }
  // Writes the scripts and a bank whose keys are tones (or these segments), and starts the
  // commentary with its generator seeded and the fixture player its list; CmtStartup's result.
  u16 Begin(const std::map<i32, std::string>& segments = {},
            const std::string& extension = ".22A") {
    for (u16 s = 0; s < CMT_SECTIONS; ++s)
      WriteFile(std::string("DATA/") + CmtScriptStem(s) + "ENG", scripts_[s]);
    bank_ = segments;
    std::map<i32, std::string>& all = bank_;
    for (int k = 1; k <= 40; ++k) all.emplace(KeySample(k), Tone(k));
    const DEMO_SPEECH_BANK bank = DemoAssembleSpeechBank(all);
    WriteFile("SFX/DSIDXENG" + extension, bank.index);
    WriteFile("SFX/DSFX_ENG" + extension, bank.bank);
    const u16 started = CmtStartup(0, "ENG");
    CmtSetRandomSeed(7);
    CmtSetPlayerList(&record_, 1);
    return started;
  }
  // A tone of about 50 ms, its pitch by k.
  static std::string Tone(int k) { return Segment(Cosine(1104, 300 + 20 * k, 6000)); }

  i32 Slot(u16 slot) {
    void* p = nullptr;
    EXPECT_EQ(MemGetPointerFromID(record_, &p), 0);
    return BytGetI32(static_cast<u8*>(p) + 4 * slot);
  }
  void SetSlot(u16 slot, i32 value) {
    void* p = nullptr;
    ASSERT_EQ(MemGetPointerFromID(record_, &p), 0);
    BytPutU32(static_cast<u8*>(p) + 4 * slot, static_cast<u32>(value));
  }
  // Asks for a section once the speaker is free (the clock moved a second on); the
  // record said, -1 for none.
  i32 Ask(u16 section) {
    PltClockAdvance(1000);
    const u32 said = CmtTrace()->phrase_count;
    CmtSpeakSection(section, CMT_NO_LIMIT_MS);
    return CmtTrace()->phrase_count == said ? -1 : CmtTrace()->phrases.back().records[0];
  }
  const CMT_TRACE_PHRASE& Last() const { return CmtTrace()->phrases.back(); }

  std::string scripts_[CMT_SECTIONS];
  std::map<i32, std::string> bank_;  // the segments of the bank last written
  CMC_COMMENTARY commentary_;
  MEMHANDLE record_ = 0;
};

// A record of the engine's bytes: flags, condition (its line feed added), sample words (the
// ending 0 added), set records and rest (as given).
inline std::string Record(const std::string& flags, const std::string& condition,
                          const std::vector<i32>& words, const std::string& after = "") {
  std::string r = "<RS>" + flags + condition + "\nP";
  for (i32 w : words) {
    r.push_back(static_cast<char>(static_cast<u32>(w) >> 8 & 0xFF));
    r.push_back(static_cast<char>(w & 0xFF));
  }
  return r + std::string(2, '\0') + after;
}
// A big-endian 16-bit operand.
inline std::string Big(i32 v) {
  return {static_cast<char>(static_cast<u32>(v) >> 8 & 0xFF), static_cast<char>(v & 0xFF)};
}
// Pushes of the condition.
inline std::string Var(u16 v) { return "V" + Big(v); }
inline std::string Const(i32 c) { return "#" + Big(c); }
// "section = s" with a weight of 300 first.
inline std::string Section(u16 s) {
  return "[" + Const(300) + "]" + Var(CMT_VAR_SECTION) + Const(s) + "=";
}
}  // namespace commentary_test
