// Player slots (see player.h).
#include "game/player.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/bytes.h"
#include "core/error.h"
#include "core/memory.h"
#include "core/playmode.h"
#include "course/areas.h"
#include "course/course.h"
#include "course/scene/photo.h"
#include "course/scene/photochoice.h"
#include "course/views.h"
#include "game/commentary/commentary.h"
#include "game/commentary/facts.h"
#include "game/game.h"
#include "game/options.h"
#include "game/quickstart.h"
#include "game/scoring.h"
#include "gfx/toolkit/textbitmap.h"
#include "gfx/toolkit/window.h"
#include "gfx/toolkit/windowids.h"
#include "swing/animation.h"
#include "swing/catalogue.h"
#include "swing/lie.h"
#include "swing/mouse.h"

namespace {
const u16 PLR_LAST_HOLE = 18, PLR_LAST_TEE_SET = 4, PLR_LAST_CLUB = 18;
const u16 PLR_SPECIAL_TEE = 4, PLR_SPECIAL_TEE_SETS = 3, PLR_SPECIAL_TEE_HANDICAP = 80;
// Marks a slot as empty or already placed in PlrOrderByLastHole, so the stroke counts compared
// there must stay below 52.
const u16 PLR_PLACED = 52;
const u8 PLR_SLOT_GOLFER_MODEL = 1, PLR_SLOT_SHIRT = 0;
const u8 PLR_CLUB_LAST_LONG = 9, PLR_CLUB_PUTTER = 18;
const u32 PLR_MODE_TEE_PHOTO = 2;
const u16 PLR_SPAN_BODY = 2, PLR_SPAN_FRAME = 3, PLR_SPAN_FEET = 4;
const u16 PLR_MIN_SCALE = 10, PLR_MAX_SCALE = 200;
const i32 CMT_VAR_CLUB = 8, CMT_VAR_MATERIAL = 10, CMT_VAR_GROUND = 11;
const char PLR_NO_CURRENT_TEXT[] = "Requesting info from invalid current player!";

PLAYER_SLOT plr_slots[PLR_SLOTS];
// Handed out by PlrCurrentSlot when nobody is current. It is blanked on each such call, so what is
// written to it does not last.
PLAYER_SLOT plr_none;  // the stand-in without a current player
u16 plr_current = PLR_NO_CURRENT;
u16 plr_count = 0;
// One stance word for whoever is current. It is not part of a slot's own state; it is kept only in
// previous_stance and in the saved shot state.
u16 plr_stance = PLR_START_STANCE;

// An index past the table counts as unused, so PLR_NO_SLOT and PLR_NO_CURRENT can be passed
// without a test beforehand.
bool PlrUsed(u16 slot) { return slot < PLR_SLOTS && plr_slots[slot].in_use != 0; }

// Clearing the handle makes a second release of the same slot harmless.
void PlrReleaseCommentary(PLAYER_SLOT* slot) {
  if (slot->commentary) MemFreeMemory(&slot->commentary);
  slot->commentary = 0;
}

void PlrPutPoint(u8* out, const i32 p[3]) {
  for (int i = 0; i < 3; ++i) BytPutU32(out + 4 * i, static_cast<u32>(p[i]));
}
void PlrGetPoint(const u8* in, i32 p[3]) {
  for (int i = 0; i < 3; ++i) p[i] = BytGetI32(in + 4 * i);
}

// A span of scale percent to the left and right of x, mirrored for a left-handed player.
void PlrSpan(i16 out[3], i16 x, u16 scale, i32 behind, i32 ahead, u16 left_handed) {
  const i32 far = scale * behind / 100, near = scale * ahead / 100;
  out[0] = static_cast<i16>(left_handed ? x - near : x - far);
  out[1] = static_cast<i16>(left_handed ? x + far : x + near);
  out[2] = static_cast<i16>(scale);
}
}  // namespace

// The byte layout must match PlrDecodeSlot offset for offset. The commentary handle is left out,
// since it has a meaning only in the running program.
void PlrEncodeSlot(const PLAYER_SLOT* s, u8* out) {
  // Clears the gaps between fields too (303, 353 and 354), so equal slots encode to equal bytes.
  std::memset(out, 0, PLR_SLOT_BYTES);
  BytPutU16(out + 0, s->in_use);
  PlrEncodeProfile(&s->profile, out + 2);
  out[299] = s->stance_swing;
  out[300] = s->mulligans_left;
  out[301] = s->gimmie_distance;
  out[302] = s->club;
  BytPutU16(out + 304, s->lie);
  BytPutU16(out + 306, s->pending_photo);
  BytPutU16(out + 308, s->photo);
  BytPutU16(out + 310, s->hole_and_course);
  BytPutU16(out + 312, s->shot);
  PlrPutPoint(out + 314, s->ball);
  PlrPutPoint(out + 326, s->previous_ball);
  BytPutU16(out + 338, s->previous_stance);
  BytPutU16(out + 340, s->previous_lie);
  BytPutU16(out + 342, s->previous_aim_x);
  out[344] = s->previous_club;
  BytPutU16(out + 345, s->previous_photo);
  out[347] = s->previous_valid;
  out[348] = s->tee_set;
  BytPutU32(out + 349, static_cast<u32>(s->distance_to_pin));
  for (int h = 0; h < 18; ++h) {
    // The signed count goes out as a plain byte, and the cast in PlrDecodeSlot brings its sign
    // back.
    out[355 + h] = static_cast<u8>(s->strokes[h]);
    out[373 + h] = s->played_out[h];
  }
  BytPutU16(out + 391, static_cast<u16>(s->running_score));
  BytPutU16(out + 393, static_cast<u16>(s->aim_bearing));
  BytPutU16(out + 395, s->play_order);
  BytPutU16(out + 397, s->reload_count);
  out[399] = s->detached;
  BytPutU16(out + 400, s->mulligans_used);
}

