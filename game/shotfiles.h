// Temporary shot files and round files, and the folder tree under "SAVED" that every save file
// of the game lives in.
//
// A player's temporary shot file, "SAVED\TEMP\PLR%05u.TMP" by slot, logs every stroke of the
// round: a 224-byte header (per hole the bytes, the offset of its data and its entry count),
// then each hole's data in the order played: its records, then its table of 12-byte entries
// (record size, record offset within the hole's data, kind). A round file,
// "SAVED\ROUNDS\RND%05u.RND", keeps one player's finished round: a 92-byte header, the match
// set-up, the player's slot with no strokes, and the player's temporary shot file. Every file
// is built whole in memory and replaces the old one whole; every file read is checked whole
// before any part of it is used.
#pragma once

#include <vector>

#include "core/types.h"
#include "game/options.h"
#include "game/player.h"

// "SAVED" and its folders SHOTS, GAMES, ROUNDS, TEMP and PLAYERS, in that order, each made
// when it is missing: 0, or EC_SAVE_DIRS when one cannot be made (the start-up makes it
// fatal).
u16 SvrCreateSaveFolders();

enum : u32 {
  SVR_TEMP_HEADER_BYTES = 224,
  SVR_ENTRY_BYTES = 12,
  SVR_ROUND_HEADER_BYTES = 92,
  SVR_ROUND_SETUP_AT = 92,
  SVR_ROUND_SLOT_AT = 220,
  SVR_ROUND_TEMP_AT = 664,
  SVR_OLD_SLOT_BYTES = 448,
  SVR_OLD_SLOT_READ = 668,
  SVR_ROUND_TITLE_BYTES = 20,
};
enum : u16 {
  SVR_TEMP_VERSION = 256,
  SVR_ROUND_VERSION = 513,
  SVR_OLD_ROUND_VERSION = 512,  // and below: the slot may be the older 448 bytes
  SVR_HOLES = 18,
  SVR_MAX_ROUNDS = 65535,
};

struct SVR_TEMP_HEADER {
  u16 version;
  u32 bytes[SVR_HOLES];   // the hole's records plus 12 per entry
  u32 offset[SVR_HOLES];  // where its data starts; 0 while it has none
  u16 count[SVR_HOLES];
};
struct SHOT_ENTRY {
  u32 size;    // of the record; 0 for kinds 3, 6 and 10
  u32 offset;  // of the record from the start of the hole's data
  u32 kind;    // SHT_*
};
struct ROUND_FILE_HEADER {
  u16 version;
  char player_name[32];
  u32 course;
  char course_title[SVR_ROUND_TITLE_BYTES];  // at most 19 characters and the terminator
  u16 holes, tees;
  i16 running_score, handicap;
  u16 mulligans_used, reload_count, match_type, use_handicaps;
  u32 time;  // seconds since 1970 UTC
};

void SvrEncodeTempHeader(const SVR_TEMP_HEADER* header, u8 out[SVR_TEMP_HEADER_BYTES]);
void SvrDecodeTempHeader(const u8 in[SVR_TEMP_HEADER_BYTES], SVR_TEMP_HEADER* out);
void SvrEncodeShotEntry(const SHOT_ENTRY* entry, u8 out[SVR_ENTRY_BYTES]);
void SvrDecodeShotEntry(const u8 in[SVR_ENTRY_BYTES], SHOT_ENTRY* out);
void SvrEncodeRoundHeader(const ROUND_FILE_HEADER* header, u8 out[SVR_ROUND_HEADER_BYTES]);
void SvrDecodeRoundHeader(const u8 in[SVR_ROUND_HEADER_BYTES], ROUND_FILE_HEADER* out);

// The data that follows a temporary file's header: to the end of the hole with the largest
// offset; 0 when no hole has any.
u32 SvrTempDataSize(const SVR_TEMP_HEADER* header);
// 1 when the first length bytes hold a whole temporary file that every reader can trust: its
// size (header and data, at most length) in *size. See shotfiles.cpp for the rules.
u16 SvrCheckTempFile(const u8* bytes, u32 length, u32* size);
void SvrTempPath(u16 slot, char* out, u32 out_size);

