/*
 * Runs background file loads as callbacks in a fixed slot table, one short step at a time.
 * PreAddItem fills a slot and makes the start call, PreService gives one step to the active slot
 * of highest priority, and PreRemoveItem cancels an active item and clears its slot. PreWholeFile
 * is one such callback, which PreAddWholeFile ties to a caller's request; it calls PreReadStep for
 * the data. PreInit comes first, since it clears the slots and allocates the block that start
 * calls get the file name from.
 */
#include "core/prefetch.h"

#include <algorithm>
#include <cstring>

#include "core/error.h"
#include "core/files.h"
#include "core/maths.h"
#include "core/memory.h"
#include "core/soundhook.h"

namespace {
const f64 PRE_TICKS_PER_MS = 1193.0465;
const u32 PRE_WAIT_TICKS = 11930465;  // 10 seconds
const f64 PRE_STEP_MARGIN_MS = 3.0;   // a step needs at least 1 ms beyond it
const f64 PRE_READ_MARGIN = 3.5 * PRE_TICKS_PER_MS;
const f64 PRE_STRETCH_MARGIN = 10.5 * PRE_TICKS_PER_MS;
const u32 PRE_SMALL_READ = 16;
const u32 PRE_HEADER_BYTES = 256;
const u32 PRE_READ = 256;
const u32 PRE_STRETCH_BIT = 0x2000;  // a new 8192-byte stretch
const char PRE_FILE_TYPE = 'D';

PREFETCH_SLOT pre_slots[PRE_SLOTS];
u16 pre_count = 0;
MEMHANDLE pre_start_block = 0;
u16 pre_stepping = 0;  // the item whose step runs

PREFETCH_SLOT* PreSlot(u16 slot_id) {
  return slot_id >= 1 && slot_id <= PRE_SLOTS ? &pre_slots[slot_id - 1] : nullptr;
}

// The priority an item asks for, placed among the active items.
u8 PrePlace(u8 requested) {
  if (requested < PRE_PRIORITY_LOWEST) return requested;
  int lowest = 256, highest = -1;
  for (const PREFETCH_SLOT& s : pre_slots) {
    if (s.state != PRE_ACTIVE) continue;
    lowest = std::min<int>(lowest, s.priority);
    highest = std::max<int>(highest, s.priority);
  }
  // With active priorities 10 and 40 this gives 9; a lowest of 0, or no active item, gives 0.
  if (requested == PRE_PRIORITY_LOWEST)
    return lowest >= 1 && lowest <= PRE_PRIORITY_MAX ? static_cast<u8>(lowest - 1) : 0;
  // The same 10 and 40 give 41. At 253 the new item ties, and PreService then prefers the later
  // slot.
  return highest < 0 ? 0 : static_cast<u8>(std::min<int>(highest + 1, PRE_PRIORITY_MAX));
}

// Ticks left before a deadline, as a signed number.
f64 PreTicksLeft(u32 deadline) { return static_cast<i32>(deadline - TimGetTicks()); }

// The whole-file loader: one stage a step.
void PreEndLoad(PRE_FILE_REQUEST* request, u16 code) {
  if (request->file) FilClose(request->file);
  request->file = 0;
  // Marked finished first, so that PreRemoveItem frees the slot without a cancel call, which would
  // run the completion call a second time.
  PreSetItemState(request->slot_id, PRE_FINISHED);
  PreRemoveItem(request->slot_id);
  if (request->done) request->done(request, code);
}

u16 PreWholeFile(u16 op, u32 deadline, u16 slot_id) {
  PREFETCH_SLOT* slot = PreSlot(slot_id);
  PRE_FILE_REQUEST* r = slot ? static_cast<PRE_FILE_REQUEST*>(slot->user) : nullptr;
  // The start call comes from within PreAddItem, before PreAddWholeFile has stored the request in
  // the slot.
  if (op == PRE_OP_START || !r) return 0;
  if (op == PRE_OP_CANCEL) {
    if (r->file) FilClose(r->file);
    r->file = 0;
    MemFreeMemory(&r->block);
    if (r->done) r->done(r, PRE_LOAD_CANCELLED);
    return 0;
  }
  // The request's own fields tell the stage: a branch is taken until its field is filled, or for
  // the seek cleared, and the next step then reaches the branch after it.
  if (!r->file) {
    i16 file = 0;
    if (FilOpen(&file, slot->name, FIL_READ) != 0)
      PreEndLoad(r, PRE_LOAD_OPEN_FAILED);
    else
      r->file = file;
  } else if (!r->total) {
    SndPoll();
    i32 length = FilLength(r->file);
    SndPoll();
    // A total of 0 means not yet measured, so an empty file has to end here or it would be
    // measured again on every step.
    if (length <= 0)
      PreEndLoad(r, PRE_LOAD_NO_LENGTH);
    else
      r->total = r->read + static_cast<u32>(length);
  } else if (r->start_offset) {
    if (FilSeek(r->file, static_cast<i32>(r->start_offset), 0) < 0)
      PreEndLoad(r, PRE_LOAD_SEEK_FAILED);
    else
      r->start_offset = 0;
  } else if (!r->block) {
    void* pointer = nullptr;
    if (MemAllocateMemory(r->total, &r->block, &pointer, MID_PRFSIMPLE, 0) != 0) {
      r->block = 0;
      PreEndLoad(r, PRE_LOAD_NO_MEMORY);
    }
  } else if (r->read < r->total) {
    PRE_READ_STATE state{r->block, r->total, r->read};
    u16 status = PreReadStep(r->file, &state, deadline);
    r->read = state.read;
    if (status) {
      MemFreeMemory(&r->block);
      PreEndLoad(r, PRE_LOAD_SHORT);
    }
  } else {
    PreEndLoad(r, PRE_LOAD_DONE);
    r->block = 0;  // the completion call took it over
  }
  return 0;
}
}  // namespace

