// Player profiles: the attribute table from the current player and from the edit buffer, the
// handicap history, the new player of the edit buffer with its file number, name and
// handedness, and the name's limit.
#include <cstring>
#include <string>

#include "core/settings.h"
#include "course/views.h"
#include "game/player.h"
#include "game/profile.h"
#include "gfx/toolkit/toolkit_fixture.h"
#include "support.h"

namespace {
// Attributes are numbered values that can be read from two places: the current player's slot
// (source 0) and the edit buffer of a new player (source 1). SetUpPlayers gives the two largely
// different values, so that an access to the wrong place shows as a wrong number. PlrSetAttribute
// writes to the slot, and PlrSetProfileAttribute with a null profile writes to the edit buffer.
// The tests on the second fixture check the defaults of new players and slots and how handedness
// moves the golfer at the ball.
class ProfileTest : public StartupTest {
 protected:
  // The current player: male, left-handed, no automatic club, skill 2, human; the edit
  // buffer: a new player made female with skill 1.
  void SetUpPlayers() {
    PLAYER_SLOT s{};
    PlrInitNewSlot(&s);
    PLAYER_PROFILE& p = s.profile;
    // The bare 0x20 is the skill, a field of two bits: 0x20 >> 4 is the 2 that attribute 5 reads
    // back.
    p.options = PLR_OPT_MALE | PLR_OPT_LEFT_HANDED | PLR_OPT_NO_AUTO_CLUB | 0x20 | PLR_OPT_HUMAN;
    p.swing_speed = 800;
    p.handicap = -12;
    p.golfer = 5;
    p.shirt = 7;
    p.chip_distance = 3000;
    p.file_number = 12;
    s.aim_bearing = -45;
    u16 index = PLR_FIRST_FREE;
    ASSERT_EQ(PlrAddSlot(&s, &index), 0);
    ASSERT_EQ(PlrSelect(index, 0), 0);
    // Chip mode comes from the stance word and not from a profile, so attribute 13 reads 1 from
    // either source.
    PlrSetStanceWord(PLR_STANCE_CHIP | 0x3000);

    PlrResetEditBuffer();
    PlrSetProfileAttribute(nullptr, 1, 0);
    PlrSetProfileAttribute(nullptr, 5, 1);
  }
};

TEST_F(ProfileTest, AttributesReadFromEitherSourceButChipModeAndAimFromThePlayer) {
  SetUpPlayers();
  // The table is unsigned, so negative values stand as 16-bit patterns: -12 is 65524 and -45 is
  // 65491. Numbers without an attribute, such as 0 and 99, read as 0.
  struct Row {
    u16 attribute, player, edit;
  } rows[] = {
      {1, 1, 0},        {2, 1, 0},
      {3, 0, 1},        {4, 1, 0},
      {5, 2, 1},        {6, 0, 0},
      {7, 800, 793},    {8, static_cast<u16>(-12), 280},
      {9, 5, 2},        {10, 7, 2},
      {11, 3000, 4580}, {12, 12, 1},
      {13, 1, 1},       {30, static_cast<u16>(-45), static_cast<u16>(-45)},
      {99, 0, 0},       {0, 0, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.attribute);
    EXPECT_EQ(PlrGetAttribute(r.attribute, 0), r.player);
    EXPECT_EQ(PlrGetAttribute(r.attribute, 1), r.edit);
  }
}

TEST_F(ProfileTest, AttributesWriteTheirFieldsAndTheRestWriteNothing) {
  SetUpPlayers();
  // Attribute 1 keeps only the lowest bit, so 2 reads back as 0 and 3 as 1; the skill keeps two
  // bits, so 7 reads back as 3.
  struct Row {
    u16 attribute, value, read;
  } rows[] = {
      {1, 2, 0},  {1, 3, 1},       {2, 0, 0},
      {3, 1, 1},  {4, 0, 0},       {5, 7, 3},
      {6, 1, 1},  {7, 1234, 1234}, {8, static_cast<u16>(-30), static_cast<u16>(-30)},
      {10, 9, 9}, {11, 777, 777},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.attribute);
    PlrSetAttribute(r.attribute, r.value);
    EXPECT_EQ(PlrGetAttribute(r.attribute, 0), r.read);
    PlrSetProfileAttribute(nullptr, r.attribute, r.value);
    EXPECT_EQ(PlrGetAttribute(r.attribute, 1), r.read);
  }
  // 12, 13, 30 and unknown numbers are not written.
  u8 before[PLR_SLOT_BYTES], after[PLR_SLOT_BYTES], edit_before[PLR_PROFILE_BYTES],
      edit_after[PLR_PROFILE_BYTES];
  // Comparing the whole encoded slot and buffer catches a write that lands in some other field.
  PlrEncodeSlot(PlrGetSlot(0), before);
  PlrEncodeProfile(PlrEditBuffer(), edit_before);
  for (u16 attribute : {12, 13, 30, 99}) {
    PlrSetAttribute(attribute, 5);
    PlrSetProfileAttribute(nullptr, attribute, 5);
  }
  PlrEncodeSlot(PlrGetSlot(0), after);
  PlrEncodeProfile(PlrEditBuffer(), edit_after);
  EXPECT_EQ(std::memcmp(before, after, sizeof before), 0);
  EXPECT_EQ(std::memcmp(edit_before, edit_after, sizeof edit_before), 0);
  EXPECT_EQ(PlrGetAttribute(13, 0), 1);
}

