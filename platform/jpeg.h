// JPEG decoding on libjpeg-turbo: the frame-header query, and a decoder that reads a compressed
// stream from memory or through a read callback and gives rows of 24-bit pixels (blue, green,
// red), top row first, a strip at a time. The decoder never ends the process: a libjpeg error
// comes back as a failure with a negative status, and a stream that runs out of data (which
// libjpeg would pad with a made-up end marker and decode as grey) as PLT_JPEG_ENDED.
#pragma once

#include "platform/types.h"

// Compression codes of a frame: four characters, the first in the lowest byte.
enum : u32 {
  PLT_JPEG_DCT = 0x4745504A,           // "JPEG": sequential or progressive DCT frames, decoded
  PLT_JPEG_LOSSLESS = 0x4C47504A,      // "JPGL": lossless frames, not decoded
  PLT_JPEG_HIERARCHICAL = 0x4847504A,  // "JPGH": differential frames, not decoded
};

struct PLT_JPEG_FRAME {
  u32 width, height;
  u16 bits_per_pixel;  // components x sample precision
  u32 compression;
};
// Walks the markers of a stream up to its first frame header: true with the frame's size and
// kind, false when the bytes are not a JPEG stream or end before a frame header.
bool PltJpegQuery(const u8* bytes, u32 size, PLT_JPEG_FRAME* frame);

enum : i32 {
  PLT_JPEG_OK = 0,
  PLT_JPEG_ENDED = 1,   // the stream ended before the decoder had what it needed
  PLT_JPEG_FAILED = 2,  // see PltJpegStatus
};
// Status of a failure: minus libjpeg's message code, or PLT_JPEG_READ_FAILED.
enum : i32 { PLT_JPEG_READ_FAILED = -1006 };

struct PLT_JPEG;
// Fills buffer with up to size bytes of the stream: the count, 0 at its end, negative when the
// read failed.
typedef i32 (*PLT_JPEG_READ)(void* user, u8* buffer, u32 size);

// A decoder of size bytes at data (which must stay in place until it is closed).
PLT_JPEG* PltJpegOpenMemory(const u8* data, u32 size);
// A decoder that refills buffer (size bytes) through read; its first held bytes already lie at
// the buffer's start.
PLT_JPEG* PltJpegOpenReader(PLT_JPEG_READ read, void* user, u8* buffer, u32 size, u32 held);
void PltJpegClose(PLT_JPEG* decoder);

// Reads the headers and starts decompression.
i32 PltJpegStart(PLT_JPEG* decoder);
// After the start: the picture's size and the rows of one strip (a row of the stream's
// coding blocks, 8 or 16).
u32 PltJpegWidth(const PLT_JPEG* decoder);
u32 PltJpegHeight(const PLT_JPEG* decoder);
u32 PltJpegStripRows(const PLT_JPEG* decoder);
// Decodes the next rows (at most count) to out, rows pitch bytes apart; *rows tells how many.
i32 PltJpegReadRows(PLT_JPEG* decoder, u8* out, u32 pitch, u32 count, u32* rows);
u32 PltJpegRowsLeft(const PLT_JPEG* decoder);
// After the last row: reads the stream to its end marker.
i32 PltJpegFinish(PLT_JPEG* decoder);
i32 PltJpegStatus(const PLT_JPEG* decoder);
