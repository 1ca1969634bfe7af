// Player slots: filling and emptying the table, the current player's guarded accessors, the
// order of play and the honour, strokes and mulligans, club and chip mode, names, the golfer
// spans, the previous state, the hole set-up, and the lower floors reaching the slots through
// their hooks.
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "core/bytes.h"
#include "core/error.h"
#include "core/memory.h"
#include "core/options.h"
#include "core/paths.h"
#include "core/playmode.h"
#include "core/settings.h"
#include "course/areas.h"
#include "course/course.h"
#include "course/ground.h"
#include "course/layer.h"
#include "course/provider.h"
#include "course/scene/layer.h"
#include "course/scene/loader.h"
#include "course/scene/photo.h"
#include "course/scene/photochoice.h"
#include "course/scene/photochoice_seam.h"
#include "course/views.h"
#include "game/aftershot_seam.h"
#include "game/commentary/commentary.h"
#include "game/commentary/engine.h"
#include "game/commentary/facts.h"
#include "game/game.h"
#include "game/options.h"
#include "game/player.h"
#include "game/scoring.h"
#include "gfx/image.h"
#include "gfx/toolkit/feedback.h"
#include "support.h"
#include "swing/catalogue.h"
#include "swing/clubs.h"
#include "swing/distances.h"
#include "swing/layer.h"
#include "swing/lie.h"
#include "swing/mouse.h"
#include "tools/harness/shot_harness.h"
#include "tools/kit/course/files.h"
#include "tools/kit/formats/demo.h"
#include "tools/kit/formats/scramble.h"
#include "tools/kit/golfer/swing.h"

namespace {
// Positions and distances are 16.16 fixed point in metres, so M is one metre. A ball put 25 m out
// is stored as -25 * 65536 = -1638400, and the fatal-error report prints it as -25.0.
const i32 M = 65536;

// Add fills a slot but doesn't select it. A test that goes through the current player's accessors
// must call PlrSelect after Add, or rely on index 0 being current after PlrClearAllSlots.
class PlayerTest : public StartupTest {
 protected:
  // A player with the new-slot defaults in the first free slot (or the given one): its index.
  u16 Add(const char* name = "Ann Lee", i16 handicap = 280, u8 golfer = 1,
          u16 index = PLR_FIRST_FREE) {
    PLAYER_SLOT s{};
    // The defaults go in first, because they would overwrite the name, handicap and golfer set
    // below.
    PlrInitNewSlot(&s);
    std::strcpy(s.profile.name, name);
    s.profile.handicap = handicap;
    s.profile.golfer = golfer;
    // The index goes in as a request and comes back as the slot taken. PLR_FIRST_FREE asks for the
    // first free slot, and a used index replaces the player there.
    EXPECT_EQ(PlrAddSlot(&s, &index), 0);
    return index;
  }
  // The current player's ball d metres from the pin at the origin.
  void PutBall(i32 d) {
    const i32 pin[3] = {0, 0, 0}, ball[3] = {0, 0, -d * M};
    CrsSetPinPosition(pin);
    PlrSetBallPosition(ball);
  }
  std::string Name(u16 mode) {
    char out[PLR_NAME_BYTES];
    PlrGetNameText(out, mode);
    // The read is bounded by the buffer size, so a text that filled all of it without a terminator
    // would still not be read past its end.
    return std::string(out, strnlen(out, PLR_NAME_BYTES));
  }
};

// Slots and commentary records are counted side by side, so a record leaked or lost by adding,
// freeing, replacing or clearing shows up as a difference between the two counts.
TEST_F(PlayerTest, SlotsFillInOrderEachWithItsCommentaryRecord) {
  EXPECT_EQ(PlrGetCurrentIndex(), PLR_NO_CURRENT);
  for (u16 i = 0; i < PLR_SLOTS; ++i) ASSERT_EQ(Add(), i);
  EXPECT_EQ(PlrGetPlayerCount(), 32);
  EXPECT_EQ(MemCountBlocks(MID_CMNT_PP), 32);
  void* record = nullptr;
  ASSERT_EQ(MemGetPointerFromID(PlrGetSlot(5)->commentary, &record), 0);
  EXPECT_EQ(MemGetSizeofMemoryBlock(PlrGetSlot(5)->commentary), PLR_COMMENTARY_BYTES);
  // The record is read as 32-bit values, here at byte offsets 0 and 4 * 272 = 1088. Both must
  // carry the "not set" mark in a fresh record.
  for (u32 i : {0u, 272u}) EXPECT_EQ(BytGetI32(static_cast<u8*>(record) + 4 * i), CMT_NOT_SET);

  PLAYER_SLOT s{};
  // With the table full, both the first-free request and index 32, one past the last slot, get the
  // same error. The call also writes the index back as 0, which is why each round works on its own
  // copy.
  for (u16 index : {u16{PLR_FIRST_FREE}, u16{32}}) {
    u16 given = index;
    EXPECT_EQ(PlrAddSlot(&s, &given), EC_TOO_MANY_PLAYERS);
    EXPECT_EQ(given, 0);
  }
  EXPECT_EQ(PlrGetPlayerCount(), 32);

  // Freeing one slot makes it the first free one; giving a used slot again replaces it.
  ASSERT_EQ(PlrSelect(7, 0), 0);
  PlrFreeCurrentSlot();
  EXPECT_EQ(PlrGetPlayerCount(), 31);
  EXPECT_EQ(MemCountBlocks(MID_CMNT_PP), 31);
  // A freed slot is refused with the same error as index 32, which is outside the table.
  EXPECT_EQ(PlrSelect(7, 0), EC_BAD_PLAYER_INDEX);
  EXPECT_EQ(PlrSelect(32, 0), EC_BAD_PLAYER_INDEX);
  EXPECT_EQ(Add("Bo"), 7);
  // Replacing the player in slot 7 must release the old commentary record. Otherwise the block
  // count below would be 33.
  EXPECT_EQ(Add("Cy", 280, 1, 7), 7);
  EXPECT_EQ(PlrGetPlayerCount(), 32);
  EXPECT_EQ(MemCountBlocks(MID_CMNT_PP), 32);

  EXPECT_EQ(PlrClearAllSlots(1), 0);
  EXPECT_EQ(MemCountBlocks(MID_CMNT_PP), 0);
  EXPECT_EQ(PlrGetPlayerCount(), 0);
  // Clearing leaves index 0 current although that slot is empty, unlike the start of the test,
  // where the index is PLR_NO_CURRENT.
  EXPECT_EQ(PlrGetCurrentIndex(), 0);
  EXPECT_EQ(PlrGetSlot(3)->in_use, 0);
}

// An in_use of 2 is kept, while 0, 1 and 7 are all stored as 1. Bit 7 of the golfer follows the
// sex whatever was given: 3 becomes 0x83 for a female player, and 0x85 becomes 5 for a male one.
TEST_F(PlayerTest, AnAddedSlotTakesItsGolferBitFromTheSexAndKeepsInUseTwo) {
  struct Case {
    u16 in_use;
    u8 options, golfer, detached;
    u16 stored_in_use;
    u8 stored_golfer;
  } cases[] = {
      {0, PLR_OPT_MALE | PLR_OPT_HUMAN, 3, 0, 1, 3},
      {1, PLR_OPT_HUMAN, 3, 1, 1, 0x83},  // female: bit 7 added, detached cleared
      {2, PLR_OPT_MALE, 0x85, 0, 2, 5},   // a male player's bit 7 goes
      {7, PLR_OPT_HUMAN, 0x84, 1, 1, 0x84},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in_use);
    PLAYER_SLOT s{};
    s.in_use = c.in_use;
    s.profile.options = c.options;
    s.profile.golfer = c.golfer;
    s.detached = c.detached;
    // PlrAddSlot writes the index back, so it is set again for each case. The table isn't cleared
    // in between, and the four cases land in successive slots.
    u16 index = PLR_FIRST_FREE;
    ASSERT_EQ(PlrAddSlot(&s, &index), 0);
    const PLAYER_SLOT* stored = PlrGetSlot(index);
    EXPECT_EQ(stored->in_use, c.stored_in_use);
    EXPECT_EQ(stored->profile.golfer, c.stored_golfer);
    EXPECT_EQ(stored->detached, 0);
    EXPECT_NE(stored->commentary, 0);
  }
}

