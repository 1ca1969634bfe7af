// Player profiles, their attributes and the edit buffer (see profile.h).
#include "game/profile.h"

#include <cstdio>
#include <cstring>

#include "core/bytes.h"
#include "core/error.h"
#include "core/files.h"
#include "core/settings.h"
#include "game/player.h"
#include "gfx/toolkit/textbitmap.h"

namespace {
const u32 PLR_CLUB_BITS = 19;
const u8 PLR_NEW_GOLFER_MODEL = 2, PLR_NEW_SHIRT = 2;
const u16 PLR_STANCE_CHIP_MODE = 0x8000;

PLAYER_PROFILE plr_edit;

// Profile fields by offset; reserved bytes (94..101 but for 100, 102..125, 270..285) stay zero.
template <class T>
void PlrPutArray(u8* out, const T* values, u32 count) {
  for (u32 i = 0; i < count; ++i) {
    if (sizeof(T) == 2)
      BytPutU16(out + 2 * i, static_cast<u16>(values[i]));
    else
      BytPutU32(out + 4 * i, static_cast<u32>(values[i]));
  }
}
template <class T>
void PlrGetArray(const u8* in, T* values, u32 count) {
  for (u32 i = 0; i < count; ++i)
    values[i] = sizeof(T) == 2 ? static_cast<T>(BytGetU16(in + 2 * i))
                               : static_cast<T>(BytGetU32(in + 4 * i));
}

// Attribute n's option bit (1..4 and 6), 0 for the others.
u8 PlrOptionBit(u16 attribute) {
  static const u8 bits[7] = {
      0, PLR_OPT_MALE,      PLR_OPT_LEFT_HANDED, PLR_OPT_SWING_BUTTON, PLR_OPT_NO_AUTO_CLUB,
      0, PLR_OPT_SWING_HAND};
  return attribute < 7 ? bits[attribute] : 0;
}

// Writes attributes 1..11 but 9 (whose female bit depends on the caller). The hand (2) and the
// swing hand (6) are one choice: writing either writes both, so that the golfer drawn and the
// swing never disagree.
void PlrWriteAttribute(PLAYER_PROFILE* p, u16 attribute, u16 value) {
  if (u8 bit = PlrOptionBit(attribute)) {
    if (bit & PLR_OPT_HANDS) bit = PLR_OPT_HANDS;
    p->options = static_cast<u8>(value & 1 ? p->options | bit : p->options & ~bit);
    return;
  }
  switch (attribute) {
    case 5: p->options = static_cast<u8>((p->options & ~PLR_OPT_SKILL) | (value & 3) << 4); break;
    case 7: p->swing_speed = value; break;
    case 8: p->handicap = static_cast<i16>(value); break;
    case 10: p->shirt = static_cast<u8>(value); break;
    case 11: p->chip_distance = value; break;
  }
}

u16 PlrReadAttribute(const PLAYER_PROFILE* p, u16 attribute) {
  if (u8 bit = PlrOptionBit(attribute)) return p->options & bit ? 1 : 0;
  switch (attribute) {
    case 5: return (p->options & PLR_OPT_SKILL) >> 4;
    case 7: return p->swing_speed;
    case 8: return static_cast<u16>(p->handicap);
    case 9: return p->golfer & 127;
    case 10: return p->shirt;
    case 11: return p->chip_distance;
    case 12: return p->file_number;
  }
  return 0;
}

const PLAYER_PROFILE* PlrSource(u16 edit_buffer) {
  return edit_buffer ? &plr_edit : &PlrCurrentSlot()->profile;
}
}  // namespace

