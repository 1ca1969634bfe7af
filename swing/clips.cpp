#include "swing/clips.h"

#include <algorithm>
#include <cstdio>

#include "core/error.h"
#include "core/files.h"
#include "core/maths.h"
#include "core/memory.h"
#include "core/prefetch.h"
#include "core/soundhook.h"
#include "course/provider.h"
#include "course/shear.h"
#include "gfx/toolkit/feedback.h"
#include "swing/animation.h"
#include "swing/animation_build.h"
#include "swing/rle.h"

namespace {
enum : u16 { CLP_BUILD_FRAMES_TILT = 9, CLP_BUILD_FRAMES = 10, CLP_FINISHED = 14 };

struct CLP_STATE {
  S16_HEADER header;  // of the clip; width and height become the built size
  MEMHANDLE read;     // the clip's frame code
  i16 file;           // 0 when none is open; stays open between the two items
  char name[PRE_NAME_SIZE];
  u32 clip;
  u16 stage;
  u32 deadline;
  PRE_READ_STATE read_state;
  u16 slot;           // of the running item
  u16 queued;         // the slot the module's last item was given, until it is cancelled
  u16 read_finished;  // the reading item of `clip` finished, its file open at the index
  u16 built;          // a build finished since the last refresh
  ANM_PLAN plan;
  MEMHANDLE work;
  u16 shear_tables;
  u32 frame, source_start, written;
  i16 pending_x, pending_y;
};
CLP_STATE clp{};

// Closes the file and frees the blocks the items hold; the animation must be read again.
void ClpDropHeld() {
  if (clp.file) FilClose(clp.file);
  clp.file = 0;
  clp.read_finished = 0;
  MemFreeMemory(&clp.read);
  MemFreeMemory(&clp.work);
  if (clp.shear_tables) TerSlopeShearFree();
  clp.shear_tables = 0;
  AnmSetRebuildFlag(1);
}

// One read step of the file into the read state's block: 0 or the read's status; *complete
// once every byte is in.
u16 ClpReadStep(bool* complete) {
  const u16 status = PreReadStep(clp.file, &clp.read_state, clp.deadline);
  *complete = !status && clp.read_state.read >= clp.read_state.total;
  return status;
}

// Allocates the block the item reads into (MID_SWING; a failure closes the file and is fatal
// with the text) and starts reading it: stage 1.
void ClpStartReading(MEMHANDLE* block, u32 bytes, const char* fatal) {
  MemFreeMemory(block);
  void* p = nullptr;
  if (MemAllocateMemory(bytes, block, &p, MID_SWING, 0) != 0 || !p) {
    FilClose(clp.file);
    clp.file = 0;
    ErrFatalF("%s", fatal);
  }
  clp.read_state = {*block, bytes, 0};
  clp.stage = 1;
}

// The item is finished at that stage: its state 2, the module's slot id 0.
void ClpFinishItem(u16 stage) {
  clp.stage = stage;
  PreSetItemState(clp.slot, PRE_FINISHED);
  clp.slot = 0;
}

u16 ClpReadStage() {
  SndPoll();
  switch (clp.stage) {
    case 0: {
      FilOpen(&clp.file, clp.name, sizeof clp.name, FIL_READ | FIL_FATAL);
      AnmSetRebuildFlag(1);
      AnmReadCheckedHeader(clp.file, clp.name, &clp.header);
      ClpStartReading(&clp.read, clp.header.index_offset - S16_HEADER_SIZE,
                      "Unable to allocate animation read buffer memory\n");
      return 0;
    }
    case 1: {
      bool complete = false;
      const u16 status = ClpReadStep(&complete);
      if (complete) {
        clp.read_finished = 1;
        ClpFinishItem(2);
      }
      return status;
    }
    default: return 0;
  }
}

// One step of the frames: at least one frame, then more while the time left exceeds the first
// frame's cost with a margin of 10 %.
u16 ClpBuildFrames() {
  ANM_STATE& anm = AnmLoaded();
  const ANM_BUILD& b = clp.plan.b;
  const u32 noted = TimGetTicks();
  i64 cost = 0;
  for (bool first = true;; first = false) {
    if (clp.frame >= clp.header.frame_count) {
      clp.stage = 11;
      return 0;
    }
    ANM_WRITER writer{AnmPointer<u8>(anm.data), clp.plan.estimate, clp.written};
    u16* work = b.tilt ? AnmPointer<u16>(clp.work) : nullptr;
    const u16 status = AnmEncodeFrame(b, work, AnmPointer<u8>(clp.read), AnmPointer<u8>(anm.index),
                                      clp.frame, &clp.source_start, &writer);
    if (status) return status;
    if (writer.used > clp.plan.estimate)
      AnmOutgrown(clp.clip, writer.used, clp.plan.estimate, clp.plan.scale);
    clp.written = writer.used;
    ++clp.frame;
    const u32 now = TimGetTicks();
    if (first) cost = static_cast<i64>(now - noted) * 11 / 10;
    if (static_cast<i32>(clp.deadline - now) <= cost) return 0;
  }
}

// The staged build: the one-shot build's steps cut to fit the time left in a frame.
u16 ClpBuildStage() {
  ANM_STATE& anm = AnmLoaded();
  ANM_BUILD& b = clp.plan.b;
  SndPoll();
  switch (clp.stage) {
    case 0: {
      AnmSetRebuildFlag(1);
      anm.window = 0;
      ClpStartReading(&anm.index, u32{clp.header.frame_count} * S16_FRAME_ENTRY_SIZE,
                      "Unable to allocate animation index memory\n");
      return 0;
    }
    case 1: {
      bool complete = false;
      const u16 status = ClpReadStep(&complete);
      if (complete) {
        AnmCheckIndex(clp.file, AnmPointer<u8>(anm.index), clp.header, clp.name);
        FilClose(clp.file);
        clp.file = 0;
        clp.read_finished = 0;
        clp.stage = 2;
      }
      return status;
    }
    case 2:
      MemFreeMemory(&anm.data);
      clp.stage = 3;
      return 0;
    case 3: {
      anm.last_drawn = 0;
      const u16 status = AnmPlanBuild(clp.clip, clp.header,
                                      clp.header.index_offset - S16_HEADER_SIZE, 1, &clp.plan);
      if (status) {
        MemFreeMemory(&clp.read);
        return status;
      }
      clp.pending_x = clp.plan.x;
      clp.pending_y = clp.plan.y;
      anm.background_offset = static_cast<u32>(clp.plan.y * 640 + clp.plan.x);
      clp.stage = 4;
      return 0;
    }
    case 4:
      AnmAllocateBuffers(b, &clp.work);
      clp.stage = 5;
      return 0;
    case 5:
      anm.occlusion_width = static_cast<u16>(b.out_w);
      anm.occlusion_height = static_cast<u16>(b.out_h + b.sh);
      anm.depth = clp.plan.depth;
      clp.stage = 6;
      return 0;
    case 6:
      AnmAllocate<u8>(&anm.data, std::max<u32>(clp.plan.estimate, 1),
                      "Unable to allocate animation data memory\n");
      clp.stage = 7;
      return 0;
    case 7:
      clp.stage = 8;  // the frames are always re-encoded, also at 100 % on a level lie
      return 0;
    case 8:
      clp.frame = clp.source_start = clp.written = 0;
      AnmMakeMaps(&b);
      if (b.tilt) {
        TerSlopeShearBuild(static_cast<u16>(b.w), static_cast<u16>(b.h), static_cast<u16>(b.su));
        clp.shear_tables = 1;
      }
      clp.stage = b.tilt ? CLP_BUILD_FRAMES_TILT : CLP_BUILD_FRAMES;
      return 0;
    case CLP_BUILD_FRAMES_TILT:
    case CLP_BUILD_FRAMES: {
      const u16 status = ClpBuildFrames();
      if (status) MemFreeMemory(&clp.read);
      return status;
    }
    case 11:
      if (clp.shear_tables) TerSlopeShearFree();
      clp.shear_tables = 0;
      MemFreeMemory(&clp.work);
      MemReallocMemory(&anm.data, static_cast<i32>(clp.written));
      clp.stage = 12;
      return 0;
    case 12:
      MemFreeMemory(&clp.work);
      clp.header.width = static_cast<i16>(b.out_w);
      clp.header.height = static_cast<i16>(b.out_h + b.sh);
      anm.last_scale = static_cast<u16>(clp.plan.scale);
      clp.stage = 13;
      return 0;
    case 13:
      MemFreeMemory(&clp.read);
      ClpFinishItem(CLP_FINISHED);
      AnmSetRebuildFlag(0);
      anm.loaded = clp.clip;
      clp.built = 1;
      PrvPrefetchShadow(clp.name);
      return 0;
    default: return 0;
  }
}

// The start, step and cancel of either item.
u16 ClpCallback(u16 op, u32 arg, u16 reading) {
  if (op == PRE_OP_CANCEL) {
    ClpDropHeld();
    clp.slot = 0;
    return 0;
  }
  if (op == PRE_OP_START) {
    PRE_START_BLOCK start;
    if (!PreReadStartBlock(arg, &start)) return 0;
    std::snprintf(clp.name, sizeof clp.name, "%s", start.name);
    clp.slot = *start.slot_id;
    clp.stage = 0;
    if (!reading && !clp.read_finished) {
      // Nothing was read for it: finish at once, the loaded animation untouched.
      ClpDropHeld();
      ClpFinishItem(CLP_FINISHED);
      return 0;
    }
  } else {
    clp.deadline = arg;
  }
  const u16 status = reading ? ClpReadStage() : ClpBuildStage();
  SndPoll();
  if (status) ErrFatal(status);
  return 0;
}
u16 ClpReadingCallback(u16 op, u32 arg, u16) { return ClpCallback(op, arg, 1); }
u16 ClpBuildingCallback(u16 op, u32 arg, u16) { return ClpCallback(op, arg, 0); }

u16 ClpQueue(u32 clip, PREFETCH_CALLBACK callback) {
  char name[ANM_NAME_SIZE];
  AnmFileName(clip, name);
  if (callback == ClpReadingCallback || clip != clp.clip) {
    // A new reading starts afresh: a file still held from an earlier one is closed.
    if (clp.file || clp.read) ClpDropHeld();
  }
  clp.clip = clip;
  u16 slot = clp.slot;
  if (PreAddItem(name, 'D', PRE_PRIORITY_HIGHEST, callback, &slot) != 0) {
    ClpDropHeld();
    return 0;
  }
  clp.queued = slot;
  return 0;
}
}  // namespace

