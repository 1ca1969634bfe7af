// Saved rounds and recorded opponents: the index of the round files "SAVED\ROUNDS\RND%05u.RND"
// that the player menu's saved-round list shows (filtered by course and by a handicap limit),
// the round whose details are shown and the one waiting to be deleted, and the recorded
// opponent that a round file brings into the match and whose shot file it recreates when the
// round starts.
#pragma once

#include "core/types.h"
#include "game/shotfiles.h"

enum : i16 { SVR_FILTER_LIMIT = 120 };  // the highest handicap limit, 12.0
enum : u32 { SVR_INDEX_ENTRY_BYTES = 12 };

// One entry of the index, from its round file's header.
struct SVR_INDEX_ENTRY {
  u16 round;
  i16 handicap;
  u32 course;
  u16 tees;
  i16 running_score;
};

// The index. A name counts when it equals "RND%05u.RND" of a number 1..65535 in any case and
// the file passes the round file's whole check; a damaged file is named on standard error the
// first time a scan meets it. The folder search gives names in order, so the index runs by
// number.
u16 SvrCountRoundFiles();
// Frees the old index and lists the folder again (at most the count found first; a failed
// allocation is fatal); clears the rescan flag: the count.
u16 SvrScanRounds();
void SvrSetRescanNeeded();          // the next listing scans again
u16 SvrCountListedRounds();         // rescans when needed: the entries that pass the filter
u16 SvrGetListedRoundNumber(u16 i); // the i-th of them (from 0), 0 when there is none
void SvrSetRoundFilterCourse(u32 course);
void SvrSetRoundFilterLimit(i16 limit);  // above SVR_FILTER_LIMIT stored as that
i16 SvrGetRoundFilterLimit();
// The same course and a handicap greater than the limit.
u16 SvrRoundPassesFilter(const SVR_INDEX_ENTRY* entry);
void SvrFreeRoundIndex();  // and the rescan flag set (the game's shutdown)
void SvrSetScanWalkHook(void (*hook)());  // tests: called between the count and the walk

// Details and deletion. A round file that cannot be opened, or whose header fails its check,
// ends the program naming it.
// The round's header in the saved-round panel: 1, or 0 when it is the round shown already.
u16 SvrShowRoundInfo(u16 round);
void SvrForgetShownRound();
void SvrGetRoundPlayerName(u16 round, char out[PLR_NAME_BYTES]);
void SvrSetDeletePending(u16 round);
// Yes deletes the pending round's file and scans again; either answer forgets the number.
void SvrConfirmDelete(u16 yes);

// Opponents. The match player table holds one entry per player of the match, in slot order;
// only the first player-count entries are looked at.
u16 PlrIsInMatch(i16 number, u16 kind);
// The kind of entry i: 0 or 1; any other kind ends the program ("ALIEN WARNING").
u16 SvrMatchPlayerKind(u16 i);
// The round's player at the first free slot: its profile only, not HUMAN. The file is checked
// whole first; a damaged one ends the program naming it, nothing added.
void SvrLoadRecordedPlayer(u16 round);
// At the start of a round with a recorded opponent: the round's set-up in force with its
// number of holes (and so the holes left), and the slot's temporary shot file made from the
// round's copy. The file is checked whole (its set-up with it) before anything changes; a
// damaged one ends the program naming it.
void SvrRestoreRecordedRound(u16 round, u16 slot);
// After a HUMAN player joins or leaves: the handicap limit from the HUMAN players' files (the
// lowest, at most SVR_FILTER_LIMIT); when it changed, a recorded opponent that no longer
// passes leaves, the index is scanned again and the saved-round list refilled. A status.
u16 SvrUpdateRoundFilter();
// The match's recorded opponent leaves when its round no longer passes the filter: 0, or the
// removal's status.
u16 SvrDropFilteredOpponent();

// Tests: the state at program start (no index, the rescan flag set), the hook kept.
void SvrResetRoundsModule();