TEST_F(PlayerTest, CompactingKeepsTheOrderAndFindingCountsUsedSlots) {
  Add("A", 280, 1, 0);
  Add("B", 280, 1, 2);
  Add("C", 280, 1, 3);
  // The argument counts used slots from 1. Slot 1 is free, so the second used slot is index 2, and
  // there is no fourth.
  EXPECT_EQ(PlrFindNthUsedSlot(2), 2);
  EXPECT_EQ(PlrFindNthUsedSlot(4), PLR_NO_SLOT);
  PlrCompactSlots();
  const char* names[] = {"A", "B", "C"};
  for (u16 i = 0; i < 3; ++i) {
    EXPECT_STREQ(PlrGetSlot(i)->profile.name, names[i]);
    EXPECT_EQ(PlrFindNthUsedSlot(i + 1), i);
  }
  // B and C move down to slots 1 and 2. Slot 3 must give up its commentary handle as well as its
  // in-use mark, since only three records remain for three players.
  EXPECT_EQ(PlrGetSlot(3)->in_use, 0);
  EXPECT_EQ(PlrGetSlot(3)->commentary, 0);
  EXPECT_EQ(MemCountBlocks(MID_CMNT_PP), 3);
  EXPECT_EQ(PlrGetPlayerCount(), 3);
}

TEST_F(PlayerTest, GuardedAccessorsEndTheProgramWithoutACurrentPlayer) {
  const std::vector<std::function<void()>> calls = {
      [] {
        i32 p[3];
        PlrGetBallPosition(p);
      },
      [] {
        const i32 p[3] = {1, 2, 3};
        PlrSetBallPosition(p);
      },
      [] { PlrToggleChipMode(); },
      [] { PlrFreeCurrentSlot(); },
      [] { PlrSavePreviousState(); },
      [] { PlrRestorePreviousState(); },
      [] { PlrGetPreviousPosition(nullptr); },
      [] { PlrClearPreviousState(); },
  };
  // A used slot exists but nobody is selected, so the guard has to depend on the selection and not
  // on how many players there are.
  Add();
  for (size_t i = 0; i < calls.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_NE(FatalText(calls[i]).find("Requesting info from invalid current player!"),
              std::string::npos);
  }
  // The sevens show that the call really writes zeros. The OR of the three coordinates is zero
  // only when each of them is.
  i32 p[3] = {7, 7, 7};
  PlrGetBallPositionOrZero(p);
  EXPECT_EQ(p[0] | p[1] | p[2], 0);
}

