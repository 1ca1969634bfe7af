// Player profiles, their attributes and the edit buffer (see profile.h).
#include "game/profile.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

#include "core/bytes.h"
#include "core/error.h"
#include "core/files.h"
#include "core/maths.h"
#include "core/memory.h"
#include "core/options.h"
#include "core/settings.h"
#include "course/course.h"
#include "game/options.h"
#include "game/player.h"
#include "game/scoring.h"
#include "gfx/toolkit/textbitmap.h"
#include "screens/lessons/lessonmode.h"
#include "swing/clubs.h"

namespace {
// Clubs are bits 0 to 18 of the bag word. PlrCountClubsInBag stops there, while PlrEditHasClub and
// PlrEditSetClubInBag take bits up to 31, so a higher bit can be held without being counted.
const u32 PLR_CLUB_BITS = 19;
const u8 PLR_NEW_GOLFER_MODEL = 2, PLR_NEW_SHIRT = 2;
const u16 PLR_STANCE_CHIP_MODE = 0x8000;

// The one edit buffer. PlrWriteFile writes from it and nothing else, so saving a slot's profile
// overwrites whatever was being edited here.
PLAYER_PROFILE plr_edit;

// The player-file list and the deletion waiting for its answer.
MEMHANDLE plr_list = 0;
u16 plr_list_count = 0;
// Nonzero means the list may no longer match the folder. It starts at 1, so the first
// PlrGetFileCount walks the folder.
u16 plr_files_changed = 1;
u16 plr_delete_pending = 0;
void (*plr_list_hook)() = nullptr;

// The parts of a stored profile a saved game's player takes from the file: the handicap data
// and the statistics.
const u32 PLR_HANDICAP_FIRST = 50, PLR_HANDICAP_BYTES = 52;
// The handicap range covers bytes 50..101, so the chip distance at 52 travels with the handicap,
// its history and the round count.
const u32 PLR_STATS_FIRST = 126, PLR_STATS_BYTES = PLR_PROFILE_BYTES - PLR_STATS_FIRST;
const u16 PLR_FIRST_PAR = 3, PLR_PARS = 3;  // the by-par arrays: pars 3, 4 and 5

// Profile fields by offset; reserved bytes (94..101 but for 100, 102..125, 270..285) stay zero.
template <class T>
void PlrPutArray(u8* out, const T* values, u32 count) {
  // The element size picks the stride, so T must be 2 or 4 bytes wide. Signed values go through
  // the unsigned type of the same width and keep their bits.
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
  // Index 5 is 0 because the skill is a two-bit field, not a single flag. Callers take 0 as "no
  // option bit" and go on to their switch.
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
    // Widened before the set or clear below, so that both branches treat the two hand bits as one.
    if (bit & PLR_OPT_HANDS) bit = PLR_OPT_HANDS;
    p->options = static_cast<u8>(value & 1 ? p->options | bit : p->options & ~bit);
    return;
  }
  switch (attribute) {
    // The skill sits in bits 4 and 5. The mask keeps an oversized value out of the neighbouring
    // options: 6 is stored as 2, that is 32 in the byte.
    case 5: p->options = static_cast<u8>((p->options & ~PLR_OPT_SKILL) | (value & 3) << 4); break;
    case 7: p->swing_speed = value; break;
    case 8: p->handicap = static_cast<i16>(value); break;
    case 10: p->shirt = static_cast<u8>(value); break;
    case 11: p->chip_distance = value; break;
  }
}

// The counterpart of PlrWriteAttribute, with two additions: 9 gives the golfer without its female
// bit, and 12 gives the file number, which the attribute writers ignore. Unknown attributes read
// as 0.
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

// Points at live data, not a copy: the edit buffer for a nonzero argument, else the current
// player's slot.
const PLAYER_PROFILE* PlrSource(u16 edit_buffer) {
  return edit_buffer ? &plr_edit : &PlrCurrentSlot()->profile;
}
}  // namespace

