// The commentary's side of the game: its start and stop, the player records the scripts read
// and the commentary player list.
#pragma once

#include "core/types.h"

// A player's commentary record: CMT_PLAYER_SLOTS signed slots, little-endian, in a block of
// its own (MID_CMNT_PP) that the player slot keeps. A new record has every slot "not set".
enum : u32 { CMT_PLAYER_SLOTS = 273 };
enum : i32 { CMT_NOT_SET = 1234567890, CMT_NOT_APPLICABLE = -100 };
void CmtInitPlayerRecord(MEMHANDLE record);
// A slot of a record (an invalid handle is fatal).
i32 CmtGetSlot(MEMHANDLE record, u16 slot);
void CmtSetSlot(MEMHANDLE record, u16 slot, i32 value);
// A slot of the shared record, which exists while the commentary runs (CMT_NOT_SET, and
// nothing kept, otherwise).
i32 CmtGetShared(u16 slot);
void CmtSetShared(u16 slot, i32 value);

// The speaking switch: while it is 0 the phrases chosen count as not said and nothing plays.
// 1 at start.
u16 CmtGetSpeaking();
void CmtSetSpeaking(u16 on);

// Loads the scripts and the speech bank of the language when not running yet (the word is not
// used); the running flag.
u16 CmtStartup(u32 free_memory, const char* language);
// Frees everything when running; harmless when not.
void CmtShutdown();
u16 CmtIsActive();

// The players the commentary follows, in play order, with their entries in the standing
// tables.
enum : u16 { CMT_LIST_PLAYERS = 32 };
struct CMT_PLAYER_LIST {
  MEMHANDLE records[CMT_LIST_PLAYERS];
  u16 count;
  i32 hole_start_totals[CMT_LIST_PLAYERS];  // slot 156 at the start of the hole
  i32 projected[CMT_LIST_PLAYERS];          // slot 228
  i32 net_strokes[CMT_LIST_PLAYERS];        // slot 133
  i32 hole_averages[CMT_LIST_PLAYERS];      // slot 35
  u16 holed_out[CMT_LIST_PLAYERS];
  i32 round_average_sum;  // of the hole averages
};
CMT_PLAYER_LIST* CmtPlayerList();
// The index of a record in the list; -1 when it is not there.
i32 CmtFindPlayer(MEMHANDLE record);
// Tests: the list of these records (at most CMT_LIST_PLAYERS), and their number in the shared
// record while running. The round start fills the list in play.
void CmtSetPlayerList(const MEMHANDLE* records, u16 count);

// Back to the state at process start: not running, nothing loaded, the list empty, speaking,
// the test trace cleared.
void CmtResetModule();
