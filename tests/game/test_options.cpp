// The match set-up: single options, the refusals of a record, the presets, the round's hole
// set, and the 128-byte record in files (golden bytes, short files, records refused on load,
// the in-memory replay type put back).
#include <cstring>
#include <string>
#include <vector>

#include "core/files.h"
#include "core/memory.h"
#include "game/options.h"
#include "support.h"
#include "swing/wind.h"

namespace {
// A record's 128 bytes from its words in file order, the rest zero.
std::string Words(const std::vector<u16>& words) {
  // A full record has 2 + 13 + 18 + 18 = 51 words, or 102 bytes, so the last 26 bytes stay zero.
  std::string bytes(GOP_SETUP_BYTES, '\0');
  for (size_t i = 0; i < words.size(); ++i) {
    // Low byte first, whatever the host's byte order: 46 becomes 2E 00.
    bytes[2 * i] = static_cast<char>(words[i] & 0xFF);
    bytes[2 * i + 1] = static_cast<char>(words[i] >> 8);
  }
  return bytes;
}
// Version 0.01, the options, then the holes in play and the playable holes.
std::string Record(const std::vector<u16>& options, const std::vector<u16>& in_play,
                   const std::vector<u16>& playable) {
  std::vector<u16> words = {0, 1};
  for (const auto* part : {&options, &in_play, &playable})
    words.insert(words.end(), part->begin(), part->end());
  return Words(words);
}
const std::vector<u16> kAllHoles(18, 1);
std::vector<u16> Holes(u16 first, u16 last) {  // 1-based, inclusive
  std::vector<u16> flags(18, 0);
  // Holes(10, 18) sets flags[9] to flags[17]; hole numbers start at 1 and the array at 0.
  for (u16 h = first; h <= last; ++h) flags[h - 1] = 1;
  return flags;
}

// Comparing encoded records checks every stored field at once, so a test can show that nothing at
// all has changed.
std::string Current() {
  MATCH_SETUP setup;
  GopCopySetup(&setup);
  u8 bytes[GOP_SETUP_BYTES];
  GopEncodeSetup(&setup, bytes);
  return std::string(reinterpret_cast<char*>(bytes), GOP_SETUP_BYTES);
}
MATCH_SETUP Decoded(const std::string& bytes) {
  MATCH_SETUP setup;
  GopDecodeSetup(reinterpret_cast<const u8*>(bytes.data()), &setup);
  return setup;
}

class MatchSetupTest : public StartupTest {
 protected:
  // The current record written by GopWriteSetup into a file, and the file's bytes.
  std::string Written(u16 mode) {
    char name[] = "SETUP.BIN";
    i16 file = 0;
    // EXPECT and not ASSERT, because a fatal assertion can only be used in a function returning
    // void.
    EXPECT_EQ(FilOpen(&file, name, FIL_WRITE | FIL_BINARY), 0);
    EXPECT_EQ(GopWriteSetup(file, mode), 0);
    // Closed before the file is read back, so that its content is complete on disk.
    FilClose(file);
    return ReadFile("SETUP.BIN");
  }
  // GopReadSetup of a file holding these bytes.
  u16 ReadBack(const std::string& bytes, MATCH_SETUP* out) {
    WriteFile("READ.BIN", bytes);
    char name[] = "READ.BIN";
    i16 file = 0;
    EXPECT_EQ(FilOpen(&file, name, FIL_READ | FIL_BINARY), 0);
    // Handed back unchecked, because one caller expects a failure from a short file.
    const u16 status = GopReadSetup(file, out);
    FilClose(file);
    return status;
  }
};

TEST_F(MatchSetupTest, SingleOptionsAndTheHoleCounts) {
  const std::string defaults = Current();
  // The options have indices 0 to 12, so 13 is the first one outside: it reads as 0 and writing it
  // changes nothing.
  EXPECT_EQ(GopGetOption(13), 0);
  GopSetOption(13, 5);
  EXPECT_EQ(Current(), defaults);

  // The link works one way: setting the number of holes also sets the holes left, while setting
  // the holes left keeps the number.
  GopSetOption(GOP_NUMBER_OF_HOLES, 9);
  EXPECT_EQ(GopGetOption(GOP_HOLES_LEFT), 9);
  GopSetOption(GOP_HOLES_LEFT, 4);
  EXPECT_EQ(GopGetOption(GOP_NUMBER_OF_HOLES), 9);

  // The last entry checks that the count stays at 0 and does not wrap round to 65535.
  const struct { u16 left, after; } countdowns[] = {{4, 3}, {1, 0}, {0, 0}};
  for (const auto& c : countdowns) {
    GopSetOption(GOP_HOLES_LEFT, c.left);
    EXPECT_EQ(GopCountDownHolesLeft(), c.after) << c.left;
    EXPECT_EQ(GopGetOption(GOP_HOLES_LEFT), c.after) << c.left;
  }
}

TEST_F(MatchSetupTest, ARefusedRecordLeavesTheCurrentOneAsItWas) {
  const struct {
    // Some options take only listed values (mulligans 127 but not 2), some have an upper limit
    // (wind speed 100 but not 101), and the last two accept values well above 1.
    u16 option, value, accepted;
  } cases[] = {
      {GOP_MULLIGANS, 2, 0},
      {GOP_MULLIGANS, 127, 1},
      {GOP_GIMMIES, 20, 0},
      {GOP_GIMMIES, 61, 1},
      {GOP_WEATHER_DRYNESS, 50, 0},
      {GOP_WEATHER_DRYNESS, 0, 1},
      {GOP_WIND_SPEED, 101, 0},
      {GOP_WIND_SPEED, 100, 1},
      {GOP_WIND_VARIABILITY, 101, 0},
      {GOP_TEES, 4, 0},
      {GOP_TEES, 5, 0},
      {GOP_TEES, 0, 1},
      {GOP_MATCH_TYPE, 5, 0},
      {GOP_MATCH_TYPE, 4, 1},
      {GOP_HOLE_SELECTION, 5, 0},
      {GOP_RANDOMISE_HOLES, 7, 1},
      {GOP_PLAY_FOR_HANDICAPS, 9, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.option) + " = " + std::to_string(c.value));
    // Preset 1 leaves 18 holes while the candidate has 9, so an applied record can be told from a
    // refused one.
    GopApplyPreset(1);
    const std::string before = Current();
    MATCH_SETUP candidate =
        Decoded(Record({0, 3, 18, 46, 3, 0, 9, 9, 8, 8, 66, 0, 0}, Holes(1, 9), Holes(1, 9)));
    // Only this one option differs from an otherwise acceptable record, so a refusal must come
    // from it.
    candidate.options[c.option] = c.value;
    EXPECT_EQ(GopValidateAndApply(&candidate), c.accepted);
    if (c.accepted) {
      EXPECT_EQ(GopGetOption(c.option), c.value);
      EXPECT_EQ(GopGetOption(GOP_NUMBER_OF_HOLES), 9);
    } else {
      EXPECT_EQ(Current(), before);
    }
  }
}

