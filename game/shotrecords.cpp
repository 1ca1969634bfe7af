// Shot records (see shotrecords.h).
#include "game/shotrecords.h"

#include <cstdio>
#include <cstring>

#include "core/bytes.h"
#include "core/error.h"
#include "core/files.h"
#include "core/maths.h"
#include "core/memory.h"
#include "course/course.h"
#include "game/game.h"
#include "game/hofpanels.h"
#include "game/options.h"
#include "game/player.h"
#include "game/profile.h"
#include "game/shot.h"
#include "platform/clock.h"
#include "swing/record.h"
#include "swing/shot.h"

namespace {
// Offsets of the header's fields.
enum : u32 {
  // The fields are packed without alignment, several at odd offsets, so they are moved one by one
  // instead of copying the struct.
  SHR_AT_VERSION = 0,
  SHR_AT_NAME = 2,
  SHR_AT_TITLE = 34,
  SHR_AT_COURSE = 54,
  SHR_AT_SKILL = 56,
  SHR_AT_WIND_SPEED = 57,
  SHR_AT_WIND_VARIABILITY = 59,
  SHR_AT_DRYNESS = 61,
  SHR_AT_START_TO_PIN = 63,
  SHR_AT_REST_TO_PIN = 67,
  SHR_AT_LENGTH = 71,
  SHR_AT_HOLE = 75,
  SHR_AT_CLUB = 76,
  SHR_AT_START = 77,
  SHR_AT_AIM_X = 89,
  SHR_AT_LIE = 91,
  // Bytes 93, 94 and 97 lie between fields; the encoder leaves them zero.
  SHR_AT_STANCE = 95,
  SHR_AT_TIME = 98,
  SHR_AT_FLAGS = 102,
  SHR_AT_MODEL = 103,
  SHR_AT_SHIRT = 104,
  SHR_AT_SHOT = 105,
};
enum : u16 { SHR_BEEP_CONFIRM = 3 };

// Returns nonzero to refuse a swing. It is a pointer so that ShrSetSwingCheck can put another
// check in its place.
SHR_SWING_CHECK shr_swing_check = MouCheckSwingRecord;

u16 ShrHasTerminator(const char* text, u32 size) { return std::memchr(text, 0, size) != nullptr; }
}  // namespace

void ShrEncodeHeader(const SHOT_RECORD_HEADER* h, u8 out[SHR_HEADER_BYTES]) {
  std::memset(out, 0, SHR_HEADER_BYTES);
  BytPutU16(out + SHR_AT_VERSION, h->version);
  std::memcpy(out + SHR_AT_NAME, h->player_name, sizeof h->player_name);
  std::memcpy(out + SHR_AT_TITLE, h->course_title, sizeof h->course_title);
  BytPutU16(out + SHR_AT_COURSE, h->course);
  out[SHR_AT_SKILL] = h->skill_level;
  BytPutU16(out + SHR_AT_WIND_SPEED, h->wind_speed);
  BytPutU16(out + SHR_AT_WIND_VARIABILITY, h->wind_variability);
  BytPutU16(out + SHR_AT_DRYNESS, h->dryness);
  BytPutU32(out + SHR_AT_START_TO_PIN, static_cast<u32>(h->start_to_pin));
  BytPutU32(out + SHR_AT_REST_TO_PIN, static_cast<u32>(h->rest_to_pin));
  BytPutU32(out + SHR_AT_LENGTH, static_cast<u32>(h->length));
  out[SHR_AT_HOLE] = h->hole;
  out[SHR_AT_CLUB] = h->club;
  for (u32 i = 0; i < 3; ++i) BytPutU32(out + SHR_AT_START + 4 * i, static_cast<u32>(h->start[i]));
  BytPutU16(out + SHR_AT_AIM_X, h->aim_x);
  BytPutU16(out + SHR_AT_LIE, h->lie);
  BytPutU16(out + SHR_AT_STANCE, h->stance);
  BytPutU32(out + SHR_AT_TIME, h->time);
  // Bits other than these two are dropped, here and again in the decoder, so stray bits in a file
  // do not reach the game.
  out[SHR_AT_FLAGS] = h->flags & (SHR_FLAG_MALE | SHR_FLAG_LEFT_HANDED);
  out[SHR_AT_MODEL] = h->golfer_model;
  out[SHR_AT_SHIRT] = h->shirt_colour;
  out[SHR_AT_SHOT] = h->shot;
}

