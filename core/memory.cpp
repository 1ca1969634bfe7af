// Memory blocks by handle: one runtime-heap allocation per block, guard words around the
// data, the budget and memory class from the machine's physical memory, and the report.
#include "core/memory.h"

#include <algorithm>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/error.h"
#include "core/files.h"
#include "core/soundhook.h"
#include "platform/sysinfo.h"

namespace {
// A handle is a record's index plus 21, so record 0 is handle 21 and record 1999 is handle 2020.
// Handles 0 to 20 name no record, and 0 means no block.
const u16 MEM_FIRST_HANDLE = 21;
const u16 MEM_RECORDS = 2000;
const u16 MEM_LAST_HANDLE = MEM_FIRST_HANDLE + MEM_RECORDS - 1;
const u16 MEM_GUARD_HEAD = 0x5353;  // "SS"
const u16 MEM_GUARD_TAIL = 0x4545;  // "EE"
// Two bytes before the data and two after. A request for 100 bytes makes a raw block of 104, with
// the data at offset 2 and the tail guard at offset 102.
const u32 MEM_GUARD_BYTES = 4;
const u8 MEM_FLAG_ALWAYS = 2;
const u32 MEM_MB = 1048576;
const u32 MEM_LARGE_MACHINE = 24 * MEM_MB;
const u16 MEM_WARNING_TOO_LITTLE = 6;
// Bytes copied between two sound polls in MemDuplicateBlock.
const u32 MEM_COPY_CHUNK = 100000;
const char MEM_REPORT_FILE[] = "DEFRAG";
// Freeing checks the guard words too in builds with assertions (the test builds).
#ifdef NDEBUG
const bool MEM_CHECK_ON_FREE = false;
#else
const bool MEM_CHECK_ON_FREE = true;
#endif

// Unused must stay 0, because MemInit and MemFreeMemory mark records unused by zeroing them.
enum : u8 { MBS_UNUSED = 0, MBS_FREE = 1, MBS_USED = 2, MBS_LOCKED = 3 };

// One slot of the handle table. While the state is unused the pointer must be null; MemNewBlock
// treats a leftover pointer as a fatal error.
struct MEM_BLOCK_RECORD {
  u16 handle;
  u8* pointer;  // raw block: head guard, user data, tail guard
  u32 size;     // raw size
  u8 flags;
  u8 id;
  u8 state;
};

MEM_BLOCK_RECORD mem_records[MEM_RECORDS];
u32 mem_available = 0;
// The ceiling from which MemGetFreeMemory subtracts. MemNewBlock does not consult it, so an
// allocation can succeed beyond it.
u32 mem_main_budget = 0;
u16 mem_class = 0;
u16 mem_initialised = 0;
// Allocation is turned off by the thread that turns it off (the data kit looks up the ground on
// several).
thread_local u16 mem_disable_count = 0;
thread_local u16 mem_disabled = 0;
// Makes the first report written to file start the file afresh; later ones are appended.
u16 mem_first_report = 1;

const MEM_HEAP mem_runtime_heap = {
    [](size_t size) { return std::malloc(size); },
    [](void* block, size_t size) { return std::realloc(block, size); },
    [](void* block) { std::free(block); },
};
MEM_HEAP mem_heap = mem_runtime_heap;

// Names of the memory ids; null where an id has none.
const char* const mem_id_names[] = {
    nullptr,         "MID_BITMAP",     "MID_TEXT",      "MID_TEXTINFO",   "MID_DATA",
    "MID_USER1",     "MID_INTHANDLER", nullptr,         nullptr,          "MID_LISTBOX",
    "MID_SCROLLBAR", nullptr,          "MID_DRMDATA",   "MID_CMNT_PP",    "MID_CMNTDSFX1",
    "MID_CMNTDSFX2", "MID_CMNTRULE",   "MID_CMNTSLIST", "MID_CMNT_SPARE", "MID_KTZTMP_TEST",
    "MID_IPXDATA",   "MID_MAT1",       "MID_MAT2",      "MID_MAT3",       "MID_MAT4",
    "MID_GRID6",     "MID_ZB1",        "MID_ZB2",       "MID_ZB3",        "MID_GRID1",
    "MID_GRID2",     "MID_GRID3",      "MID_GRID4",     "MID_GRID5",      "MID_SCREEN",
    "MID_PLYR",      "MID_HUFF",       "MID_GCONF",     "MID_PREF",       "MID_RDJPEG",
    "MID_QCB",       "MID_IMGRD",      "MID_PEGG",      "MID_SWING",      "MID_MEM",
    "MID_PLANV",     "MID_FLAGP",      "MID_VBE",       "MID_PHOTO",      "MID_GAME",
    "MID_CHOOSE",    "MID_VID",        "MID_WIN",       nullptr,          "MID_SLIDERBAR",
    "MID_SLDARROW",  "MID_RADIO_B",    "MID_COURSE",    "MID_RECT_INFO",  "MID_CRUSHER",
    "MID_SAVING",    "MID_MAT5",       "MID_MAT6",      "MID_MAT7",       "MID_MAT8",
    "MID_MAT9",      "MID_RAVL",       "MID_MAT10",     "MID_MAT11",      "MID_MAT12",
    "MID_MAT13",     "MID_MAT14",      "MID_PRFSIMPLE", "MID_FILELOAD",   "MID_FEEDBACK",
    "MID_STBOX",     "MID_STTXTWIN",   "MID_QSTART",    "MID_MAT15",      "MID_MAT16",
    "MID_MAT17",     "MID_MAT18",      "MID_MAT19",     "MID_MAT20",      "MID_PCSPC",
    "MID_KTZ1DATA",  "MID_KTZ2DATA",   "MID_KTZ3DATA",  "MID_KTZ4DATA",   "MID_KTZ5DATA",
    "MID_REMEM",     "MID_MMEM",       "MID_IPX",       "MID_TCPIP",      "MID_DIRE",
    "MID_LOOKUP",    "MID_LSERVER",    "MID_LCLIENT",   "MID_GSERVER",    nullptr,
    "MID_GCLIENT",   "MID_NETCOMM",    "MID_INTERNAL",  "MID_LOADDRV",    "MID_QUEUE",
    "MID_LINKBOOK",  "MID_NETLIST",    "MID_NETQUEUES", "MID_CHATLIST",   "MID_NETCHAT",
    "MID_NETUSE5",   "MID_NETUSE6",    "MID_NETUSE7",   "MID_NETUSE8",    "MID_NETUSE9",
    "MID_NETUSE10",  "MID_FLOWCON",
};
const u32 MEM_NAMED_IDS = sizeof mem_id_names / sizeof mem_id_names[0];
static_assert(MEM_NAMED_IDS == MID_FLOWCON + 1, "one entry per id up to the last named one");
// Ids from here on are free for the caller to retag.
const u8 MEM_FIRST_UNNAMED_ID = MEM_NAMED_IDS;

// Copied bytewise because the tail guard can lie at an odd address: 5 bytes of data make a raw
// block of 9, with the tail at offset 7.
u16 MemReadU16(const u8* p) {
  u16 v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

void MemWriteU16(u8* p, u16 v) { std::memcpy(p, &v, sizeof v); }

// Reads through the record's pointer and size, so the record must own a block; a cleared record
// has a null pointer.
bool MemGuardsIntact(const MEM_BLOCK_RECORD& r) {
  return MemReadU16(r.pointer) == MEM_GUARD_HEAD &&
         MemReadU16(r.pointer + r.size - 2) == MEM_GUARD_TAIL;
}

bool MemInUse(const MEM_BLOCK_RECORD& r) { return r.state == MBS_USED || r.state == MBS_LOCKED; }

// The record of a handle in 21..2020; above that the handle is fatal. Below 21 nothing
// is checked here: callers decide what small handles mean.
MEM_BLOCK_RECORD* MemRecordInRange(MEMHANDLE handle) {
  if (handle > MEM_LAST_HANDLE) {
    ErrFatalUnlessClosing(EC_BAD_HANDLE);
    return nullptr;
  }
  // Small handles give null without an error, which is what lets MemFreeMemory ignore a zero
  // handle.
  return handle < MEM_FIRST_HANDLE ? nullptr : &mem_records[handle - MEM_FIRST_HANDLE];
}

// The record of a handle that must name a record: 0 to 20 are fatal as well.
MEM_BLOCK_RECORD* MemRecordOf(MEMHANDLE handle) {
  if (handle < MEM_FIRST_HANDLE) {
    ErrFatalUnlessClosing(EC_BAD_HANDLE);
    return nullptr;
  }
  return MemRecordInRange(handle);
}

// Steps 1 to 6 of an allocation: a zero-filled guarded block in the lowest unused record.
u16 MemNewBlock(u32 size, MEMHANDLE* handle, MEM_BLOCK_RECORD** record) {
  SndPoll();
  if (size == 0) return EC_ZERO_SIZE;
  if (mem_disabled) {
    ErrFatalFUnlessClosing("Memory allocation has been disabled!\n");
    return EC_HEAP_ALLOC;
  }
  // The caller's handle must be 0 on entry. Overwriting a live one would lose the way to free its
  // block.
  if (*handle != 0) {
    ErrFatalFUnlessClosing("Memory allocation with non-NULL handle\n");
    return EC_HEAP_ALLOC;
  }
  // The raw size is a 32-bit figure: a request that cannot be guarded in it is refused.
  if (size > 0xFFFFFFFFu - MEM_GUARD_BYTES) return EC_HEAP_ALLOC;
  // Cannot wrap after the test above: the largest accepted size, 0xFFFFFFFB, gives exactly
  // 0xFFFFFFFF.
  u32 raw_size = size + MEM_GUARD_BYTES;

  // Taking the lowest unused record means a freed handle number is soon given out again, so a
  // stale copy of a handle may come to name a different block.
  u16 index = 0;
  while (index < MEM_RECORDS && mem_records[index].state != MBS_UNUSED) ++index;
  if (index == MEM_RECORDS) return EC_TOO_MANY_BLOCKS;
  MEM_BLOCK_RECORD& r = mem_records[index];
  if (r.pointer) {
    ErrFatalFUnlessClosing("Memory allocation with non-zeroed pointer\n");
    return EC_HEAP_ALLOC;
  }

  u8* raw = static_cast<u8*>(mem_heap.allocate(raw_size));
  // Neither the record nor the caller's handle has been touched yet, so a failure here leaves
  // nothing to undo.
  if (!raw) return EC_HEAP_ALLOC;
  SndPoll();

  *handle = static_cast<MEMHANDLE>(index + MEM_FIRST_HANDLE);
  r.handle = *handle;
  r.pointer = raw;
  r.size = raw_size;
  r.state = MBS_USED;
  // The clearing covers the whole raw block, guards included, so it has to come before the guard
  // words are written.
  std::memset(raw, 0, raw_size);
  MemWriteU16(raw, MEM_GUARD_HEAD);
  MemWriteU16(raw + raw_size - 2, MEM_GUARD_TAIL);
  *record = &r;
  return 0;
}

// The words are padded to six characters to keep the report's columns aligned.
const char* MemStateWord(u8 state) {
  switch (state) {
    case MBS_FREE: return "Free  ";
    case MBS_USED: return "Used  ";
    case MBS_LOCKED: return "Locked";
    default: return "?Type?";
  }
}

// Ids beyond the table and ids with a null entry are shown in hexadecimal; id 7 gives "UNK:0x7 ".
std::string MemIdName(u8 id) {
  if (id < MEM_NAMED_IDS && mem_id_names[id]) return mem_id_names[id];
  char unknown[32];
  std::snprintf(unknown, sizeof unknown, "UNK:0x%lx ", static_cast<unsigned long>(id));
  return unknown;
}

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
void MemAppendF(std::string* out, const char* format, ...) __attribute__((format(printf, 2, 3)));
void MemAppendF(std::string* out, const char* format, ...) {
  // Text past 255 characters is cut off, so a longer line has to be added in several calls.
  char line[256];
  va_list args;
  va_start(args, format);
  std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  *out += line;
}
#pragma GCC diagnostic pop

unsigned long MemAddress(const u8* pointer) {
  return static_cast<unsigned long>(reinterpret_cast<uintptr_t>(pointer));
}

// Lists the blocks twice: first sorted by address to show gaps between neighbours, then in record
// order with totals. Sizes are raw ones, so they include the four guard bytes.
std::string MemReportText() {
  std::string out = "\nDumping Defrag info.........\n\n";
  MemAppendF(&out, "\nTotal Available Memory is %lu bytes\n",
             static_cast<unsigned long>(mem_available));
  MemAppendF(&out, "Main Memory Block is %lu bytes\n\n",
             static_cast<unsigned long>(mem_main_budget));

  out += "\n********** Ordered memory table\n";
  std::vector<u16> order;
  for (u16 i = 0; i < MEM_RECORDS; ++i)
    if (mem_records[i].state != MBS_UNUSED) order.push_back(i);
  // Compared as integers because ordering pointers into separate allocations with < is not defined
  // by the language.
  std::stable_sort(order.begin(), order.end(), [](u16 a, u16 b) {
    return reinterpret_cast<uintptr_t>(mem_records[a].pointer) <
           reinterpret_cast<uintptr_t>(mem_records[b].pointer);
  });
  unsigned long previous_end = MemAddress(mem_records[0].pointer) + mem_records[0].size;
  for (u16 i : order) {
    const MEM_BLOCK_RECORD& r = mem_records[i];
    // Stars mark a block that does not start where the previous one ended. After a block at 1000
    // of 104 bytes, one starting at 1104 gets none and one at 1120 gets them.
    unsigned long start = MemAddress(r.pointer), end = start + r.size;
    MemAppendF(&out, "Block %-4u %s %-10lu %-10lu %10lu %s%s\n", static_cast<unsigned>(i),
               MemStateWord(r.state), static_cast<unsigned long>(r.size), start, end,
               MemIdName(r.id).c_str(), start != previous_end ? "  ********************" : "");
    previous_end = end;
  }
  out += "********** Ordered memory table\n\n";
  out += "Last requested memory block = 0\n";

  u32 listed = 0, used_blocks = 0;
  unsigned long used_total = 0, free_total = 0;
  for (u16 i = 0; i < MEM_RECORDS; ++i) {
    const MEM_BLOCK_RECORD& r = mem_records[i];
    if (r.state == MBS_UNUSED) continue;
    // The heading is printed on meeting the first block, so an empty table shows no heading and no
    // used totals.
    if (listed++ == 0) {
      out += "\n*****************************************\n";
      out += "**        MEMHANDLE not freed :        **\n";
      out += "*****************************************\n";
    }
    unsigned long start = MemAddress(r.pointer);
    MemAppendF(&out, "Block %-4u %s %-15s %-10lu %-10lu %10lu\n", static_cast<unsigned>(i),
               MemStateWord(r.state), MemIdName(r.id).c_str(), static_cast<unsigned long>(r.size),
               start, start + r.size);
    if (r.state == MBS_FREE) {
      free_total += r.size;
    } else {
      used_total += r.size;
      ++used_blocks;
    }
  }
  if (listed) {
    MemAppendF(&out, "\nTotal used/locked blocks = %-d\n", static_cast<int>(used_blocks));
    MemAppendF(&out, "\nTotal used/locked memory = %lu\n\n", used_total);
  }
  MemAppendF(&out, "\nTotal free memory = %lu\n\n", free_total);
  return out;
}
}  // namespace

u16 MemSelectMode() { return 1; }

// With a minimum of 8 MB and a maximum of 16 MB, a machine with 6 MB gets 6 and a warning, one
// with 20 MB gets 8, and one with 24 MB or more gets 16.
u16 MemInit(i32 minimum, u32 maximum) {
  u32 physical = PltGetPhysicalMemory();
  // Widened to 64 bits so that comparing it with the unsigned figures does not turn a negative
  // minimum into a huge one.
  i64 wanted = minimum;
  if (physical < wanted)
    mem_available = physical;
  else if (physical < MEM_LARGE_MACHINE)
    mem_available = static_cast<u32>(minimum);
  else
    mem_available = maximum;
  if (mem_available < wanted)
    ErrWarning(MEM_WARNING_TOO_LITTLE, static_cast<int>(minimum / MEM_MB));

  mem_main_budget = maximum == 0 ? mem_available : std::min(mem_available, maximum);
  // Blocks allocated earlier are dropped from the table without being released, so initialisation
  // has to come before the first allocation.
  std::memset(mem_records, 0, sizeof mem_records);

  // The class counts the limits reached: 10 MB passes 4 and 8 but not 12, giving class 2. From 16
  // MB up it is 4.
  const u32 class_limits[] = {4 * MEM_MB, 8 * MEM_MB, 12 * MEM_MB, 16 * MEM_MB};
  mem_class = 0;
  while (mem_class < 4 && mem_available >= class_limits[mem_class]) ++mem_class;
  mem_initialised = 1;
  return 0;
}

u16 MemIsInitialised() { return mem_initialised; }

// Only clears the initialised mark; live blocks and the budget stay as they are. A second call
// without a new MemInit is reported as an error.
void MemRestore() {
  if (!mem_initialised) ErrFatalFUnlessClosing("Restoring memory state but already done.");
  mem_initialised = 0;
}

u16 MemGetMemoryClass() { return mem_class; }

// MemNewBlock makes the block, then the id, data pointer, flags and lock are filled in. If no
// block can be made, the status is returned and the pointer is left null.
u16 MemAllocateMemory(u32 size, MEMHANDLE* handle, void** pointer, u8 memory_id, u8 flags) {
  *pointer = nullptr;
  MEM_BLOCK_RECORD* r = nullptr;
  u16 status = MemNewBlock(size, handle, &r);
  if (status) return status;
  SndPoll();
  r->id = memory_id;
  status = MemGetPointerFromID(*handle, pointer);
  if (status) return status;
  r->flags = flags | MEM_FLAG_ALWAYS;
  if (flags & MEM_LOCKED) r->state = MBS_LOCKED;
  SndPoll();
  return 0;
}

// Checks the state and both guards on each lookup, so an overrun shows up at the next use of the
// handle. The result lies two bytes into the heap block, so it does not have the heap's own
// alignment. It goes stale once the block is freed or resized.
u16 MemGetPointerFromID(MEMHANDLE handle, void** pointer) {
  *pointer = nullptr;
  SndPoll();
  MEM_BLOCK_RECORD* r = handle >= MEM_FIRST_HANDLE && handle <= MEM_LAST_HANDLE
                            ? &mem_records[handle - MEM_FIRST_HANDLE]
                            : nullptr;
  if (!r || !MemInUse(*r)) {
    ErrFatalUnlessClosing(EC_BAD_HANDLE);
    return EC_BAD_HANDLE;
  }
  if (!MemGuardsIntact(*r)) {
    ErrFatalUnlessClosing(EC_BLOCK_CORRUPT);
    return EC_BLOCK_CORRUPT;
  }
  *pointer = r->pointer + 2;
  return 0;
}

// Clears the caller's handle, so freeing twice through the same variable does nothing the second
// time. Handles below 21 are ignored and left unchanged. A lock does not prevent freeing.
void MemFreeMemory(MEMHANDLE* handle) {
  SndPoll();
  MEM_BLOCK_RECORD* r = MemRecordInRange(*handle);
  if (!r) return;
  *handle = 0;
  if (r->state == MBS_UNUSED) return;
  if (MEM_CHECK_ON_FREE && !MemGuardsIntact(*r)) ErrFatalUnlessClosing(EC_BLOCK_CORRUPT);
  // The release needs the pointer, so the record is cleared after it.
  mem_heap.release(r->pointer);
  *r = MEM_BLOCK_RECORD{};
}

// The block may move, so pointers fetched earlier must be fetched again with MemGetPointerFromID.
// The handle stays the same.
u16 MemReallocMemory(MEMHANDLE* handle, i32 size) {
  if (size < 1) return EC_ZERO_SIZE;
  if (*handle == 0) {
    void* pointer;
    return MemAllocateMemory(static_cast<u32>(size), handle, &pointer, MID_REMEM, 0);
  }
  MEM_BLOCK_RECORD* r = MemRecordOf(*handle);
  if (!r) return EC_BAD_HANDLE;
  if (r->state == MBS_UNUSED) {
    ErrFatalUnlessClosing(EC_BAD_HANDLE);
    return EC_BAD_HANDLE;
  }
  // A locked block's address may be in use, so it is refused rather than moved.
  if (r->state == MBS_LOCKED) return EC_REALLOC_LOCKED;
  // Cannot wrap: the largest positive size, 2147483647, plus 4 still fits in 32 unsigned bits.
  u32 raw_size = static_cast<u32>(size) + MEM_GUARD_BYTES;
  if (r->size == raw_size) return 0;
  SndPoll();
  u8* raw = static_cast<u8*>(mem_heap.resize(r->pointer, raw_size));
  SndPoll();
  // The record is still unchanged here, and realloc keeps the old block when it fails, so the
  // handle goes on naming the old data.
  if (!raw) return EC_HEAP_EXHAUSTED;
  // The head guard moves with the contents, but the tail belongs at the new end. Bytes gained by
  // growing are not zeroed as in a new block; the caller has to fill them.
  MemWriteU16(raw + raw_size - 2, MEM_GUARD_TAIL);
  r->pointer = raw;
  r->size = raw_size;
  return 0;
}

// Grows a block or creates it for a zero handle, and never shrinks it. Growing goes through
// MemReallocMemory, so a locked block that is too small gives EC_REALLOC_LOCKED.
u16 MemEnsureSize(MEMHANDLE* handle, u32 size) {
  if (*handle == 0) {
    void* pointer;
    return MemAllocateMemory(size, handle, &pointer, MID_MMEM, 0);
  }
  // A size above 2147483647 turns negative in the cast below and comes back as EC_ZERO_SIZE.
  if (MemGetSizeofMemoryBlock(*handle) < size)
    return MemReallocMemory(handle, static_cast<i32>(size));
  return 0;
}

u32 MemGetSizeofMemoryBlock(MEMHANDLE handle) {
  MEM_BLOCK_RECORD* r = MemRecordOf(handle);
  if (!r) return 0;
  if (r->state == MBS_UNUSED) {  // a free record has no size to give
    ErrFatalUnlessClosing(EC_BAD_HANDLE);
    return 0;
  }
  return r->size - MEM_GUARD_BYTES;
}

u32 MemGetFreeMemory() {
  SndPoll();
  // Summed in 64 bits because the raw sizes of up to 2000 blocks can together exceed 32.
  u64 used = 0;
  for (const MEM_BLOCK_RECORD& r : mem_records)
    if (r.state != MBS_UNUSED) used += r.size;
  SndPoll();
  // Gives 0 instead of wrapping when the blocks outgrow the budget.
  return used < mem_main_budget ? mem_main_budget - static_cast<u32>(used) : 0;
}

u16 MemSetMemoryID(MEMHANDLE handle, u8 memory_id) {
  MEM_BLOCK_RECORD* r = MemRecordOf(handle);
  if (!r) return EC_BAD_HANDLE;
  r->id = memory_id;
  return 0;
}

u16 MemGetMemoryID(MEMHANDLE handle, u8* memory_id) {
  *memory_id = 0;
  MEM_BLOCK_RECORD* r = MemRecordOf(handle);
  if (!r) return EC_BAD_HANDLE;
  *memory_id = r->id;
  return 0;
}

// Replaces an id of 0, the MID_MMEM that MemEnsureSize gives, or one past the named range. Other
// ids are kept.
void MemSetMemoryIDIfUnset(MEMHANDLE handle, u8 memory_id) {
  MEM_BLOCK_RECORD* r = MemRecordOf(handle);
  if (r && (r->id == 0 || r->id == MID_MMEM || r->id >= MEM_FIRST_UNNAMED_ID)) r->id = memory_id;
}

// Locks do not nest: after two locks, one unlock makes the block movable again. Unused records and
// small handles are passed over, and the status is 0 regardless.
u16 MemLockMemoryBlock(MEMHANDLE handle) {
  MEM_BLOCK_RECORD* r = MemRecordInRange(handle);
  if (r && r->state == MBS_USED) r->state = MBS_LOCKED;
  return 0;
}

u16 MemUnLockMemoryBlock(MEMHANDLE handle) {
  MEM_BLOCK_RECORD* r = MemRecordInRange(handle);
  if (r && r->state == MBS_LOCKED) r->state = MBS_USED;
  return 0;
}

u16 MemIsMemoryLocked(MEMHANDLE handle) {
  // Handles that name no record count as locked.
  if (handle < MEM_FIRST_HANDLE) return 1;
  MEM_BLOCK_RECORD* r = MemRecordInRange(handle);
  return r && r->state == MBS_LOCKED ? 1 : 0;
}

// Calls nest within a thread: after two calls to turn allocation off, it takes two to turn it back
// on. A surplus call to turn it on is ignored.
void MemDisableAllocation(u16 on) {
  if (on) {
    ++mem_disable_count;
    mem_disabled = 1;
  } else if (mem_disable_count > 0 && --mem_disable_count == 0) {
    mem_disabled = 0;
  }
}

// The copy takes the source's size, id and data but not its lock. The copy's handle must be 0 on
// entry.
u16 MemDuplicateBlock(MEMHANDLE source, MEMHANDLE* copy) {
  // A bad source handle gives size 0 here, so MemNewBlock then refuses with EC_ZERO_SIZE.
  u32 size = MemGetSizeofMemoryBlock(source);
  MEM_BLOCK_RECORD* r = nullptr;
  u16 status = MemNewBlock(size, copy, &r);
  if (status) return status;
  u8 id = 0;
  void* from = nullptr;
  void* to = nullptr;
  // The first failure is kept and skips the remaining steps; the new block is then freed, which
  // sets the caller's handle back to 0.
  status = MemGetMemoryID(source, &id);
  if (!status) status = MemSetMemoryID(*copy, id);
  if (!status) status = MemGetPointerFromID(source, &from);
  if (!status) status = MemGetPointerFromID(*copy, &to);
  if (status) {
    MemFreeMemory(copy);
    return status;
  }
  SndPoll();
  // A block of 250000 bytes is copied as 100000, 100000 and 50000, with a sound poll after each
  // part.
  for (u32 done = 0; done < size; done += MEM_COPY_CHUNK) {
    std::memcpy(static_cast<u8*>(to) + done, static_cast<const u8*>(from) + done,
                std::min(MEM_COPY_CHUNK, size - done));
    SndPoll();
  }
  return 0;
}

void MemDumpDefragInfo(u16 to_file) {
  std::string text = MemReportText();
  if (!to_file) {
    std::fputs(text.c_str(), stdout);
    return;
  }
  FIL_STREAM* stream = nullptr;
  u16 flags = FIL_WRITE | FIL_FATAL | (mem_first_report ? 0 : FIL_APPEND);
  mem_first_report = 0;
  char name[sizeof MEM_REPORT_FILE];
  std::memcpy(name, MEM_REPORT_FILE, sizeof name);
  if (FilFOpen(&stream, name, flags) != 0 || !stream) return;
  FilFWrite(text.data(), 1, static_cast<u32>(text.size()), stream);
  FilFClose(stream);
}

void MemDebugHook() {}

// The table is copied, so the caller's need not outlive the call. Switch only while no blocks are
// live, because each is resized and released through the heap current at that moment.
void MemSetHeap(const MEM_HEAP* heap) { mem_heap = heap ? *heap : mem_runtime_heap; }

u16 MemCountBlocks(u8 memory_id) {
  u16 count = 0;
  for (const MEM_BLOCK_RECORD& r : mem_records)
    if (MemInUse(r) && r.id == memory_id) ++count;
  return count;
}

// Blocks go back through the current heap before the runtime heap is restored; the other order
// would hand them to the wrong one. The allocation switch is reset for the calling thread alone.
void MemResetModule() {
  for (MEM_BLOCK_RECORD& r : mem_records)
    if (r.pointer) mem_heap.release(r.pointer);
  std::memset(mem_records, 0, sizeof mem_records);
  mem_heap = mem_runtime_heap;
  mem_available = mem_main_budget = 0;
  mem_class = 0;
  mem_initialised = 0;
  mem_disable_count = mem_disabled = 0;
  mem_first_report = 1;
}