void PlrEncodeProfile(const PLAYER_PROFILE* p, u8* out) {
  std::memset(out, 0, PLR_PROFILE_BYTES);
  BytPutU16(out + 0, p->version);
  BytPutU16(out + 2, p->file_number);
  BytPutU32(out + 4, p->unique_id);
  std::memcpy(out + 8, p->name, PLR_NAME_BYTES);
  out[40] = p->options;
  out[41] = p->byte_41;
  BytPutU16(out + 42, p->swing_speed);
  out[44] = p->golfer;
  out[45] = p->shirt;
  BytPutU32(out + 46, p->bag);
  BytPutU16(out + 50, static_cast<u16>(p->handicap));
  BytPutU16(out + 52, p->chip_distance);
  PlrPutArray(out + 54, p->history, PLR_HISTORY_ENTRIES);
  BytPutU16(out + 100, p->handicap_rounds);
  BytPutU32(out + 126, p->rounds_played);
  BytPutU32(out + 130, p->holes_played);
  BytPutU32(out + 134, p->strokes);
  PlrPutArray(out + 138, p->best_round, 2);
  PlrPutArray(out + 142, &p->best_hole[0][0], 36);
  BytPutU32(out + 214, static_cast<u32>(p->longest_tee_shot));
  BytPutU32(out + 218, static_cast<u32>(p->longest_holed_putt));
  BytPutU32(out + 222, static_cast<u32>(p->longest_holed_shot));
  BytPutU32(out + 226, p->holes_in_one);
  BytPutU32(out + 230, p->birdies);
  BytPutU32(out + 234, p->eagles);
  PlrPutArray(out + 238, p->strokes_by_par, 3);
  PlrPutArray(out + 250, p->holes_by_par, 3);
  BytPutU32(out + 262, p->putts);
  BytPutU32(out + 266, p->resumed_handicap_rounds);
}

u16 PlrDecodeProfile(const u8* in, PLAYER_PROFILE* out) {
  if (!std::memchr(in + 8, 0, PLR_NAME_BYTES)) return EC_BAD_PLAYER_FILE;
  PLAYER_PROFILE p{};
  p.version = BytGetU16(in + 0);
  p.file_number = BytGetU16(in + 2);
  p.unique_id = BytGetU32(in + 4);
  std::memcpy(p.name, in + 8, PLR_NAME_BYTES);
  p.options = in[40];
  p.byte_41 = in[41];
  p.swing_speed = BytGetU16(in + 42);
  p.golfer = in[44];
  p.shirt = in[45];
  p.bag = BytGetU32(in + 46);
  p.handicap = BytGetI16(in + 50);
  p.chip_distance = BytGetU16(in + 52);
  PlrGetArray(in + 54, p.history, PLR_HISTORY_ENTRIES);
  p.handicap_rounds = BytGetU16(in + 100);
  p.rounds_played = BytGetU32(in + 126);
  p.holes_played = BytGetU32(in + 130);
  p.strokes = BytGetU32(in + 134);
  PlrGetArray(in + 138, p.best_round, 2);
  PlrGetArray(in + 142, &p.best_hole[0][0], 36);
  p.longest_tee_shot = BytGetI32(in + 214);
  p.longest_holed_putt = BytGetI32(in + 218);
  p.longest_holed_shot = BytGetI32(in + 222);
  p.holes_in_one = BytGetU32(in + 226);
  p.birdies = BytGetU32(in + 230);
  p.eagles = BytGetU32(in + 234);
  PlrGetArray(in + 238, p.strokes_by_par, 3);
  PlrGetArray(in + 250, p.holes_by_par, 3);
  p.putts = BytGetU32(in + 262);
  p.resumed_handicap_rounds = BytGetU32(in + 266);
  *out = p;
  return 0;
}

void PlrFillNewProfile(PLAYER_PROFILE* p, u8 golfer, u8 shirt) {
  p->options = PLR_OPT_MALE | PLR_OPT_SWING_BUTTON | PLR_OPT_HUMAN;
  if (CfgGetPlayerHandednessDefault() == 0) p->options |= PLR_OPT_HANDS;
  p->byte_41 = 1;
  p->swing_speed = PLR_NEW_SWING_SPEED;
  p->golfer = golfer;
  p->shirt = shirt;
  p->bag = PLR_NEW_BAG;
  p->handicap = PLR_NEW_HANDICAP;
  p->chip_distance = PLR_NEW_CHIP_DISTANCE;
}

void PlrResetEditBuffer() {
  PLAYER_PROFILE& p = plr_edit;
  p = PLAYER_PROFILE{};
  p.file_number = PlrNextFreeFileNumber();
  std::snprintf(p.name, sizeof p.name, "%s %-u", WinGetTextByID(PLR_NAME_TEXT),
                static_cast<unsigned>(p.file_number));
  p.version = PLR_PROFILE_VERSION;
  PlrFillNewProfile(&p, PLR_NEW_GOLFER_MODEL, PLR_NEW_SHIRT);
  p.best_round[0] = p.best_round[1] = PLR_NO_SCORE;
  for (auto& course : p.best_hole)
    for (i16& score : course) score = PLR_NO_SCORE;
}