// The expected value is a slot index, not a play order. In the tie, slots 1 and 2 both lie 250 m
// out with orders 3 and 2, so slot 2 plays. Once the farthest player has holed, slot 0 at 100 m
// goes before slot 2 at 90 m.
TEST_F(PlayerTest, TheNextPlayerIsTheFarthestNotHoledTiesByPlayOrder) {
  struct Case {
    const char* what;
    i32 distance[3];
    u16 order[3];
    bool holed[3];
    u16 next;
  } cases[] = {
      {"on the tee", {300, 300, 300}, {2, 3, 1}, {}, 2},
      {"a tie of two", {100, 250, 250}, {1, 3, 2}, {}, 2},
      {"the farthest", {100, 250, 90}, {1, 3, 2}, {}, 1},
      {"the farthest has holed", {100, 250, 90}, {1, 3, 2}, {false, true, false}, 0},
      {"every player has holed", {1, 2, 3}, {1, 2, 3}, {true, true, true}, PLR_NO_SLOT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Clearing for each case makes Add hand out slots 0 to 2 again, which the selection by i below
    // depends on.
    PlrClearAllSlots(1);
    for (u16 i = 0; i < 3; ++i) {
      Add();
      PlrSelect(i, 0);
      PutBall(c.distance[i]);
      // A lie word holds the ground in its high byte and the material in its low byte, with bit 15
      // as the in-play mark. 0x8004 is therefore in play, ground 0, material 4, while the holed
      // lie has the holed ground and the green's material.
      PlrSetBallLie(c.holed[i] ? PLR_GND_HOLED << 8 | PLR_MAT_GREEN : 0x8004);
    }
    PlrAssignPlayOrder();
    // PlrAssignPlayOrder numbers the players 1 to 3 in slot order. That is checked before the
    // case's own order is written over it.
    for (u16 i = 0; i < 3; ++i) EXPECT_EQ(PlrGetSlot(i)->play_order, i + 1);
    for (u16 i = 0; i < 3; ++i) const_cast<PLAYER_SLOT*>(PlrGetSlot(i))->play_order = c.order[i];
    // 99 is not a possible answer here, so the check on next proves that the call writes its
    // result as well as returning it.
    u16 next = 99;
    EXPECT_EQ(PlrNextToPlay(&next), c.next);
    EXPECT_EQ(next, c.next);
  }
}

// Fewer strokes play first, and equal strokes keep their earlier order. With 5, 4, 4 and orders 1,
// 2, 3, the two fours take places 1 and 2 in their old sequence and the five drops to 3.
TEST_F(PlayerTest, TheHonourFollowsTheStrokesOnTheHoleJustFinished) {
  struct Case {
    i8 strokes[3];
    u16 before[3], after[3];
  } cases[] = {
      {{5, 4, 4}, {1, 2, 3}, {3, 1, 2}},
      {{4, 4, 4}, {3, 1, 2}, {3, 1, 2}},
      {{3, 6, 5}, {3, 2, 1}, {1, 3, 2}},
  };
  // Strokes are stored from index 0, so hole 4 is strokes[3] below.
  CrsSetCurrentHole(4);
  for (const Case& c : cases) {
    PlrClearAllSlots(1);
    // A free slot between the players is left alone.
    for (u16 slot : {0, 2, 3}) Add("P", 280, 1, slot);
    const u16 slots[3] = {0, 2, 3};
    for (u16 i = 0; i < 3; ++i) {
      PLAYER_SLOT* s = const_cast<PLAYER_SLOT*>(PlrGetSlot(slots[i]));
      s->strokes[3] = c.strokes[i];
      // These are 9, 8 and 7. Ordering by them would give 3, 2, 1, which no case expects, so
      // reading the wrong hole would fail each case.
      s->strokes[2] = static_cast<i8>(9 - i);  // another hole counts for nothing
      s->play_order = c.before[i];
    }
    PlrOrderByLastHole();
    for (u16 i = 0; i < 3; ++i) EXPECT_EQ(PlrGetSlot(slots[i])->play_order, c.after[i]) << i;
    EXPECT_EQ(PlrGetSlot(1)->play_order, 0);
  }
}

// The shot number and the profile's stroke count are separate. A detached or recorded player goes
// from shot 3 to 4 with the profile left at 0, while a human at shot 50 gets neither a higher
// number nor another counted stroke.
TEST_F(PlayerTest, StrokesStopAtFiftyAndCountInTheProfileOfAHumanWhoKeepsStatistics) {
  struct Case {
    u8 options;
    u8 detached;
    u16 shot;
    u16 shot_after;
    u32 strokes_after;
  } cases[] = {
      {PLR_OPT_HUMAN, 0, 49, 50, 1},
      {PLR_OPT_HUMAN, 0, 50, 50, 0},
      {PLR_OPT_HUMAN, 1, 3, 4, 0},  // detached
      {0, 0, 3, 4, 0},              // recorded
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shot);
    PlrClearAllSlots(1);
    Add();
    PLAYER_SLOT* s = const_cast<PLAYER_SLOT*>(PlrGetSlot(0));
    s->profile.options = c.options;
    s->detached = c.detached;
    PlrSelect(0, 0);
    PlrSetShotNumber(c.shot);
    // The trace counts on through the whole test, so each case compares against the count taken
    // just before its own stroke.
    const u32 told = CmtTrace()->calls[CMT_CALL_STROKE];
    PlrAddStroke();
    EXPECT_EQ(PlrGetShotNumber(), c.shot_after);
    EXPECT_EQ(s->profile.strokes, c.strokes_after);
    // The commentary hears of a stroke only when the shot number really rises: once from 49 to 50,
    // not at all at 50.
    EXPECT_EQ(CmtTrace()->calls[CMT_CALL_STROKE] - told, c.shot_after - c.shot);
    EXPECT_EQ(PlrKeepsStatistics(0), c.options && !c.detached ? 1 : 0);
    EXPECT_EQ(PlrIsRecorded(), c.options ? 0 : 1);
  }
  // The photo chosen during the swing becomes the photo with the stroke.
  PlrSetShotNumber(1);
  // The pending photo has to be set before the commit, which makes it the current photo and adds
  // the stroke in one step. Slot 0 is still selected from the last case.
  PlrSetPendingPhoto(44);
  PlrCommitStroke();
  EXPECT_EQ(PlrGetPhotoNumber(), 44);
  EXPECT_EQ(PlrGetShotNumber(), 2);
}

// A count of 127 never goes down, though its uses are still counted. With none left nothing
// changes and the commentary isn't told. The used count holds at 65535 instead of wrapping to 0,
// while the mulligans left still go from 5 to 4.
TEST_F(PlayerTest, AMulliganCountsItsUseAndOnlyLimitedOnesRunOut) {
  struct Case {
    u8 left;
    u16 used;
    u8 answer, left_after;
    u16 used_after;
    u32 told;
  } cases[] = {
      {127, 4, 127, 127, 5, 1},
      {3, 0, 2, 2, 1, 1},
      {0, 2, 0, 0, 2, 0},
      {5, 65535, 4, 4, 65535, 1},
  };
  Add();
  PlrSelect(0, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.left);
    PlrSetMulligansLeft(c.left);
    const_cast<PLAYER_SLOT*>(PlrGetSlot(0))->mulligans_used = c.used;
    const u32 before = CmtTrace()->calls[CMT_CALL_MULLIGAN];
    EXPECT_EQ(PlrUseMulligan(), c.answer);
    EXPECT_EQ(PlrGetMulligansLeft(), c.left_after);
    EXPECT_EQ(PlrGetMulligansUsed(), c.used_after);
    EXPECT_EQ(CmtTrace()->calls[CMT_CALL_MULLIGAN] - before, c.told);
  }
}

