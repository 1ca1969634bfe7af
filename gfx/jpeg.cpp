#include "gfx/jpeg.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "core/display.h"
#include "core/error.h"
#include "core/files.h"
#include "core/memory.h"
#include "core/options.h"
#include "core/soundhook.h"
#include "gfx/image.h"
#include "gfx/screen.h"
#include "platform/jpeg.h"

namespace {
const u32 JPG_INPUT_SIZE = 20000;
const size_t JPG_NAME_SIZE = 160;

// Fetched at the first decode of the run.
bool jpg_started = false;
u16 jpg_bytes_per_pixel = 2;
u16 jpg_gamma = 0;  // x 100; 0 none
u8 jpg_gamma_table[256];
JPG_SOURCE_NAME jpg_source_name = nullptr;

// The strip-wise decode under way.
PLT_JPEG* jpg_strip = nullptr;
MEMHANDLE jpg_strip_source = 0;  // locked while the decoder reads it
MEMHANDLE jpg_strip_buffer = 0;  // one strip of 24-bit rows
u32 jpg_strip_rows = 0;

template <bool WIDE, bool GAMMA>
void JpgConvertPixels(const u8* bgr, u32 count, u8* out) {
  for (u32 i = 0; i < count; ++i, bgr += 3, out += 2) {
    u32 b = bgr[0], g = bgr[1], r = bgr[2];
    if (GAMMA) {
      b = jpg_gamma_table[b];
      g = jpg_gamma_table[g];
      r = jpg_gamma_table[r];
    }
    const u16 pixel = WIDE ? static_cast<u16>((r >> 3) << 11 | (g >> 2) << 5 | b >> 3)
                           : static_cast<u16>((r >> 3) << 10 | (g >> 3) << 5 | b >> 3);
    std::memcpy(out, &pixel, sizeof pixel);
  }
}

typedef void (*JPG_CONVERT)(const u8* bgr, u32 count, u8* out);

#if defined(__GNUC__) && defined(__x86_64__)
// The same loops for processors with SSSE3, whose byte shuffles let the compiler convert
// several pixels at once: the photos of a shot are converted while it plays.
#define JPG_SSSE3 1
__attribute__((target("ssse3"))) void JpgConvert565Ssse3(const u8* bgr, u32 count, u8* out) {
  JpgConvertPixels<true, false>(bgr, count, out);
}
__attribute__((target("ssse3"))) void JpgConvert555Ssse3(const u8* bgr, u32 count, u8* out) {
  JpgConvertPixels<false, false>(bgr, count, out);
}
#endif

// The conversion for the layout and the gamma, chosen at the first decode.
JPG_CONVERT jpg_convert = nullptr;

JPG_CONVERT JpgChooseConverter() {
  const bool wide = DspColourDepth != 15;
  if (jpg_gamma) return wide ? JpgConvertPixels<true, true> : JpgConvertPixels<false, true>;
#ifdef JPG_SSSE3
  if (__builtin_cpu_supports("ssse3")) return wide ? JpgConvert565Ssse3 : JpgConvert555Ssse3;
#endif
  return wide ? JpgConvertPixels<true, false> : JpgConvertPixels<false, false>;
}

void JpgFirstUse() {
  if (jpg_started) return;
  jpg_started = true;
  jpg_bytes_per_pixel = ScrGetBytesPerPixel();
  jpg_gamma = OptGetOption(OPT_PHOTO_GAMMA);
  if (jpg_gamma) JpgBuildGammaTable(jpg_gamma);
  jpg_convert = JpgChooseConverter();
}

// Rows of width 24-bit pixels, pitch bytes apart, into consecutive rows of the screen layout.
// A screen of other than 2 bytes a pixel gets nothing.
void JpgConvertRows(const u8* bgr, u32 pitch, u32 width, u32 rows, u8* out) {
  if (jpg_bytes_per_pixel != 2) return;
  for (u32 r = 0; r < rows; ++r)
    jpg_convert(bgr + static_cast<size_t>(r) * pitch, width,
                out + static_cast<size_t>(r) * width * 2);
}

// A whole-file decode: what it holds, released before any fatal error.
struct JPG_FILE_DECODE {
  i16 file = 0;
  bool open = false;
  MEMHANDLE input = 0;
  PLT_JPEG* decoder = nullptr;
  MEMHANDLE* picture = nullptr;  // the 24-bit picture, in the caller's handle
};

void JpgEndFileDecode(JPG_FILE_DECODE* d, bool keep_picture) {
  PltJpegClose(d->decoder);
  d->decoder = nullptr;
  if (d->open) FilClose(d->file);
  d->open = false;
  MemFreeMemory(&d->input);
  if (!keep_picture) MemFreeMemory(d->picture);
}

i32 JpgRefillFromFile(void* file, u8* buffer, u32 size) {
  return FilRead(*static_cast<i16*>(file), buffer, size);
}

// Rows of the decoded 24-bit picture: a multiple of 4 bytes.
u64 JpgRowBytes(u32 width) { return (u64{width} * 24 + 31) / 32 * 4; }

// Runs the decoder over a file into one 24-bit picture, rows pitch bytes apart; a file that
// cannot be read or decoded is fatal.
i16 JpgDecodeFileToBuffer(const char* name, MEMHANDLE* picture, u32* width, u32* height,
                          u32* pitch) {
  // The file layer may write another drive letter into the name.
  std::vector<char> path(name, name + std::strlen(name) + 1);
  JPG_FILE_DECODE d;
  d.picture = picture;
  if (u16 status = FilOpen(&d.file, path.data(), path.size(), FIL_READ | FIL_FATAL))
    return static_cast<i16>(status);
  d.open = true;
  void* input;
  if (MemAllocateMemory(JPG_INPUT_SIZE, &d.input, &input, MID_IMGRD, 0)) {
    JpgEndFileDecode(&d, false);
    ErrFatalF("Out of memory for pegasus get buffer");
    return EC_JPEG_IMAGE;
  }
  const i32 got = FilRead(d.file, input, JPG_INPUT_SIZE);
  if (got < 0) {
    JpgEndFileDecode(&d, false);
    ErrFatalF("Error reading input file");
    return EC_JPEG_IMAGE;
  }
  PLT_JPEG_FRAME frame;
  if (!PltJpegQuery(static_cast<const u8*>(input), static_cast<u32>(got), &frame)) {
    JpgEndFileDecode(&d, false);
    ErrFatalF("Invalid PegasusQuery");
    return EC_JPEG_IMAGE;
  }
  if (frame.compression != PLT_JPEG_DCT) {
    JpgEndFileDecode(&d, false);
    ErrFatalF("Images must be JPEG compressed");
    return EC_JPEG_IMAGE;
  }
  // Refused before the decoder sizes its buffers from the header, and before the picture.
  if (!ImgFitsCeiling(frame.width, frame.height)) {
    JpgEndFileDecode(&d, false);
    ImgRefuseOversize(name, frame.width, frame.height);
    return EC_JPEG_IMAGE;
  }
  d.decoder = PltJpegOpenReader(JpgRefillFromFile, &d.file, static_cast<u8*>(input), JPG_INPUT_SIZE,
                                static_cast<u32>(got));
  if (!d.decoder) {
    JpgEndFileDecode(&d, false);
    ErrFatalF("Out of memory for pegasus get buffer");
    return EC_JPEG_IMAGE;
  }
  if (PltJpegStart(d.decoder) != PLT_JPEG_OK) {
    const i32 status = PltJpegStatus(d.decoder);
    JpgEndFileDecode(&d, false);
    ErrFatalF("Error %d in Pegasus", status);
    return EC_JPEG_IMAGE;
  }
  *width = PltJpegWidth(d.decoder);
  *height = PltJpegHeight(d.decoder);
  const u64 row_bytes = JpgRowBytes(*width), size = row_bytes * *height;
  void* out;
  // The decoder's size is the frame's, within the ceiling: so is the 16-bit copy's.
  if (size == 0 || !ImgFitsCeiling(*width, *height) ||
      MemAllocateMemory(static_cast<u32>(size), picture, &out, MID_IMGRD, 0)) {
    JpgEndFileDecode(&d, false);
    ErrFatalF("Out of memory for pegasus put buffer");
    return EC_JPEG_IMAGE;
  }
  *pitch = static_cast<u32>(row_bytes);
  const u32 strip = PltJpegStripRows(d.decoder);
  i32 result = PLT_JPEG_OK;
  for (u32 done = 0; result == PLT_JPEG_OK && done < *height;) {
    u32 rows = 0;
    result =
        PltJpegReadRows(d.decoder, static_cast<u8*>(out) + done * row_bytes, *pitch, strip, &rows);
    done += rows;
    SndPoll();
  }
  if (result == PLT_JPEG_OK) result = PltJpegFinish(d.decoder);
  if (result != PLT_JPEG_OK) {
    const i32 status = PltJpegStatus(d.decoder);
    JpgEndFileDecode(&d, false);
    ErrFatalF("Error %d in Pegasus", status);
    return EC_JPEG_IMAGE;
  }
  JpgEndFileDecode(&d, true);
  return 0;
}

// A decode under way that cannot go on: ended, then the fatal error.
i16 JpgStripFailure(i32 result, u16* state) {
  const i32 status = PltJpegStatus(jpg_strip);
  JpgStripAbandon();
  *state = JPG_STATE_DONE;
  if (result == PLT_JPEG_ENDED) {
    // The whole photo was in memory: the decoder cannot ask for more.
    char name[JPG_NAME_SIZE] = "";
    if (jpg_source_name) jpg_source_name(name, sizeof name);
    ErrFatalF("Shouldn't get here on %s", name);
  } else {
    ErrFatalF("Error %d in Pegasus", status);
  }
  return EC_JPEG_STRIP;
}
}  // namespace

