#include "gfx/blend.h"

#include <algorithm>

#include "core/display.h"
#include "core/error.h"
#include "core/maths.h"
#include "core/soundhook.h"
#include "gfx/screen.h"

namespace {
const u32 BLD_MAP_CHUNK = 8000, BLD_CONSTANT_CHUNK = 2000;
const i32 BLD_BRIGHT = 150;
const i32 BLD_DARKEN = 200;

struct BLD_RGB {
  i32 r, g, b;
};

BLD_RGB BldUnpack(u16 p) {
  if (DspColourDepth == 15) return {((p >> 10) & 31) * 8, ((p >> 5) & 31) * 8, (p & 31) * 8};
  return {(p >> 11) * 8, ((p >> 5) & 63) * 4, (p & 31) * 8};
}

u16 BldPack(BLD_RGB c) {
  if (DspColourDepth == 15) return static_cast<u16>((c.r >> 3) << 10 | (c.g >> 3) << 5 | c.b >> 3);
  return static_cast<u16>((c.r >> 3) << 11 | (c.g >> 2) << 5 | c.b >> 3);
}

BLD_RGB BldMix(BLD_RGB a, BLD_RGB b, i32 alpha) {
  auto mix = [alpha](i32 x, i32 y) { return (x * alpha + y * (255 - alpha)) / 255; };
  return {mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b)};
}

BLD_RGB BldDarken(BLD_RGB c) {
  return {c.r * BLD_DARKEN / 255, c.g * BLD_DARKEN / 255, c.b * BLD_DARKEN / 255};
}

// Blends work on 16-bit pixels only; anything else cannot be told apart from noise.
bool BldDrawModeKnown() {
  if (ScrGetDrawMode() == SCR_DRAW_MODE_16BIT) return true;
  ErrFatalF("Attempting to dissolve unrecognised data!");
  return false;
}

// Whether a picture laid over this background pixel should be darkened.
bool BldIsBright(u16 p) {
  // The 5-bit channels (the 6-bit green of 5-6-5 less its lowest bit) and the 8-bit ones.
  BLD_RGB c = BldUnpack(p);
  f64 r = c.r >> 3, g = c.g >> 3, b = c.b >> 3;
  f64 blue = std::clamp(1.2 * c.b, 0.0, 255.0);
  f64 m = 0.8 * g >= r ? (1.2 * b < 0.8 * g ? 0.8 * c.g : blue) : (1.2 * b < r ? c.r : blue);
  return MthTruncToI32(m) > BLD_BRIGHT;
}

i16 BldBlendMap(u16* dst, const u16* a, const u16* b, const u8* alpha, u32 count, bool darken) {
  const u16 key = DspColourKey;
  for (u32 done = 0; done < count; done += BLD_MAP_CHUNK) {
    SndPoll();
    for (u32 i = done, end = std::min(count, done + BLD_MAP_CHUNK); i < end; ++i) {
      u8 level = alpha[i];
      u16 first = a[i];
      if (level == 0) {
        dst[i] = key;
      } else if (first == key || (level == 255 && !darken)) {
        dst[i] = first;
      } else {
        BLD_RGB top = darken ? BldDarken(BldUnpack(first)) : BldUnpack(first);
        dst[i] = BldPack(level == 255 ? top : BldMix(top, BldUnpack(b[i]), level));
      }
    }
  }
  return 0;
}
}  // namespace

i16 ScrBlendImages(u16* dst, const u16* a, const u16* b, const u8* alpha, u32 count) {
  if (!BldDrawModeKnown()) return 0;
  return BldBlendMap(dst, a, b, alpha, count, false);
}

i16 ScrBlendImagesShaded(u16* dst, const u16* a, const u16* b, const u8* alpha, u32 count) {
  if (!BldDrawModeKnown()) return 0;
  return BldBlendMap(dst, a, b, alpha, count, count > 0 && BldIsBright(b[0]));
}

i16 ScrBlendImageConstant(u16* dst, const u16* src, const u16* under, u8 alpha, u32 count) {
  if (!BldDrawModeKnown()) return 0;
  const u16 key = DspColourKey;
  for (u32 done = 0; done < count; done += BLD_CONSTANT_CHUNK) {
    SndPoll();
    for (u32 i = done, end = std::min(count, done + BLD_CONSTANT_CHUNK); i < end; ++i) {
      if (alpha == 0)
        dst[i] = key;
      else if (alpha < 255 && src[i] != key)
        dst[i] = BldPack(BldMix(BldUnpack(src[i]), BldUnpack(under[i]), alpha));
      else
        dst[i] = src[i];
    }
  }
  return 0;
}