// The temporary file of a slot (0..31), hole 1..18. A damaged file ends the program with
// EC_READ_FILE_NAMED naming it; a failed save ends it naming the file, the old one kept.
// An entry of this kind, with the record of the stroke just played for kinds other than 3, 6
// and 10; a penalty (2) is followed by its mark (10). 0.
u16 SvrAppendShotEntry(u16 slot, u16 hole, u16 kind);
// A drop back along the line: kind 5 with the u16 step count as its record. 0.
u16 SvrAppendDropBackEntry(u16 slot, u16 hole, u16 steps);
// Takes the hole's last entry back; the file goes with its only entry. Nothing without a file.
u16 SvrRemoveLastShotEntry(u16 slot, u16 hole);
// Entry n (from 1) of the hole: its kind; a drop back keeps its steps, a shot is restored for
// replay (ShrReadShotRecord's status); kinds 3, 6 and 10 read nothing. A missing file, or an
// entry number of 0 or above the hole's count, ends the program naming the file.
u16 SvrReadShotEntry(u16 slot, u16 hole, u16 entry, u16* kind);
// Where the swing of an entry started, read without restoring it: 1, or 0 when the hole has no
// such entry or it is of a kind without a swing record.
u16 SvrReadSwingStart(u16 slot, u16 hole, u16 entry, i32 out[3]);
u16 SvrGetDropBackSteps();  // of the last drop-back entry read
void SvrDeleteTempFiles();  // of slots 0..31
// Appends the slot's checked file to bytes being built; a slot without a file gives the empty
// file (the header alone, every hole empty).
void SvrCopyTempData(std::vector<u8>* out, u16 slot);
// Writes the slot's file from a temporary file at the start of these bytes: 0 with its size in
// *used, or EC_READ_FILE_NAMED (nothing written) when it fails the check.
u16 SvrRestoreTempData(const u8* bytes, u32 length, u16 slot, u32* used);

// Round files.
// Saves the current player's round as the first free number: 0.
u16 SvrWriteRound();
void SvrRoundPath(u16 number, char* out, u32 out_size);
// The slot's 444 bytes appended; with flag 1 its strokes per hole are zero in the copy.
void PlrWriteRoundSlot(std::vector<u8>* out, const PLAYER_SLOT* slot, u16 flag);
// The slot of a round file: 0, or EC_BAD_PLAYER_FILE when the decoder refuses it.
u16 PlrReadRoundSlot(const u8 bytes[PLR_SLOT_BYTES], PLAYER_SLOT* out);
// The slot of a file of version 512 or lower from the 668 bytes at its place: a 448-byte slot
// when the two words after 444 bytes are zero, else 444; the bytes it took in *used.
u16 PlrReadOldRoundSlot(const u8 bytes[SVR_OLD_SLOT_READ], PLAYER_SLOT* out, u32* used);
// The 92-byte header of a round file: 0, or EC_READ_FILE_NAMED when it is shorter, of a later
// version or its name or title has no terminator. A file that cannot be opened is fatal.
u16 SvrReadRoundHeader(const char* path, ROUND_FILE_HEADER* out);
// A whole round file checked part by part: 0, or EC_READ_FILE_NAMED. The parts in the outs
// (temp_at: where its temporary file starts). Nothing is applied.
struct SVR_ROUND_FILE {
  ROUND_FILE_HEADER header;
  MATCH_SETUP setup;
  PLAYER_SLOT slot;
  u32 temp_at, temp_size;  // the temporary file inside it
};
u16 SvrCheckRoundFile(const u8* bytes, u32 length, SVR_ROUND_FILE* out);
// Round file number n read whole and checked: a missing or damaged file ends the program
// naming it.
void SvrReadRoundFile(u16 number, SVR_ROUND_FILE* out, std::vector<u8>* bytes);

void SvrResetModule();  // tests: no drop-back steps read
