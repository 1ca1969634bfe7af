/*
 * Saves and restores the commentary's memory of a game, and loads the scrambled info file of a
 * hole. Saving builds the whole block in memory, in the order head, player records, shared record,
 * standings, and writes it in one go. Loading reads and checks the whole block before
 * CmtDecodeState replaces anything, so the encoder and the decoder must keep the same order and
 * sizes. Both walk the players by selecting each in turn and then select the current one again.
 * The hole info is a cache of one hole, separate from the saved block.
 */
#include "game/commentary/state.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "core/bytes.h"
#include "core/error.h"
#include "core/files.h"
#include "core/memory.h"
#include "core/scramble.h"
#include "core/settings.h"
#include "course/course.h"
#include "game/commentary/commentary.h"
#include "game/commentary/facts.h"
#include "game/player.h"
#include "swing/clubs.h"

namespace {
const char cmt_state_tag[4] = {'C', 'M', 'T', 'S'};
const char* const cmt_info_tag = "PW_PerHoleGeneral";

// A held info that matches no hole, since its hole number is the "not set" mark; CmtLoadHoleInfo
// then reads the file.
CMT_HOLE_INFO HeldNone() {
  CMT_HOLE_INFO info{};
  info.general[0] = CMT_NOT_SET;
  return info;
}
CMT_HOLE_INFO cmt_info = HeldNone();
u32 cmt_info_reads = 0;

void PutI32(std::vector<u8>* out, i32 v) {
  u8 b[4];
  BytPutU32(b, static_cast<u32>(v));
  out->insert(out->end(), b, b + 4);
}
void PutU16(std::vector<u8>* out, u16 v) {
  u8 b[2];
  BytPutU16(b, v);
  out->insert(out->end(), b, b + 2);
}

// The standing tables and the round sum, in the block's order.
std::vector<u8> EncodeStandings() {
  const CMT_PLAYER_LIST* list = CmtPlayerList();
  std::vector<u8> out;
  for (i32 v : list->hole_start_totals) PutI32(&out, v);
  for (u16 v : list->holed_out) PutU16(&out, v);
  for (i32 v : list->hole_averages) PutI32(&out, v);
  PutI32(&out, list->round_average_sum);
  return out;
}
// Must mirror EncodeStandings field by field: the bytes carry no markers, so a change of order or
// width in one of them shifts all that follows. The caller provides CMT_STATE_STANDINGS_BYTES
// bytes.
void DecodeStandings(const u8* p) {
  CMT_PLAYER_LIST* list = CmtPlayerList();
  for (i32& v : list->hole_start_totals) v = BytGetI32(p), p += 4;
  for (u16& v : list->holed_out) v = BytGetU16(p), p += 2;
  for (i32& v : list->hole_averages) v = BytGetI32(p), p += 4;
  list->round_average_sum = BytGetI32(p);
}

u16 Write(i16 file, const std::vector<u8>& bytes) {
  const i32 n = static_cast<i32>(bytes.size());
  return FilWrite(file, bytes.data(), static_cast<u32>(n)) == n ? u16{ERR_OK} : u16{ERR_FWRITE};
}
u16 Read(i16 file, std::vector<u8>* bytes) {
  // The size the caller gave the vector is the number of bytes wanted; a shorter read is an error.
  const i32 n = static_cast<i32>(bytes->size());
  return FilRead(file, bytes->data(), static_cast<u32>(n)) == n ? u16{ERR_OK} : u16{ERR_FREAD};
}

// The block of the players in the used slots, in slot order: the records written (the current
// player selected again).
i32 EncodeState(std::vector<u8>* block) {
  block->assign(cmt_state_tag, cmt_state_tag + 4);
  PutI32(block, CMT_STATE_VERSION);
  PutU16(block, PlrGetPlayerCount());
  // Kept because reading each player's record goes through selecting that player.
  const u16 current = PlrGetCurrentIndex();
  i32 written = 0;
  for (u16 slot = 0; slot < PLR_SLOTS; ++slot) {
    // A slot that cannot be selected is passed over, so the count returned can differ from the
    // player count in the head; both callers treat a difference as fatal.
    if (PlrSelect(slot, 0) != 0) continue;
    const MEMHANDLE record = PlrGetCommentaryHandle();
    for (u16 s = 0; s < CMT_PLAYER_SLOTS; ++s) PutI32(block, CmtGetSlot(record, s));
    ++written;
  }
  PlrSelect(current, 0);
  for (u16 s = 0; s < CMT_SHARED_SLOTS; ++s)
    PutI32(block, CmtIsActive() ? CmtGetShared(s) : CMT_NOT_SET);
  const std::vector<u8> standings = EncodeStandings();
  block->insert(block->end(), standings.begin(), standings.end());
  return written;
}
[[noreturn]] void MismatchFault(i32 written) {
  ErrFatalF("Mismatch saving commentary state file (saved %d players of %d)!", written,
            PlrGetPlayerCount());
}

// A fault of a per-hole file: fatal, naming it.
[[noreturn]] void InfoFault(const char* name, u16 code) {
  ErrFatalF("Error in %s: bad per-hole info (code %u)", name, code);
}
}  // namespace