// Writes each field at a fixed offset, so the stored form does not depend on the struct's layout
// or padding. PlrDecodeProfile must mirror every offset, and PlrRefreshStatsFromFile relies on
// which fields share a byte range.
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
  // The two courses of 18 holes are stored as one run of 36 two-byte scores, bytes 142..213.
  // Course 2, hole 3 is entry 18 + 2 = 20, at byte 182.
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
  // The name must end within its 32 bytes, since it is used as a C string afterwards. The profile
  // is built in a local and copied out last, so a refusal leaves *out as it was.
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

// Sets only the starting choices. Name, version, file number, id and statistics stay as they are,
// so the caller clears the profile first, as PlrResetEditBuffer does.
void PlrFillNewProfile(PLAYER_PROFILE* p, u8 golfer, u8 shirt) {
  p->options = PLR_OPT_MALE | PLR_OPT_SWING_BUTTON | PLR_OPT_HUMAN;
  // A default of 0 sets both hand bits together, keeping the pairing that PlrWriteAttribute
  // maintains.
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
  // Clearing also sets the unique id to 0, which makes the first PlrWriteFile draw a new one.
  p = PLAYER_PROFILE{};
  p.file_number = PlrNextFreeFileNumber();
  std::snprintf(p.name, sizeof p.name, "%s %-u", WinGetTextByID(PLR_NAME_TEXT),
                static_cast<unsigned>(p.file_number));
  p.version = PLR_PROFILE_VERSION;
  PlrFillNewProfile(&p, PLR_NEW_GOLFER_MODEL, PLR_NEW_SHIRT);
  // Best scores are kept with a minimum, so a cleared 0 would stand as a record no real score
  // could beat.
  p.best_round[0] = p.best_round[1] = PLR_NO_SCORE;
  for (auto& course : p.best_hole)
    for (i16& score : course) score = PLR_NO_SCORE;
}

void PlrStartNewPlayer() { PlrResetEditBuffer(); }

void PlrSetEditName(const char* text) {
  // The longest name is 31 characters, leaving one byte for the terminator that PlrDecodeProfile
  // insists on.
  if (std::strlen(text) >= PLR_NAME_BYTES) {
    ErrFatalF("Setting a player name too long");
    return;
  }
  // All 32 bytes go into the file, so the tail of a longer earlier name has to be wiped, not just
  // cut off by a terminator.
  std::memset(plr_edit.name, 0, PLR_NAME_BYTES);
  std::strcpy(plr_edit.name, text);
}

void PlrGetEditName(char out[PLR_NAME_BYTES]) { std::memcpy(out, plr_edit.name, PLR_NAME_BYTES); }
void PlrCopyEditBuffer(PLAYER_PROFILE* out) { *out = plr_edit; }
// The pointer shows the buffer live: a reset, a file read or the saving of a slot changes what the
// holder sees.
const PLAYER_PROFILE* PlrEditBuffer() { return &plr_edit; }

// The range test comes first because shifting a 32-bit word by 32 or more is undefined. A bag of 5
// (binary 101) holds clubs 0 and 2.
u16 PlrEditHasClub(u16 club) { return club < 32 && plr_edit.bag >> club & 1 ? 1 : 0; }

void PlrEditSetClubInBag(u16 club, u16 flag) {
  if (club >= 32) return;
  // Only exactly 1 puts the club in; any other value, 2 included, takes it out.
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
  // Attributes 13 and 30 come from the current player's state, not from a profile, so edit_buffer
  // has no effect on them. 13 is the top bit of the stance word.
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
  // The female bit is derived from the profile's male option at this moment. Changing attribute 1
  // later does not touch the golfer byte, so the sex has to be set before the golfer.
  if (attribute == 9)
    p->golfer = static_cast<u8>(value | (p->options & PLR_OPT_MALE ? 0 : PLR_GOLFER_FEMALE));
  else
    PlrWriteAttribute(p, attribute, value);
}

// A null profile means the edit buffer. For attribute 9 the value gives the low seven bits, and
// the female bit is the one the edit buffer's golfer holds.
void PlrSetProfileAttribute(PLAYER_PROFILE* profile, u16 attribute, u16 value) {
  PLAYER_PROFILE* p = profile ? profile : &plr_edit;
  if (attribute == 9)
    p->golfer = static_cast<u8>((value & 127) | (plr_edit.golfer & PLR_GOLFER_FEMALE));
  else
    PlrWriteAttribute(p, attribute, value);
}

