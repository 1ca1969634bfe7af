// Player slots: the 32 players a match can hold, each a profile with its round state (ball,
// lie, photo, club, shot number, strokes per hole, mulligans, the state before the last swing),
// the current player that almost every accessor works on, the order of play and the hole
// set-up. Slots are walked in index order, free ones skipped.
#pragma once

#include "core/types.h"
#include "game/profile.h"

enum : u16 {
  PLR_SLOTS = 32,
  PLR_NO_SLOT = 32,         // answers of the searches when there is none
  PLR_NO_CURRENT = 0xFFFF,  // the current index at program start
  PLR_FIRST_FREE = 0xEEEE,  // PlrAddSlot: the first free slot
  PLR_START_STANCE = 0x3000,
  PLR_STANCE_CHIP = 0x8000,
  PLR_MAX_SHOT = 50,
  PLR_UNLIMITED_MULLIGANS = 127,
  PLR_SHOT_STATE_BYTES = 21,
};
enum : u32 { PLR_SLOT_BYTES = 444, PLR_COMMENTARY_BYTES = 1092 };
// What the players read of a lie word: the material (low byte) and the ground code (bits 8-14).
enum : u8 { PLR_MAT_GREEN = 1, PLR_MAT_APRON = 2, PLR_MAT_TEE = 3 };
enum : u8 { PLR_GND_TEE = 0, PLR_GND_PATH = 8, PLR_GND_HOLED = 13 };
enum : u16 { PLR_TEE_LIE = 0x8000 | PLR_MAT_TEE };
inline u8 PlrLieMaterial(u16 lie) { return static_cast<u8>(lie); }
inline u8 PlrLieGround(u16 lie) { return static_cast<u8>(lie >> 8 & 0x7F); }

struct PLAYER_SLOT {
  u16 in_use;  // 0 free, 1 in use, 2 kept as given
  PLAYER_PROFILE profile;
  u8 stance_swing, mulligans_left, gimmie_distance, club;
  u16 lie, pending_photo, photo;
  u16 hole_and_course;  // bits 0-4 hole, 5-15 course
  u16 shot;
  i32 ball[3];
  i32 previous_ball[3];
  u16 previous_stance, previous_lie, previous_aim_x;
  u8 previous_club;
  u16 previous_photo;
  u8 previous_valid, tee_set;
  i32 distance_to_pin;
  MEMHANDLE commentary;  // never stored: 0 in a decoded slot
  i8 strokes[18];
  u8 played_out[18];
  i16 running_score, aim_bearing;
  u16 play_order, reload_count;
  u8 detached;  // the profile no longer belongs to its player file
  u16 mulligans_used;
};

// The 444 stored bytes, little-endian, reserved bytes and the commentary handle zero.
void PlrEncodeSlot(const PLAYER_SLOT* slot, u8* out);
// EC_BAD_PLAYER_FILE, and out untouched, when the in-use word is above 2, the profile is
// refused, the hole is above 18, the tee set above 4 or the club above 18.
u16 PlrDecodeSlot(const u8* bytes, PLAYER_SLOT* out);

// The table and the current player.
u16 PlrAddSlot(const PLAYER_SLOT* record, u16* index);
u16 PlrSelect(u16 slot, u16 load_swings);
u16 PlrGetCurrentIndex();
u16 PlrGetPlayerCount();
u16 PlrFindNthUsedSlot(u16 n);  // n from 1
void PlrCompactSlots();
void PlrFreeCurrentSlot();
u16 PlrClearAllSlots(u16 free_memory);
u16 PlrResetAll();
// A saved table in place of this one: the records of the slots in use freed, the 32 slots
// taken as they are given without their commentary handles, the count of the used ones and
// the current index as given.
void PlrReplaceAllSlots(const PLAYER_SLOT slots[PLR_SLOTS], u16 current);
void PlrInitNewSlot(PLAYER_SLOT* slot);  // of a zeroed slot
u16 PlrAddEditedPlayer();
// The quick start's match: the table emptied with freeing, then each of its players' files
// added at the first free slot with the current course and the match's mulligans and gimmies;
// the first one selected with its swings. 0, or the status of a refused add.
u16 PlrBuildQuickstartMatch();
const PLAYER_SLOT* PlrGetSlot(u16 slot);  // null from 32 on
PLAYER_SLOT* PlrSlotAt(u16 slot);         // the same, to change it
// The current slot; without a current player a zeroed stand-in, whose changes are lost.
PLAYER_SLOT* PlrCurrentSlot();
// The same for the accessors that require a current player: without one the program ends
// ("Requesting info from invalid current player!").
PLAYER_SLOT* PlrGuarded();