void PreInit() {
  std::memset(pre_slots, 0, sizeof pre_slots);
  pre_count = 0;
  MemFreeMemory(&pre_start_block);
  void* pointer = nullptr;
  if (MemAllocateMemory(sizeof(PRE_START_BLOCK), &pre_start_block, &pointer, MID_PREF, 0) != 0) {
    pre_start_block = 0;
    ErrFatalF("Failed to allocate prefetch info block\n");
  }
}

void PreShutdown() { MemFreeMemory(&pre_start_block); }

u16 PreAddItem(const char* name, u8 type, u8 priority, PREFETCH_CALLBACK callback, u16* slot_id) {
  SndPoll();
  u16 i = 0;
  while (i < PRE_SLOTS && pre_slots[i].state != PRE_FREE) ++i;
  if (i == PRE_SLOTS) return EC_PREFETCH_FULL;
  if (strnlen(name, PRE_NAME_SIZE) == PRE_NAME_SIZE) {
    ErrFatalF("Prefetch file name too long (at most %u characters): %s\n", PRE_NAME_SIZE - 1u,
              name);
    return EC_OPEN_FAILED;
  }
  PREFETCH_SLOT& slot = pre_slots[i];
  slot = PREFETCH_SLOT{};
  std::strcpy(slot.name, name);
  slot.type = type;
  // Worked out while the slot is not yet active, so the item is not compared with itself.
  slot.priority = PrePlace(priority);
  slot.callback = callback;
  slot.state = PRE_ACTIVE;
  u16 id = static_cast<u16>(i + 1);
  *slot_id = id;
  void* pointer = nullptr;
  // All items share this one block and the next PreAddItem overwrites it, so a callback has to
  // copy what it needs during its start call.
  if (pre_start_block && MemGetPointerFromID(pre_start_block, &pointer) == 0) {
    PRE_START_BLOCK start{slot.name, slot_id};
    std::memcpy(pointer, &start, sizeof start);  // blocks are only 2-byte aligned
  }
  callback(PRE_OP_START, pre_start_block, id);
  ++pre_count;
  SndPoll();
  return 0;
}

void PreService(u32 deadline) {
  SndPoll();
  int chosen = -1;
  for (int i = 0; i < PRE_SLOTS; ++i)
    if (pre_slots[i].state == PRE_ACTIVE &&
        (chosen < 0 || pre_slots[i].priority >= pre_slots[chosen].priority))
      chosen = i;
  if (chosen < 0) return;
  // Truncation makes 4773 ticks the least that passes: 4773 / 1193.0465 - 3 is just over 1, while
  // 4772 gives 0.
  i32 left_ms = MthTruncToI32(PreTicksLeft(deadline) / PRE_TICKS_PER_MS - PRE_STEP_MARGIN_MS);
  if (left_ms < 1) return;
  SndPoll();
  // Saved and restored because a step may itself call PreService, and PreReadStep uses
  // pre_stepping to name the file in a fatal error.
  u16 outer = pre_stepping;
  pre_stepping = static_cast<u16>(chosen + 1);
  pre_slots[chosen].callback(PRE_OP_STEP, deadline, pre_stepping);
  pre_stepping = outer;
  SndPoll();
}

