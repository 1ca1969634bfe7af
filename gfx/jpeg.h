// JPEG photos into pixel blocks of the screen layout: a whole file in one call (the picture
// reader's ".JPG"), or a compressed photo held in memory a strip of rows at a time into a
// 640 x 480 picture block (the background photo loader, one strip a step), with an optional
// gamma correction taken from the system options at the first decode of the run.
//
// One decode at a time: a whole-file decode must not run between two strips of another.
// Decoder errors are fatal ("Error %d in Pegasus" with the decoder's negative status); a
// photo in memory that ends too soon gives EC_JPEG_INIT while its decode begins and is fatal
// ("Shouldn't get here on %s") once it is under way.
#pragma once

#include "core/types.h"

// A compressed photo in memory (owned by the photo loader).
struct JPEG_SOURCE {
  MEMHANDLE block;  // the whole file
  u32 length;       // its length in bytes
  u32 read;         // bytes read into the block so far (the loader's own)
};

// Where the strips go.
struct JPEG_TARGET {
  MEMHANDLE picture;  // 640 x 480 pixels in the screen layout
  u32 held;           // the loader's own
  u32 offset;         // byte offset of the next strip in the picture: 0 at the start
};

// States of a strip-wise decode: the caller starts with 0; 1 a strip was written, call again;
// 2 the picture is complete.
enum : u16 { JPG_STATE_START = 0, JPG_STATE_STRIP = 1, JPG_STATE_DONE = 2 };

// The size of the photos decoded strip by strip.
enum : u32 { JPG_STRIP_WIDTH = 640, JPG_STRIP_HEIGHT = 480 };

// Decodes a whole file into *pixels (made or grown to width x height pixels, MID_PEGG when it
// has no owner yet): 0, or the memory manager's error for the block. A file that cannot be
// read, is no JPEG picture, claims a frame beyond the pictures' ceiling (IMG_MAX_SIDE) or fails
// to decode is fatal.
i16 JpgLoadFile(const char* name, MEMHANDLE* pixels, u16* width, u16* height);
// Sets up the strip-wise decode of source's block and locks it: 0, the memory manager's error
// for the block, or EC_JPEG_INIT for a block without data, a stream that is not a 640 x 480
// JPEG picture the decoder reads, or one that ends before its first rows.
i16 JpgStripBegin(JPEG_SOURCE* source);
// Decodes the next strip at target's offset and advances the offset; the last one also ends
// the decode and unlocks the block. 0, or the memory manager's error for the picture block.
i16 JpgStripContinue(JPEG_TARGET* target, JPEG_SOURCE* source, u16* state);
// Ends a strip-wise decode under way (its decoder, its strip buffer, the lock on its source);
// nothing when none runs.
void JpgStripAbandon();

// Who names the photo being loaded in the background, for the error text of a strip decode
// that cannot go on (the photo loader installs it). Unset: the empty name.
typedef void (*JPG_SOURCE_NAME)(char* out, size_t size);
void JpgSetSourceNameHook(JPG_SOURCE_NAME hook);

// Entry i = trunc(pow(i / 255, 100 / gamma) x 255.9), for gamma x 100 above 0.
void JpgBuildGammaTable(u16 gamma);
const u8* JpgGetGammaTable();

// Back to the state at process start, a decode under way abandoned (for tests).
void JpgResetModule();