u16 CmtSaveState(i16 file) {
  std::vector<u8> block;
  const i32 written = EncodeState(&block);
  if (written != PlrGetPlayerCount()) {
    // MismatchFault does not return, so the file has to be closed before it.
    FilClose(file);
    MismatchFault(written);
  }
  return Write(file, block);
}

void CmtEncodeState(std::vector<u8>* out) {
  // Encoded apart from the caller's buffer, which grows only once the number of records is known
  // to match.
  std::vector<u8> block;
  const i32 written = EncodeState(&block);
  if (written != PlrGetPlayerCount()) MismatchFault(written);
  out->insert(out->end(), block.begin(), block.end());
}

u32 CmtCheckState(const u8* bytes, u32 length, u16 players) {
  // The length comes first, since the tag and the count are read from the ten head bytes.
  if (length < CMT_STATE_HEAD_BYTES || std::memcmp(bytes, cmt_state_tag, 4) != 0 ||
      BytGetU16(bytes + 8) != players || players > CMT_LIST_PLAYERS)
    return 0;
  // Two players need 590 + 2 * 1092 = 2774 bytes: 3000 bytes at hand give 2774, so a caller can
  // step past the block, and 2700 give 0.
  const u32 size = CmtStateBytes(players);
  return size <= length ? size : 0;
}

u16 CmtLoadState(i16 file) {
  std::vector<u8> head(CMT_STATE_HEAD_BYTES);
  if (u16 status = Read(file, &head)) return status;
  if (std::memcmp(head.data(), cmt_state_tag, 4) != 0) {
    FilClose(file);
    ErrFatalF("Identifier not found in commentary state file!");
  }
  const u16 count = BytGetU16(head.data() + 8);
  // Refused before the count is used to size the buffer for the rest.
  if (count > CMT_LIST_PLAYERS) {
    FilClose(file);
    ErrFatalF("Corrupt commentary state file! (#Players=%d)", count);
  }
  // The whole block first: a short one, or one of other players, changes nothing.
  std::vector<u8> rest(CmtStateBytes(count) - CMT_STATE_HEAD_BYTES);
  if (u16 status = Read(file, &rest)) return status;
  // Tested after the rest was read, so the file stands behind the block even when its players do
  // not fit.
  if (count != PlrGetPlayerCount()) return ERR_READSIZE;
  head.insert(head.end(), rest.begin(), rest.end());
  CmtDecodeState(head.data());
  return ERR_OK;
}

// Checks nothing itself: the bytes must hold a whole block whose count equals the number of used
// slots, as CmtCheckState and CmtLoadState establish.
void CmtDecodeState(const u8* bytes) {
  const u16 count = BytGetU16(bytes + 8);
  const u16 current = PlrGetCurrentIndex();
  std::vector<MEMHANDLE> records;
  const u8* p = bytes + CMT_STATE_HEAD_BYTES;
  // The step in the loop head moves to the next record even when a slot is skipped, so each later
  // record still meets its own slot.
  for (u16 k = 1; k <= count; ++k, p += CMT_STATE_RECORD_BYTES) {
    const u16 slot = PlrFindNthUsedSlot(k);
    if (PlrSelect(slot, 0) != 0) continue;
    MEMHANDLE old = PlrGetCommentaryHandle();
    // The slot's old record is released before its handle is replaced, or nothing would refer to
    // that memory any more.
    if (old) MemFreeMemory(&old);
    MEMHANDLE record = 0;
    void* block = nullptr;
    if (u16 status = MemAllocateMemory(CMT_STATE_RECORD_BYTES, &record, &block, MID_CMNT_PP, 0))
      ErrFatal(status);
    std::memcpy(block, p, CMT_STATE_RECORD_BYTES);
    PlrSetCommentaryHandle(slot, record);
    records.push_back(record);
  }
  // The handles were gathered in slot order, which becomes the order of the player list.
  CmtSetPlayerList(records.data(), static_cast<u16>(records.size()));
  if (CmtIsActive())
    for (u16 s = 0; s < CMT_SHARED_SLOTS; ++s) CmtSetShared(s, BytGetI32(p + 4 * s));
  // Passes over the shared record whether or not it was used, since the standings always lie
  // behind it.
  p += CMT_STATE_SHARED_BYTES;
  // Comes before the standings are decoded, so that nothing reset here can overwrite the values
  // just loaded.
  CmtStartAfresh();
  DecodeStandings(p);
  PlrSelect(current, 0);
}

