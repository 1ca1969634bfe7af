// Shot records: one played shot kept so that it can be replayed exactly, a 133-byte header
// (who played it, where, with which club and settings, how far it went) and the swing record
// block. Saved shots hold one record each ("SAVED\SHOTS\SHOT%04u.REC"); the temporary shot
// files hold one per stroke.
#pragma once

#include <vector>

#include "core/types.h"

enum : u32 { SHR_HEADER_BYTES = 133, SHR_TITLE_BYTES = 20 };
enum : u16 { SHR_VERSION = 769, SHR_MAX_SAVED = 9999 };
// Flag bits: the male bit (attribute 1) and attribute 2 as stored (set for a left-hander).
enum : u8 { SHR_FLAG_MALE = 1, SHR_FLAG_LEFT_HANDED = 2 };

struct SHOT_RECORD_HEADER {
  u16 version;
  char player_name[32];                // the profile's 32 bytes
  char course_title[SHR_TITLE_BYTES];  // no terminator when 20 long: bound it to 20
  u16 course;
  u8 skill_level;
  u16 wind_speed, wind_variability, dryness;
  i32 start_to_pin, rest_to_pin, length;  // 16.16 metres
  u8 hole, club;
  i32 start[3];
  u16 aim_x, lie, stance;
  u32 time;  // seconds since 1970 UTC
  u8 flags, golfer_model, shirt_colour, shot;
};

// The 133 stored bytes, little-endian, unaligned, reserved bytes zero; and back.
void ShrEncodeHeader(const SHOT_RECORD_HEADER* header, u8 out[SHR_HEADER_BYTES]);
void ShrDecodeHeader(const u8 in[SHR_HEADER_BYTES], SHOT_RECORD_HEADER* out);

// Appends the record of the shot the current player has just played (the header from the
// player, course, hole and options, then the swing record block): its size, 133 + the block's.
u32 ShrWriteShotRecord(std::vector<u8>* out);
// Restores the shot of a record of length bytes for its replay: the header goes into the
// hall of fame's summary whatever it holds; 0, or EC_SHOT_RELOAD with nothing restored when
// the record is of another version, course or hole, its name has no terminator, it holds no
// swing or the swing check refuses it; an allocation's error is returned as it is.
u16 ShrReadShotRecord(const u8* record, u32 length);
// The check the read makes of the swing block before it restores anything (tests watch it).
typedef u16 (*SHR_SWING_CHECK)(MEMHANDLE block, u32 length);
void ShrSetSwingCheck(SHR_SWING_CHECK check);  // null: MouCheckSwingRecord

// The after-shot panel's save: the record as the first free number from 1 to 9999, then the
// confirmation beep; with every number taken nothing is written and no beep given (a line on
// standard error). 0.
u16 ShrSaveShotToSaved();
// Saved shot index + 1 restored for replay: ShrReadShotRecord's status; EC_SHOT_RELOAD for a
// missing or empty file. The feedback flag makes no sound (every caller passes 0).
u16 ShrLoadSavedShot(u16 feedback, u16 index);
// Only the header of saved shot index + 1, into the summary: 0, or EC_SHOT_RELOAD when the
// file is missing, shorter than a header or of another version. Nothing else changes.
u16 ShrReadSavedShotHeader(u16 index);
// Whether saved shot number n passes the same check, reading only its header and changing
// nothing (no memory block is taken): 1, or 0 when it is missing, shorter than a header or of
// another version.
u16 ShrIsSavedShotReadable(u16 number);
// The saved shot's name for a number: "SAVED\SHOTS\SHOT%04u.REC".
void ShrSavedShotPath(u16 number, char* out, u32 out_size);

// A whole file's bytes: 1, or 0 (out empty) when it is missing, empty or cannot be read.
u16 ShrLoadFileBytes(const char* path, std::vector<u8>* out);

void ShrResetModule();  // tests: the real swing check, the summary zero
