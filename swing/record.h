// The swing record header: 88 bytes of the mouse swing's state, laid out as stored (little
// endian, no padding). The swing writes its fields as it goes; saving and loading a swing copy
// the block whole.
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

u8* MouHeaderBytes();  // the whole block
f32 MouHeaderGetF32(u32 offset);
void MouHeaderSetF32(u32 offset, f32 value);
u16 MouHeaderGetU16(u32 offset);
void MouHeaderSetU16(u32 offset, u16 value);
u32 MouHeaderGetU32(u32 offset);
void MouHeaderSetU32(u32 offset, u32 value);

void MouRecordResetModule();  // tests: all zero, as at the process start