u16 PlrDecodeSlot(const u8* in, PLAYER_SLOT* out) {
  // Decodes into a local slot, so the caller's slot stays unchanged when the record is refused.
  // The commentary handle stays 0.
  PLAYER_SLOT s{};
  s.in_use = BytGetU16(in + 0);
  // 0 is a free slot, and 1 and 2 are the two used states PlrAddSlot knows; a larger value or a
  // bad profile refuses the whole record.
  if (s.in_use > 2 || PlrDecodeProfile(in + 2, &s.profile) != 0) return EC_BAD_PLAYER_FILE;
  s.stance_swing = in[299];
  s.mulligans_left = in[300];
  s.gimmie_distance = in[301];
  s.club = in[302];
  s.lie = BytGetU16(in + 304);
  s.pending_photo = BytGetU16(in + 306);
  s.photo = BytGetU16(in + 308);
  s.hole_and_course = BytGetU16(in + 310);
  s.shot = BytGetU16(in + 312);
  PlrGetPoint(in + 314, s.ball);
  PlrGetPoint(in + 326, s.previous_ball);
  s.previous_stance = BytGetU16(in + 338);
  s.previous_lie = BytGetU16(in + 340);
  s.previous_aim_x = BytGetU16(in + 342);
  s.previous_club = in[344];
  s.previous_photo = BytGetU16(in + 345);
  s.previous_valid = in[347];
  s.tee_set = in[348];
  s.distance_to_pin = BytGetI32(in + 349);
  for (int h = 0; h < 18; ++h) {
    s.strokes[h] = static_cast<i8>(in[355 + h]);
    s.played_out[h] = in[373 + h];
  }
  s.running_score = BytGetI16(in + 391);
  s.aim_bearing = BytGetI16(in + 393);
  s.play_order = BytGetU16(in + 395);
  s.reload_count = BytGetU16(in + 397);
  s.detached = in[399];
  s.mulligans_used = BytGetU16(in + 400);
  // The low five bits could hold up to 31, but there are 18 holes. Hole, tee set and club are
  // checked here because later code uses them without checking again.
  if ((s.hole_and_course & 31) > PLR_LAST_HOLE || s.tee_set > PLR_LAST_TEE_SET ||
      s.club > PLR_LAST_CLUB)
    return EC_BAD_PLAYER_FILE;
  *out = s;
  return 0;
}

// Does not return null, so callers need no test. Without a current player, reads give zeros and
// writes are lost at the next such call.
PLAYER_SLOT* PlrCurrentSlot() {
  if (plr_current < PLR_SLOTS) return &plr_slots[plr_current];
  plr_none = PLAYER_SLOT{};
  return &plr_none;
}

// For calls that make no sense without a current player: it raises the fatal error first, and
// still has a slot to return if that comes back.
PLAYER_SLOT* PlrGuarded() {
  if (plr_current >= PLR_SLOTS) ErrFatalF("%s", PLR_NO_CURRENT_TEXT);
  return PlrCurrentSlot();
}

const PLAYER_SLOT* PlrGetSlot(u16 slot) { return PlrSlotAt(slot); }
PLAYER_SLOT* PlrSlotAt(u16 slot) { return slot < PLR_SLOTS ? &plr_slots[slot] : nullptr; }