u16 AnmPrefetchSwing(u32 clip) { return ClpQueue(clip, ClpReadingCallback); }
u16 AnmPrefetchSwingBuild(u32 clip) { return ClpQueue(clip, ClpBuildingCallback); }
u16 AnmGetPrefetchSlot() { return clp.slot; }

void AnmCancelPrefetch(u16 slot_id) {
  if (!slot_id || slot_id != clp.queued) return;
  clp.queued = 0;
  if (PreGetItemState(slot_id) == PRE_FINISHED) {
    PreRemoveItem(slot_id);
    ClpDropHeld();
    clp.slot = 0;
  } else {
    PreRemoveItem(slot_id);
  }
}

void AnmRefreshGolferMatte() {
  if (!clp.built) return;
  clp.built = 0;
  ANM_STATE& anm = AnmLoaded();
  anm.x = clp.pending_x;
  anm.y = clp.pending_y;
  anm.header = clp.header;
  anm.filmed_ball_x = clp.header.ball_x;
  anm.filmed_ball_y = clp.header.ball_y;
  AnmBuildGolferOcclusion(WinIsFeedbackOn() ? 1 : 0);
  AnmBuildMatte();
}

u16 AnmGetPrefetchStage() { return clp.stage; }
u32 AnmGetPrefetchFrame() { return clp.frame; }
u16 AnmIsPrefetchFileOpen() { return clp.file ? 1 : 0; }
void AnmGetPendingScreenPos(i16* x, i16* y) {
  *x = clp.pending_x;
  *y = clp.pending_y;
}

void AnmPrefetchResetModule() { clp = CLP_STATE{}; }