TEST_F(MatchSetupTest, AllowedValueLists) {
  // The -1 entries show what the call wrote: five values from index 2 on, with indices 0, 1 and 7
  // untouched.
  i32 values[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
  GopFillValueList(values, 2, GOP_MULLIGANS);
  EXPECT_EQ(std::vector<i32>(values, values + 8), (std::vector<i32>{-1, -1, 3, 5, 9, 18, 127, -1}));
  GopFillValueList(values, 0, GOP_TEES);  // not a listed option: nothing
  EXPECT_EQ(values[0], -1);
  const struct {
    u16 value, option, allowed;
  } cases[] = {{46, GOP_GIMMIES, 1},    {45, GOP_GIMMIES, 0},  {33, GOP_WEATHER_DRYNESS, 1},
               {127, GOP_MULLIGANS, 1}, {2, GOP_MULLIGANS, 0}, {3, GOP_TEES, 0}};
  // Membership counts, not range: 46 is allowed for gimmies and 45 is not. An option without a
  // list gives 0.
  for (const auto& c : cases) EXPECT_EQ(GopIsAllowedValue(c.value, c.option), c.allowed) << c.value;
}

// The golden records: the defaults and each preset, both hole arrays all 18 holes.
TEST_F(MatchSetupTest, TheDefaultsAndThePresetsAsWrittenBytes) {
  const struct {
    int skill_level;  // -1: the defaults
    std::vector<u16> options;
  } cases[] = {
      {-1, {0, 3, 18, 46, 3, 0, 18, 18, 8, 8, 66, 0, 0}},
      {0, {0, 1, 18, 61, 3, 0, 18, 18, 8, 8, 66, 0, 0}},
      {5, {0, 1, 18, 61, 3, 0, 18, 18, 8, 8, 66, 0, 0}},  // any other level: preset 0
      {1, {0, 2, 9, 46, 3, 0, 18, 18, 16, 16, 66, 0, 0}},
      {2, {0, 3, 0, 0, 3, 0, 18, 18, 24, 24, 66, 1, 12}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.skill_level);
    // Each case starts from the defaults with a preset pending; applying any preset, even for an
    // unknown level, clears that flag.
    GopResetModule();
    EXPECT_EQ(GopIsPresetPending(), 1);
    if (c.skill_level >= 0) {
      GopApplyPreset(static_cast<u16>(c.skill_level));
      EXPECT_EQ(GopIsPresetPending(), 0);
    }
    const std::string expected = Record(c.options, kAllHoles, kAllHoles);
    // No hole has been finished yet, so both modes must write the same bytes.
    for (u16 mode : {0, 1}) {
      const std::string bytes = Written(mode);
      EXPECT_EQ(bytes, expected) << "mode " << mode;
      MATCH_SETUP read{};
      EXPECT_EQ(ReadBack(bytes, &read), 0);
      const MATCH_SETUP decoded = Decoded(expected);
      // Reading through a file and decoding the expected bytes directly must give the same
      // structure.
      EXPECT_EQ(std::memcmp(&read, &decoded, sizeof read), 0);
    }
  }
}

TEST_F(MatchSetupTest, TheRoundsHoleSetFromStartToAbandonAndInTheSavedFiles) {
  for (u16 h = 0; h < 18; ++h) GopSetPlayableHole(h, h < 9);
  // Turns the nine flags into the round's hole set: both counts become 9, and the flags are kept
  // as the chosen holes.
  GopApplyPlayableHoles();
  EXPECT_EQ(GopGetOption(GOP_NUMBER_OF_HOLES), 9);
  EXPECT_EQ(GopGetOption(GOP_HOLES_LEFT), 9);
  // Finishing a hole takes two separate calls, one clearing its flag and one lowering the count,
  // so two holes bring 9 down to 7.
  for (u16 finished : {0, 1}) {
    GopSetPlayableHole(finished, 0);
    GopCountDownHolesLeft();
  }
  EXPECT_EQ(GopGetOption(GOP_HOLES_LEFT), 7);
  EXPECT_EQ(GopGetPlayableHole(0), 0);
  EXPECT_EQ(GopGetPlayableHole(2), 1);

  // A saved round names every hole of the round; a saved game the holes still to play.
  const std::vector<u16> options = {0, 3, 18, 46, 3, 0, 9, 7, 8, 8, 66, 0, 0};
  // Both modes write the chosen holes 1-9 as in play and 7 holes left; only the playable array
  // differs, 1-9 in mode 1 and 3-9 in mode 0.
  EXPECT_EQ(Written(1), Record(options, Holes(1, 9), Holes(1, 9)));
  EXPECT_EQ(Written(0), Record(options, Holes(1, 9), Holes(3, 9)));
  u16 saved[18];
  GopCopySavedHoleFlags(saved);
  EXPECT_EQ(std::vector<u16>(saved, saved + 18), Holes(1, 9));

  // Abandoning the round puts the two finished holes back and raises the holes left from 7 to 9;
  // holes 10-18 stay out.
  GopRestorePlayableHoles();
  for (u16 h = 0; h < 18; ++h) EXPECT_EQ(GopGetPlayableHole(h), h < 9) << h;
  EXPECT_EQ(GopGetOption(GOP_NUMBER_OF_HOLES), 9);
  EXPECT_EQ(GopGetOption(GOP_HOLES_LEFT), 9);
}

TEST_F(MatchSetupTest, RecordsFromFilesAreCheckedAndAShortFileIsAnError) {
  MATCH_SETUP read{};
  // The holes in play (10-18) and the playable ones (12-18) differ on purpose, so the check of the
  // chosen holes shows which array they came from.
  const std::string whole =
      Record({0, 2, 9, 46, 3, 0, 9, 9, 8, 8, 66, 0, 0}, Holes(10, 18), Holes(12, 18));
  // One byte less than the 128 of a record is already an error.
  EXPECT_NE(ReadBack(whole.substr(0, 127), &read), 0);

  const struct {
    const char* name;
    u16 option, value, loaded;
  } cases[] = {{"a course's tee set", GOP_TEES, 2, 1},
               {"tee set 5", GOP_TEES, 5, 0},
               {"the replay's match type", GOP_MATCH_TYPE, GOP_MATCH_TYPE_REPLAY, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Back to the defaults with all 18 holes chosen, which is what a refused load must leave.
    GopResetModule();
    const std::string before = Current();
    ASSERT_EQ(ReadBack(whole, &read), 0);
    // Changed after reading, so the refusal is that of GopLoadSetup; GopReadSetup reports only
    // whether the record could be read.
    read.options[c.option] = c.value;
    EXPECT_EQ(GopLoadSetup(&read), c.loaded);
    u16 chosen[18];
    GopCopySavedHoleFlags(chosen);
    if (c.loaded) {
      EXPECT_EQ(GopGetOption(c.option), c.value);
      // The saved holes in play become the chosen holes again.
      EXPECT_EQ(std::vector<u16>(chosen, chosen + 18), Holes(10, 18));
    } else {
      EXPECT_EQ(Current(), before);
      EXPECT_EQ(std::vector<u16>(chosen, chosen + 18), kAllHoles);
    }
  }
}

TEST_F(MatchSetupTest, TheReplaysMatchTypeIsPutBackBeforeTheSetUpIsSaved) {
  GopApplyPreset(2);
  const std::string before = Current();
  // The copy has to be taken before the replay's match type is set, as it is what brings the old
  // type back.
  MATCH_SETUP kept;
  GopCopySetup(&kept);
  GopSetOption(GOP_MATCH_TYPE, GOP_MATCH_TYPE_REPLAY);
  GopRestoreSetup(&kept);
  EXPECT_EQ(Current(), before);

  MATCH_SETUP read{};
  // A record saved with the replay's match type would be refused on load, so the restore has to
  // come before this write.
  ASSERT_EQ(ReadBack(Written(0), &read), 0);
  // The defaults differ from preset 2, so the final comparison can only succeed through the loaded
  // record.
  GopResetModule();
  EXPECT_EQ(GopLoadSetup(&read), 1);
  EXPECT_EQ(Current(), before);
}
}  // namespace