void JpgStripAbandon() {
  PltJpegClose(jpg_strip);
  jpg_strip = nullptr;
  MemFreeMemory(&jpg_strip_buffer);
  if (jpg_strip_source) MemUnLockMemoryBlock(jpg_strip_source);
  jpg_strip_source = 0;
}

i16 JpgLoadFile(const char* name, MEMHANDLE* pixels, u16* width, u16* height) {
  JpgFirstUse();
  MEMHANDLE picture = 0;
  u32 w = 0, h = 0, pitch = 0;
  if (i16 status = JpgDecodeFileToBuffer(name, &picture, &w, &h, &pitch)) return status;
  // A frame header holds 16-bit sizes.
  *width = static_cast<u16>(w);
  *height = static_cast<u16>(h);
  const u64 size = u64{w} * h * jpg_bytes_per_pixel;
  u16 status = !ImgFitsCeiling(w, h) ? static_cast<u16>(EC_HEAP_ALLOC)
                                     : MemEnsureSize(pixels, static_cast<u32>(size));
  if (status == 0) {
    MemSetMemoryIDIfUnset(*pixels, MID_PEGG);
    void* out;
    void* in;
    if ((status = MemGetPointerFromID(*pixels, &out)) == 0 &&
        (status = MemGetPointerFromID(picture, &in)) == 0)
      JpgConvertRows(static_cast<const u8*>(in), pitch, w, h, static_cast<u8*>(out));
    else
      ErrFatal(status);
  }
  MemFreeMemory(&picture);
  return static_cast<i16>(status);
}