// On entry *index is a slot number or PLR_FIRST_FREE; on success it holds the slot used. With no
// room it is set to 0, so the status must be looked at first.
u16 PlrAddSlot(const PLAYER_SLOT* record, u16* index) {
  u16 i = *index;
  if (i == PLR_FIRST_FREE) {
    i = 0;
    while (i < PLR_SLOTS && PlrUsed(i)) ++i;
  }
  if (i >= PLR_SLOTS) {
    *index = 0;
    return EC_TOO_MANY_PLAYERS;
  }
  PLAYER_SLOT& s = plr_slots[i];
  // A slot given again is replaced: its record goes, and it counts once.
  if (s.in_use)
    PlrReleaseCommentary(&s);
  else
    ++plr_count;
  s = *record;
  // The female bit is worked out again from the options and not trusted from the record: golfer 5
  // stays 5 with PLR_OPT_MALE set and becomes 5 | PLR_GOLFER_FEMALE without it.
  s.profile.golfer =
      static_cast<u8>((record->profile.golfer & 127) |
                      (record->profile.options & PLR_OPT_MALE ? 0 : PLR_GOLFER_FEMALE));
  s.detached = 0;
  // A record marked 0, such as a freshly built one, becomes 1, so an added slot is always in use;
  // only 2 is kept as it is.
  s.in_use = record->in_use == 2 ? 2 : 1;
  void* block = nullptr;
  // The handle copied with the record belongs to its source. It is dropped before the slot gets
  // its own block, so that two slots do not release the same one.
  s.commentary = 0;
  if (u16 status = MemAllocateMemory(PLR_COMMENTARY_BYTES, &s.commentary, &block, MID_CMNT_PP, 0))
    ErrFatal(status);
  CmtInitPlayerRecord(s.commentary);
  *index = i;
  return 0;
}

// An unused slot is refused and the current player stays. Callers that switch only for a moment
// pass 0 for load_swings and leave the loaded swings as they are.
u16 PlrSelect(u16 slot, u16 load_swings) {
  if (!PlrUsed(slot)) return EC_BAD_PLAYER_INDEX;
  plr_current = slot;
  if (load_swings) {
    if (u16 status = SwgLoadSwingInfo(plr_slots[slot].profile.golfer)) ErrFatal(status);
  }
  return 0;
}

u16 PlrGetCurrentIndex() { return plr_current; }
u16 PlrGetPlayerCount() { return plr_count; }

u16 PlrFindNthUsedSlot(u16 n) {
  // Counts n down at each used slot. With slots 0 and 2 in use, n = 2 gives 2. An n of 0 wraps
  // round to 65535 and so ends in PLR_NO_SLOT.
  for (u16 i = 0; i < PLR_SLOTS; ++i)
    if (PlrUsed(i) && --n == 0) return i;
  return PLR_NO_SLOT;
}

// Closes the gaps and keeps the order: slots 0, 2 and 3 become 0, 1 and 2. The player count does
// not change.
void PlrCompactSlots() {
  u16 to = 0;
  for (u16 from = 0; from < PLR_SLOTS; ++from) {
    if (!PlrUsed(from)) continue;
    if (from != to) {
      plr_slots[to] = plr_slots[from];
      // The commentary block has moved with the copy, so the old slot is blanked without releasing
      // it; a release here would take it from the new slot.
      plr_slots[from] = PLAYER_SLOT{};
    }
    ++to;
  }
}

void PlrFreeCurrentSlot() {
  PLAYER_SLOT* s = PlrGuarded();
  // Also ends the call for the blank slot PlrGuarded returns without a current player, so the
  // count cannot fall below the slots in use.
  if (!s->in_use) return;
  PlrReleaseCommentary(s);
  *s = PLAYER_SLOT{};
  --plr_count;
}

// Only free_memory 1 releases the commentary blocks; any other value just forgets the handles.
u16 PlrClearAllSlots(u16 free_memory) {
  for (PLAYER_SLOT& s : plr_slots) {
    if (free_memory == 1 && s.in_use) PlrReleaseCommentary(&s);
    s = PLAYER_SLOT{};
  }
  // Slot 0 becomes current though it is empty, so PlrGuarded raises no error afterwards.
  // PlrResetModule leaves no current player instead.
  plr_current = 0;
  plr_count = 0;
  return 0;
}

// The slots given must not be the module's own table, which is cleared before they are copied.
void PlrReplaceAllSlots(const PLAYER_SLOT slots[PLR_SLOTS], u16 current) {
  PlrClearAllSlots(1);
  for (u16 i = 0; i < PLR_SLOTS; ++i) {
    plr_slots[i] = slots[i];
    // The handles in the given slots are not taken over. The commentary stays 0 until
    // PlrSetCommentaryHandle gives a new one.
    plr_slots[i].commentary = 0;
    // The count was cleared above and is built up again from the slots that are in use.
    if (slots[i].in_use) ++plr_count;
  }
  plr_current = current;
}

u16 PlrResetAll() {
  PlrClearAllSlots(1);
  PlrResetEditBuffer();
  return 0;
}

void PlrInitNewSlot(PLAYER_SLOT* slot) {
  PLAYER_PROFILE& p = slot->profile;
  PlrFillNewProfile(&p, PLR_SLOT_GOLFER_MODEL, PLR_SLOT_SHIRT);
  std::fill(p.history, p.history + PLR_HISTORY_ENTRIES, i16{0});
  slot->mulligans_left = slot->gimmie_distance = slot->club = 0;
  // The handle is overwritten without a release, so the slot passed in must not own a commentary
  // block.
  slot->commentary = 0;
}

