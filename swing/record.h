// The swing record: the 88-byte header of the mouse swing's state, laid out as stored (little
// endian, no padding), then the samples of the swing (i16 speeds) and the packed trajectory of
// its shot. The swing writes the header's fields as it goes; saving and loading a swing copy
// the header whole.
#pragma once

#include "core/types.h"

enum : u32 {
  MOU_HEADER_SIZE = 88,
  MOU_WIND_STATE_SIZE = 28,
};
// Offsets of the header's fields.
enum : u32 {
  MOU_HDR_SLICE = 0,          // f32, the live launch's
  MOU_HDR_FADE = 4,           // f32
  MOU_HDR_DIRECTION = 8,      // f32
  MOU_HDR_POWER = 12,         // f32, capped at 1.25
  MOU_HDR_ANGLE = 16,         // f32, club angle at the start point
  MOU_HDR_INTERVAL = 20,      // u32, sample interval in ticks
  MOU_HDR_POSITION = 24,      // f32, club position at the start point
  MOU_HDR_SEED = 28,          // u16, seed of the shared generator (0..32767)
  MOU_HDR_COUNT = 30,         // u16, samples stored after the header
  MOU_HDR_RELEASE = 32,       // u16, history count at the release; 2000 when none
  MOU_HDR_IMPACT_POWER = 34,  // f32, the launch's power after the duff rule
  MOU_HDR_WIND = 48,          // MOU_WIND_STATE_SIZE bytes of wind state
  MOU_HDR_SENSITIVITY = 76,   // f32, mouse sensitivity
  MOU_HDR_SAVED_WORD = 80,    // u16, 0 when saved
};

enum : u32 {
  MOU_INTERVAL_MIN = 1193,    // ticks, 1 ms
  MOU_INTERVAL_MAX = 119305,  // ticks, 100 ms
};

u8* MouHeaderBytes();  // the whole block
f32 MouHeaderGetF32(u32 offset);
void MouHeaderSetF32(u32 offset, f32 value);
u16 MouHeaderGetU16(u32 offset);
void MouHeaderSetU16(u32 offset, u16 value);
u32 MouHeaderGetU32(u32 offset);
void MouHeaderSetU32(u32 offset, u32 value);

// A new block (the caller's, MID_KTZ3DATA) holding the header, the samples and the packed
// trajectory of the swing just made, or of the loaded record while it is replayed.
MEMHANDLE MouSaveSwingRecord();
// 0 when the first length bytes of the block hold a record this system can replay, else
// EC_SHOT_RELOAD. Reads nothing outside them and changes nothing.
u16 MouCheckSwingRecord(MEMHANDLE block, u32 length);
// Makes the record in the block the swing to replay from the ball's start (16.16 m) and
// restores its trajectory: 0; EC_SHOT_RELOAD, with every state as it was, when the check
// refuses the block.
u16 MouLoadSwingRecord(MEMHANDLE block, const i32 position[3]);
// The loaded record's sample count while it is marked as the swing (a replay reads no
// further); the mark ends at the first live sample, and a replay of an unloaded swing marks
// the history as it stands.
u16 MouRecordIsLoaded();
u16 MouRecordLoadedCount();
void MouRecordMarkLoaded(u16 count);
void MouRecordEndLoaded();

void MouRecordResetModule();  // tests: all zero, as at the process start