void ShrDecodeHeader(const u8 in[SHR_HEADER_BYTES], SHOT_RECORD_HEADER* h) {
  *h = SHOT_RECORD_HEADER{};
  h->version = BytGetU16(in + SHR_AT_VERSION);
  std::memcpy(h->player_name, in + SHR_AT_NAME, sizeof h->player_name);
  std::memcpy(h->course_title, in + SHR_AT_TITLE, sizeof h->course_title);
  h->course = BytGetU16(in + SHR_AT_COURSE);
  h->skill_level = in[SHR_AT_SKILL];
  h->wind_speed = BytGetU16(in + SHR_AT_WIND_SPEED);
  h->wind_variability = BytGetU16(in + SHR_AT_WIND_VARIABILITY);
  h->dryness = BytGetU16(in + SHR_AT_DRYNESS);
  h->start_to_pin = BytGetI32(in + SHR_AT_START_TO_PIN);
  h->rest_to_pin = BytGetI32(in + SHR_AT_REST_TO_PIN);
  h->length = BytGetI32(in + SHR_AT_LENGTH);
  h->hole = in[SHR_AT_HOLE];
  h->club = in[SHR_AT_CLUB];
  for (u32 i = 0; i < 3; ++i) h->start[i] = BytGetI32(in + SHR_AT_START + 4 * i);
  h->aim_x = BytGetU16(in + SHR_AT_AIM_X);
  h->lie = BytGetU16(in + SHR_AT_LIE);
  h->stance = BytGetU16(in + SHR_AT_STANCE);
  h->time = BytGetU32(in + SHR_AT_TIME);
  h->flags = in[SHR_AT_FLAGS] & (SHR_FLAG_MALE | SHR_FLAG_LEFT_HANDED);
  h->golfer_model = in[SHR_AT_MODEL];
  h->shirt_colour = in[SHR_AT_SHIRT];
  h->shot = in[SHR_AT_SHOT];
}

u32 ShrWriteShotRecord(std::vector<u8>* out) {
  SHOT_RECORD_HEADER h{};
  h.version = SHR_VERSION;
  PlrGetNameText(h.player_name, 0);
  const char* title = CrsGetCourseTitle(0);
  if (title) std::memcpy(h.course_title, title, strnlen(title, sizeof h.course_title));
  h.course = static_cast<u16>(CrsGetCurrentCourse());
  h.skill_level = static_cast<u8>(PlrGetAttribute(5, 0));
  h.wind_speed = GopGetOption(GOP_WIND_SPEED);
  h.wind_variability = GopGetOption(GOP_WIND_VARIABILITY);
  h.dryness = GopGetOption(GOP_WEATHER_DRYNESS);
  // The ball position is taken as the start of the stroke and the physics' rest position as its
  // end, so the record must be made before the ball's position is moved on to where it came to
  // rest. Both distances to the pin and the length come from these two points.
  PlrGetBallPosition(h.start);
  i32 rest[3];
  PhyGetRestPosition(rest);
  h.start_to_pin = CrsDistanceToPin(h.start);
  h.rest_to_pin = CrsDistanceToPin(rest);
  h.length = MthDistance3D(h.start, rest);
  h.hole = CrsGetCurrentHole();
  h.club = PlrGetClub();
  h.aim_x = GamGetAimMarkerX();
  h.lie = PlrGetBallLie();
  PlrGetStanceWord(&h.stance);
  h.time = PltWallClock();
  // Attributes 1 and 2 are yes-or-no values, packed into one byte as two flags.
  h.flags = static_cast<u8>((PlrGetAttribute(1, 0) ? SHR_FLAG_MALE : 0) |
                            (PlrGetAttribute(2, 0) ? SHR_FLAG_LEFT_HANDED : 0));
  h.golfer_model = static_cast<u8>(PlrGetAttribute(9, 0));
  h.shirt_colour = static_cast<u8>(PlrGetAttribute(10, 0));
  h.shot = static_cast<u8>(PlrGetShotNumber());

  // The block belongs to this function from here: it is copied behind the header and freed below.
  MEMHANDLE block = MouSaveSwingRecord();
  void* p = nullptr;
  if (u16 status = MemGetPointerFromID(block, &p)) ErrFatal(status);
  const u32 body = MemGetSizeofMemoryBlock(block);
  // The record is added after whatever out already holds; the return value counts the new bytes
  // alone.
  const size_t at = out->size();
  out->resize(at + SHR_HEADER_BYTES + body);
  ShrEncodeHeader(&h, out->data() + at);
  std::memcpy(out->data() + at + SHR_HEADER_BYTES, p, body);
  MemFreeMemory(&block);
  return SHR_HEADER_BYTES + body;
}