u16 PlrAddEditedPlayer() {
  PLAYER_SLOT slot{};
  PlrCopyEditBuffer(&slot.profile);
  u16 index = PLR_FIRST_FREE;
  if (u16 status = PlrAddSlot(&slot, &index)) return status;
  return PlrSelect(index, 1);
}

// Builds the slots only: ball, tee set and hole number follow in PlrSetupForHole.
u16 PlrBuildQuickstartMatch() {
  PlrClearAllSlots(1);
  u16 first = PLR_NO_SLOT;
  for (u16 i = 0; i < QckGetPlayerCount(); ++i) {
    PLAYER_SLOT slot{};
    PlrLoadFileIntoSlot(&slot, QckGetPlayerFileNumber(i));
    // The course goes in above the five hole bits, which stay 0: course 3 is stored as 96.
    slot.hole_and_course = static_cast<u16>(CrsGetCurrentCourse() << 5);
    slot.mulligans_left = static_cast<u8>(GopGetOption(GOP_MULLIGANS));
    slot.gimmie_distance = static_cast<u8>(GopGetOption(GOP_GIMMIES));
    u16 index = PLR_FIRST_FREE;
    if (u16 status = PlrAddSlot(&slot, &index)) return status;
    if (first == PLR_NO_SLOT) first = index;
  }
  // With no quickstart players first is still PLR_NO_SLOT, the selection is refused and the error
  // is fatal.
  if (u16 status = PlrSelect(first, 1)) ErrFatal(status);
  return 0;
}

i32* PlrGetBallPosition(i32 out[3]) {
  std::memcpy(out, PlrGuarded()->ball, sizeof plr_none.ball);
  return out;
}

// Like PlrGetBallPosition, but gives zeros and no fatal error when nobody is current.
i32* PlrGetBallPositionOrZero(i32 out[3]) {
  std::memcpy(out, PlrCurrentSlot()->ball, sizeof plr_none.ball);
  return out;
}

// The way to move a ball: it keeps distance_to_pin in step, on which the club choice and
// PlrNextToPlay rely.
void PlrSetBallPosition(const i32 position[3]) {
  PLAYER_SLOT* s = PlrGuarded();
  std::memcpy(s->ball, position, sizeof s->ball);
  s->distance_to_pin = CrsDistanceToPin(s->ball);
}

i32 PlrGetDistanceToPin() { return PlrCurrentSlot()->distance_to_pin; }
u16 PlrGetBallLie() { return PlrCurrentSlot()->lie; }

// Also tells the commentary the new material and ground, which a direct write to the slot's lie
// does not.
void PlrSetBallLie(u16 lie) {
  PlrCurrentSlot()->lie = lie;
  CmtSetVariable(CMT_VAR_MATERIAL, PlrLieMaterial(lie));
  CmtSetVariable(CMT_VAR_GROUND, PlrLieGround(lie));
}

u8 PlrGetClub() { return PlrCurrentSlot()->club; }

// The ground comes from the slot's lie, so after a move the lie must be set before the club.
void PlrSetClub(u8 club) {
  PLAYER_SLOT* s = PlrCurrentSlot();
  s->club = club;
  const u8 ground = PlrLieGround(s->lie);
  // Clubs 0 to 9, the putter and a ball on a path cannot chip, so the bit goes even if the caller
  // has just set it.
  if (club <= PLR_CLUB_LAST_LONG || club == PLR_CLUB_PUTTER || ground == PLR_GND_PATH)
    plr_stance &= static_cast<u16>(~PLR_STANCE_CHIP);
  // Gets the address of the stance word and may change it, so a stance that must stay as saved has
  // to be written after the club.
  MouDefaultStance(&plr_stance, club, ground);
  CmtSetVariable(CMT_VAR_CLUB, club);
}

u16 PlrShowClubName() {
  const u8 club = PlrGetClub();
  char name[64];
  // The putter has a text of its own and gets no blanks around it; the other names are found by
  // adding the club number to the first text id.
  if (club == PLR_CLUB_PUTTER)
    std::snprintf(name, sizeof name, "%s", WinGetTextByID(PLR_TEXT_PUTTER));
  else
    std::snprintf(name, sizeof name, " %s ", WinGetTextByID(PLR_TEXT_CLUB_NAMES + club));
  const u16 status = WinSetTextString(WinGetWinHandleFromWindowID(WID_CLUBNAME), name, 0);
  if (status) return status;
  WinSetAnimFrameByID(WID_VIEWTOGGLE, PlrClubCategory(club));
  return 0;
}

void PlrToggleChipMode() {
  PLAYER_SLOT* s = PlrGuarded();
  plr_stance ^= PLR_STANCE_CHIP;
  // Setting the same club again applies its rules to the flipped bit: with the putter in hand,
  // chip mode goes straight off again.
  PlrSetClub(s->club);
}

