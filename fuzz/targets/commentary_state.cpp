// The commentary's state block of a saved game ("CMTS"), read from a file opened on the buffer
// in a round of two players whose records, list and standings are marked, the commentary off.
// Only a wrong tag or a count above the list's is fatal; a block refused with a status (short,
// or of other players) changes nothing; a block taken is what the writer writes again, of its
// version and with the shared record that the commentary off drops "not set".
#include <cstring>
#include <string>

#include "core/bytes.h"
#include "core/files.h"
#include "fuzz/harness.h"
#include "game/commentary/commentary.h"
#include "game/commentary/facts.h"
#include "game/commentary/state.h"
#include "game/player.h"

namespace {
const u16 state_players = 2;

void PutI32(std::string* out, i32 v) { out->append(reinterpret_cast<const char*>(&v), sizeof v); }

// Every player's record (its handle and slots), the list and the standings.
std::string Snapshot() {
  std::string out;
  const u16 current = PlrGetCurrentIndex();
  for (u16 k = 1; k <= state_players; ++k) {
    PlrSelect(PlrFindNthUsedSlot(k), 0);
    const MEMHANDLE record = PlrGetCommentaryHandle();
    PutI32(&out, record);
    for (u16 s = 0; s < CMT_PLAYER_SLOTS; ++s) PutI32(&out, CmtGetSlot(record, s));
  }
  PlrSelect(current, 0);
  const CMT_PLAYER_LIST* list = CmtPlayerList();
  PutI32(&out, list->count);
  for (u16 i = 0; i < CMT_LIST_PLAYERS; ++i) {
    PutI32(&out, list->records[i]);
    PutI32(&out, list->hole_start_totals[i]);
    PutI32(&out, list->holed_out[i]);
    PutI32(&out, list->hole_averages[i]);
  }
  PutI32(&out, list->round_average_sum);
  return out;
}

void MarkedRound() {
  PlrClearAllSlots(1);
  MEMHANDLE records[state_players];
  for (u16 p = 0; p < state_players; ++p) {
    PLAYER_SLOT slot{};
    PlrInitNewSlot(&slot);
    slot.in_use = 1;
    u16 index = PLR_FIRST_FREE;
    if (PlrAddSlot(&slot, &index) != 0 || PlrSelect(index, 0) != 0)
      FuzzFault("a player cannot be added");
    records[p] = PlrGetCommentaryHandle();
    for (u16 s = 0; s < CMT_PLAYER_SLOTS; ++s) CmtSetSlot(records[p], s, 1000 * (p + 1) + s);
  }
  CmtSetPlayerList(records, state_players);
  CMT_PLAYER_LIST* list = CmtPlayerList();
  for (u16 i = 0; i < CMT_LIST_PLAYERS; ++i) {
    list->hole_start_totals[i] = 3 * i + 1;
    list->holed_out[i] = i % 2;
    list->hole_averages[i] = -i;
  }
  list->round_average_sum = 99;
}

void Body(const u8* data, size_t size) {
  MarkedRound();
  const std::string before = Snapshot();
  char name[] = "C:\\CMTSTATE.BIN";
  i16 file = 0;
  if (FilOpen(&file, name, FIL_READ | FIL_BINARY) != 0) FuzzFault("the input cannot be opened");
  u16 status = 0;
  const bool survived = FuzzSurvives([&] { status = CmtLoadState(file); });
  const bool headed = size >= CMT_STATE_HEAD_BYTES;
  const bool tagged = headed && std::memcmp(data, "CMTS", 4) == 0;
  const u16 count = headed ? BytGetU16(data + 8) : 0;
  const bool wrong = headed && (!tagged || count > CMT_LIST_PLAYERS);
  if (!survived) {
    if (!wrong) FuzzFault("a block of the tag and a count within the list's is fatal");
    return;
  }
  FilClose(file);
  if (wrong) FuzzFault("a block of a wrong tag or count is not fatal");
  const bool whole = headed && count == state_players && size >= CmtStateBytes(count);
  if (status != 0) {
    if (whole) FuzzFault("a whole block of the round's players is refused");
    if (Snapshot() != before) FuzzFault("a refused block changes the commentary's state");
    return;
  }
  if (!whole) FuzzFault("a short block or one of other players is taken");
  std::string expected(reinterpret_cast<const char*>(data), CmtStateBytes(state_players));
  u8* p = reinterpret_cast<u8*>(&expected[0]);
  BytPutU32(p + 4, CMT_STATE_VERSION);
  for (u32 s = 0; s < CMT_SHARED_SLOTS; ++s)
    BytPutU32(p + CMT_STATE_HEAD_BYTES + state_players * CMT_STATE_RECORD_BYTES + 4 * s,
              static_cast<u32>(CMT_NOT_SET));
  char written[] = "C:\\WRITTEN.BIN";
  if (FilOpen(&file, written, FIL_WRITE | FIL_BINARY) != 0) FuzzFault("no file to write to");
  if (CmtSaveState(file) != 0) FuzzFault("the block taken cannot be written");
  FilClose(file);
  if (FuzzReadFile("WRITTEN.BIN") != expected) FuzzFault("the block taken writes differently");
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzPutFile("WRITTEN.BIN", "", 0);  // written by the body, removed after the run
  return FuzzInput(FUZZ_MEMORY, "CMTSTATE.BIN", data, size, Body);
}