// Handicaps are whole numbers here, so below 1 means 0 or negative.
u16 PlrIsScratchOrBetter() { return PlrCurrentSlot()->profile.handicap < 1 ? 1 : 0; }

// An entry past the end reads as 0, and PlrSetHandicapHistory ignores a write to one.
i16 PlrGetHandicapHistory(u16 entry) {
  return entry < PLR_HISTORY_ENTRIES ? PlrCurrentSlot()->profile.history[entry] : 0;
}
void PlrSetHandicapHistory(u16 entry, i16 value) {
  if (entry < PLR_HISTORY_ENTRIES) PlrCurrentSlot()->profile.history[entry] = value;
}
// Moves each entry one place up and drops the last. Entry 0 keeps its old value, so it is held
// twice until the caller stores the new one there. The ranges overlap, hence memmove.
void PlrShiftHandicapHistory() {
  i16* history = PlrCurrentSlot()->profile.history;
  std::memmove(history + 1, history, (PLR_HISTORY_ENTRIES - 1) * sizeof *history);
}
u16 PlrGetHandicapRounds() { return PlrCurrentSlot()->profile.handicap_rounds; }
void PlrSetHandicapRounds(u16 rounds) { PlrCurrentSlot()->profile.handicap_rounds = rounds; }

// Number 7 gives SAVED\PLAYERS\00000007.PLR: 26 characters and the terminator. The eight digits
// are what PlrListedNumber expects when it reads the name back.
void PlrPlayerFilePath(u16 number, char* out, size_t size) {
  std::snprintf(out, size, "SAVED\\PLAYERS\\%08u.PLR", number);
}

// The content is not looked at, so a damaged file still holds its number against
// PlrNextFreeFileNumber although PlrWalkFiles leaves it out of the list.
u16 PlrFileExists(u16 number) {
  char path[32];
  PlrPlayerFilePath(number, path, sizeof path);
  return FilAccess(path, 4) == 0 ? 1 : 0;
}

// Takes the lowest gap: with files 1, 2 and 4 the answer is 3. A deleted player's number is
// therefore reused, and only the unique id tells the two players apart. The search starts at 1
// because 0 stands for "no file".
u16 PlrNextFreeFileNumber() {
  u16 n = 1;
  while (n < 0xFFFF && PlrFileExists(n)) ++n;
  return n;
}

