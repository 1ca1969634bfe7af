// Blends of two pictures of the same size, pixel by pixel, into a third, in the screen
// layout: through an alpha map (0 all the second picture, 255 all the first), through an
// alpha map that darkens the first picture over a bright second one, and through one alpha
// for the whole picture. Alpha 0 gives the colour key, so the result is drawn keyed; a key
// pixel of the first picture stays the key. dst may be one of the sources.
#pragma once

#include "core/types.h"

i16 ScrBlendImages(u16* dst, const u16* a, const u16* b, const u8* alpha, u32 count);
// The brightness of b is judged from its first pixel only.
i16 ScrBlendImagesShaded(u16* dst, const u16* a, const u16* b, const u8* alpha, u32 count);
i16 ScrBlendImageConstant(u16* dst, const u16* src, const u16* under, u8 alpha, u32 count);