void PlrGetStanceWord(u16* out) { *out = plr_stance; }
void PlrSetStanceWord(u16 stance) { plr_stance = stance; }
u8 PlrGetStanceSwing() { return PlrCurrentSlot()->stance_swing; }
u16 PlrGetPhotoNumber() { return PlrCurrentSlot()->photo; }
u16 PlrCopyPhotoNumber(u16* out) {
  *out = PlrGetPhotoNumber();
  return 0;
}
void PlrSetPhotoNumber(u16 photo) { PlrCurrentSlot()->photo = photo; }

// The hole is the low five bits of the word and the course the eight above: 103 is course 3, hole
// 7.
void PlrGetPhotoKey(u16* photo, u16* hole, u16* course) {
  const PLAYER_SLOT* s = PlrCurrentSlot();
  *photo = s->photo;
  *hole = s->hole_and_course & 31;
  *course = s->hole_and_course >> 5 & 0xFF;
}

void PlrSetPendingPhoto(u16 photo) { PlrCurrentSlot()->pending_photo = photo; }

// The photo chosen for the next position takes effect only here, together with the stroke.
void PlrCommitStroke() {
  PLAYER_SLOT* s = PlrCurrentSlot();
  s->photo = s->pending_photo;
  PlrAddStroke();
}

u16 PlrGetShotNumber() { return PlrCurrentSlot()->shot; }
void PlrSetShotNumber(u16 shot) { PlrCurrentSlot()->shot = shot; }

void PlrAddStroke() {
  PLAYER_SLOT* s = PlrCurrentSlot();
  // At the limit the whole stroke is ignored: the shot number, the commentary and the profile's
  // total all stay.
  if (s->shot >= PLR_MAX_SHOT) return;
  ++s->shot;
  CmtOnStroke(s->commentary);
  // Recorded and detached players get the shot number but no entry in their lifetime strokes.
  if (PlrKeepsStatistics(plr_current)) ++s->profile.strokes;
}

u8 PlrGetMulligansLeft() { return PlrCurrentSlot()->mulligans_left; }
void PlrSetMulligansLeft(u8 mulligans) { PlrCurrentSlot()->mulligans_left = mulligans; }
void PlrSetGimmieDistance(u8 centimetres) { PlrCurrentSlot()->gimmie_distance = centimetres; }

// Returns what is left afterwards, so 0 follows both a refused call and the use of the last one.
// PlrGetMulligansLeft beforehand tells them apart.
u8 PlrUseMulligan() {
  PLAYER_SLOT* s = PlrCurrentSlot();
  if (s->mulligans_left == 0) return 0;
  CmtOnMulligan(s->commentary);
  // The unlimited value is a marker and not an amount; counting it down would turn it into a
  // limited number.
  if (s->mulligans_left != PLR_UNLIMITED_MULLIGANS) --s->mulligans_left;
  // Stops at 65535, as one more would wrap round to 0.
  if (s->mulligans_used != 0xFFFF) ++s->mulligans_used;
  return s->mulligans_left;
}

u16 PlrGetMulligansUsed() { return PlrCurrentSlot()->mulligans_used; }

void PlrSetCourseNumber(u16 course) {
  u16& word = PlrCurrentSlot()->hole_and_course;
  word = static_cast<u16>((word & 31) | course << 5);
}
void PlrSetHoleNumber(u16 hole) {
  u16& word = PlrCurrentSlot()->hole_and_course;
  // The mask keeps a hole above 31 from spilling into the course bits.
  word = static_cast<u16>((word & ~31) | (hole & 31));
}
u16 PlrGetHoleNumber() { return PlrCurrentSlot()->hole_and_course & 31; }
u8 PlrGetTeeSet() { return PlrCurrentSlot()->tee_set; }

// Stores the handle without releasing the one the slot had; that remains the caller's business.
void PlrSetCommentaryHandle(u16 slot, MEMHANDLE handle) {
  if (slot < PLR_SLOTS) plr_slots[slot].commentary = handle;
}
MEMHANDLE PlrGetCommentaryHandle() { return PlrCurrentSlot()->commentary; }

// Mode 1 gives the first word, mode 2 what follows the first blank, other modes the whole name.
// "Red Fox" gives "Red" and "Fox"; for a single word mode 1 gives nothing and mode 2 the word.
void PlrGetNameText(char out[PLR_NAME_BYTES], u16 mode) {
  const PLAYER_SLOT* s = PlrCurrentSlot();
  std::memset(out, 0, PLR_NAME_BYTES);
  if (!s->in_use) {
    std::strcpy(out, mode == 1 ? "No " : mode == 2 ? "Player" : "No Player");
    return;
  }
  const char* name = s->profile.name;
  // A name may fill its array without an end mark, so the search is bounded by the array size.
  const char* end = static_cast<const char*>(std::memchr(name, 0, PLR_NAME_BYTES));
  const size_t length = end ? static_cast<size_t>(end - name) : size_t{PLR_NAME_BYTES};
  const char* blank = static_cast<const char*>(std::memchr(name, ' ', length));
  if (mode == 1) {
    if (blank) std::memcpy(out, name, static_cast<size_t>(blank - name));
  } else if (mode == 2) {
    const char* rest = blank ? blank + 1 : name;
    std::memcpy(out, rest, length - static_cast<size_t>(rest - name));
  } else {
    std::memcpy(out, name, PLR_NAME_BYTES);
  }
}