namespace {
// File n as a profile: 0; EC_OPEN_FAILED when it cannot be opened (fatal through the file layer
// with FIL_FATAL); EC_READ_FILE_NAMED when it does not hold a profile (fatal with FIL_FATAL).
u16 PlrLoadProfile(u16 number, PLAYER_PROFILE* out, u16 fatal) {
  char path[PLR_PATH_BYTES];
  PlrPlayerFilePath(number, path, sizeof path);
  i16 handle = -1;
  // fatal is merged into the open flags, so it must be 0 or FIL_FATAL.
  if (FilOpen(&handle, path, FIL_READ | FIL_BINARY | fatal) != 0) return EC_OPEN_FAILED;
  u8 bytes[PLR_PROFILE_BYTES];
  // The length must match exactly; a longer file is refused just like a shorter one, before any
  // byte is decoded.
  const bool whole = FilLength(handle) == static_cast<i32>(PLR_PROFILE_BYTES) &&
                     FilRead(handle, bytes, PLR_PROFILE_BYTES) == PLR_PROFILE_BYTES;
  // Closed before the content is judged, so neither the refusal nor the fatal error below leaves
  // the handle open.
  FilClose(handle);
  if (whole && PlrDecodeProfile(bytes, out) == 0) return 0;
  if (fatal) ErrFatal(EC_READ_FILE_NAMED, path);
  return EC_READ_FILE_NAMED;
}

// The number a name of the player folder stands for: "%08u.PLR" of 1..65535 in any case, else 0.
u16 PlrListedNumber(const char* name) {
  // Eight digits, a dot and three letters make exactly 12 characters; the length test also keeps
  // the indexing below inside the name.
  if (std::strlen(name) != 12 || name[8] != '.') return 0;
  u32 number = 0;
  for (int i = 0; i < 8; ++i) {
    if (!std::isdigit(static_cast<unsigned char>(name[i]))) return 0;
    number = number * 10 + static_cast<u32>(name[i] - '0');
  }
  for (int i = 0; i < 3; ++i)
    if (std::toupper(static_cast<unsigned char>(name[9 + i])) != "PLR"[i]) return 0;
  // Eight digits reach at most 99999999, so the sum cannot overflow 32 bits. 00070000.PLR exceeds
  // 65535 and gives 0, the same answer as 00000000.PLR.
  return number <= 0xFFFF ? static_cast<u16>(number) : 0;
}

// Each player file of the folder in the search's order, the others named on standard error when
// asked.
template <class VISIT>
void PlrWalkFiles(bool report, VISIT visit) {
  char pattern[] = "SAVED\\PLAYERS\\*.PLR";
  FIL_FIND_RECORD record;
  u16 search = 0;
  for (u16 more = FilFindFirst(pattern, FIL_FIND_FILES, &record, &search); more;
       more = FilFindNext(search, &record)) {
    const u16 number = PlrListedNumber(record.name);
    PLAYER_PROFILE profile;
    // The name is tested first, so a file with a foreign name is never opened. The load is not
    // fatal here: one bad file is skipped and the walk goes on.
    const char* fault = number == 0                           ? "not a player file's name"
                        : PlrLoadProfile(number, &profile, 0) ? "not a player file"
                                                              : nullptr;
    if (!fault)
      visit(number);
    else if (report)
      std::fprintf(stderr, "SAVED\\PLAYERS\\%s left out of the player list: %s\n", record.name,
                   fault);
  }
}

void PlrFreeList() {
  if (plr_list) MemFreeMemory(&plr_list);
  plr_list = 0;
  plr_list_count = 0;
}

// The list is held by handle and its address is asked for at each access. Entries are two bytes
// each.
u8* PlrListBytes() {
  void* pointer = nullptr;
  MemGetPointerFromID(plr_list, &pointer);
  return static_cast<u8*>(pointer);
}

// The slot's own profile written to its file through the edit buffer; the number and the id the
// write gave back into the slot.
void PlrSaveSlotProfile(u16 slot) {
  PLAYER_SLOT* s = PlrSlotAt(slot);
  // File number 0 marks a player without a file, for whom there is nothing to write.
  if (!PlrKeepsStatistics(slot) || s->profile.file_number == 0) return;
  plr_edit = s->profile;
  plr_edit.golfer &= 127;  // the female bit belongs to the slot
  PlrWriteFile(plr_edit.file_number);
  // Copied back because PlrWriteFile gives an id to a profile that had none. Without this the slot
  // would keep 0 and PlrRefreshStatsFromFile would not recognise its own file.
  s->profile.file_number = plr_edit.file_number;
  s->profile.unique_id = plr_edit.unique_id;
}

template <class T>
void PlrLower(T* best, T value) {
  *best = std::min(*best, value);
}
}  // namespace

u16 PlrWriteFile(u16 number) {
  plr_edit.file_number = number;
  // An id of 0 means "none yet". The counter is moved on when it stands at 0, so that value is not
  // handed out, and moved on again after use so that the next player gets another id.
  if (plr_edit.unique_id == 0) {
    if (OptGetIdCounter() == 0) OptAdvanceIdCounter();
    plr_edit.unique_id = OptGetIdCounter();
    OptAdvanceIdCounter();
  }
  u8 bytes[PLR_PROFILE_BYTES];
  PlrEncodeProfile(&plr_edit, bytes);
  char path[PLR_PATH_BYTES];
  PlrPlayerFilePath(number, path, sizeof path);
  // Failure is left to the file layer's fatal flag, so the function itself only ever returns 0.
  FilReplaceWhole(bytes, PLR_PROFILE_BYTES, path, FIL_BINARY | FIL_FATAL);
  plr_files_changed = 1;
  return 0;
}

