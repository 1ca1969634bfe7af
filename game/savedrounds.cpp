// Saved rounds and recorded opponents (see savedrounds.h).
#include "game/savedrounds.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "core/bytes.h"
#include "core/error.h"
#include "core/files.h"
#include "core/memory.h"
#include "game/game.h"
#include "game/options.h"
#include "game/player.h"
#include "game/playerlists.h"
#include "game/shotrecords.h"
#include "screens/descpanels.h"
#include "screens/playermenu.h"

namespace {
enum : u16 { SVR_LIST_ROUNDS = 0 };  // MnuRefillSavedList's kind for the saved-round list
const char SVR_ALIEN[] = "ALIEN WARNING : There is a game player who is neither HUMAN or RECORDED.";

// The module's whole state, so that assigning a fresh SVR_ROUNDS resets it. The index is kept as a
// memory handle with its entry count; rescan starts at 1, which makes the first listing read the
// folder. A 0 in shown or delete_pending means no round, as round numbers start at 1.
struct SVR_ROUNDS {
  MEMHANDLE index = 0;
  u16 count = 0;
  u16 rescan = 1;
  u32 course = 0;
  i16 limit = SVR_FILTER_LIMIT;
  u16 delete_pending = 0;
  u16 shown = 0;
  std::set<std::string> reported;  // damaged files already named
};
SVR_ROUNDS svr;
void (*svr_walk_hook)() = nullptr;

// The number a name of the round folder stands for: "RND%05u.RND" of 1..65535 in any case,
// else 0.
u16 SvrListedNumber(const char* name) {
  // The length is tested first, so the twelve indexes of the loop lie inside the string.
  if (std::strlen(name) != 12) return 0;
  u32 number = 0;
  for (int i = 0; i < 12; ++i) {
    const unsigned char c = static_cast<unsigned char>(name[i]);
    if (i >= 3 && i < 8) {
      if (!std::isdigit(c)) return 0;
      // Five digits make at most 99999, which fits the u32: "RND00042.RND" gives 42.
      number = number * 10 + (c - '0');
    } else if (std::toupper(c) != "RND?????.RND"[i]) {
      return 0;
    }
  }
  // A number past the highest round would not fit the result, so it becomes 0, the same answer as
  // for "RND00000.RND" or a foreign name.
  return number <= SVR_MAX_ROUNDS ? static_cast<u16>(number) : 0;
}

SVR_INDEX_ENTRY SvrEntryOf(u16 round, const ROUND_FILE_HEADER& h) {
  return {round, h.handicap, h.course, h.tees, h.running_score};
}

// Each round file of the folder that passes the whole check, in the search's order, with its
// entry; the others named on standard error the first time.
template <class VISIT>
void SvrWalkRounds(VISIT visit) {
  // The two passes of SvrScanRounds both come through here, so counting and storing apply the same
  // test to a file.
  char pattern[] = "SAVED\\ROUNDS\\RND*.RND";
  FIL_FIND_RECORD record;
  u16 search = 0;
  std::vector<u8> bytes;
  for (u16 more = FilFindFirst(pattern, FIL_FIND_FILES, &record, &search); more;
       more = FilFindNext(search, &record)) {
    const u16 round = SvrListedNumber(record.name);
    char path[32];
    SvrRoundPath(round, path, sizeof path);
    SVR_ROUND_FILE file;
    const char* fault = nullptr;
    // Number 0 settles the fault before any load, so the path built for it above is not opened.
    if (round == 0)
      fault = "not a round file's name";
    else if (!ShrLoadFileBytes(path, &bytes) ||
             SvrCheckRoundFile(bytes.data(), static_cast<u32>(bytes.size()), &file))
      fault = "a damaged round file";
    // Only a file without a fault reaches the visitor. For the rest, insert().second is true just
    // once per name, which keeps repeated scans from printing the same complaint.
    if (!fault)
      visit(SvrEntryOf(round, file.header));
    else if (svr.reported.insert(record.name).second)
      std::fprintf(stderr, "SAVED\\ROUNDS\\%s left out of the saved rounds: %s\n", record.name,
                   fault);
  }
}

// The address is asked from the handle at each use instead of being kept, so no caller holds a
// pointer across a call that frees or allocates the index.
u8* SvrIndexBytes() {
  void* pointer = nullptr;
  MemGetPointerFromID(svr.index, &pointer);
  return static_cast<u8*>(pointer);
}

// Packs an entry into 12 bytes: round at 0, handicap at 2, course at 4, tees at 8, running score
// at 10. SvrGetEntry must read the same offsets. Signed fields pass through u16 and back, so a
// handicap of -5 is stored as 0xFFFB and read as -5.
void SvrPutEntry(u8* at, const SVR_INDEX_ENTRY& e) {
  BytPutU16(at, e.round);
  BytPutU16(at + 2, static_cast<u16>(e.handicap));
  BytPutU32(at + 4, e.course);
  BytPutU16(at + 8, e.tees);
  BytPutU16(at + 10, static_cast<u16>(e.running_score));
}
SVR_INDEX_ENTRY SvrGetEntry(const u8* at) {
  return {BytGetU16(at), static_cast<i16>(BytGetU16(at + 2)), BytGetU32(at + 4),
          BytGetU16(at + 8), static_cast<i16>(BytGetU16(at + 10))};
}

// May be called with no index: the handle is then 0 and nothing is freed. Handle and count are
// cleared together so that no walk reads freed entries.
void SvrFreeIndex() {
  if (svr.index) MemFreeMemory(&svr.index);
  svr.index = 0;
  svr.count = 0;
}

// The entries that pass the filter, in index order, up to the i-th (from 0): how many came
// before it, and its round when there is one.
u16 SvrWalkListed(u16 i, u16* round) {
  // Both listing calls come through here, so this one test is enough to refresh a stale index.
  if (svr.rescan) SvrScanRounds();
  u16 seen = 0;
  for (u16 k = 0; k < svr.count; ++k) {
    const SVR_INDEX_ENTRY e = SvrGetEntry(SvrIndexBytes() + SVR_INDEX_ENTRY_BYTES * k);
    // An entry that fails the filter does not advance seen, so i counts listed rounds and not
    // index places. If entries 0, 2 and 5 pass, i = 1 finds entry 2. When i is too high, *round is
    // left as the caller set it.
    if (!SvrRoundPassesFilter(&e)) continue;
    if (seen == i) {
      *round = e.round;
      break;
    }
    ++seen;
  }
  return seen;
}

void SvrReadHeader(u16 round, ROUND_FILE_HEADER* out) {
  char path[32];
  SvrRoundPath(round, path, sizeof path);
  if (SvrReadRoundHeader(path, out)) ErrFatal(EC_READ_FILE_NAMED, path);
}

void SvrFatalUnlessZero(u16 status) {
  if (status) ErrFatal(status);
}
}  // namespace