TEST_F(PlayerTest, TheClubDecidesWhetherChipModeStays) {
  struct Case {
    u8 club, ground;
    bool chip_after;
  } cases[] = {
      {11, PLR_GND_PATH, false},  // the 5 iron on a path
      {13, 2, true},              // the 7 iron in the rough
      {9, 2, false},              // the 3 iron
      {18, 2, false},             // the putter
      {16, 3, true},              // the pitching wedge
      {16, PLR_GND_PATH, false},
  };
  Add();
  PlrSelect(0, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.club));
    PlrSetBallLie(static_cast<u16>(c.ground << 8 | 4));
    // The lie and the stance are set before the club, because PlrSetClub decides on chip mode from
    // what is already there. The extra bits 0x0041 keep the chip bit from being the only one in
    // the word.
    PlrSetStanceWord(PLR_STANCE_CHIP | 0x0041);
    PlrSetClub(c.club);
    u16 stance;
    PlrGetStanceWord(&stance);
    EXPECT_EQ((stance & PLR_STANCE_CHIP) != 0, c.chip_after);
    EXPECT_EQ(PlrGetAttribute(13, 1), c.chip_after ? 1 : 0);
    EXPECT_EQ(PlrGetClub(), c.club);
    // Setting a club also passes it to the commentary, which keeps it as fact 8.
    EXPECT_EQ(CmtTrace()->facts[8], c.club);
  }
  // Toggling flips the bit and applies the club again.
  PlrSetBallLie(2 << 8 | 4);
  PlrSetClub(13);
  // The 7 iron is set with the chip bit off, so the toggle turns it on and it stays. With the
  // putter below, the toggle also sets the bit, but applying the club again takes it away, so the
  // answer is 0.
  PlrSetStanceWord(0);
  PlrToggleChipMode();
  EXPECT_EQ(PlrGetAttribute(13, 0), 1);
  PlrSetClub(18);
  PlrSetStanceWord(0);
  PlrToggleChipMode();
  EXPECT_EQ(PlrGetAttribute(13, 0), 0);
}

// Mode 0 is the whole name, mode 1 the part before the first blank and mode 2 the rest. A name of
// one word counts as a last name, so mode 1 is empty. A free slot gives "No " with its trailing
// blank, so the two parts join to "No Player".
TEST_F(PlayerTest, NamesSplitAtTheFirstBlank) {
  struct Case {
    const char* name;  // null: a free slot
    u16 mode;
    const char* text;
  } cases[] = {
      {"Ann Lee", 1, "Ann"},     {"Ann Lee", 2, "Lee"},
      {"Ann Lee", 0, "Ann Lee"}, {"Ann", 1, ""},
      {"Ann", 2, "Ann"},         {"Ann", 0, "Ann"},
      {nullptr, 1, "No "},       {nullptr, 2, "Player"},
      {nullptr, 0, "No Player"}, {"Jo de la Rue", 2, "de la Rue"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name ? c.name : "free") + " " + std::to_string(c.mode));
    PlrClearAllSlots(1);
    // Clearing left index 0 current, so an added player is current without a selection. With a
    // null name the current slot simply stays free.
    if (c.name) Add(c.name);
    EXPECT_EQ(Name(c.mode), c.text);
  }
}

TEST_F(PlayerTest, TheOtherBallsInPlaySkipTheCurrentPlayerTeesHolesAndGreens) {
  // In play on ground 2; on the tee ground; holed; on the green; in play again.
  const u16 lies[5] = {0x8204, PLR_TEE_LIE, PLR_GND_HOLED << 8 | 1, 0x8301, 0x8204};
  for (u16 i = 0; i < 5; ++i) {
    Add();
    PlrSelect(i, 0);
    // Each ball gets its own distance, 10, 30, 50, 70 and 90 m, so the position written back
    // identifies the slot it came from.
    PutBall(10 + 20 * i);
    PlrSetBallLie(lies[i]);
  }
  PlrSelect(0, 0);
  i32 at[3];
  // Slots 1 to 3 are on the tee, holed and on the green, so slot 4, the last, is the first match.
  // Its ball lies 10 + 20 * 4 = 90 m out.
  EXPECT_EQ(PlrFindOtherBallInPlay(at, 0), 4);
  EXPECT_EQ(at[2], -90 * M);
  PlrSelect(4, 0);
  EXPECT_EQ(PlrFindOtherBallInPlay(at, 0), 0);
  EXPECT_EQ(PlrFindOtherBallInPlay(at, 1), PLR_NO_SLOT);
}

// At scale 100 the body reaches from 180 left of the ball's column to 20 right of it, and the feet
// from 60 left to 8 right. A left-handed player swaps the sides: 120..320 around 300 becomes
// 280..480. Offsets are cut toward zero: at 57, 180 * 57 / 100 = 102.6 gives 300 - 102 = 198. At
// 200 the left edge is -60, so spans aren't clipped to the photo.
TEST_F(PlayerTest, GolferSpansAtAScaleAreMirroredForALeftHandedPlayer) {
  struct Case {
    u16 scale, left_handed;
    i16 body[2], feet[2];
  } cases[] = {
      {10, 0, {282, 302}, {294, 300}},  {10, 1, {298, 318}, {300, 306}},
      {57, 0, {198, 311}, {266, 304}},  {57, 1, {289, 402}, {296, 334}},
      {100, 0, {120, 320}, {240, 308}}, {100, 1, {280, 480}, {292, 360}},
      {200, 0, {-60, 340}, {180, 316}}, {200, 1, {260, 660}, {284, 420}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.scale) + " " + std::to_string(c.left_handed));
    i16 body[3], feet[3];
    ASSERT_EQ(PlrGolferSpansAtScale(body, feet, 300, c.scale, c.left_handed), 0);
    EXPECT_EQ(body[0], c.body[0]);
    EXPECT_EQ(body[1], c.body[1]);
    EXPECT_EQ(feet[0], c.feet[0]);
    EXPECT_EQ(feet[1], c.feet[1]);
    EXPECT_EQ(body[2], static_cast<i16>(c.scale));
    EXPECT_EQ(feet[2], static_cast<i16>(c.scale));
  }
  // Scales from 10 to 200 are accepted, both ends included. These two lie just outside.
  for (u16 scale : {9, 201}) {
    i16 body[3], feet[3];
    EXPECT_EQ(PlrGolferSpansAtScale(body, feet, 300, scale, 0), EC_POSITION_NOT_IN_PHOTO);
  }
}