// Ball, lie, club and photo of the current player.
i32* PlrGetBallPosition(i32 out[3]);
i32* PlrGetBallPositionOrZero(i32 out[3]);
void PlrSetBallPosition(const i32 position[3]);
i32 PlrGetDistanceToPin();
u16 PlrGetBallLie();
void PlrSetBallLie(u16 lie);
u8 PlrGetClub();
void PlrSetClub(u8 club);
void PlrToggleChipMode();
void PlrGetStanceWord(u16* out);
void PlrSetStanceWord(u16 stance);
u8 PlrGetStanceSwing();
// The current club's name in the game screen's club name text (213), its category as the
// view toggle's (212) frame; 0 or the text's status.
enum : u16 { PLR_TEXT_CLUB_NAMES = 136, PLR_TEXT_PUTTER = 155 };  // 136 + club, clubs 0..17
u16 PlrShowClubName();
u16 PlrGetPhotoNumber();
u16 PlrCopyPhotoNumber(u16* out);
void PlrSetPhotoNumber(u16 photo);
// Photo number, hole (bits 0-4) and course (8 bits from bits 5-12).
void PlrGetPhotoKey(u16* photo, u16* hole, u16* course);
void PlrSetPendingPhoto(u16 photo);
void PlrCommitStroke();
u16 PlrGetShotNumber();
void PlrSetShotNumber(u16 shot);
void PlrAddStroke();
u8 PlrGetMulligansLeft();
void PlrSetMulligansLeft(u8 mulligans);
void PlrSetGimmieDistance(u8 centimetres);
u8 PlrUseMulligan();
u16 PlrGetMulligansUsed();
void PlrSetCourseNumber(u16 course);
void PlrSetHoleNumber(u16 hole);
u16 PlrGetHoleNumber();
u8 PlrGetTeeSet();
void PlrSetCommentaryHandle(u16 slot, MEMHANDLE handle);
MEMHANDLE PlrGetCommentaryHandle();
// Mode 1: the first word; 2: the rest after the first blank; others: the whole name.
void PlrGetNameText(char out[PLR_NAME_BYTES], u16 mode);
u16 PlrFindOtherBallInPlay(i32 out[3], u16 start);

// Screen spans of the golfer around the ball for the photo code.
struct PLR_GOLFER_SPAN {
  i16 x, y;         // the ball's screen point
  u16 scale;        // percent
  i16 left, right;  // 0 in mode 1
  u16 unused[2];
  i32 depth;  // camera depth of the ball
};
// Mode 2 the body, 3 the loaded animation's frame, 4 the feet; any other mode only the ball.
// EC_POSITION_NOT_IN_PHOTO when the ball is not inside view 0 or the scale is outside 10..200.
u16 PlrGolferSpanForView(PLR_GOLFER_SPAN* out, u16 mode);
// {left, right, scale} of the body and the feet at a screen point and camera depth.
u16 PlrGolferSpanAtBall(i16 body[3], i16 feet[3], const i16 screen[2], i32 depth);
// The same at a golfer scale, for a left-handed player (1) or not (0).
u16 PlrGolferSpansAtScale(i16 body[3], i16 feet[3], i16 x, u16 scale, u16 left_handed);

// The state before the last swing, and the shot state of a drop.
void PlrSavePreviousState();
void PlrRestorePreviousState();
u16 PlrGetPreviousPosition(i32 out[3]);  // out may be null
void PlrClearPreviousState();
void PlrSaveShotState(u8 out[PLR_SHOT_STATE_BYTES]);
void PlrRestoreShotState(const u8 in[PLR_SHOT_STATE_BYTES]);
void PlrRefreshLieClubAndAim();

// Player kinds and queries over the slots.
u16 PlrIsRecorded();
u16 PlrSlotIsRecorded(u16 slot);
u16 PlrAnyRecordedPlayer();
u16 PlrFirstRecordedSlot();
u16 PlrIsLeftHanded();
u16 PlrIsRightHanded();
u16 PlrKeepsStatistics(u16 slot);
u16 PlrLowestSkillLevel();
u16 PlrGetReloadCount();

// Order of play: the farthest from the pin, ties by play order; 32 when all have holed.
u16 PlrNextToPlay(u16* slot);
void PlrAssignPlayOrder();
void PlrOrderByLastHole();  // the honour, from the strokes on the current hole

// Tees up every player for the hole; 0 or the photo choice's status.
u16 PlrSetupForHole(u16 hole);

void PlrResetModule();  // tests: the state at program start, hooks kept