TEST_F(ProfileTest, TheGolferModelKeepsTheFemaleBitOfItsSource) {
  SetUpPlayers();
  PLAYER_SLOT* slot = const_cast<PLAYER_SLOT*>(PlrGetSlot(0));
  // The golfer byte holds the model in its low seven bits and 0x80 for a female: 0x80 | 6 is 0x86.
  // PlrSetAttribute takes that bit from the slot's options, PlrSetProfileAttribute from the edit
  // buffer's golfer byte, even if the slot is male. The byte is not reset between rows, so the
  // last row also shows that an old female bit is cleared.
  struct Row {
    const char* what;
    u8 slot_options, edit_golfer;
    bool profile_call;
    u8 golfer;
  } rows[] = {
      {"a male slot", PLR_OPT_MALE, 0, false, 6},
      {"a female slot", 0, 0, false, 0x86},
      {"the edit buffer female", PLR_OPT_MALE, 0x82, true, 0x86},
      {"the edit buffer male", 0, 0x02, true, 6},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    slot->profile.options = r.slot_options;
    const_cast<PLAYER_PROFILE*>(PlrEditBuffer())->golfer = r.edit_golfer;
    if (r.profile_call)
      PlrSetProfileAttribute(&slot->profile, 9, 0x86 & 0x7F);
    else
      PlrSetAttribute(9, 6);
    EXPECT_EQ(slot->profile.golfer, r.golfer);
    EXPECT_EQ(PlrGetAttribute(9, 0), 6);
  }
}