TEST_F(PlayerTest, ThePreviousStateUndoesOneSwingWithTheAimMarker) {
  Add();
  PlrSelect(0, 0);
  PutBall(100);
  PlrSetBallLie(0x8004);
  PlrSetClub(3);
  PlrSetPhotoNumber(12);
  PlrSetStanceWord(0x1234);
  GamSetAimMarkerX(250);
  // A null pointer is allowed when only the answer is wanted, not the position.
  EXPECT_EQ(PlrGetPreviousPosition(nullptr), 0);  // not valid yet
  PlrSavePreviousState();
  // The saved state is valid now, but it still reports 0 until the ball has moved away from the
  // saved point.
  EXPECT_EQ(PlrGetPreviousPosition(nullptr), 0);  // the same position

  PutBall(40);
  PlrSetBallLie(0x8002);
  PlrSetClub(16);
  PlrSetPhotoNumber(13);
  PlrSetStanceWord(0x8000);
  GamSetAimMarkerX(100);
  i32 previous[3] = {};
  EXPECT_EQ(PlrGetPreviousPosition(previous), 1);
  EXPECT_EQ(previous[2], -100 * M);

  u8 shot[PLR_SHOT_STATE_BYTES];
  // This copy of the second state, 40 m out, is taken before the undo brings back the first.
  // Restoring it at the end must return every value, the aim marker included.
  PlrSaveShotState(shot);
  PlrRestorePreviousState();
  i32 ball[3];
  PlrGetBallPosition(ball);
  EXPECT_EQ(ball[2], -100 * M);
  EXPECT_EQ(PlrGetDistanceToPin(), 100 * M);
  EXPECT_EQ(PlrGetBallLie(), 0x8004);
  EXPECT_EQ(PlrGetClub(), 3);
  EXPECT_EQ(PlrGetPhotoNumber(), 12);
  u16 stance;
  PlrGetStanceWord(&stance);
  EXPECT_EQ(stance, 0x1234);
  EXPECT_EQ(GamGetAimMarkerX(), 250);
  PlrClearPreviousState();
  EXPECT_EQ(PlrGetPreviousPosition(nullptr), 0);

  // The drop's shot state brings back what was saved before the undo.
  PlrRestoreShotState(shot);
  PlrGetBallPosition(ball);
  EXPECT_EQ(ball[2], -40 * M);
  EXPECT_EQ(PlrGetBallLie(), 0x8002);
  EXPECT_EQ(PlrGetClub(), 16);
  EXPECT_EQ(PlrGetPhotoNumber(), 13);
  PlrGetStanceWord(&stance);
  EXPECT_EQ(stance, 0x8000);
  EXPECT_EQ(GamGetAimMarkerX(), 100);
}

// The hole takes the low 5 bits of one word and the course the bits above. Hole 17 on course 0x305
// gives 0x305 << 5 | 17 = 0x60B1. The photo key passes on only the course's low byte, 0x05.
TEST_F(PlayerTest, AHoleCourseWordAndPhotoKeyShareTheirBits) {
  Add();
  PlrSelect(0, 0);
  PlrSetHoleNumber(17);
  PlrSetCourseNumber(0x305);
  PlrSetPhotoNumber(9);
  EXPECT_EQ(PlrGetHoleNumber(), 17);
  u16 photo, hole, course;
  PlrGetPhotoKey(&photo, &hole, &course);
  EXPECT_EQ(photo, 9);
  EXPECT_EQ(hole, 17);
  EXPECT_EQ(course, 0x05);
  // A new hole must clear the old five bits first. Merely ORing 3 into 17 would leave 19.
  PlrSetHoleNumber(3);
  EXPECT_EQ(PlrGetSlot(0)->hole_and_course, 0x305 << 5 | 3);
}

TEST_F(PlayerTest, KindsAndSkillOverTheSlots) {
  // With no players at all the answer is 2. It drops to 0 below because slot 0 keeps its defaults,
  // whatever the other two hold.
  EXPECT_EQ(PlrLowestSkillLevel(), 2);
  EXPECT_EQ(PlrAnyRecordedPlayer(), 0);
  Add();
  Add();
  Add();
  PLAYER_SLOT* s1 = const_cast<PLAYER_SLOT*>(PlrGetSlot(1));
  PLAYER_SLOT* s2 = const_cast<PLAYER_SLOT*>(PlrGetSlot(2));
  // Taking away the human bit is what makes slot 1 a recorded player. Slot 2 keeps that bit, so
  // slot 1 is the first recorded one.
  s1->profile.options = static_cast<u8>((s1->profile.options & ~PLR_OPT_HUMAN) | 0x10);
  s2->profile.options |= 0x20;
  EXPECT_EQ(PlrLowestSkillLevel(), 0);
  EXPECT_EQ(PlrFirstRecordedSlot(), 1);
  EXPECT_EQ(PlrAnyRecordedPlayer(), 1);
  EXPECT_EQ(PlrSlotIsRecorded(0), 0);
  EXPECT_EQ(PlrSlotIsRecorded(5), 0);  // free
}