// The reads by number: a failure ends the program (and changes nothing once the shutdown has
// begun, when the file layer's fatal open returns).
u16 PlrReadFile(u16 number) {
  PLAYER_PROFILE profile;
  if (u16 status = PlrLoadProfile(number, &profile, FIL_FATAL)) return status;
  plr_edit = profile;
  return 0;
}

// Loads into a local first and then resets the whole slot, so everything but the profile returns
// to its defaults, and a failed read leaves the slot alone.
u16 PlrLoadFileIntoSlot(PLAYER_SLOT* slot, u16 number) {
  PLAYER_PROFILE profile;
  if (u16 status = PlrLoadProfile(number, &profile, FIL_FATAL)) return status;
  *slot = PLAYER_SLOT{};
  slot->profile = profile;
  return 0;
}

// On failure out is not written, so a caller that may outlive the fatal error should fill it
// beforehand.
void PlrReadNameFromFile(u16 number, char out[PLR_NAME_BYTES]) {
  PLAYER_PROFILE profile;
  if (PlrLoadProfile(number, &profile, FIL_FATAL) == 0)
    std::memcpy(out, profile.name, PLR_NAME_BYTES);
}

// The 0 returned on failure is also a valid handicap, so the result alone does not show an error.
i16 PlrReadHandicapFromFile(u16 number) {
  PLAYER_PROFILE profile;
  return PlrLoadProfile(number, &profile, FIL_FATAL) == 0 ? profile.handicap : i16{0};
}

void PlrDeleteFile(u16 number) {
  // Makes PlrConfirmDelete harmless when no deletion is pending.
  if (number == 0) return;
  char path[PLR_PATH_BYTES];
  PlrPlayerFilePath(number, path, sizeof path);
  FilDelete(path);
  LesForgetDeletedPlayer(number);
  plr_files_changed = 1;
}

void PlrSetDeletePending(u16 number) { plr_delete_pending = number; }

// Either answer clears the pending number, so a second yes deletes nothing. After a yes the list
// is rebuilt at once, not at the next PlrGetFileCount.
void PlrConfirmDelete(u16 yes) {
  if (yes) {
    PlrDeleteFile(plr_delete_pending);
    PlrEnumerateFiles();
  }
  plr_delete_pending = 0;
}

u16 PlrCountFiles() {
  u16 count = 0;
  // Stops at 65535; a plain 16-bit increment would wrap to 0 and make a full folder look empty.
  // This is the walk that reports left-out files, so one enumeration names each of them once.
  PlrWalkFiles(true, [&](u16) { count = static_cast<u16>(std::min(count + 1, 0xFFFF)); });
  return count;
}

// Walks the folder twice: once to size the block, once to fill it. Three files need 6 bytes. The
// old list is freed first, which also sets the count to 0, the index at which filling starts.
u16 PlrEnumerateFiles() {
  PlrFreeList();
  const u16 count = PlrCountFiles();
  if (plr_list_hook) plr_list_hook();
  if (count > 0) {
    void* pointer = nullptr;
    if (u16 status = MemAllocateMemory(u32{count} * 2, &plr_list, &pointer, MID_PLYR, 0))
      ErrFatal(status);
    // Files that came between the count and the walk are not stored; those gone meanwhile
    // shorten the list.
    PlrWalkFiles(false, [&](u16 number) {
      // The count grows only as numbers are stored, so it always equals the entries actually
      // written, even when the folder changed between the walks.
      if (plr_list_count < count) BytPutU16(PlrListBytes() + 2 * plr_list_count++, number);
    });
  }
  plr_files_changed = 0;
  return plr_list_count;
}

// Walks the folder only after a write, a delete or a shutdown has marked the list stale; otherwise
// the stored count is returned.
u16 PlrGetFileCount() { return plr_files_changed ? PlrEnumerateFiles() : plr_list_count; }

