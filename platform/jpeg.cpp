#include "platform/jpeg.h"

#include <csetjmp>
#include <cstddef>
#include <cstdio>
// clang-format off
#include <jpeglib.h>
#include <jerror.h>
// clang-format on

// Every call into libjpeg is made under a setjmp of its own: its error exit jumps back there,
// so none of these functions keeps objects with destructors or changes locals between the
// setjmp and the calls.
struct PLT_JPEG {
  jpeg_decompress_struct cinfo;
  jpeg_error_mgr errors;
  std::jmp_buf jump;
  // Memory: the whole stream.
  const u8* data;
  u32 data_size;
  // Reader: the refill callback and its buffer.
  jpeg_source_mgr source;
  PLT_JPEG_READ read;
  void* user;
  u8* buffer;
  u32 buffer_size;
  u32 held;
  bool ended;  // the stream ran out and libjpeg padded it
  i32 status;
};

namespace {
const u8 PLT_JPEG_MARKER = 0xFF;
const u8 PLT_JPEG_SOI = 0xD8, PLT_JPEG_EOI_MARKER = 0xD9, PLT_JPEG_SOS = 0xDA;
const u8 PLT_JPEG_TEM = 0x01, PLT_JPEG_RST0 = 0xD0, PLT_JPEG_RST7 = 0xD7;
// jpeg_read_scanlines gives at most a few rows a call.
const u32 PLT_JPEG_ROWS_A_CALL = 16;

PLT_JPEG* PltJpegOf(j_common_ptr cinfo) { return static_cast<PLT_JPEG*>(cinfo->client_data); }

[[noreturn]] void PltJpegErrorExit(j_common_ptr cinfo) {
  PLT_JPEG* d = PltJpegOf(cinfo);
  if (d->status == 0) d->status = -cinfo->err->msg_code;
  std::longjmp(d->jump, 1);
}

// Warnings are counted; the end of the data is remembered. Nothing is printed.
void PltJpegEmitMessage(j_common_ptr cinfo, int level) {
  if (level >= 0) return;
  ++cinfo->err->num_warnings;
  PLT_JPEG* d = PltJpegOf(cinfo);
  if (cinfo->err->msg_code == JWRN_JPEG_EOF && !d->ended) {
    d->ended = true;
    if (d->status == 0) d->status = -JWRN_JPEG_EOF;
  }
}

void PltJpegOutputMessage(j_common_ptr cinfo) { (void)cinfo; }

void PltJpegInitSource(j_decompress_ptr cinfo) { (void)cinfo; }
void PltJpegTermSource(j_decompress_ptr cinfo) { (void)cinfo; }

// As libjpeg's own sources do at the end of the data: a warning and a made-up end marker.
boolean PltJpegFillFromReader(j_decompress_ptr cinfo) {
  PLT_JPEG* d = PltJpegOf(reinterpret_cast<j_common_ptr>(cinfo));
  i32 got = d->read(d->user, d->buffer, d->buffer_size);
  if (got < 0) {
    d->status = PLT_JPEG_READ_FAILED;
    ERREXIT(cinfo, JERR_FILE_READ);
  }
  if (got == 0) {
    WARNMS(cinfo, JWRN_JPEG_EOF);
    d->buffer[0] = PLT_JPEG_MARKER;
    d->buffer[1] = JPEG_EOI;
    got = 2;
  }
  d->source.next_input_byte = d->buffer;
  d->source.bytes_in_buffer = static_cast<size_t>(got);
  return TRUE;
}

void PltJpegSkipFromReader(j_decompress_ptr cinfo, long count) {
  PLT_JPEG* d = PltJpegOf(reinterpret_cast<j_common_ptr>(cinfo));
  if (count <= 0) return;
  size_t left = static_cast<size_t>(count);
  while (left > d->source.bytes_in_buffer) {
    left -= d->source.bytes_in_buffer;
    PltJpegFillFromReader(cinfo);
  }
  d->source.next_input_byte += left;
  d->source.bytes_in_buffer -= left;
}

PLT_JPEG* PltJpegCreate() {
  PLT_JPEG* d = new PLT_JPEG{};
  d->cinfo.err = jpeg_std_error(&d->errors);
  d->errors.error_exit = PltJpegErrorExit;
  d->errors.emit_message = PltJpegEmitMessage;
  d->errors.output_message = PltJpegOutputMessage;
  d->cinfo.client_data = d;
  if (setjmp(d->jump)) {
    jpeg_destroy_decompress(&d->cinfo);
    delete d;
    return nullptr;
  }
  jpeg_create_decompress(&d->cinfo);
  return d;
}

i32 PltJpegFailure(const PLT_JPEG* d) { return d->ended ? PLT_JPEG_ENDED : PLT_JPEG_FAILED; }
}  // namespace