// The hole set-up on the test hole: tee 3 at (-2, 25), the special tee 4 at (0, 30), the pin at
// (0, -225).
class HoleSetupTest : public PlayerTest {
 protected:
  void SetUp() override {
    PlayerTest::SetUp();
    TerBuildSplineTable();
    CamSetViewport(640, 480, 0, 0, 0);
    std::string hole, error;
    ASSERT_TRUE(DemoScramble(DemoHoleText(DemoTestHole()), &hole, &error)) << error;
    for (DEMO_FILE f : DemoPracticeGroundFiles()) {
      // The practice ground's files serve as course 1's once the two characters at position 4 of
      // their names read 01. The loop variable is a copy, so the name can be changed in place.
      f.name.replace(4, 2, "01");
      WriteFile("DISC/course01/GENERAL/" + f.name, f.bytes);
    }
    WriteFile("DISC/course01/GENERAL/HOLE01.INF", hole);
    PthSetPath(PTH_CD, "DISC\\");
    CfgClearCourseInstalled(1);
    CrsSetCourseNumber(1);
    CrsSetCurrentHole(1);
    BITMAP_INFO photo{};
    ASSERT_EQ(CrsLoadCurrentHole(&photo), 0);  // nobody to set up yet
    CrsGetTeePosition(tee3_, 3);
    CrsGetTeePosition(tee4_, 4);
    // The tests tell the chosen tee by its position, so the two tees must differ.
    ASSERT_NE(tee3_[2], tee4_[2]);
    // Golfers 1 and 2 have their swings installed.
    LoadSettings({"[Directories]", "SwingDataPath=C:\\SWINGS", "[Installed]", "Swings=M01,M02"});
    // Both golfers get the same catalogue, so the tests tell them apart by the loaded golfer's
    // number and not by the swings' content.
    for (const char* folder : {"SWINGS/MPLR0001/", "SWINGS/MPLR0002/"})
      WriteFile(std::string(folder) + "SWING.BIN", DemoEncodeOneSwingCatalogue());
  }
  i32 tee3_[3], tee4_[3];
};

// Joining also selects the new player, in slot 1 because A holds slot 0, and loads its swings
// without a separate call.
TEST_F(HoleSetupTest, TheEditedPlayerJoinsAtTheFirstFreeSlotWithItsSwings) {
  Add("A");
  PlrResetEditBuffer();
  PlrSetEditName("Cy Young");
  ASSERT_EQ(PlrAddEditedPlayer(), 0);
  EXPECT_EQ(PlrGetCurrentIndex(), 1);
  EXPECT_EQ(PlrGetPlayerCount(), 2);
  EXPECT_EQ(SwgGetLoadedGolfer(), 2);  // the new player's golfer model
  EXPECT_EQ(Name(2), "Young");
}

TEST_F(PlayerTest, AMovedBallTakesTheLieThereItsClubAndTheAimOfThePhoto) {
  // Hole 1 of the demo's course 1, whose pin lies on a green.
  TerBuildSplineTable();
  DEMO_TARGET target{root_ + "/install", root_ + "/install", true};
  ASSERT_TRUE(DemoWriteCourse(target));
  WriteFile("COURSES/COURSE01.INF", ReadFile("install/COURSES/COURSE01.INF"));
  PthSetPath(PTH_CD, "install\\VERDANT\\");
  ASSERT_EQ(CrsScanCourses(), 0);
  CrsSetCurrentCourse(CrsCourseNumberAt(0));
  CrsSetCurrentHole(1);
  BITMAP_INFO photo{};
  ASSERT_EQ(CrsLoadCurrentHole(&photo), 0);
  i32 pin[3], tee[3];
  CrsGetPinPosition(pin);
  CrsGetTeePosition(tee, 1);
  // The putter case below depends on the pin lying on a green.
  ASSERT_EQ(PlrLieMaterial(TerLieAt(pin, 0)), PLR_MAT_GREEN);

  Add();
  PlrSelect(0, 0);
  struct Case {
    const i32* at;
    u8 club_after;
  } cases[] = {
      {pin, 18},  // on the green: the putter
      {tee, 0},   // off the green the automatic choice: with no distances here, the 1 wood
  };
  for (const Case& c : cases) {
    // Club 5 and aim 0 are put in before each refresh, so a value left over from the previous case
    // can't pass for a result.
    PlrSetClub(5);
    PlrSetBallPosition(c.at);
    GamSetAimMarkerX(0);
    PlrRefreshLieClubAndAim();
    EXPECT_EQ(PlrGetBallLie(), TerLieAt(c.at, 0));
    EXPECT_EQ(PlrGetClub(), c.club_after);
    EXPECT_EQ(GamGetAimMarkerX(), PhoDefaultAimX());
  }
}

u16 chooser_calls = 0;
// Calls are counted from 1, so 0 here means that no call fails. Both counters are globals because
// the override is a plain function, and each test sets them before use.
u16 chooser_fail_on = 0;
// Moves the current player's ball while it chooses, as the real choice does, and answers a
// photo of the call's number.
u16 MovingChooser(i32 point[3], u16* photo, u32 mode, u8 material) {
  EXPECT_EQ(mode, 2u);
  EXPECT_EQ(material, PLR_MAT_TEE);
  ++chooser_calls;
  i32 kept[3];
  PlrGetBallPosition(kept);
  // The ball goes 500 m aside and back before the function returns, on the failing path too, so a
  // caller always finds the ball where it was.
  const i32 far[3] = {point[0] + 500 * M, point[1], point[2]};
  PlrSetBallPosition(far);
  PlrSetBallPosition(kept);
  if (chooser_calls == chooser_fail_on) return EC_NO_PHOTO_FOR_POSITION;
  *photo = static_cast<u16>(100 + chooser_calls);
  return 0;
}