u16 SvrCountRoundFiles() {
  u16 count = 0;
  SvrWalkRounds([&count](const SVR_INDEX_ENTRY&) { ++count; });
  return count;
}

// Works in two passes: the first finds how much to allocate, the second fills it. Three good files
// take 36 bytes. If files vanish between the passes, the count returned is the number really
// stored.
u16 SvrScanRounds() {
  SvrFreeIndex();
  const u16 count = SvrCountRoundFiles();
  if (svr_walk_hook) svr_walk_hook();
  if (count > 0) {
    void* pointer = nullptr;
    SvrFatalUnlessZero(MemAllocateMemory(u32{count} * SVR_INDEX_ENTRY_BYTES, &svr.index, &pointer,
                                         MID_PLYR, 0));
    // Files that came between the count and the walk are not stored.
    SvrWalkRounds([count](const SVR_INDEX_ENTRY& e) {
      // svr.count is 0 after SvrFreeIndex and grows with each stored entry; the test against the
      // first count keeps the writes inside the allocation.
      if (svr.count < count) SvrPutEntry(SvrIndexBytes() + SVR_INDEX_ENTRY_BYTES * svr.count++, e);
    });
  }
  svr.rescan = 0;
  return svr.count;
}

void SvrSetRescanNeeded() { svr.rescan = 1; }

u16 SvrCountListedRounds() {
  u16 round = 0;
  // 0xFFFF cannot match: the index holds at most 65535 entries, so seen is at most 65534 when
  // compared. The walk therefore runs to the end and returns the full count.
  return SvrWalkListed(0xFFFF, &round);
}

u16 SvrGetListedRoundNumber(u16 i) {
  u16 round = 0;
  SvrWalkListed(i, &round);
  return round;
}

void SvrSetRoundFilterCourse(u32 course) { svr.course = course; }
void SvrSetRoundFilterLimit(i16 limit) { svr.limit = std::min<i16>(limit, SVR_FILTER_LIMIT); }
i16 SvrGetRoundFilterLimit() { return svr.limit; }

u16 SvrRoundPassesFilter(const SVR_INDEX_ENTRY* entry) {
  // The comparison is strict: under a limit of 120 a handicap of 120 is left out and 121 passes.
  return entry->course == svr.course && entry->handicap > svr.limit ? 1 : 0;
}

void SvrFreeRoundIndex() {
  SvrFreeIndex();
  // Without the flag, the next listing would take the freed index for an empty folder.
  svr.rescan = 1;
}

void SvrSetScanWalkHook(void (*hook)()) { svr_walk_hook = hook; }

u16 SvrShowRoundInfo(u16 round) {
  if (round == svr.shown) return 0;
  ROUND_FILE_HEADER header;
  SvrReadHeader(round, &header);
  SvrFatalUnlessZero(MnuShowSavedRoundDetails(&header));
  // Noted only after the panel has taken the details, since a failure above ends the program.
  svr.shown = round;
  return 1;
}

void SvrForgetShownRound() { svr.shown = 0; }