// To walk through all such balls, call again with the returned slot + 1. Without a further one,
// out is left as it was.
u16 PlrFindOtherBallInPlay(i32 out[3], u16 start) {
  for (u16 i = start; i < PLR_SLOTS; ++i) {
    if (!PlrUsed(i) || i == plr_current) continue;
    const PLAYER_SLOT& s = plr_slots[i];
    const u8 ground = PlrLieGround(s.lie);
    // A ball on the tee, in the hole or on the green is passed over.
    if (ground == PLR_GND_TEE || ground == PLR_GND_HOLED || PlrLieMaterial(s.lie) == PLR_MAT_GREEN)
      continue;
    std::memcpy(out, s.ball, sizeof s.ball);
    return i;
  }
  return PLR_NO_SLOT;
}

u16 PlrGolferSpansAtScale(i16 body[3], i16 feet[3], i16 x, u16 scale, u16 left_handed) {
  // The scale is a percentage. Outside 10 to 200 neither span is written.
  if (scale < PLR_MIN_SCALE || scale > PLR_MAX_SCALE) return EC_POSITION_NOT_IN_PHOTO;
  PlrSpan(body, x, scale, 180, 20, left_handed);
  PlrSpan(feet, x, scale, 60, 8, left_handed);
  return 0;
}

u16 PlrGolferSpanAtBall(i16 body[3], i16 feet[3], const i16 screen[2], i32 depth) {
  const u16 scale = CamGolferScale(static_cast<u16>(CamDepthToScale(depth)));
  return PlrGolferSpansAtScale(body, feet, screen[0], scale, PlrIsLeftHanded());
}

// Projects the current ball into the view and measures the golfer round it; the mode picks which
// of the spans becomes left and right. When it fails, out is untouched.
u16 PlrGolferSpanForView(PLR_GOLFER_SPAN* out, u16 mode) {
  i16 screen[2];
  if (CamProjectPoint(PlrCurrentSlot()->ball, screen, 0) != 0) return EC_POSITION_NOT_IN_PHOTO;
  // Has to follow the projection directly, because it reads the depth of the point projected last.
  const i32 depth = CamLastDepth();
  const u16 scale = CamGolferScale(static_cast<u16>(CamDepthToScale(depth)));
  i16 body[3], feet[3];
  const u16 left_handed = PlrIsLeftHanded();
  if (u16 status = PlrGolferSpansAtScale(body, feet, screen[0], scale, left_handed)) return status;
  *out = PLR_GOLFER_SPAN{screen[0], screen[1], scale, 0, 0, {0, 0}, depth};
  if (mode == PLR_SPAN_BODY || mode == PLR_SPAN_FEET) {
    const i16* span = mode == PLR_SPAN_BODY ? body : feet;
    out->left = span[0];
    out->right = span[1];
  } else if (mode == PLR_SPAN_FRAME) {
    // A left-handed film is drawn as filmed, its ball counted from the left edge; the mirrored
    // film of every other player counts it from the right edge.
    u16 ball_x, ball_y, width, height;
    AnmGetBallOffset(&ball_x, &ball_y);
    AnmGetFrameSize(&width, &height);
    // The ball's place in the frame shrinks with the golfer: at scale 50, 40 pixels become 20. For
    // a ball at 300 a left-handed frame starts at 280 and a mirrored one ends at 320.
    const i32 offset = scale * ball_x / 100;
    if (left_handed) {
      out->left = static_cast<i16>(screen[0] - offset);
      out->right = static_cast<i16>(out->left + width);
    } else {
      out->right = static_cast<i16>(screen[0] + offset);
      out->left = static_cast<i16>(out->right - width);
    }
  }
  return 0;
}

// Stance and aim marker are not slot fields, so they are copied in as well; the state would be
// incomplete without them.
void PlrSavePreviousState() {
  PLAYER_SLOT* s = PlrGuarded();
  s->previous_valid = 1;
  std::memcpy(s->previous_ball, s->ball, sizeof s->ball);
  s->previous_stance = plr_stance;
  s->previous_club = s->club;
  s->previous_lie = s->lie;
  s->previous_photo = s->photo;
  s->previous_aim_x = GamGetAimMarkerX();
}

void PlrRestorePreviousState() {
  PLAYER_SLOT* s = PlrGuarded();
  PlrSetBallPosition(s->previous_ball);
  plr_stance = s->previous_stance;
  // Written directly and not through PlrSetClub, which could change the stance just restored.
  s->club = s->previous_club;
  s->lie = s->previous_lie;
  s->photo = s->previous_photo;
  GamSetAimMarkerX(s->previous_aim_x);
}