// Handicaps are in tenths: 80 is 8.0. When all are at most 80 and handicaps aren't played for,
// everyone starts from tee 4. A single 81 sends both players to tee 3. The stored tee set and
// commentary fact 10 stay 3 even on the special tee.
TEST_F(HoleSetupTest, EveryPlayerTeesUpAndThePlayerToPlayIsSelectedWithItsSwings) {
  struct Case {
    const char* what;
    i16 handicaps[2];
    u16 play_for_handicaps;
    bool special_tee;
  } cases[] = {
      {"low handicaps", {80, 75}, 0, true},
      {"one above 8.0", {81, 75}, 0, false},
      {"playing for handicaps", {80, 75}, 1, false},
  };
  PhoSetChooserOverride(MovingChooser);
  GopSetOption(GOP_TEES, 3);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PlrClearAllSlots(1);
    Add("A", c.handicaps[0], 1);
    Add("B", c.handicaps[1], 2);
    PlrAssignPlayOrder();
    const_cast<PLAYER_SLOT*>(PlrGetSlot(0))->play_order = 2;
    const_cast<PLAYER_SLOT*>(PlrGetSlot(1))->play_order = 1;
    GopSetOption(GOP_PLAY_FOR_HANDICAPS, c.play_for_handicaps);
    chooser_calls = 0;
    chooser_fail_on = 0;
    // The trace is copied by value, because the live one goes on counting during the set-up.
    const CMT_TRACE before = *CmtTrace();
    // Swings left from the previous case would hide a set-up that loads none, so they are freed
    // first.
    SwgFreeSwingInfo();
    ASSERT_EQ(PlrSetupForHole(1), 0);

    const i32* tee = c.special_tee ? tee4_ : tee3_;
    for (u16 i = 0; i < 2; ++i) {
      const PLAYER_SLOT* s = PlrGetSlot(i);
      EXPECT_EQ(std::memcmp(s->ball, tee, sizeof s->ball), 0) << i;
      EXPECT_EQ(s->tee_set, 3) << i;
      EXPECT_EQ(s->distance_to_pin, CrsDistanceToPin(tee)) << i;
      EXPECT_EQ(s->shot, 1);
      EXPECT_EQ(s->lie, PLR_TEE_LIE);
      EXPECT_EQ(s->hole_and_course & 31, 1);
      // The photo is 100 plus the number of the call, so this also shows one choice per player,
      // made in slot order.
      EXPECT_EQ(s->photo, 101 + i);
      EXPECT_EQ(s->previous_valid, 0);
    }
    const CMT_TRACE* log = CmtTrace();
    EXPECT_EQ(log->facts[10], 3);
    EXPECT_EQ(log->facts[11], 0);
    // The counter moves once for the hole, while the hole start below is told once for each of the
    // two players.
    EXPECT_EQ(log->counter - before.counter, 1u);
    EXPECT_EQ(log->calls[CMT_CALL_COUNTER] - before.calls[CMT_CALL_COUNTER], 1u);
    EXPECT_EQ(log->calls[CMT_CALL_HOLE_START] - before.calls[CMT_CALL_HOLE_START], 2u);
    // On the tee the distances tie: the smaller play order plays, its golfer's swings loaded.
    EXPECT_EQ(PlrGetCurrentIndex(), 1);
    EXPECT_EQ(SwgGetLoadedGolfer(), 2);
  }
}

TEST_F(HoleSetupTest, AFailedPhotoChoiceEndsTheSetUpAndALessonKeepsTheLie) {
  PhoSetChooserOverride(MovingChooser);
  Add("A", 200, 1);
  Add("B", 200, 1);
  chooser_calls = 0;
  chooser_fail_on = 2;
  const u32 starts = CmtTrace()->calls[CMT_CALL_HOLE_START];
  EXPECT_EQ(PlrSetupForHole(1), EC_NO_PHOTO_FOR_POSITION);
  EXPECT_EQ(chooser_calls, 2);
  // Player A's hole start was told before B's photo choice failed, and there is no rollback.
  EXPECT_EQ(CmtTrace()->calls[CMT_CALL_HOLE_START] - starts, 1u);
  EXPECT_EQ(PlrGetCurrentIndex(), 1);  // left where it stopped

  // The lie stays as it was: the lesson's own placement is taken away, so only the set-up acts.
  const CRS_HOOKS* installed = CrsGetHooks();
  CRS_HOOKS no_placement = *installed;
  no_placement.lesson_ball = nullptr;
  CrsSetHooks(&no_placement);
  PmdSetLesson(1);
  chooser_fail_on = 0;
  for (u16 i = 0; i < 2; ++i) {
    PlrSelect(i, 0);
    PlrSetBallLie(0x8204);
  }
  // The normal set-up writes the tee into this variable. The 77 surviving below shows that a
  // lesson leaves it alone.
  CmtSetVariable(10, 77);
  const u16 status = PlrSetupForHole(1);
  // The hooks go back before the status is checked. A failed ASSERT leaves the function at once,
  // and the layer would then keep a pointer to the local no_placement.
  CrsSetHooks(installed);
  ASSERT_EQ(status, 0);
  for (u16 i = 0; i < 2; ++i) {
    EXPECT_EQ(PlrGetSlot(i)->lie, 0x8204);
    EXPECT_EQ(PlrGetSlot(i)->shot, 1);
  }
  EXPECT_EQ(CmtTrace()->facts[10], 77);
  PmdSetLesson(0);
}

TEST_F(PlayerTest, LowerFloorsReachTheCurrentPlayerThroughTheirHooks) {
  Add();
  PLAYER_SLOT* s = const_cast<PLAYER_SLOT*>(PlrGetSlot(0));
  s->profile.options |= PLR_OPT_LEFT_HANDED;
  PlrSelect(0, 0);
  PutBall(25);
  PlrSetClub(18);
  EXPECT_EQ(PrvIsLeftHanded(), 1);
  EXPECT_EQ(PrvClub(), 18);
  EXPECT_EQ(MouPlayerAttribute(8), 280);
  EXPECT_EQ(MouShotBallLie(), PlrGetBallLie());
  OptSetOption(OPT_SWING_FEEDBACK, 1);
  // The feedback mode is worked out from the current player on each call: 10 at skill level 0, 6
  // once attribute 5 is 2, and 5 when the handicap, attribute 8, is 0 as well.
  EXPECT_EQ(WinGetFeedbackMode(), 10);  // skill level 0
  PlrSetAttribute(5, 2);
  EXPECT_EQ(WinGetFeedbackMode(), 6);
  PlrSetAttribute(8, 0);
  EXPECT_EQ(WinGetFeedbackMode(), 5);  // scratch
  // The fatal-error report gives the ball's position.
  auto report = [this] {
    // The report goes to standard output just before the program ends, so the output is captured
    // around the exit. The reset afterwards lets the lambda run a second time in the same test.
    testing::internal::CaptureStdout();
    EXPECT_EQ(ExpectExit([] { ErrFatalF("Stop"); }), 1);
    const std::string out = testing::internal::GetCapturedStdout();
    ResetAfterFatal();
    return out;
  };
  EXPECT_NE(report().find("Z: -25.0"), std::string::npos);

  // Once the lower floors' hooks are unset their defaults answer, whatever the slots hold.
  TerResetLayer();
  SwgResetLayer();
  ScnResetLayer();
  EXPECT_EQ(PrvIsLeftHanded(), 0);
  EXPECT_EQ(PrvClub(), 0);
  // The error report has a hook of its own, which is unset here separately from the three layers.
  ErrSetBallPositionHook(nullptr);
  EXPECT_NE(report().find("Z:  0.0"), std::string::npos);
}

