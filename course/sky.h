// The painted sky of the course photos: the pixels a photo's sky mask flags are repainted with
// a vertical gradient and, with the clouds option on, with clouds from a random field round the
// whole horizon, so that neighbouring photos show the same clouds in the same directions. The
// work runs in slices inside the background photo load's time.
#pragma once

#include "core/types.h"

enum : u16 { CLD_PICTURES = 10, CLD_PICTURE_WIDTH = 128 };
enum : u32 {
  CLD_MASK_BYTES = 38400,  // a bit a pixel of 640 x 480, least significant first
  CLD_SKY_CODE = 16,       // the run code's first byte in a sky block
  CLD_RESERVE_TICKS = 1789,
};
enum : i32 { CLD_VISIBLE_BEARING = 4759, CLD_VISIBLE_ELEVATION = 3698 };

// Bearing and elevation in angle units (65536 a turn; elevation 0 or below, lower is higher in
// the picture), a random word, width, height, a random word, picture 0..9.
struct CLOUD {
  i16 bearing, elevation, random1, width, height, random2, picture;
};

// The cover level from the floors above (a lesson or practice is the play mode's). Unset: game
// option 10 reads 0.
struct CLD_HOOKS {
  u16 (*cover_option)();  // game option 10, 0..100
};
void CldSetHooks(const CLD_HOOKS* hooks);  // null: none

// Clearness 0, the ten pictures "Cld0.PCX".."Cld9.PCX" of the data folder (one that fails stays
// 0), the sky mask (failure fatal) and the field, seeded from the tick clock.
void CldInit();
// The field of clouds drawn from the platform's generator after seeding it.
void CldMakeField(u32 seed);
void CldFree();
u16 CldGetCoverLevel();  // clearness 0..256
void CldSetCoverLevel(u16 clearness);
u16 CldFieldSize(u16 clearness);  // (256 - clearness) x 4 + 200

// For a photo whose pixels and sky block are in memory: locks the sky block, selects the clouds
// the photo's camera sees, sets the sky rows and the horizon, the clearness, and decodes the mask.
void CldPrepare(u16 photo, MEMHANDLE picture, MEMHANDLE sky);
// Paints until the deadline less the reserve: non-zero while work remains. When finished the
// visible list is freed and the sky block unlocked.
u16 CldRender(u16 photo, MEMHANDLE picture, MEMHANDLE sky, u32 deadline);
// A cancelled load: the visible list freed and the sky block unlocked.
void CldAbandon(MEMHANDLE sky);

// For tests: the field, the visible list, the mask and the sky rows of the last preparation.
const CLOUD* CldGetField(u16* count);
const CLOUD* CldGetVisible(u16* count);
const u8* CldGetMask();
const u8* CldGetPalette();  // 768 bytes: opacity, brightness, unused
i32 CldGetSkyRows();
MEMHANDLE CldGetPicture(u16 index);
// Selects the clouds a camera heading and pitch (angle units) sees, as CldPrepare does.
void CldSelectVisible(i32 heading, i32 pitch);
// Decodes a sky block's run code into the mask: the sky rows (0 for a block under 16 bytes).
i32 CldDecodeMask(const u8* block, u32 size, u8* mask);

void CldResetModule();