u16 ShrReadShotRecord(const u8* record, u32 length) {
  // Must come first, because the summary and the decoder below read a whole header.
  if (length < SHR_HEADER_BYTES) return EC_SHOT_RELOAD;
  // Stored before the checks, so the summary changes even when the record is then refused.
  HofStoreShotSummary(record);
  SHOT_RECORD_HEADER h;
  ShrDecodeHeader(record, &h);
  // A shot can be replayed only on the course and hole it was played on, so both must match the
  // game's present ones. A record with no bytes after the header has no swing and is refused too.
  if (h.version != SHR_VERSION || h.hole != PlrGetHoleNumber() ||
      h.course != CrsGetCurrentCourse() || !ShrHasTerminator(h.player_name, 32) ||
      length <= SHR_HEADER_BYTES)
    return EC_SHOT_RELOAD;
  const u32 body = length - SHR_HEADER_BYTES;
  MEMHANDLE block = 0;
  void* p = nullptr;
  if (u16 status = MemAllocateMemory(body, &block, &p, MID_GAME, 0)) return status;
  std::memcpy(p, record + SHR_HEADER_BYTES, body);
  // The swing data is checked while it is still just a block in memory; a refusal frees it and
  // leaves ball and options alone.
  if (shr_swing_check(block, body)) {
    MemFreeMemory(&block);
    return EC_SHOT_RELOAD;
  }
  // From here the game is changed. The ball, club, stance, weather and aim are set before the
  // swing is loaded, and they stay set even if that load returns an error.
  PlrSetBallPosition(h.start);
  PlrSetBallLie(h.lie);
  PlrSetClub(h.club);
  PlrSetStanceWord(h.stance);
  GopSetOption(GOP_WEATHER_DRYNESS, h.dryness);
  GopSetOption(GOP_WIND_SPEED, h.wind_speed);
  GopSetOption(GOP_WIND_VARIABILITY, h.wind_variability);
  GamSetAimMarkerX(h.aim_x);
  const u16 status = MouLoadSwingRecord(block, h.start);
  // Freed whatever the load returned, which is why the status is kept in a local first.
  MemFreeMemory(&block);
  return status;
}

void ShrSetSwingCheck(SHR_SWING_CHECK check) {
  // Null brings back the standard check, so the pointer can be called without a test.
  shr_swing_check = check ? check : MouCheckSwingRecord;
}

void ShrSavedShotPath(u16 number, char* out, u32 out_size) {
  // Four digits are the least width, not a limit: number 7 gives SHOT0007.REC.
  std::snprintf(out, out_size, "SAVED\\SHOTS\\SHOT%04u.REC", number);
}