i16 JpgStripBegin(JPEG_SOURCE* source) {
  JpgFirstUse();
  // A decode its loader gave up on.
  JpgStripAbandon();
  void* block;
  if (u16 status = MemGetPointerFromID(source->block, &block)) return static_cast<i16>(status);
  if (source->length == 0 || source->length > MemGetSizeofMemoryBlock(source->block))
    return EC_JPEG_INIT;
  const u8* bytes = static_cast<const u8*>(block);
  PLT_JPEG_FRAME frame;
  if (!PltJpegQuery(bytes, source->length, &frame)) {
    ErrFatalF("Invalid PegasusQuery");
    return EC_JPEG_INIT;
  }
  // Strips go into a picture block of the photos' size.
  if (frame.compression != PLT_JPEG_DCT || frame.width != JPG_STRIP_WIDTH ||
      frame.height != JPG_STRIP_HEIGHT)
    return EC_JPEG_INIT;
  MemLockMemoryBlock(source->block);
  jpg_strip_source = source->block;
  jpg_strip = PltJpegOpenMemory(bytes, source->length);
  const i32 result = jpg_strip ? PltJpegStart(jpg_strip) : PLT_JPEG_FAILED;
  if (result == PLT_JPEG_OK) {
    jpg_strip_rows = PltJpegStripRows(jpg_strip);
    return 0;
  }
  const i32 status = jpg_strip ? PltJpegStatus(jpg_strip) : 0;
  JpgStripAbandon();
  if (result == PLT_JPEG_FAILED) ErrFatalF("Error %d in Pegasus", status);
  return EC_JPEG_INIT;
}

