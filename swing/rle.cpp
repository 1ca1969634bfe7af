#include "swing/rle.h"

#include <algorithm>
#include <cstring>

#include "core/bytes.h"
#include "core/display.h"
#include "core/error.h"
#include "core/files.h"
#include "core/soundhook.h"

namespace {
u16 rle_tint[256];
u16 rle_divisor = 255;

enum RleKind : u8 {
  RLE_KIND_ROW_END,
  RLE_KIND_FRAME_END,
  RLE_KIND_SKIP,
  RLE_KIND_LITERAL,
  RLE_KIND_TINTED
};
struct RLE_CODE {
  RleKind kind;
  u32 count;       // pixels of a run
  const u8* data;  // its colours or intensities
};

// Reads the code at *at and moves past it (and its data); false when it runs past end.
bool RleNextCode(const u8** at, const u8* end, RLE_CODE* code) {
  const u8* p = *at;
  if (p >= end) return false;
  const u8 b = *p++;
  code->count = b >> 2;
  if (b == RLE_ROW_END || b == RLE_FRAME_END) {
    code->kind = b == RLE_ROW_END ? RLE_KIND_ROW_END : RLE_KIND_FRAME_END;
    code->count = 0;
  } else {
    // Any other odd byte is a skip.
    code->kind = b & 1 ? RLE_KIND_SKIP : (b & 2) ? RLE_KIND_LITERAL : RLE_KIND_TINTED;
    if (b == RLE_LONG_SKIP || b == RLE_LONG_LITERAL || b == RLE_LONG_TINTED) {
      if (p >= end) return false;
      code->count = 63u + *p++;
    }
  }
  const u32 bytes = code->kind == RLE_KIND_LITERAL  ? code->count * 2
                    : code->kind == RLE_KIND_TINTED ? code->count
                                                    : 0;
  if (static_cast<size_t>(end - p) < bytes) return false;
  code->data = p;
  *at = p + bytes;
  return true;
}

// Writes a run at row[x] (row may be null: nothing is written).
void RlePutRun(const RLE_CODE& code, u16* row, u32 x) {
  if (!row) return;
  u16* out = row + x;
  if (code.kind == RLE_KIND_LITERAL) {
    for (u32 i = 0; i < code.count; ++i) out[i] = BytGetU16(code.data + 2 * i);
  } else if (code.kind == RLE_KIND_TINTED) {
    for (u32 i = 0; i < code.count; ++i) out[i] = rle_tint[code.data[i]];
  }
}

// Runs the codes of one row of width pixels into row (null: only steps over them), up to and
// including its row end, or its frame end when frame_end is given (set when that ended it).
u16 RleRunRow(u16* row, i16 width, const u8** code, const u8* code_end, bool* frame_end) {
  u32 x = 0;
  const u32 limit = width > 0 ? static_cast<u32>(width) : 0;
  for (RLE_CODE c;;) {
    if (!RleNextCode(code, code_end, &c)) return EC_BAD_SPRITE_FRAME;
    if (c.kind == RLE_KIND_ROW_END) return 0;
    if (c.kind == RLE_KIND_FRAME_END) {
      if (!frame_end) return EC_BAD_SPRITE_FRAME;
      *frame_end = true;
      return 0;
    }
    if (c.count > limit - x) return EC_BAD_SPRITE_FRAME;
    RlePutRun(c, row, x);
    x += c.count;
  }
}

// Appends the codes of one run of count pixels of a kind (skip 1, literal 2, tinted 0) with
// their data, in pieces of at most RLE_RUN_MAX pixels.
u8* RlePutCodes(u8* out, u8 kind, const u16* pixels, u32 count) {
  for (u32 done = 0; done < count;) {
    const u32 n = std::min<u32>(count - done, RLE_RUN_MAX);
    if (n <= RLE_SHORT_RUN_MAX) {
      *out++ = static_cast<u8>(n << 2 | kind);
    } else {
      *out++ = static_cast<u8>(63u << 2 | kind);
      *out++ = static_cast<u8>(n - 63);
    }
    for (u32 i = 0; i < n && kind != 1; ++i) {
      const u16 v = pixels[done + i];
      *out++ = static_cast<u8>(v);
      if (kind == 2) *out++ = static_cast<u8>(v >> 8);
    }
    done += n;
  }
  return out;
}
}  // namespace