// Writes the bare tables with no tag or count, so the reader has to know that they stand at the
// file's position.
u16 CmtSaveStandings(i16 file) { return Write(file, EncodeStandings()); }

u16 CmtLoadStandings(i16 file) {
  std::vector<u8> bytes(CMT_STATE_STANDINGS_BYTES);
  // Read in full before decoding: a short file leaves the tables as they were.
  if (u16 status = Read(file, &bytes)) return status;
  DecodeStandings(bytes.data());
  return ERR_OK;
}

const CMT_HOLE_INFO* CmtHoleInfo() { return &cmt_info; }

void CmtLoadHoleInfo(u16 hole) {
  // Compares the hole number alone, not the course, so after a change of course CmtForgetHoleInfo
  // must be called or the same hole number would keep the old values. The number held comes from
  // the file's own first value.
  if (cmt_info.general[0] == hole) return;
  char folder[CFG_PATH_SIZE + 32], name[CFG_PATH_SIZE + 64];
  CrsGeneralFolder(-1, folder, sizeof folder);
  // The number is padded to two digits: hole 7 gives HOLE07.CIF.
  std::snprintf(name, sizeof name, "%sHOLE%02u.CIF", folder, hole);
  MEMHANDLE block = 0;
  FilLoadWhole(name, &block, FIL_FATAL);
  ++cmt_info_reads;
  u32 size = FilLastLoadSize();
  // The size is passed by address and used afterwards as the length of the plain text.
  if (u16 status = EncDecryptBlock(&block, &size)) {
    MemFreeMemory(&block);
    ErrFatal(status);
  }
  // The text has no end of its own: one byte more for it.
  void* data = nullptr;
  // The pointer is fetched after the block has grown, because growing may move it.
  if (MemReallocMemory(&block, static_cast<i32>(size + 1)) != 0 ||
      MemGetPointerFromID(block, &data) != 0) {
    MemFreeMemory(&block);
    ErrFatal(EC_NOT_ENOUGH_MEMORY);
  }
  char* text = static_cast<char*>(data);
  text[size] = 0;
  // Parsed into a local copy, so the held info is replaced only after the whole file has been read
  // without error.
  CMT_HOLE_INFO info{};
  ClbSetScannedFile(name);
  char* cursor = text;
  ClbFindText(&cursor, cmt_info_tag);
  // The first failing step sets the status and the later ones are skipped, which leaves the
  // earliest fault to be reported.
  u16 status = ClbExpectOpenBrace(&cursor);
  if (!status) status = ClbReadBracedInts(&cursor, info.general, sizeof info.general);
  for (u16 t = 0; t < CMT_INFO_TEE_SETS && !status; ++t)
    status = ClbReadBracedInts(&cursor, info.tees[t], sizeof info.tees[t]);
  if (!status) status = ClbExpectCloseBrace(&cursor);
  // The name lives in a local buffer, so the scanner must let go of it before this function ends.
  ClbSetScannedFile(nullptr);
  // Freed before the status is looked at, because InfoFault does not return.
  MemFreeMemory(&block);
  if (status) InfoFault(name, status);
  cmt_info = info;
}

// Marks the number alone; the other values stay in place until the next load replaces them.
void CmtForgetHoleInfo() { cmt_info.general[0] = CMT_NOT_SET; }
u32 CmtHoleInfoReads() { return cmt_info_reads; }

void CmtStateResetModule() {
  cmt_info = HeldNone();
  cmt_info_reads = 0;
}