// Items of higher priority get their steps first, so this one may wait for them. A free or invalid
// id has state 0 and returns at once.
void PreWaitForItem(u16 slot_id) {
  while (PreGetItemState(slot_id) == PRE_ACTIVE) PreService(TimGetTicks() + PRE_WAIT_TICKS);
}

void PreRemoveItem(u16 slot_id) {
  SndPoll();
  PREFETCH_SLOT* slot = PreSlot(slot_id);
  // Removing the same id twice must not lower pre_count twice.
  if (!slot || slot->state == PRE_FREE) return;
  if (slot->state == PRE_ACTIVE) slot->callback(PRE_OP_CANCEL, 0, slot_id);
  *slot = PREFETCH_SLOT{};
  --pre_count;
  SndPoll();
}

u16 PreGetItemCount() { return pre_count; }

u16 PreGetItemState(u16 slot_id) {
  const PREFETCH_SLOT* slot = PreSlot(slot_id);
  return slot ? slot->state : 0;
}

void PreSetItemState(u16 slot_id, u16 state) {
  if (PREFETCH_SLOT* slot = PreSlot(slot_id)) slot->state = state;
}

u16 PreReadStep(i16 file, PRE_READ_STATE* state, u32 deadline) {
  void* pointer = nullptr;
  u16 status = MemGetPointerFromID(state->block, &pointer);
  if (status) return status;
  u8* data = static_cast<u8*>(pointer);
  // One read; false when the step ends there (status set when the file ended or failed).
  auto read = [&](u32 count) {
    i32 got = FilRead(file, data + state->read, count);
    if (got < 0) {
      const PREFETCH_SLOT* slot = PreSlot(pre_stepping);
      ErrFatal(EC_READ_FILE_NAMED, slot ? slot->name : "");
    }
    if (got <= 0) {
      status = got < 0 ? EC_READ_FILE_NAMED : EC_DECRUSHER;
      return false;
    }
    state->read += static_cast<u32>(got);
    // Fewer bytes than asked for end the step with status 0; the next step goes on from
    // state->read.
    return static_cast<u32>(got) == count;
  };

  while (state->read < PRE_HEADER_BYTES && state->read < state->total)
    if (!read(std::min(PRE_SMALL_READ, state->total - state->read)) ||
        PreTicksLeft(deadline) <= PRE_READ_MARGIN)
      return status;
  while (state->read < state->total) {
    f64 left = PreTicksLeft(deadline);
    u32 count = std::min(PRE_READ, state->total - state->read);
    // True when the end of the read reaches or passes a multiple of 8192: from 7936 it is 8192 and
    // bit 0x2000 flips, from 7680 it is 7936 and the bit stays.
    bool new_stretch = ((state->read + count) ^ state->read) & PRE_STRETCH_BIT;
    if (left <= PRE_READ_MARGIN || (new_stretch && left < PRE_STRETCH_MARGIN) || !read(count))
      break;
  }
  return status;
}

u16 PreAddWholeFile(const char* name, PRE_FILE_REQUEST* request) {
  u16 status =
      PreAddItem(name, PRE_FILE_TYPE, PRE_PRIORITY_HIGHEST, PreWholeFile, &request->slot_id);
  if (status) return status;
  // These resets follow the queuing, so a caller sets start_offset after this function returns;
  // done and user stay as the caller set them.
  request->block = 0;
  request->file = 0;
  request->start_offset = 0;
  request->read = 0;
  request->total = 0;
  PreSlot(request->slot_id)->user = request;
  return 0;
}

bool PreReadStartBlock(u32 arg, PRE_START_BLOCK* start) {
  *start = PRE_START_BLOCK{};
  void* pointer = nullptr;
  if (arg == 0 || arg > 0xFFFF || MemGetPointerFromID(static_cast<MEMHANDLE>(arg), &pointer) != 0)
    return false;
  std::memcpy(start, pointer, sizeof *start);
  return true;
}

const PREFETCH_SLOT* PreGetSlot(u16 slot_id) { return PreSlot(slot_id); }

// Only forgets the state: no cancel call runs and the start block is not freed.
void PreResetModule() {
  std::memset(pre_slots, 0, sizeof pre_slots);
  pre_count = 0;
  pre_start_block = 0;
  pre_stepping = 0;
}