u16 ShrSaveShotToSaved() {
  char path[32];
  u16 number = 1;
  // Takes the lowest free number, so a deleted shot's number is used again before higher ones.
  for (; number <= SHR_MAX_SAVED; ++number) {
    ShrSavedShotPath(number, path, sizeof path);
    if (FilAccess(path, 4) != 0) break;
  }
  // Nothing is written and there is no beep, yet the status is 0 as after a save.
  if (number > SHR_MAX_SAVED) {
    std::fprintf(stderr, "Every saved shot number is taken: the shot was not saved\n");
    return 0;
  }
  std::vector<u8> bytes;
  ShrWriteShotRecord(&bytes);
  FilReplaceWhole(bytes.data(), static_cast<u32>(bytes.size()), path, FIL_BINARY | FIL_FATAL);
  // A failed write is fatal, so the beep confirms a file that was saved.
  GamBeep(SHR_BEEP_CONFIRM);
  return 0;
}

u16 ShrLoadFileBytes(const char* path, std::vector<u8>* out) {
  // Emptied first, so a 0 leaves no bytes from an earlier file in out.
  out->clear();
  char name[260];
  std::snprintf(name, sizeof name, "%s", path);
  if (FilAccess(name, 4) != 0) return 0;
  MEMHANDLE block = 0;
  if (!FilLoadWhole(name, &block, 0)) return 0;
  void* p = nullptr;
  MemGetPointerFromID(block, &p);
  const u8* bytes = static_cast<const u8*>(p);
  // FilLastLoadSize speaks of the latest load, so it has to be read before another file is loaded.
  out->assign(bytes, bytes + FilLastLoadSize());
  MemFreeMemory(&block);
  return 1;
}

u16 ShrLoadSavedShot(u16 feedback, u16 index) {
  (void)feedback;
  char path[32];
  // The index counts from 0 and the files from 1: index 0 loads SHOT0001.REC.
  ShrSavedShotPath(static_cast<u16>(index + 1), path, sizeof path);
  std::vector<u8> bytes;
  if (!ShrLoadFileBytes(path, &bytes)) return EC_SHOT_RELOAD;
  return ShrReadShotRecord(bytes.data(), static_cast<u32>(bytes.size()));
}

u16 ShrReadSavedShotHeader(u16 index) {
  char path[32];
  ShrSavedShotPath(static_cast<u16>(index + 1), path, sizeof path);
  std::vector<u8> bytes;
  // The size is tested before the summary and the version are read from the bytes. Unlike
  // ShrLoadSavedShot, this restores nothing to the game.
  if (!ShrLoadFileBytes(path, &bytes) || bytes.size() < SHR_HEADER_BYTES) return EC_SHOT_RELOAD;
  HofStoreShotSummary(bytes.data());
  // The summary has been stored by now, so it is filled even when another version gives an error.
  return BytGetU16(bytes.data() + SHR_AT_VERSION) == SHR_VERSION ? 0 : EC_SHOT_RELOAD;
}

// Takes the file's own number, from 1, not the index the two functions above take. It reads just
// the header, so a 1 says nothing about the swing data behind it.
u16 ShrIsSavedShotReadable(u16 number) {
  char path[32];
  ShrSavedShotPath(number, path, sizeof path);
  i16 handle = -1;
  if (FilOpen(&handle, path, FIL_READ | FIL_BINARY) != 0) return 0;
  u8 header[SHR_HEADER_BYTES];
  const i32 read = FilRead(handle, header, sizeof header);
  FilClose(handle);
  // A file shorter than a header gives a short read and counts as unreadable.
  return read == static_cast<i32>(sizeof header) &&
         BytGetU16(header + SHR_AT_VERSION) == SHR_VERSION;
}

void ShrResetModule() {
  shr_swing_check = MouCheckSwingRecord;
  HofResetSummary();
}