// i counts from 0, and 0 is returned past the end. It does not refresh a stale list, so call
// PlrGetFileCount first.
u16 PlrGetListedFileNumber(u16 i) {
  return i < plr_list_count ? BytGetU16(PlrListBytes() + 2 * i) : 0;
}

// The hook runs between the count and the filling walk of PlrEnumerateFiles; null removes it.
void PlrSetListWalkHook(void (*hook)()) { plr_list_hook = hook; }

void PlrShutdown() {
  PlrClearAllSlots(1);
  PlrFreeList();
  plr_files_changed = 1;
}

// Uses the slot as it was before the stroke: s->ball and s->lie are where the ball was played
// from, rest and rest_lie where it ended. Call it before the slot takes the new position, but
// after played_out is set for a holed ball.
void PlrRecordShotStats(const i32 rest[3], u16 rest_lie) {
  const u16 slot = PlrGetCurrentIndex();
  if (!PlrKeepsStatistics(slot)) return;
  PLAYER_SLOT* s = PlrSlotAt(slot);
  PLAYER_PROFILE& p = s->profile;
  const u8 material = PlrLieMaterial(s->lie);
  // A putter used from any other ground is not a putt, so it touches neither the putt count nor
  // the longest putt.
  const bool putt = s->club == CLB_PUTT && (material == PLR_MAT_GREEN || material == PLR_MAT_APRON);
  const bool holed = PlrLieGround(rest_lie) == PLR_GND_HOLED;
  // A holed ball is measured to the pin, not to the rest position.
  const i32 length = holed ? CrsDistanceToPin(s->ball) : MthDistance3D(rest, s->ball);
  if (PlrLieGround(s->lie) == PLR_GND_TEE)
    p.longest_tee_shot = std::max(p.longest_tee_shot, length);
  if (putt) ++p.putts;
  const u16 hole = CrsGetCurrentHole();
  // For a ball not holed the work ends here without a save. The putt count and longest tee shot
  // changed above stay in the slot until its profile is next saved.
  if (!holed || hole < 1 || hole > 18 || !s->played_out[hole - 1]) return;
  p.longest_holed_shot = std::max(p.longest_holed_shot, length);
  if (putt) p.longest_holed_putt = std::max(p.longest_holed_putt, length);
  ++p.holes_played;
  ++p.strokes;  // the holing stroke, which no stroke count took
  const u16 par = CrsGetInfo(CRSINFO_HOLE_PAR, hole, s->tee_set);
  const u16 score = s->shot;
  if (score == 1) ++p.holes_in_one;
  // A 3 on a par 4 is a birdie, a 3 on a par 5 an eagle. A 1 on a par 3 counts both as a hole in
  // one and as an eagle. A 2 on a par 5 is three under and counts as neither birdie nor eagle.
  if (score + 1 == par) ++p.birdies;
  if (score + 2 == par) ++p.eagles;
  // A par-6 hole counts everywhere but in the by-par arrays, which have no entry for it.
  if (par >= PLR_FIRST_PAR && par < PLR_FIRST_PAR + PLR_PARS) {
    // Pars 3, 4 and 5 map to entries 0, 1 and 2.
    ++p.holes_by_par[par - PLR_FIRST_PAR];
    p.strokes_by_par[par - PLR_FIRST_PAR] += score;
  }
  const u32 course = CrsGetCurrentCourse();
  // Records exist for courses 1 and 2 only; on another course the remaining statistics still
  // count.
  if (course == 1 || course == 2)
    PlrLower(&p.best_hole[course - 1][hole - 1], static_cast<i16>(score));
  PlrSaveSlotProfile(slot);
}

