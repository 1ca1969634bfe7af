// The prefetch list: up to four background-load items, each with a name, a priority and a
// callback that does the item's work in small steps. The list runs only when it is serviced:
// in the time left in a frame, or without limit while a caller waits for an item.
#pragma once

#include "core/types.h"

enum : u16 { PRE_SLOTS = 4, PRE_NAME_SIZE = 128 };

// Operations of a callback: arg is the start block's handle, the step's deadline on the tick
// clock, or 0.
enum : u16 { PRE_OP_START = 0, PRE_OP_STEP = 1, PRE_OP_CANCEL = 2 };
typedef u16 (*PREFETCH_CALLBACK)(u16 op, u32 arg, u16 slot_id);

// Slot states: free, active, and any other value finished.
enum : u16 { PRE_FREE = 0, PRE_ACTIVE = 1, PRE_FINISHED = 2 };

// Priorities: 0 to 253 as they are; these two ask for a place below or above every active item.
enum : u8 { PRE_PRIORITY_MAX = 253, PRE_PRIORITY_LOWEST = 254, PRE_PRIORITY_HIGHEST = 255 };

struct PREFETCH_SLOT {
  char name[PRE_NAME_SIZE];  // the file the item loads
  u8 type;                   // kept for the owner
  u8 priority;
  PREFETCH_CALLBACK callback;
  u16 state;
  void* user;  // kept for the owner (the whole-file loader's request)
};

// What the start call's argument names (a MID_PREF block): the item's name and the caller's
// slot-id variable, which already holds the id.
struct PRE_START_BLOCK {
  const char* name;
  u16* slot_id;
};

// The start block a start call's argument names; false when there is none.
bool PreReadStartBlock(u32 arg, PRE_START_BLOCK* start);

// Called once at start-up: clears the slots and allocates the start block (a failure is fatal).
void PreInit();
// Frees the start block; items still registered are not cancelled.
void PreShutdown();

// Registers an item in the first free slot and runs its start call: 0 with the slot id (1 to 4)
// in *slot_id, or EC_PREFETCH_FULL. A name of PRE_NAME_SIZE characters or more is fatal.
u16 PreAddItem(const char* name, u8 type, u8 priority, PREFETCH_CALLBACK callback, u16* slot_id);
// Gives one step to the active item of highest priority (the later slot on equal priorities)
// when at least 4 ms are left before the deadline.
void PreService(u32 deadline);
// Services the list, 10 seconds a call, until the item is no longer active.
void PreWaitForItem(u16 slot_id);
// Cancels an active item and frees its slot; other ids are ignored.
void PreRemoveItem(u16 slot_id);
u16 PreGetItemCount();
u16 PreGetItemState(u16 slot_id);  // 0 for an id outside 1 to 4
void PreSetItemState(u16 slot_id, u16 state);

// Reading a file into its block in steps: the bytes read so far and the total to read.
struct PRE_READ_STATE {
  MEMHANDLE block;
  u32 total;
  u32 read;
};
// Reads more of the file into the block within the deadline: 16-byte reads up to 256 bytes
// (the first whatever the time), then 256-byte reads while more than 3.5 ms remain, one that
// starts a new 8192-byte stretch only with at least 10.5 ms left. 0, or EC_DECRUSHER when the
// file ended before the total (a read delivered nothing; a code that takes no argument, so an
// owner can pass it to ErrFatal as it stands). A failing read is a fatal error.
u16 PreReadStep(i16 file, PRE_READ_STATE* state, u32 deadline);

// A whole-file load through the list. The caller keeps the request until its completion call
// has returned.
struct PRE_FILE_REQUEST;
typedef void (*PRE_FILE_DONE)(PRE_FILE_REQUEST* request, u16 code);
struct PRE_FILE_REQUEST {
  PRE_FILE_DONE done;  // called once when the load ends
  u32 user;            // the caller's own
  MEMHANDLE block;     // the data; handed over to the completion call on PRE_LOAD_DONE
  u16 slot_id;
  i16 file;  // 0 while no file is open
  u32 start_offset;
  u32 read;
  u32 total;  // 0 until measured
};
// How a whole-file load ended.
enum : u16 {
  PRE_LOAD_OPEN_FAILED = 0,
  PRE_LOAD_NO_LENGTH = 1,  // empty, or the length is unknown
  PRE_LOAD_SEEK_FAILED = 2,
  PRE_LOAD_NO_MEMORY = 3,
  PRE_LOAD_CANCELLED = 4,
  PRE_LOAD_DONE = 5,
  PRE_LOAD_SHORT = 6,  // the file ended before its measured length
};
// Queues the load (type 'D', above every active item): 0, or EC_PREFETCH_FULL. Each step does
// one stage: open, measure, seek (only with a start offset), allocate, read, finish.
u16 PreAddWholeFile(const char* name, PRE_FILE_REQUEST* request);

// The slots (for tests), and back to the state at process start.
const PREFETCH_SLOT* PreGetSlot(u16 slot_id);
void PreResetModule();