TEST_F(ProfileTest, HandicapHistoryShiftsAndScratchIsBelowOneTenth) {
  SetUpPlayers();
  // Entries 0 to 19 get 1 to 20. The shift moves each value up one place, so entry 19 takes the 19
  // of entry 18 and the 20 drops out, while entry 0 keeps its 1.
  for (u16 i = 0; i < PLR_HISTORY_ENTRIES; ++i) PlrSetHandicapHistory(i, static_cast<i16>(i + 1));
  PlrSetHandicapHistory(20, 99);  // no such entry
  EXPECT_EQ(PlrGetHandicapHistory(20), 0);
  PlrShiftHandicapHistory();
  EXPECT_EQ(PlrGetHandicapHistory(0), 1);
  EXPECT_EQ(PlrGetHandicapHistory(1), 1);
  EXPECT_EQ(PlrGetHandicapHistory(19), 19);
  PlrSetHandicapRounds(4);
  EXPECT_EQ(PlrGetHandicapRounds(), 4);
  EXPECT_EQ(PlrGetSlot(0)->profile.handicap_rounds, 4);

  struct Row {
    i16 handicap;
    u16 scratch;
  } rows[] = {{1, 0}, {0, 1}, {-5, 1}, {280, 0}};
  for (const Row& r : rows) {
    PlrSetAttribute(8, static_cast<u16>(r.handicap));
    EXPECT_EQ(PlrIsScratchOrBetter(), r.scratch) << r.handicap;
  }
  EXPECT_EQ(PlrCountClubsInBag(0), 14);
  // The default bag 524053 is 0x7FF15: 14 bits set, with bit 18 among them but not bit 1. Adding
  // club 1 and removing club 18 therefore leaves the count at 14.
  PlrEditSetClubInBag(1, 1);
  PlrEditSetClubInBag(18, 2);  // not 1: out
  EXPECT_EQ(PlrEditHasClub(1), 1);
  EXPECT_EQ(PlrEditHasClub(18), 0);
  EXPECT_EQ(PlrCountClubsInBag(1), 14);
  EXPECT_EQ(PlrEditHasClub(40), 0);
}

TEST_F(ProfileTest, NamesUpTo31CharactersAndTheRestZero) {
  PlrResetEditBuffer();
  const std::string longest(31, 'x');
  PlrSetEditName(longest.c_str());
  char name[PLR_NAME_BYTES];
  PlrGetEditName(name);
  EXPECT_EQ(std::string(name), longest);
  PlrSetEditName("Bo");
  PlrGetEditName(name);
  EXPECT_STREQ(name, "Bo");
  for (u32 i = 2; i < PLR_NAME_BYTES; ++i) EXPECT_EQ(name[i], 0) << i;
  const std::string too_long(32, 'y');
  EXPECT_NE(
      FatalText([&] { PlrSetEditName(too_long.c_str()); }).find("Setting a player name too long"),
      std::string::npos);
  // A refused name leaves the buffer as it was, with no part of the long name copied.
  PlrGetEditName(name);
  EXPECT_STREQ(name, "Bo");
}

// The new player needs the game text: the toolkit is started on the demo data.
class NewPlayerTest : public toolkit_test::ToolkitTest {
 protected:
  // The depth at which the golfer's scale is the given percent.
  static i32 DepthForScale(u16 scale) {
    // This inverts the scale by search. For a raw scale with the wanted percent,
    // CamDepthToScale(-1) / raw estimates the distance, and two steps either side make up for
    // rounding. Starting at 1 avoids a division by zero. The result is negative, as the camera
    // functions are given depths below zero.
    for (i32 raw = 1; raw < 2000; ++raw) {
      if (CamGolferScale(static_cast<u16>(raw)) != scale) continue;
      for (i32 depth = CamDepthToScale(-1) / raw - 2; depth <= CamDepthToScale(-1) / raw + 2;
           ++depth)
        if (CamDepthToScale(-depth) == raw) return -depth;
    }
    ADD_FAILURE() << "no depth for " << scale;
    return -1;
  }
};