// Also answers 0 when the ball still lies on the saved point, as it does right after
// PlrSavePreviousState or PlrRestorePreviousState.
u16 PlrGetPreviousPosition(i32 out[3]) {
  const PLAYER_SLOT* s = PlrGuarded();
  if (!s->previous_valid || std::memcmp(s->previous_ball, s->ball, sizeof s->ball) == 0) return 0;
  if (out) std::memcpy(out, s->previous_ball, sizeof s->ball);
  return 1;
}

void PlrClearPreviousState() { PlrGuarded()->previous_valid = 0; }

// Takes 21 bytes: the ball in 0 to 11, the lie at 12, the club at 14, the stance at 15, the aim at
// 17 and the photo at 19. PlrRestoreShotState must read the same places.
void PlrSaveShotState(u8 out[PLR_SHOT_STATE_BYTES]) {
  const PLAYER_SLOT* s = PlrCurrentSlot();
  PlrPutPoint(out, s->ball);
  BytPutU16(out + 12, s->lie);
  out[14] = s->club;
  BytPutU16(out + 15, plr_stance);
  BytPutU16(out + 17, GamGetAimMarkerX());
  BytPutU16(out + 19, s->photo);
}

void PlrRestoreShotState(const u8 in[PLR_SHOT_STATE_BYTES]) {
  PLAYER_SLOT* s = PlrCurrentSlot();
  i32 ball[3];
  PlrGetPoint(in, ball);
  // The distance to the pin is not among the saved bytes; setting the position works it out again.
  PlrSetBallPosition(ball);
  s->lie = BytGetU16(in + 12);
  s->club = in[14];
  plr_stance = BytGetU16(in + 15);
  GamSetAimMarkerX(BytGetU16(in + 17));
  s->photo = BytGetU16(in + 19);
}

// Each step feeds the next: the ball gives the lie, the lie and the distance give the club, and
// the aim comes last.
void PlrRefreshLieClubAndAim() {
  PlrSetBallLie(TerLieAt(PlrCurrentSlot()->ball, 0));
  PlrAutoSelectClub();
  GamSetAimMarkerX(PhoDefaultAimX());
}

// Recorded means in use without PLR_OPT_HUMAN.
u16 PlrSlotIsRecorded(u16 slot) {
  return PlrUsed(slot) && !(plr_slots[slot].profile.options & PLR_OPT_HUMAN) ? 1 : 0;
}
u16 PlrIsRecorded() { return PlrSlotIsRecorded(plr_current); }
u16 PlrFirstRecordedSlot() {
  for (u16 i = 0; i < PLR_SLOTS; ++i)
    if (PlrSlotIsRecorded(i)) return i;
  return PLR_NO_SLOT;
}
u16 PlrAnyRecordedPlayer() { return PlrFirstRecordedSlot() < PLR_SLOTS ? 1 : 0; }

u16 PlrIsLeftHanded() { return PlrCurrentSlot()->profile.options & PLR_OPT_LEFT_HANDED ? 1 : 0; }
u16 PlrIsRightHanded() { return PlrIsLeftHanded() ? 0 : 1; }

// Statistics are kept only for a human player whose slot is not detached.
u16 PlrKeepsStatistics(u16 slot) {
  return PlrUsed(slot) && plr_slots[slot].profile.options & PLR_OPT_HUMAN &&
                 !plr_slots[slot].detached
             ? 1
             : 0;
}

u16 PlrLowestSkillLevel() {
  u16 lowest = 0xFFFF;
  for (u16 i = 0; i < PLR_SLOTS; ++i)
    if (PlrUsed(i))
      lowest = std::min<u16>(lowest, (plr_slots[i].profile.options & PLR_OPT_SKILL) >> 4);
  // Level 2 is the answer when no slot is in use.
  return lowest == 0xFFFF ? 2 : lowest;
}

u16 PlrGetReloadCount() { return PlrCurrentSlot()->reload_count; }

// The player farthest from the pin comes next; equal distances are settled by play_order.
// Distances 150, 150 and 90 with orders 2, 1 and 3 give slot 1. When no ball is waiting, the
// answer is PLR_NO_SLOT.
u16 PlrNextToPlay(u16* slot) {
  u16 count = 0, candidate = PLR_NO_SLOT;
  i32 farthest = 0;
  auto waiting = [](u16 i) {
    return PlrUsed(i) && PlrLieGround(plr_slots[i].lie) != PLR_GND_HOLED;
  };
  for (u16 i = 0; i < PLR_SLOTS; ++i) {
    if (!waiting(i)) continue;
    const i32 d = plr_slots[i].distance_to_pin;
    // The count test lets the first waiting ball in even at distance 0, which is not greater than
    // the starting value.
    if (count == 0 || d > farthest) {
      farthest = d;
      count = 1;
      candidate = i;
    } else if (d == farthest) {
      ++count;
    }
  }
  if (count > 1) {
    for (u16 i = 0; i < PLR_SLOTS; ++i)
      if (waiting(i) && plr_slots[i].distance_to_pin == farthest &&
          plr_slots[i].play_order < plr_slots[candidate].play_order)
        candidate = i;
  }
  *slot = candidate;
  return candidate;
}

