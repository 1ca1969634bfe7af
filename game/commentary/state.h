// The commentary's state block inside a saved game (every player record, the shared record and
// the standing tables) and the per-hole info files ("HOLEnn.CIF", scrambled, in the course's
// "GENERAL\" folder): twelve general values and seven per tee set.
#pragma once

#include <vector>

#include "core/types.h"

enum : u32 {
  CMT_STATE_VERSION = 257,
  CMT_STATE_HEAD_BYTES = 10,        // "CMTS", the version, the count
  CMT_STATE_RECORD_BYTES = 1092,    // a player record
  CMT_STATE_SHARED_BYTES = 256,     // the shared record
  CMT_STATE_STANDINGS_BYTES = 324,  // the standing tables and the round sum
  CMT_STATE_TAIL_BYTES = CMT_STATE_SHARED_BYTES + CMT_STATE_STANDINGS_BYTES,
};
// The block's bytes for n players: 590 + 1092 n.
inline u32 CmtStateBytes(u32 players) {
  return CMT_STATE_HEAD_BYTES + CMT_STATE_RECORD_BYTES * players + CMT_STATE_TAIL_BYTES;
}

// The block on bytes, as a saved game holds it: appended for the players in the slots (a count
// of records unlike the player count is fatal, as in CmtSaveState); the size of a whole block
// of that many players with its tag at the start of the bytes, else 0; a checked block read
// as CmtLoadState reads it (the used slots must be its players).
void CmtEncodeState(std::vector<u8>* out);
u32 CmtCheckState(const u8* bytes, u32 length, u16 players);
void CmtDecodeState(const u8* bytes);
// Writes the block at the file's position (with the commentary off the shared record is 64
// values "not set"); the current player is selected again. The file layer's status.
u16 CmtSaveState(i16 file);
// Reads the block: a wrong tag or a count above 32 is fatal; a short block or a count unlike
// the used player slots gives a non-zero status and changes nothing. Otherwise each used slot
// gets a new record (its old one freed), the list holds them in slot order, the shared record
// is read (dropped with the commentary off), and the speech, the hole info and the pending
// sections start afresh.
u16 CmtLoadState(i16 file);
// The standing tables and the round sum alone.
u16 CmtSaveStandings(i16 file);
u16 CmtLoadStandings(i16 file);

// The per-hole info held, of the hole last loaded (general[0] its number).
enum : u16 { CMT_GENERAL_VALUES = 12, CMT_TEE_VALUES = 7, CMT_INFO_TEE_SETS = 4 };
struct CMT_HOLE_INFO {
  i32 general[CMT_GENERAL_VALUES];
  i32 tees[CMT_INFO_TEE_SETS][CMT_TEE_VALUES];
};
const CMT_HOLE_INFO* CmtHoleInfo();
// Loads the hole's file of the current course unless it is the one held; every fault of the
// file is fatal, its text naming the file.
void CmtLoadHoleInfo(u16 hole);
// No hole info held: the next load reads its file.
void CmtForgetHoleInfo();
// Tests: how many per-hole files were read.
u32 CmtHoleInfoReads();

void CmtStateResetModule();
