// Run-length codes of the golfer's sprite frames over 16-bit pixels: skipped (transparent)
// runs, literal 5-6-5 colours and tinted runs of 8-bit intensities that the shirt's tint table
// turns into colours. A frame is rows of codes, each row ended by RLE_ROW_END, the frame by
// RLE_FRAME_END. The decoders never write outside the buffer they are given: a run past its
// row's end, a row past the height or code that ends without its end code stops the decode
// with EC_BAD_SPRITE_FRAME. Also the 48-byte header of an animation file.
#pragma once

#include "core/types.h"

enum : u8 {
  RLE_ROW_END = 3,
  RLE_FRAME_END = 7,
  RLE_LONG_TINTED = 0xFC,  // then a count byte c: 63 + c pixels
  RLE_LONG_SKIP = 0xFD,
  RLE_LONG_LITERAL = 0xFE,
};
enum : u32 {
  RLE_SHORT_RUN_MAX = 62,
  RLE_RUN_MAX = 318,  // 63 + 255: a longer run is written as several
};

// Decodes a whole frame into rows pitch pixels apart (pitch >= width; the buffer holds
// pitch x (height - 1) + width pixels) from code up to the end code, leaving skipped pixels as
// they were. *count: the code bytes consumed, not counting the end code. 0 or
// EC_BAD_SPRITE_FRAME.
u16 RleDecodeSprite(u16* pixels, i16 width, i16 height, i16 pitch, const u8* code,
                    const u8* code_end, u32* count);
// Decodes one row of width pixels and moves *code past its row end. A row that ends the frame
// instead is malformed.
u16 RleDecodeRow(u16* row, i16 width, const u8** code, const u8* code_end);
// Moves *code past one row of width pixels without writing.
u16 RleSkipRow(const u8** code, const u8* code_end, i16 width);

// Worst case of one encoded row: three bytes a pixel (a lone literal pixel between tinted
// ones) and the row end.
inline u32 RleRowBytesMax(i16 width) { return width > 0 ? 3u * static_cast<u32>(width) + 1 : 1; }
// Codes one row and its row end; the bytes written. Pixels equal to the display's colour key
// (DspColourKey) are skipped, except at the end of the row, where nothing is written. With
// tinted (may be null), a pixel whose byte is not 0 is a tinted pixel whose intensity is the
// low byte of its pixel value. Runs longer than RLE_RUN_MAX are written as consecutive runs.
u32 RleEncodeTintedRow(u8* out, const u16* pixels, const u8* tinted, i16 width);
// The same without tinted pixels: skips and literal colours only.
u32 RleEncodeRow(u8* out, const u16* pixels, i16 width);
// Writes the end code; 1.
u16 RleWriteEnd(u8* out);

// The tint table: entry i holds each component c of the tint (blue, green, red) as
// min(255, i x c / divisor) in 5-6-5. A divisor of 0 takes every lit component at 255.
void RleBuildTintTable(const u8 tint[3]);
// The divisor of the next RleBuildTintTable; 255 at start.
void RleSetTintDivisor(u16 divisor);
const u16* RleGetTintTable();  // 256 entries

// The header of an animation file.
enum : u32 { S16_HEADER_SIZE = 48, S16_FRAME_ENTRY_SIZE = 6 };
enum : u16 { S16_VERSION = 0x0201 };
struct S16_HEADER {
  u16 version;      // not checked by the readers
  u16 frame_count;  // F
  i16 width, height;
  i16 ball_x, ball_y;  // the ball's pixel in the frame
  u16 duration;        // time-stamp units of 1/75 second
  u32 index_offset;    // of F entries {u32 end offset, u16 time stamp}
};
void RleParseHeader(const u8 bytes[S16_HEADER_SIZE], S16_HEADER* header);
// Reads the header from the start of an open file; a short file leaves zeros. Always 0.
u16 RleReadHeader(i16 file, S16_HEADER* header);

void RleResetModule();  // tests: the start state