TEST_F(NewPlayerTest, ANewPlayerTakesTheFirstFreeNumberAndEveryDefault) {
  // Numbers 1, 2 and 4 are taken, so the new player must fill the gap at 3 and not go on to 5.
  for (const char* file : {"00000001.PLR", "00000002.PLR", "00000004.PLR"})
    WriteFile(std::string("SAVED/PLAYERS/") + file, std::string(286, '\0'));
  EXPECT_EQ(PlrFileExists(4), 1);
  EXPECT_EQ(PlrFileExists(3), 0);
  PlrStartNewPlayer();
  PLAYER_PROFILE p;
  PlrCopyEditBuffer(&p);
  EXPECT_EQ(p.file_number, 3);
  EXPECT_STREQ(p.name, "Player 3");
  for (size_t i = std::strlen(p.name); i < PLR_NAME_BYTES; ++i) EXPECT_EQ(p.name[i], 0);
  EXPECT_EQ(p.version, 513);
  EXPECT_EQ(p.unique_id, 0u);
  EXPECT_EQ(p.options, PLR_OPT_MALE | PLR_OPT_SWING_BUTTON | PLR_OPT_HUMAN);
  EXPECT_EQ(p.byte_41, 1);
  EXPECT_EQ(p.swing_speed, 793);
  EXPECT_EQ(p.golfer, 2);
  EXPECT_EQ(p.shirt, 2);
  EXPECT_EQ(p.bag, 524053u);
  EXPECT_EQ(p.handicap, 280);
  EXPECT_EQ(p.chip_distance, 4580);
  EXPECT_EQ(p.best_round[0], 30583);
  EXPECT_EQ(p.best_round[1], 30583);
  for (int c = 0; c < 2; ++c)
    for (int h = 0; h < 18; ++h) EXPECT_EQ(p.best_hole[c][h], 30583) << c << " " << h;
  for (i16 h : p.history) EXPECT_EQ(h, 0);
  EXPECT_EQ(p.rounds_played | p.holes_played | p.strokes | p.putts, 0u);
  EXPECT_EQ(PlrCountClubsInBag(1), 14);

  // A new slot has defaults of its own.
  PLAYER_SLOT s{};
  PlrInitNewSlot(&s);
  EXPECT_EQ(s.profile.golfer, 1);
  EXPECT_EQ(s.profile.shirt, 0);
  EXPECT_EQ(s.profile.handicap, 280);
  EXPECT_EQ(s.profile.bag, 524053u);
}

TEST_F(NewPlayerTest, NewPlayersAndSlotsAreRightHandedUnlessTheSettingsSayOtherwise) {
  struct Row {
    const char* setting;  // null: no call
    u8 options;
    u16 left;
    // The spans mirror about the ball at x 300: the right-hander's body, 198 to 311, reaches 102
    // to the left and 11 to the right; the left-hander's, 289 to 402, reaches 11 and 102. The feet
    // do the same with 34 and 4.
    i16 body[2], feet[2];
  } rows[] = {
      {nullptr, 0x45, 0, {198, 311}, {266, 304}},
      {"LEFTHANDED", 0xC7, 1, {289, 402}, {296, 334}},
      {"RIGHTHANDED", 0x45, 0, {198, 311}, {266, 304}},
  };
  const i16 point[2] = {300, 200};
  const i32 depth = DepthForScale(57);
  for (const Row& r : rows) {
    SCOPED_TRACE(r.setting ? r.setting : "default");
    if (r.setting) CfgParseHandedness(r.setting);
    PlrResetAll();
    EXPECT_EQ(PlrEditBuffer()->options, r.options);
    PLAYER_SLOT s{};
    PlrInitNewSlot(&s);
    EXPECT_EQ(s.profile.options, r.options);
    u16 index = PLR_FIRST_FREE;
    ASSERT_EQ(PlrAddSlot(&s, &index), 0);
    PlrSelect(index, 0);
    EXPECT_EQ(PlrIsLeftHanded(), r.left);
    EXPECT_EQ(PlrIsRightHanded(), 1 - r.left);
    EXPECT_EQ(PlrGetAttribute(2, 0), r.left);
    EXPECT_EQ(PlrGetAttribute(6, 0), r.left);
    EXPECT_EQ(PlrGetAttribute(2, 1), r.left);
    i16 body[3], feet[3];
    ASSERT_EQ(PlrGolferSpanAtBall(body, feet, point, depth), 0);
    EXPECT_EQ(body[0], r.body[0]);
    EXPECT_EQ(body[1], r.body[1]);
    EXPECT_EQ(feet[0], r.feet[0]);
    EXPECT_EQ(feet[1], r.feet[1]);
    EXPECT_EQ(body[2], 57);
    EXPECT_EQ(feet[2], 57);
  }
}
}  // namespace