i16 JpgStripContinue(JPEG_TARGET* target, JPEG_SOURCE* source, u16* state) {
  (void)source;  // the decoder reads the block it was begun on
  void* picture;
  if (u16 status = MemGetPointerFromID(target->picture, &picture)) return static_cast<i16>(status);
  SndPoll();
  if (!jpg_strip) {
    *state = JPG_STATE_DONE;
    return EC_JPEG_STRIP;
  }
  const u32 width = PltJpegWidth(jpg_strip), pitch = width * 3;
  void* buffer;
  if (!jpg_strip_buffer) {
    if (MemAllocateMemory(jpg_strip_rows * pitch, &jpg_strip_buffer, &buffer, MID_PEGG, 0)) {
      JpgStripAbandon();
      *state = JPG_STATE_DONE;
      ErrFatalF("Out of space for put buffer");
      return EC_JPEG_STRIP;
    }
  } else if (u16 status = MemGetPointerFromID(jpg_strip_buffer, &buffer)) {
    return static_cast<i16>(status);
  }
  SndPoll();
  u32 rows = 0;
  i32 result = PltJpegReadRows(jpg_strip, static_cast<u8*>(buffer), pitch, jpg_strip_rows, &rows);
  SndPoll();
  const bool last = PltJpegRowsLeft(jpg_strip) == 0;
  if (result == PLT_JPEG_OK && last) {
    result = PltJpegFinish(jpg_strip);
    SndPoll();
  }
  if (result != PLT_JPEG_OK) return JpgStripFailure(result, state);
  const u64 bytes = u64{rows} * width * jpg_bytes_per_pixel;
  if (target->offset + bytes > MemGetSizeofMemoryBlock(target->picture)) {
    JpgStripAbandon();
    *state = JPG_STATE_DONE;
    return EC_JPEG_STRIP;
  }
  JpgConvertRows(static_cast<const u8*>(buffer), pitch, width, rows,
                 static_cast<u8*>(picture) + target->offset);
  target->offset += static_cast<u32>(bytes);
  if (last) {
    JpgStripAbandon();
    *state = JPG_STATE_DONE;
  } else {
    *state = JPG_STATE_STRIP;
  }
  return 0;
}

void JpgBuildGammaTable(u16 gamma) {
  if (!gamma) return;
  for (u32 i = 0; i < 256; ++i)
    jpg_gamma_table[i] = static_cast<u8>(std::pow(i / 255.0, 100.0 / gamma) * 255.9);
}

const u8* JpgGetGammaTable() { return jpg_gamma_table; }

void JpgSetSourceNameHook(JPG_SOURCE_NAME hook) { jpg_source_name = hook; }

void JpgResetModule() {
  // The memory manager's reset releases the blocks.
  PltJpegClose(jpg_strip);
  jpg_strip = nullptr;
  jpg_strip_source = jpg_strip_buffer = 0;
  jpg_strip_rows = 0;
  jpg_started = false;
  jpg_bytes_per_pixel = 2;
  jpg_gamma = 0;
  jpg_convert = nullptr;
  std::memset(jpg_gamma_table, 0, sizeof jpg_gamma_table);
}