// The automatic club choice: the putter on and by the green, the nearest club in the bag to the
// distance x 1.05 capped by the lie, the sand wedge for a short shot from sand, and chip mode
// below the player's chip distance.
TEST_F(PlayerTest, TheAutomaticClubChoiceTakesTheNearestClubTheLieAllows) {
  // The installation's ground effects (the grounds' power), with the built-in distances.
  std::string error;
  ASSERT_TRUE(DemoPutGroundEffects(root_, nullptr, &error)) << error;
  PhyInitClubTable();
  ClbLoadGroundEffects();
  ASSERT_EQ(PlrSelect(Add(), 0), 0);
  enum : u16 { TEE = 3, FAIRWAY = 4, LIGHT = 5, MEDIUM = 6, HEAVY = 7, SAND = 8 };
  // The table is indexed by material. The green and the apron, 1 and 2, get ground 0, so their
  // putter is chosen by the material alone.
  const u8 grounds[9] = {0,
                         0,
                         0,
                         GND_TEE,
                         GND_FAIRWAY,
                         GND_LIGHT_ROUGH,
                         GND_MEDIUM_ROUGH,
                         GND_HEAVY_ROUGH,
                         GND_GOOD_SAND};
  // At 400 m the target is beyond reach, so the lie's cap alone decides the club. From the tee
  // there is no cap and the 1 wood comes out.
  const struct {
    const char* name;
    u16 material;
    i32 metres;      // to the pin; 0: just short of the distance of `of` from the lie
    u8 of;           // a club whose distance is the target
    u32 out_of_bag;  // clubs taken out of the bag
    u16 no_auto;     // the profile's "no automatic club"
    u8 club;         // chosen
    bool chip;       // chip mode after
  } cases[] = {
      {"green", 1, 200, 0, 0, 0, CLB_PUTT, false},
      {"apron", 2, 120, 0, 0, 0, CLB_PUTT, false},
      {"seven iron's distance", TEE, 0, CLB_7I, 0, 0, CLB_7I, false},
      {"a long tee shot is not capped", TEE, 400, 0, 0, 0, CLB_1W, false},
      {"fairway caps at the 3 wood", FAIRWAY, 400, 0, 0, 0, CLB_3W, false},
      {"light rough at the 5 wood", LIGHT, 400, 0, 0, 0, CLB_5W, false},
      {"medium rough at the 5 iron", MEDIUM, 400, 0, 0, 0, CLB_5I, false},
      {"heavy rough at the 7 iron", HEAVY, 400, 0, 0, 0, CLB_7I, false},
      {"short from sand: the sand wedge", SAND, 40, 0, 0, 0, CLB_SW, true},
      {"short from sand without it", SAND, 40, 0, 1u << CLB_SW, 0, CLB_PW, true},
      {"a short pitch chips with the shortest club", FAIRWAY, 30, 0, 0, 0, CLB_PW, true},
      {"the player chooses", TEE, 400, 0, 0, 1, CLB_5I, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PLAYER_SLOT* slot = PlrCurrentSlot();
    PLAYER_SLOT fresh{};
    PlrInitNewSlot(&fresh);
    // Bit n of the bag stands for club n. Starting from a new slot's bag puts back a club that an
    // earlier case took out.
    slot->profile.bag = fresh.profile.bag & ~c.out_of_bag;
    PlrSetAttribute(4, c.no_auto);
    const u16 lie = static_cast<u16>(LIE_IN_PLAY | grounds[c.material] << 8 | c.material);
    PlrSetBallLie(lie);
    // The 5 iron is the club before each choice, so the last case, with the automatic choice off,
    // must find it unchanged.
    PlrSetClub(CLB_5I);
    PlrSetStanceWord(0);
    i32 distances[CLB_ALL];
    ClbDistancesOnGround(distances, lie);
    // The choice looks for 1.05 times the distance, so the pin is put at the club's distance
    // divided by 1.05: for 150 m that is about 142.86 m, which scales back to 150. Multiplying by
    // 100 first keeps the precision, and fits in 32 bits up to about 327 m.
    slot->distance_to_pin = c.metres ? c.metres * M : distances[c.of] * 100 / 105;
    EXPECT_EQ(PlrAutoSelectClub(), c.club);
    EXPECT_EQ(PlrGetClub(), c.club);
    u16 stance;
    PlrGetStanceWord(&stance);
    EXPECT_EQ((stance & PLR_STANCE_CHIP) != 0, c.chip);
  }
  // A club out of the bag is never chosen: the nearest in the bag instead.
  PlrSetAttribute(4, 0);
  // The last case left the full bag in place, so the 7 iron is the only club missing here.
  PlrCurrentSlot()->profile.bag &= ~(1u << CLB_7I);
  const u16 tee = LIE_IN_PLAY | GND_TEE << 8 | TEE;
  PlrSetBallLie(tee);
  i32 distances[CLB_ALL];
  ClbDistancesOnGround(distances, tee);
  PlrCurrentSlot()->distance_to_pin = distances[CLB_7I] * 100 / 105;
  const u8 club = PlrAutoSelectClub();
  // The target is exactly the missing club's distance, and either neighbour may be the nearer one,
  // so both are accepted.
  EXPECT_TRUE(club == CLB_6I || club == CLB_8I) << int{club};
}
}  // namespace