void SvrGetRoundPlayerName(u16 round, char out[PLR_NAME_BYTES]) {
  ROUND_FILE_HEADER header;
  SvrReadHeader(round, &header);
  std::memcpy(out, header.player_name, PLR_NAME_BYTES);
}

void SvrSetDeletePending(u16 round) { svr.delete_pending = round; }

void SvrConfirmDelete(u16 yes) {
  if (yes) {
    if (svr.delete_pending) {
      char path[32];
      SvrRoundPath(svr.delete_pending, path, sizeof path);
      FilDelete(path);
      // The file is gone, so the index still naming it is stale until the scan below.
      svr.rescan = 1;
    }
    SvrScanRounds();
  }
  svr.delete_pending = 0;
}

u16 PlrIsInMatch(i16 number, u16 kind) {
  // Bounded by the table size as well as the player count, so a larger count cannot read past the
  // table.
  for (u16 i = 0; i < PlrGetPlayerCount() && i < GAM_MATCH_PLAYERS; ++i)
    if (GamGetMatchPlayerKind(i) == kind && GamGetMatchPlayerRound(i) == number) return 1;
  return 0;
}

u16 SvrMatchPlayerKind(u16 i) {
  const u16 kind = GamGetMatchPlayerKind(i);
  if (kind != GAM_PLAYER_HUMAN && kind != GAM_PLAYER_RECORDED) ErrFatal(EC_TEXT, SVR_ALIEN);
  return kind;
}

void SvrLoadRecordedPlayer(u16 round) {
  SVR_ROUND_FILE file;
  std::vector<u8> bytes;
  SvrReadRoundFile(round, &file, &bytes);
  PLAYER_SLOT slot{};
  slot.profile = file.slot.profile;
  // The profile comes from a person's saved round, so the HUMAN bit has to be cleared before the
  // slot is added.
  slot.profile.options &= static_cast<u8>(~PLR_OPT_HUMAN);
  u16 index = PLR_FIRST_FREE;
  SvrFatalUnlessZero(PlrAddSlot(&slot, &index));
}

void SvrRestoreRecordedRound(u16 round, u16 slot) {
  SVR_ROUND_FILE file;
  std::vector<u8> bytes;
  SvrReadRoundFile(round, &file, &bytes);
  char path[32];
  SvrRoundPath(round, path, sizeof path);
  // The whole check has tested the set-up and the shot file: neither can be refused here.
  if (!GopLoadSetup(&file.setup)) ErrFatal(EC_READ_FILE_NAMED, path);
  GopSetOption(GOP_NUMBER_OF_HOLES, file.setup.options[GOP_NUMBER_OF_HOLES]);
  u32 used = 0;
  // The shot data is read straight from the loaded file at its offset, so bytes must outlive this
  // call.
  SvrFatalUnlessZero(SvrRestoreTempData(bytes.data() + file.temp_at, file.temp_size, slot, &used));
}

u16 SvrUpdateRoundFilter() {
  // Starts at the highest limit and can only go down: HUMAN handicaps of 85 and 140 give 85, and
  // with no HUMAN player it stays 120.
  i16 limit = SVR_FILTER_LIMIT;
  bool recorded = false;
  for (u16 i = 0; i < PlrGetPlayerCount() && i < GAM_MATCH_PLAYERS; ++i) {
    // For a HUMAN entry the match table's round field holds the number of the player's own file,
    // from which the handicap is read.
    if (SvrMatchPlayerKind(i) == GAM_PLAYER_HUMAN)
      limit = std::min(limit, PlrReadHandicapFromFile(static_cast<u16>(GamGetMatchPlayerRound(i))));
    else
      recorded = true;
  }
  // An unchanged limit ends here, sparing the folder scan and the refill of the list.
  if (limit == svr.limit) return 0;
  SvrSetRoundFilterLimit(limit);
  if (recorded)
    if (u16 status = SvrDropFilteredOpponent()) return status;
  SvrScanRounds();
  if (u16 status = MnuRefillSavedList(SVR_LIST_ROUNDS)) return status;
  return SvrFillSavedRoundList();
}

u16 SvrDropFilteredOpponent() {
  for (u16 i = 0; i < PlrGetPlayerCount() && i < GAM_MATCH_PLAYERS; ++i) {
    if (GamGetMatchPlayerKind(i) != GAM_PLAYER_RECORDED) continue;
    const u16 round = static_cast<u16>(GamGetMatchPlayerRound(i));
    ROUND_FILE_HEADER header;
    SvrReadHeader(round, &header);
    const SVR_INDEX_ENTRY entry = SvrEntryOf(round, header);
    // The first recorded entry decides and ends the loop. Its header is read afresh, so the answer
    // does not depend on the index being current; a different course fails the filter just as a
    // low handicap does.
    return SvrRoundPassesFilter(&entry) ? 0 : PlrRemoveFromMatch(i);
  }
  return 0;
}

// The memory layer's reset has freed the index.
void SvrResetRoundsModule() { svr = SVR_ROUNDS{}; }
