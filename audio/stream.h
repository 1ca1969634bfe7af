// The music and ambient stream: one ".am4" file of ADPCM blocks at a time, played through a
// 1 MB looping ring buffer that the refill keeps ahead of the play cursor, one block per call.
//
// A file is a 16-byte header (magic, count0, count1, size0, size1) followed by count0 blocks of
// size0 bytes, then count1 blocks of size1 bytes. Each block is a lead word the player skips and
// ADPCM words decoded from state 0, so it gives 4 x size - 16 bytes of 16-bit mono samples.
#pragma once

#include "core/types.h"

enum : u32 {
  STREAM_MAGIC = 0x0A3B1E27,
  STREAM_HEADER_BYTES = 16,
  STREAM_RING_BYTES = 1048576,
  STREAM_BYTES_PER_SECOND = 88200,    // durations are measured at 44100 Hz, 16-bit mono
  STREAM_MAX_BLOCK_DECODED = 524288,  // the largest decoded block a file may hold
  STREAM_MIN_BLOCK_BYTES = 8,
};
enum : u16 { STREAM_MUSIC = 1, STREAM_AMBIENT = 2 };

struct AM4_HEADER {
  u32 magic;
  u16 count0, count1;
  u32 size0, size1;
};
// Reads the 16 bytes field by field.
AM4_HEADER SndReadStreamHeader(const u8* bytes);
// 1 when the header describes blocks the player can play from a file of file_bytes: the magic,
// count0 at least 1, each size a multiple of 4 of at least 8 bytes decoding to at most
// STREAM_MAX_BLOCK_DECODED bytes (size1 may be 0 when count1 is), and the file long enough for
// every block.
u16 SndStreamHeaderValid(const AM4_HEADER& header, u64 file_bytes);
// The rate a stream file states by its name: ".am" and a digit d of 1-9 at its end give
// d x 11025 Hz; 0 (the output rate) for any other name.
u32 SndStreamRateOfName(const char* name);

// Opens and starts a stream: kind STREAM_MUSIC or another (ambient), loop 1 forever or 0
// once, limit_ahead 1 keeps no more than the buffered-ahead target decoded. A missing file and
// a short header are fatal; a file with a header the player refuses plays nothing.
void SndPlayStream(const char* name, u16 kind, u16 loop, u16 limit_ahead);
// Stops and releases the buffer, closes the file.
void SndStopStream();
// The refill (installed as core's SndServiceStreams): at most one block per call.
void SndStreamService();
// The level of a volume option at a fade of 0-127 (music at half level).
i32 SndStreamLevel(u16 option, i32 fade);
void SndApplyStreamVolume(u16 option);
void SndSetStreamVolume(u16 option, i32 fade);
// Applies the option of the stream's own kind (installed as core's SndRefreshStreamVolumes).
void SndStreamRefreshVolumes();
// Puts another file in place of the open one at a pass boundary: 0 while the current pass
// goes on; 1 when it took the file (out: the samples still to play before it) or cannot.
u16 SndQueueStream(const char* name, u16 loop, u32* out);
// 1 when the end of the current pass is at most `seconds` ahead (out: 44100), or when there
// is nothing to wait for; 0 otherwise.
u16 SndStreamNearEnd(f32 seconds, u32* out);
// On: a 1.5 s target and the sound poll refills the stream; off: 4.0 s, only the callers do.
void SndSetStreamLowLatency(u16 on);

// The stream's state, for tests.
struct SND_STREAM_STATE {
  u32 open;    // a file is open
  u32 buffer;  // the ring (0 none)
  u32 section, counter;
  i32 write_position, end_position, stop_position, loop_count;
  u32 end_pending;
  i16 file;
};
SND_STREAM_STATE SndStreamState();
f32 SndStreamTarget();
// Test seam: refills that got as far as decoding a block.
u32 SndStreamRefillCount();
void SndStreamResetModule();