void PlrAssignPlayOrder() {
  u16 order = 1;
  for (PLAYER_SLOT& s : plr_slots)
    if (s.in_use) s.play_order = order++;
}

// Strokes 5, 4 and 5 with the orders 1, 2 and 3 put slot 1 first, then slot 0, then slot 2.
void PlrOrderByLastHole() {
  const u16 hole = CrsGetCurrentHole();
  // New places are gathered apart, because the old play_order still decides ties until everyone is
  // placed.
  u16 strokes[PLR_SLOTS], places[PLR_SLOTS] = {};
  for (u16 i = 0; i < PLR_SLOTS; ++i)
    strokes[i] = !PlrUsed(i)               ? PLR_PLACED
                 : hole >= 1 && hole <= 18 ? static_cast<u8>(plr_slots[i].strokes[hole - 1])
                                           : 0;
  for (u16 place = 1;;) {
    u16 fewest = PLR_PLACED;
    for (u16 i = 0; i < PLR_SLOTS; ++i) fewest = std::min(fewest, strokes[i]);
    // Nobody is left to place once the smallest value is the mark itself.
    if (fewest == PLR_PLACED) break;
    // Those on the fewest strokes, by their previous order (slot order on ties).
    for (;;) {
      u16 next = PLR_NO_SLOT;
      for (u16 i = 0; i < PLR_SLOTS; ++i)
        if (strokes[i] == fewest &&
            (next == PLR_NO_SLOT || plr_slots[i].play_order < plr_slots[next].play_order))
          next = i;
      if (next == PLR_NO_SLOT) break;
      places[next] = place++;
      // Takes the placed player out of the running; without it the inner loop would find him again
      // and not end.
      strokes[next] = PLR_PLACED;
    }
  }
  for (u16 i = 0; i < PLR_SLOTS; ++i)
    if (PlrUsed(i)) plr_slots[i].play_order = places[i];
}

// Puts each player in use on the tee of the hole, then selects the one who starts. The order of
// play must be settled before, as it decides between balls lying equally far from the pin.
u16 PlrSetupForHole(u16 hole) {
  const u16 tees = GopGetOption(GOP_TEES);
  CmtAddToCounter(1);
  bool low_handicaps = true;
  for (u16 i = 0; i < PLR_SLOTS; ++i)
    if (PlrUsed(i) && plr_slots[i].profile.handicap > PLR_SPECIAL_TEE_HANDICAP)
      low_handicaps = false;
  // The special tee needs three things: no player in use with a handicap above 80, tee set 3
  // chosen, and no play for handicaps.
  const u16 tee =
      low_handicaps && tees == PLR_SPECIAL_TEE_SETS && GopGetOption(GOP_PLAY_FOR_HANDICAPS) != 1
          ? PLR_SPECIAL_TEE
          : tees;
  const PLAY_MODE* mode = PmdGet();
  // In a lesson, in practice and in a replay the lie is left as it is.
  const bool set_lie = !mode->lesson && !mode->practice && !mode->replay;
  for (u16 i = 0; i < PLR_SLOTS; ++i) {
    // The setters below act on the current slot, so each player is selected in turn without
    // loading his swings; unused slots are refused and skipped.
    if (PlrSelect(i, 0) != 0) continue;
    PLAYER_SLOT& s = plr_slots[i];
    // Every player looks hole values up with the tee set of the match; the special tee is
    // only where the ball stands.
    s.tee_set = static_cast<u8>(tees);
    i32 position[3];
    CrsGetTeePosition(position, tee);
    PlrSetBallPosition(position);
    // The number of the shot about to be played, so it starts at 1 and not at 0.
    s.shot = 1;
    if (set_lie) PlrSetBallLie(PLR_TEE_LIE);
    PlrSetHoleNumber(hole);
    s.previous_valid = 0;
    u16 photo = s.photo;
    // A failure ends the set-up at once, with this player still selected and those after him not
    // yet placed.
    if (u16 status = PhoChoosePhoto(position, &photo, PLR_MODE_TEE_PHOTO, PLR_MAT_TEE))
      return status;
    s.photo = photo;
    CmtHoleStart();
  }
  u16 first;
  PlrNextToPlay(&first);
  // Only the starting player's swings are loaded, once the order is known.
  PlrSelect(first, 1);
  return 0;
}

void PlrResetModule() {
  for (PLAYER_SLOT& s : plr_slots) s = PLAYER_SLOT{};
  // Unlike PlrClearAllSlots, this leaves nobody current, so PlrGuarded raises its error until a
  // player is selected.
  plr_current = PLR_NO_CURRENT;
  plr_count = 0;
  plr_stance = PLR_START_STANCE;
  PlrResetProfileModule();
}
