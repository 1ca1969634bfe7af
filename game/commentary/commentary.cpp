/*
 * Holds the commentary's running flag, speaking switch and player list, and gives the game access
 * to the slots of player records and of the shared record. A player slot is found by resolving the
 * record's handle and stepping four bytes per slot, while a shared slot is an engine variable
 * offset by CMT_SHARED_FIRST. The player list lives here whether or not scripts are loaded, and
 * other modules change it through the pointer from CmtPlayerList.
 */
#include "game/commentary/commentary.h"

#include <algorithm>

#include "core/bytes.h"
#include "core/error.h"
#include "core/memory.h"
#include "game/commentary/derived.h"
#include "game/commentary/engine.h"
#include "game/commentary/facts.h"
#include "game/commentary/state.h"

namespace {
u16 cmt_running = 0;
u16 cmt_speaking = 1;
CMT_PLAYER_LIST cmt_list{};

u8* CmtRecordBytes(MEMHANDLE record) {
  void* p = nullptr;
  if (u16 status = MemGetPointerFromID(record, &p)) ErrFatal(status);
  return static_cast<u8*>(p);
}
}  // namespace

void CmtInitPlayerRecord(MEMHANDLE record) {
  u8* slots = CmtRecordBytes(record);
  for (u32 i = 0; i < CMT_PLAYER_SLOTS; ++i) BytPutU32(slots + 4 * i, CMT_NOT_SET);
}

i32 CmtGetSlot(MEMHANDLE record, u16 slot) {
  return slot < CMT_PLAYER_SLOTS ? BytGetI32(CmtRecordBytes(record) + 4 * slot) : CMT_NOT_SET;
}
void CmtSetSlot(MEMHANDLE record, u16 slot, i32 value) {
  // An out-of-range slot is dropped before the handle is resolved, so only a valid slot can hit
  // the fatal error.
  if (slot < CMT_PLAYER_SLOTS)
    BytPutU32(CmtRecordBytes(record) + 4 * slot, static_cast<u32>(value));
}
i32 CmtGetShared(u16 slot) { return CmtGetVariable(static_cast<u16>(CMT_SHARED_FIRST + slot)); }
void CmtSetShared(u16 slot, i32 value) {
  CmtPutVariable(static_cast<u16>(CMT_SHARED_FIRST + slot), value);
}

u16 CmtGetSpeaking() { return cmt_speaking; }
void CmtSetSpeaking(u16 on) { cmt_speaking = on ? 1 : 0; }

u16 CmtStartup(u32 free_memory, const char* language) {
  // A failed load leaves the flag at 0, so a later call tries again.
  if (!cmt_running && CmtLoadScripts(free_memory, language)) cmt_running = 1;
  return cmt_running;
}

void CmtShutdown() {
  if (!cmt_running) return;
  CmtFreeScripts();
  cmt_running = 0;
}

u16 CmtIsActive() { return cmt_running; }

CMT_PLAYER_LIST* CmtPlayerList() { return &cmt_list; }

i32 CmtFindPlayer(MEMHANDLE record) {
  for (u16 i = 0; i < cmt_list.count; ++i)
    if (cmt_list.records[i] == record) return i;
  return -1;
}

void CmtSetPlayerList(const MEMHANDLE* records, u16 count) {
  cmt_list.count = std::min<u16>(count, CMT_LIST_PLAYERS);
  // Only the first count handles are replaced; the per-player arrays beside them keep their
  // values.
  std::copy(records, records + cmt_list.count, cmt_list.records);
  if (cmt_running) CmtPutVariable(CMT_SHARED_PLAYERS, cmt_list.count);
}

void CmtResetModule() {
  cmt_running = 0;
  cmt_speaking = 1;
  cmt_list = CMT_PLAYER_LIST{};
  CmtEngineResetModule();
  CmtDerivedResetModule();
  CmtFactsResetModule();
  CmtStateResetModule();
}