void PlrRecordRoundStats(u16 slot) {
  if (!PlrKeepsStatistics(slot)) return;
  PLAYER_SLOT* s = PlrSlotAt(slot);
  PLAYER_PROFILE& p = s->profile;
  ++p.rounds_played;  // written with the profile's next save
  // Match play and unfinished rounds count as played but set no best round, and they do not lower
  // the resumed-round count either.
  if (GopGetOption(GOP_MATCH_TYPE) == MTY_MATCHPLAY) return;
  if (!PlrPlayedEveryHole(slot)) return;  // not an 18-hole round
  i32 gross = 0;
  for (i8 strokes : s->strokes) gross += strokes;
  const u32 course = CrsGetCurrentCourse();
  if (course == 1 || course == 2) PlrLower(&p.best_round[course - 1], static_cast<i16>(gross));
  // Takes back one of the increments made by PlrResumeSavedPlayers, now that a round has been
  // finished. The test keeps the unsigned count from wrapping below 0.
  if (GopGetOption(GOP_PLAY_FOR_HANDICAPS) == 1 && p.resumed_handicap_rounds > 0)
    --p.resumed_handicap_rounds;
  PlrSaveSlotProfile(slot);
}

void PlrRecordAllRoundStats() {
  // n counts used slots from 1; a result of PLR_SLOTS or more means there is no nth one and ends
  // the loop.
  for (u16 n = 1, slot; (slot = PlrFindNthUsedSlot(n)) < PLR_SLOTS; ++n) PlrRecordRoundStats(slot);
}

void PlrSaveCurrentProfile() { PlrSaveSlotProfile(PlrGetCurrentIndex()); }

void PlrResumeSavedPlayers(u16 reload_count) {
  const bool for_handicaps = GopGetOption(GOP_PLAY_FOR_HANDICAPS) == 1;
  for (u16 slot = 0; slot < PLR_SLOTS; ++slot) {
    PLAYER_SLOT* s = PlrSlotAt(slot);
    if (!s->in_use) continue;
    if (for_handicaps) {
      // Saved at once, so the resumed round is on file even if it is never finished.
      // PlrRecordRoundStats lowers the count when a round is completed.
      ++s->profile.resumed_handicap_rounds;
      PlrSaveSlotProfile(slot);
    }
    s->reload_count = reload_count;
  }
}

// Returns 1 with the stored profile, or 0 for no player, no file or an unreadable one. The load is
// not fatal, so a saved game can go on after its player's file has disappeared.
u16 PlrReadFileForSlot(PLAYER_PROFILE* out) {
  const PLAYER_SLOT* s = PlrGetSlot(PlrGetCurrentIndex());
  if (!s || !s->in_use || s->profile.file_number == 0) return 0;
  return PlrLoadProfile(s->profile.file_number, out, 0) == 0 ? 1 : 0;
}

void PlrRefreshStatsFromFile(const PLAYER_PROFILE* file) {
  PLAYER_SLOT* s = PlrSlotAt(PlrGetCurrentIndex());
  // A recorded opponent has no file of its own: it plays as it was saved.
  if (!s || !s->in_use || !(s->profile.options & PLR_OPT_HUMAN)) return;
  // File numbers are reused, so the file may now belong to somebody else; only equal, nonzero ids
  // prove it is the same player. Otherwise the slot is marked detached and keeps its saved
  // figures.
  if (!file || file->unique_id == 0 || file->unique_id != s->profile.unique_id) {
    s->detached = 1;
    return;
  }
  u8 mine[PLR_PROFILE_BYTES], stored[PLR_PROFILE_BYTES];
  // Both profiles are encoded so that the two groups can be copied as byte ranges. Name, options,
  // golfer, shirt and bag lie before byte 50 and stay as the saved game had them.
  PlrEncodeProfile(&s->profile, mine);
  PlrEncodeProfile(file, stored);
  std::memcpy(mine + PLR_HANDICAP_FIRST, stored + PLR_HANDICAP_FIRST, PLR_HANDICAP_BYTES);
  std::memcpy(mine + PLR_STATS_FIRST, stored + PLR_STATS_FIRST, PLR_STATS_BYTES);
  PlrDecodeProfile(mine, &s->profile);
}

// Forgets the list handle without freeing it, so a list still allocated has to go through
// PlrShutdown first.
void PlrResetProfileModule() {
  plr_edit = PLAYER_PROFILE{};
  plr_list = 0;
  plr_list_count = 0;
  plr_files_changed = 1;
  plr_delete_pending = 0;
  plr_list_hook = nullptr;
}