u16 RleDecodeSprite(u16* pixels, i16 width, i16 height, i16 pitch, const u8* code,
                    const u8* code_end, u32* count) {
  *count = 0;
  const u8* start = code;
  SndPoll();
  u16 status = 0;
  for (i32 row = 0;; ++row) {
    // Past the last row only the end code may follow.
    if (row >= height) {
      if (code >= code_end || *code != RLE_FRAME_END) status = EC_BAD_SPRITE_FRAME;
      break;
    }
    bool frame_end = false;
    status = RleRunRow(pixels + static_cast<i32>(row) * pitch, width, &code, code_end, &frame_end);
    if (status) return status;
    if (frame_end) {
      --code;
      break;
    }
    SndPoll();
  }
  if (status == 0) *count = static_cast<u32>(code - start);
  return status;
}

u16 RleDecodeRow(u16* row, i16 width, const u8** code, const u8* code_end) {
  SndPoll();
  return RleRunRow(row, width, code, code_end, nullptr);
}

u16 RleSkipRow(const u8** code, const u8* code_end, i16 width) {
  return RleRunRow(nullptr, width, code, code_end, nullptr);
}

u32 RleEncodeTintedRow(u8* out, const u16* pixels, const u8* tinted, i16 width) {
  u8* p = out;
  const i32 w = width;
  // Kinds as their control bytes' low bits: skip 1, literal 2, tinted 0.
  auto kind = [&](i32 i) -> u8 {
    if (tinted && tinted[i]) return 0;
    return pixels[i] == DspColourKey ? 1 : 2;
  };
  for (i32 i = 0; i < w;) {
    const u8 k = kind(i);
    i32 j = i + 1;
    while (j < w && kind(j) == k) ++j;
    if (!(k == 1 && j == w)) p = RlePutCodes(p, k, pixels + i, static_cast<u32>(j - i));
    i = j;
  }
  *p++ = RLE_ROW_END;
  SndPoll();
  return static_cast<u32>(p - out);
}

u32 RleEncodeRow(u8* out, const u16* pixels, i16 width) {
  return RleEncodeTintedRow(out, pixels, nullptr, width);
}

u16 RleWriteEnd(u8* out) {
  *out = RLE_FRAME_END;
  return 1;
}

void RleBuildTintTable(const u8 tint[3]) {
  for (u32 i = 0; i < 256; ++i) {
    u32 c[3];
    for (int k = 0; k < 3; ++k) {
      const u32 lit = i * tint[k];
      c[k] = rle_divisor ? std::min<u32>(255, lit / rle_divisor) : lit ? 255 : 0;
    }
    rle_tint[i] = static_cast<u16>((c[2] >> 3) << 11 | (c[1] >> 2) << 5 | c[0] >> 3);
  }
}

void RleSetTintDivisor(u16 divisor) { rle_divisor = divisor; }

const u16* RleGetTintTable() { return rle_tint; }

void RleParseHeader(const u8 bytes[S16_HEADER_SIZE], S16_HEADER* header) {
  header->version = BytGetU16(bytes + 2);
  header->frame_count = BytGetU16(bytes + 12);
  header->width = static_cast<i16>(BytGetU16(bytes + 14));
  header->height = static_cast<i16>(BytGetU16(bytes + 16));
  header->ball_x = static_cast<i16>(BytGetU16(bytes + 18));
  header->ball_y = static_cast<i16>(BytGetU16(bytes + 20));
  header->duration = BytGetU16(bytes + 22);
  header->index_offset = BytGetU16(bytes + 26) | static_cast<u32>(BytGetU16(bytes + 28)) << 16;
}

u16 RleReadHeader(i16 file, S16_HEADER* header) {
  u8 bytes[S16_HEADER_SIZE] = {};
  FilSeek(file, 0, 0);
  FilRead(file, bytes, sizeof bytes);
  RleParseHeader(bytes, header);
  return 0;
}

void RleResetModule() {
  std::memset(rle_tint, 0, sizeof rle_tint);
  rle_divisor = 255;
}