bool PltJpegQuery(const u8* bytes, u32 size, PLT_JPEG_FRAME* frame) {
  if (size < 2 || bytes[0] != PLT_JPEG_MARKER || bytes[1] != PLT_JPEG_SOI) return false;
  u32 at = 2;
  for (;;) {
    // Like libjpeg, skip stray bytes and fill bytes before a marker.
    while (at < size && bytes[at] != PLT_JPEG_MARKER) ++at;
    while (at < size && bytes[at] == PLT_JPEG_MARKER) ++at;
    if (at >= size) return false;
    const u8 marker = bytes[at++];
    if (marker == PLT_JPEG_TEM || (marker >= PLT_JPEG_RST0 && marker <= PLT_JPEG_RST7)) continue;
    if (marker == PLT_JPEG_SOI || marker == PLT_JPEG_EOI_MARKER || marker == PLT_JPEG_SOS)
      return false;
    if (size - at < 2) return false;
    const u32 length = static_cast<u32>(bytes[at] << 8 | bytes[at + 1]);
    if (length < 2) return false;
    // Frame headers: every marker from 0xC0 to 0xCF but the table markers 0xC4, 0xC8, 0xCC.
    if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
      if (length < 8 || size - at < 8) return false;
      const u8* f = bytes + at + 2;
      frame->height = static_cast<u32>(f[1] << 8 | f[2]);
      frame->width = static_cast<u32>(f[3] << 8 | f[4]);
      frame->bits_per_pixel = static_cast<u16>(f[0] * f[5]);
      const u8 kind = marker & 0x0F;
      frame->compression =
          kind == 3 || kind == 11 ? PLT_JPEG_LOSSLESS
          : kind == 5 || kind == 6 || kind == 7 || kind == 13 || kind == 14 || kind == 15
              ? PLT_JPEG_HIERARCHICAL
              : PLT_JPEG_DCT;
      return true;
    }
    if (size - at < length) return false;
    at += length;
  }
}

PLT_JPEG* PltJpegOpenMemory(const u8* data, u32 size) {
  PLT_JPEG* d = PltJpegCreate();
  if (!d) return nullptr;
  d->data = data;
  d->data_size = size;
  return d;
}

PLT_JPEG* PltJpegOpenReader(PLT_JPEG_READ read, void* user, u8* buffer, u32 size, u32 held) {
  if (size < 2 || held > size) return nullptr;
  PLT_JPEG* d = PltJpegCreate();
  if (!d) return nullptr;
  d->read = read;
  d->user = user;
  d->buffer = buffer;
  d->buffer_size = size;
  d->held = held;
  d->source.init_source = PltJpegInitSource;
  d->source.fill_input_buffer = PltJpegFillFromReader;
  d->source.skip_input_data = PltJpegSkipFromReader;
  d->source.resync_to_restart = jpeg_resync_to_restart;
  d->source.term_source = PltJpegTermSource;
  d->source.next_input_byte = buffer;
  d->source.bytes_in_buffer = held;
  d->cinfo.src = &d->source;
  return d;
}

void PltJpegClose(PLT_JPEG* decoder) {
  if (!decoder) return;
  jpeg_destroy_decompress(&decoder->cinfo);
  delete decoder;
}

i32 PltJpegStart(PLT_JPEG* d) {
  if (setjmp(d->jump)) return PltJpegFailure(d);
  if (!d->read) jpeg_mem_src(&d->cinfo, d->data, d->data_size);
  jpeg_read_header(&d->cinfo, TRUE);
  if (d->ended) return PLT_JPEG_ENDED;
  d->cinfo.out_color_space = JCS_EXT_BGR;
  jpeg_start_decompress(&d->cinfo);
  return d->ended ? PLT_JPEG_ENDED : PLT_JPEG_OK;
}

u32 PltJpegWidth(const PLT_JPEG* d) { return d->cinfo.output_width; }
u32 PltJpegHeight(const PLT_JPEG* d) { return d->cinfo.output_height; }
u32 PltJpegStripRows(const PLT_JPEG* d) {
  return static_cast<u32>(d->cinfo.max_v_samp_factor * d->cinfo.min_DCT_scaled_size);
}
u32 PltJpegRowsLeft(const PLT_JPEG* d) { return d->cinfo.output_height - d->cinfo.output_scanline; }

i32 PltJpegReadRows(PLT_JPEG* d, u8* out, u32 pitch, u32 count, u32* rows) {
  *rows = 0;
  if (setjmp(d->jump)) return PltJpegFailure(d);
  while (*rows < count && d->cinfo.output_scanline < d->cinfo.output_height) {
    JSAMPROW pointers[PLT_JPEG_ROWS_A_CALL];
    u32 asked = count - *rows;
    if (asked > PLT_JPEG_ROWS_A_CALL) asked = PLT_JPEG_ROWS_A_CALL;
    for (u32 i = 0; i < asked; ++i) pointers[i] = out + static_cast<size_t>(*rows + i) * pitch;
    const JDIMENSION got = jpeg_read_scanlines(&d->cinfo, pointers, asked);
    // Only a source that suspends gets no row, and neither of these does.
    if (got == 0) ERREXIT(&d->cinfo, JERR_CANT_SUSPEND);
    *rows += got;
    if (d->ended) return PLT_JPEG_ENDED;
  }
  return PLT_JPEG_OK;
}

i32 PltJpegFinish(PLT_JPEG* d) {
  if (setjmp(d->jump)) return PltJpegFailure(d);
  jpeg_finish_decompress(&d->cinfo);
  return d->ended ? PLT_JPEG_ENDED : PLT_JPEG_OK;
}

i32 PltJpegStatus(const PLT_JPEG* d) { return d->status; }