void PlrStartNewPlayer() { PlrResetEditBuffer(); }

void PlrSetEditName(const char* text) {
  if (std::strlen(text) >= PLR_NAME_BYTES) {
    ErrFatalF("Setting a player name too long");
    return;
  }
  std::memset(plr_edit.name, 0, PLR_NAME_BYTES);
  std::strcpy(plr_edit.name, text);
}

void PlrGetEditName(char out[PLR_NAME_BYTES]) { std::memcpy(out, plr_edit.name, PLR_NAME_BYTES); }
void PlrCopyEditBuffer(PLAYER_PROFILE* out) { *out = plr_edit; }
const PLAYER_PROFILE* PlrEditBuffer() { return &plr_edit; }

u16 PlrEditHasClub(u16 club) { return club < 32 && plr_edit.bag >> club & 1 ? 1 : 0; }

void PlrEditSetClubInBag(u16 club, u16 flag) {
  if (club >= 32) return;
  if (flag == 1)
    plr_edit.bag |= 1u << club;
  else
    plr_edit.bag &= ~(1u << club);
}

u16 PlrCountClubsInBag(u16 edit_buffer) {
  const u32 bag = PlrSource(edit_buffer)->bag;
  u16 n = 0;
  for (u32 club = 0; club < PLR_CLUB_BITS; ++club) n += bag >> club & 1;
  return n;
}

u16 PlrGetAttribute(u16 attribute, u16 edit_buffer) {
  if (attribute == 13) {
    u16 stance;
    PlrGetStanceWord(&stance);
    return stance & PLR_STANCE_CHIP_MODE ? 1 : 0;
  }
  if (attribute == 30) return static_cast<u16>(PlrCurrentSlot()->aim_bearing);
  return PlrReadAttribute(PlrSource(edit_buffer), attribute);
}

void PlrSetAttribute(u16 attribute, u16 value) {
  PLAYER_PROFILE* p = &PlrCurrentSlot()->profile;
  if (attribute == 9)
    p->golfer = static_cast<u8>(value | (p->options & PLR_OPT_MALE ? 0 : PLR_GOLFER_FEMALE));
  else
    PlrWriteAttribute(p, attribute, value);
}

void PlrSetProfileAttribute(PLAYER_PROFILE* profile, u16 attribute, u16 value) {
  PLAYER_PROFILE* p = profile ? profile : &plr_edit;
  if (attribute == 9)
    p->golfer = static_cast<u8>((value & 127) | (plr_edit.golfer & PLR_GOLFER_FEMALE));
  else
    PlrWriteAttribute(p, attribute, value);
}

u16 PlrIsScratchOrBetter() { return PlrCurrentSlot()->profile.handicap < 1 ? 1 : 0; }

i16 PlrGetHandicapHistory(u16 entry) {
  return entry < PLR_HISTORY_ENTRIES ? PlrCurrentSlot()->profile.history[entry] : 0;
}
void PlrSetHandicapHistory(u16 entry, i16 value) {
  if (entry < PLR_HISTORY_ENTRIES) PlrCurrentSlot()->profile.history[entry] = value;
}
void PlrShiftHandicapHistory() {
  i16* history = PlrCurrentSlot()->profile.history;
  std::memmove(history + 1, history, (PLR_HISTORY_ENTRIES - 1) * sizeof *history);
}
u16 PlrGetHandicapRounds() { return PlrCurrentSlot()->profile.handicap_rounds; }
void PlrSetHandicapRounds(u16 rounds) { PlrCurrentSlot()->profile.handicap_rounds = rounds; }

void PlrPlayerFilePath(u16 number, char* out, size_t size) {
  std::snprintf(out, size, "SAVED\\PLAYERS\\%08u.PLR", number);
}

u16 PlrFileExists(u16 number) {
  char path[32];
  PlrPlayerFilePath(number, path, sizeof path);
  return FilAccess(path, 4) == 0 ? 1 : 0;
}

u16 PlrNextFreeFileNumber() {
  u16 n = 1;
  while (n < 0xFFFF && PlrFileExists(n)) ++n;
  return n;
}

void PlrResetProfileModule() { plr_edit = PLAYER_PROFILE{}; }
