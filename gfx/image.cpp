/*
 * Reads pictures and animations from files into memory blocks, and scales, mirrors and overlays
 * pictures already in memory. A reader here loads the whole file into a temporary block, parses
 * the header, and compares the promised size with the bytes present and with the size ceiling
 * before it grows the caller's block. True-colour data then passes through ImgConvertPixel into
 * the 16-bit screen layout, while run-length palette pictures stay at one byte a pixel. The pixel
 * blocks belong to the caller, also after an error, when they and the header fields may be partly
 * filled.
 */
#include "gfx/image.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/bytes.h"
#include "core/display.h"
#include "core/error.h"
#include "core/files.h"
#include "core/memory.h"
#include "core/paths.h"
#include "core/soundhook.h"
#include "gfx/jpeg.h"
#include "gfx/screen.h"

namespace {
// Counted in pixels when converting or mirroring, but in bytes when ImgReadQgbAnim copies frames.
const u32 IMG_CHUNK = 10000;
const u8 TGA_TYPE_RAW = 2, TGA_TYPE_RLE = 10;
const u8 TGA_TOP_DOWN = 0x20;
const u8 TGA_RUN = 0x80;
const u8 PCX_RUN = 0xC0, PCX_RUN_COUNT = 0x3F;
const u32 PCX_LONGEST_RUN = 63;
const u32 TGA_LONGEST_PACKET = 128;

// Writes the low byte first, whatever the byte order of the machine.
void ImgWrite16(u8* p, u16 v) {
  p[0] = static_cast<u8>(v);
  p[1] = static_cast<u8>(v >> 8);
}
void ImgWrite32(u8* p, u32 v) {
  ImgWrite16(p, static_cast<u16>(v));
  ImgWrite16(p + 2, static_cast<u16>(v >> 16));
}

// A whole file in a temporary block, freed with the variable.
struct IMG_FILE {
  MEMHANDLE block = 0;
  const u8* data = nullptr;
  u32 size = 0;
  IMG_FILE() = default;
  // Copying is forbidden because two copies would free the same block.
  IMG_FILE(const IMG_FILE&) = delete;
  IMG_FILE& operator=(const IMG_FILE&) = delete;
  ~IMG_FILE() {
    if (block) MemFreeMemory(&block);
  }
};

u16 ImgReadWhole(const char* path, IMG_FILE* file) {
  // The file layer may write another drive letter into the name.
  std::vector<char> name(path, path + std::strlen(path) + 1);
  i16 handle;
  if (u16 status = FilOpen(&handle, name.data(), name.size(), FIL_READ | FIL_FATAL)) return status;
  i32 length = FilLength(handle);
  u16 status = 0;
  void* data = nullptr;
  // An empty file or a failed length query is refused here, so a negative length never reaches the
  // unsigned casts below.
  if (length <= 0) {
    status = EC_READ_FILE_NAMED;
  } else if ((status = MemAllocateMemory(static_cast<u32>(length), &file->block, &data, MID_IMGRD,
                                         0)) == 0) {
    // The block already belongs to the IMG_FILE at this point, so a short read needs no clean-up:
    // the destructor frees it.
    if (FilRead(handle, data, static_cast<u32>(length)) != length) status = EC_READ_FILE_NAMED;
    file->data = static_cast<const u8*>(data);
    file->size = static_cast<u32>(length);
  }
  FilClose(handle);
  return status;
}

// The file a reader opens: the name given, or the descriptor's name in its data path.
std::string ImgPathOf(const char* name, const IMAGE_DESC* desc) {
  if (name) return name;
  // The descriptor's name may fill its array without a terminator, hence the bounded length.
  return std::string(PthGetPath(desc->directory)) +
         std::string(desc->name, strnlen(desc->name, sizeof desc->name));
}

// Makes or grows a caller's block to size bytes, tagging it when it has no owner yet.
u16 ImgEnsureBlock(MEMHANDLE* handle, u64 size, u8 memory_id, u8** pointer) {
  // Sizes arrive in 64 bits and are refused here before the cast below could cut them to a small
  // number that seems to fit.
  if (size > 0xFFFFFFF0u) return EC_HEAP_ALLOC;
  if (u16 status = MemEnsureSize(handle, static_cast<u32>(size))) return status;
  MemSetMemoryIDIfUnset(*handle, memory_id);
  void* p;
  u16 status = MemGetPointerFromID(*handle, &p);
  *pointer = static_cast<u8*>(p);
  return status;
}

// Copied as bytes, because a byte pointer need not be aligned for a 16-bit store.
void ImgStorePixel(u8* out, u16 pixel) { std::memcpy(out, &pixel, sizeof pixel); }

// The readers always make pixels of the screen layout, 2 bytes each.
void ImgSetFormatBytes(IMAGE_DESC* desc) {
  desc->format =
      static_cast<u8>((desc->format & ~IMG_FORMAT_BYTES_MASK) | 2 << IMG_FORMAT_BYTES_SHIFT);
}

// count 24-bit pixels, stride bytes apart, into the screen layout, polling the sound between
// chunks.
void ImgConvertRun(const u8* source, u32 stride, u32 count, u8* out) {
  for (u32 done = 0; done < count; done += IMG_CHUNK) {
    // Skipped for the first chunk: 25,000 pixels are done as 10,000, 10,000 and 5,000 with two
    // polls between them.
    if (done) SndPoll();
    u32 end = std::min(count, done + IMG_CHUNK);
    for (u32 i = done; i < end; ++i) {
      const u8* p = source + static_cast<size_t>(i) * stride;
      ImgStorePixel(out + static_cast<size_t>(i) * 2, ImgConvertPixel(p[0], p[1], p[2]));
    }
  }
}

// True, after the fatal error, for a picture beyond the ceiling.
bool ImgOversized(const char* path, u32 width, u32 height) {
  if (ImgFitsCeiling(width, height)) return false;
  ImgRefuseOversize(path, width, height);
  return true;
}

// Finds the text anywhere in the name, not just at its end, and compares case exactly, so ".tga"
// does not match ".TGA".
bool ImgContains(const char* name, const char* extension) {
  return std::strstr(name, extension) != nullptr;
}

// Bytes a pixel of a window picture, from the low three bits of its format.
u32 ImgBitmapBytes(u8 format) {
  u8 code = format & 7;
  return code == 6 ? 2 : code == 7 ? 3 : 1;
}

// The run-length TGA pixel stream: count pixels in packets that may cross row ends but not
// the picture's end.
struct TGA_STREAM {
  const u8* data;
  u32 size, at;
  u32 source_bytes;
  u32 left;  // pixels of the picture still to come
  u32 packet = 0;
  bool repeat = false;
  const u8* pixel = nullptr;

  // The next source pixel, or null when the data is malformed.
  const u8* Next() {
    if (packet == 0) {
      if (at >= size) return nullptr;
      u8 header = data[at++];
      // The low seven bits hold the count less one. 0x83 is a run of 4 pixels that stores one, 3
      // bytes at 24 bits; 0x03 is 4 separate pixels in 12 bytes.
      packet = (header & 0x7F) + 1u;
      repeat = header & TGA_RUN;
      u32 bytes = repeat ? source_bytes : packet * source_bytes;
      // Checked before pixel is set, so a packet can neither overrun the picture nor the data. As
      // at never exceeds size, the subtraction cannot wrap.
      if (packet > left || bytes > size - at) return nullptr;
      pixel = data + at;
      // Moves past the whole packet at once; pixel alone then walks through it, or stays put in a
      // run.
      at += bytes;
    } else if (!repeat) {
      pixel += source_bytes;
    }
    --packet;
    --left;
    return pixel;
  }
};
}  // namespace

bool ImgFitsCeiling(u32 width, u32 height) {
  return width <= IMG_MAX_SIDE && height <= IMG_MAX_SIDE;
}

void ImgRefuseOversize(const char* path, u32 width, u32 height) {
  ErrFatalF("Picture %s is %u x %u pixels, larger than %u x %u", path, static_cast<unsigned>(width),
            static_cast<unsigned>(height), unsigned{IMG_MAX_SIDE}, unsigned{IMG_MAX_SIDE});
}

u16 ImgConvertPixel(u8 blue, u8 green, u8 red) {
  if (DspColourDepth == 15)
    return static_cast<u16>((red >> 3) << 10 | (green >> 3) << 5 | blue >> 3);
  return static_cast<u16>((red >> 3) << 11 | (green >> 2) << 5 | blue >> 3);
}

// Takes each field from its own byte offset, the last ending at byte 24, so padding in the struct
// plays no part. ImgStoreQgbHeader must use the same offsets.
void ImgParseQgbHeader(const u8* b, QGB_HEADER* h) {
  std::memcpy(h->tag, b, 3);
  h->stored_size = b[3];
  h->reserved1 = BytGetU16(b + 4);
  h->flags = BytGetU16(b + 6);
  h->width = BytGetU16(b + 8);
  h->height = BytGetU16(b + 10);
  h->frames = BytGetU16(b + 12);
  h->reserved2 = BytGetU16(b + 14);
  h->data_offset = BytGetU32(b + 16);
  h->data_end = BytGetU32(b + 20);
}

void ImgStoreQgbHeader(const QGB_HEADER& h, u8* b) {
  std::memcpy(b, h.tag, 3);
  b[3] = h.stored_size;
  ImgWrite16(b + 4, h.reserved1);
  ImgWrite16(b + 6, h.flags);
  ImgWrite16(b + 8, h.width);
  ImgWrite16(b + 10, h.height);
  ImgWrite16(b + 12, h.frames);
  ImgWrite16(b + 14, h.reserved2);
  ImgWrite32(b + 16, h.data_offset);
  ImgWrite32(b + 20, h.data_end);
}

i16 ImgLoadImage(const char* name, IMAGE_DESC* desc) {
  // Only the pixel-size bits of the format change. The TGA and QGB readers set them again, to 2
  // bytes, once they have a pixel block.
  desc->format = static_cast<u8>((desc->format & ~IMG_FORMAT_BYTES_MASK) |
                                 ScrGetBytesPerPixel() << IMG_FORMAT_BYTES_SHIFT);
  std::string own(desc->name, strnlen(desc->name, sizeof desc->name));
  const char* tested = name ? name : own.c_str();
  if (ImgContains(tested, ".P24") || ImgContains(tested, ".TGA")) return ImgReadTga(name, desc);
  if (ImgContains(tested, ".QGB")) return ImgReadQgb(name, desc);
  // Only a name passed in can choose JPEG; a descriptor's own name with this extension ends in the
  // error below.
  if (name && ImgContains(name, ".JPG")) return ImgReadJpeg(name, desc);
  ErrFatalF("Unsupported Image format - see QRV");
  return EC_TEXT;
}

i16 ImgReadTga(const char* name, IMAGE_DESC* desc) {
  std::string path = ImgPathOf(name, desc);
  IMG_FILE file;
  if (u16 status = ImgReadWhole(path.c_str(), &file)) return static_cast<i16>(status);
  if (file.size < TGA_HEADER_SIZE) return EC_READ_FILE_NAMED;
  const u8* h = file.data;
  const u8 type = h[2], bits = h[16];
  const u16 width = BytGetU16(h + 12), height = BytGetU16(h + 14);
  const bool top_down = h[17] & TGA_TOP_DOWN;
  // Set before the checks, so a refused file still changes the descriptor's size and flags.
  desc->width = width;
  desc->height = height;
  desc->flags = 0;
  // Only 24- and 32-bit true colour exists in this format's readers.
  if ((type != TGA_TYPE_RAW && type != TGA_TYPE_RLE) || (bits != 24 && bits != 32)) {
    ErrFatalF("Unknown TGA image type: %s", path.c_str());
    return EC_TEXT;
  }
  // Two 16-bit sides multiply to at most 4,294,836,225, which still fits 32 bits unsigned.
  const u32 source_bytes = bits / 8u, count = static_cast<u32>(width) * height;
  const u8* data = file.data + TGA_HEADER_SIZE;
  const u32 size = file.size - TGA_HEADER_SIZE;
  // Raw pixels must all be there; packets hold at most 128 pixels each.
  u64 least = type == TGA_TYPE_RAW
                  ? static_cast<u64>(count) * source_bytes
                  : (count + u64{TGA_LONGEST_PACKET} - 1) / TGA_LONGEST_PACKET * (1 + source_bytes);
  if (least > size) return EC_READ_FILE_NAMED;
  if (ImgOversized(path.c_str(), width, height)) return EC_TEXT;

  u8* pixels;
  u8* alpha = nullptr;
  if (u16 status = ImgEnsureBlock(&desc->pixels, u64{count} * 2, MID_IMGRD, &pixels))
    return static_cast<i16>(status);
  ImgSetFormatBytes(desc);
  // The fourth byte of each pixel goes into a separate plane of one byte a pixel, whose handle is
  // kept in mask.
  if (source_bytes == 4) {
    desc->flags = IMG_ALPHA;
    if (u16 status = ImgEnsureBlock(&desc->mask, count, MID_IMGRD, &alpha))
      return static_cast<i16>(status);
  }

  TGA_STREAM stream{data, size, 0, source_bytes, count};
  for (u32 r = 0; r < height; ++r) {
    SndPoll();
    // Unless the header bit says top-down, the file starts with the bottom row: in a picture 100
    // high the first stored row becomes row 99.
    u32 row = top_down ? r : height - 1 - r;
    for (u32 i = 0; i < width; ++i) {
      u32 at = row * width + i;
      // Raw pixels are found by index, but the packed stream can only move forward, so Next must
      // be called exactly once a pixel in file order. That is why the row is turned round on the
      // output side.
      const u8* p = type == TGA_TYPE_RAW ? data + static_cast<size_t>(r * width + i) * source_bytes
                                         : stream.Next();
      if (!p) return EC_READ_FILE_NAMED;
      ImgStorePixel(pixels + static_cast<size_t>(at) * 2, ImgConvertPixel(p[0], p[1], p[2]));
      if (alpha) alpha[at] = p[3];
    }
  }
  return 0;
}

i16 ImgReadQgb(const char* name, IMAGE_DESC* desc) {
  const std::string path = ImgPathOf(name, desc);
  IMG_FILE file;
  if (u16 status = ImgReadWhole(path.c_str(), &file)) return static_cast<i16>(status);
  if (file.size < QGB_HEADER_SIZE) return EC_READ_FILE_NAMED;
  QGB_HEADER h;
  ImgParseQgbHeader(file.data, &h);
  desc->width = h.width;
  desc->height = h.height;
  desc->flags = 0;
  const bool with_alpha = h.flags & QGB_ALPHA, constant = h.flags & QGB_CONSTALPHA;
  const u32 count = static_cast<u32>(h.width) * h.height;
  // Wraps to a huge value when data_end lies below data_offset. The test below refuses that case
  // before it uses range.
  const u64 range = static_cast<u64>(h.data_end) - h.data_offset;
  // Both kinds of alpha at once would put a level where the plane's handle belongs.
  if ((h.stored_size != 3 && h.stored_size != 4) || (with_alpha && constant) ||
      h.data_end < h.data_offset || QGB_HEADER_SIZE + u64{h.data_end} > file.size ||
      4 + u64{count} * h.stored_size + (with_alpha ? count : 0) > range)
    return EC_READ_FILE_NAMED;
  if (ImgOversized(path.c_str(), h.width, h.height)) return EC_TEXT;

  u8* alpha = nullptr;
  if (with_alpha) {
    desc->flags = IMG_ALPHA;
    if (u16 status = ImgEnsureBlock(&desc->mask, count, MID_IMGRD, &alpha))
      return static_cast<i16>(status);
  }
  u8* pixels;
  if (u16 status = ImgEnsureBlock(&desc->pixels, u64{count} * 2, MID_IMGRD, &pixels))
    return static_cast<i16>(status);
  ImgSetFormatBytes(desc);
  const u8* data = file.data + QGB_HEADER_SIZE + h.data_offset;
  if (constant) {
    // With constant alpha, mask is a level for the whole picture and no longer a handle; the flag
    // set next tells users which it is.
    desc->mask = data[0];
    desc->flags = IMG_CONSTALPHA;
  }
  const u8* stored = data + 4;
  if (alpha) std::memcpy(alpha, stored + static_cast<size_t>(count) * h.stored_size, count);
  for (u32 r = 0; r < h.height; ++r) {
    SndPoll();
    const size_t first = static_cast<size_t>(r) * h.width;
    for (u32 i = 0; i < h.width; ++i) {
      // Pixels stored in 4 bytes are stepped over whole, but only their first three bytes are
      // used.
      const u8* p = stored + (first + i) * h.stored_size;
      ImgStorePixel(pixels + (first + i) * 2, ImgConvertPixel(p[0], p[1], p[2]));
    }
  }
  return 0;
}

i16 ImgReadJpeg(const char* name, IMAGE_DESC* desc) {
  std::string path = ImgPathOf(name, desc);
  i16 status = JpgLoadFile(path.c_str(), &desc->pixels, &desc->width, &desc->height);
  desc->flags = 0;
  return status;
}

i16 ImgLoadPicture(const char* name, MEMHANDLE* pixels, u16* header) {
  // Receives the palette only to be dropped, but a file too short to hold its palette still fails.
  u8 palette[PCX_PALETTE_SIZE];
  return ImgLoadPictureEx(name, pixels, header, palette);
}

i16 ImgLoadPictureEx(const char* name, MEMHANDLE* pixels, u16* header, u8* palette) {
  // On this path the palette is left untouched and the pixels come out as 16-bit values, not
  // palette indices.
  if (ImgContains(name, ".P24") || ImgContains(name, ".TGA"))
    return ImgLoadTga24(name, pixels, header);
  IMG_FILE file;
  if (u16 status = ImgReadWhole(name, &file)) return static_cast<i16>(status);
  if (file.size < PCX_HEADER_SIZE) return EC_READ_FILE_NAMED;
  // The caller's header must have room for eight words. Words 4 and 5 arrive as the last column
  // and row, and are replaced below by width and height.
  for (u32 i = 0; i < 8; ++i) header[i] = BytGetU16(file.data + 2 * i);
  // The picture starts at (0, 0); an odd width is made even.
  const u32 width = (header[4] + 2u) & ~1u, height = header[5] + 1u;
  // A last column or row of 65,535 would make a size of 65,536, which the 16-bit header words
  // cannot hold.
  if (width > 0xFFFF || height > 0xFFFF) return EC_READ_FILE_NAMED;
  header[4] = static_cast<u16>(width);
  header[5] = static_cast<u16>(height);
  const u8* data = file.data + PCX_HEADER_SIZE;
  const u32 size = file.size - PCX_HEADER_SIZE;
  // A byte gives at most one run of 63 pixels: data this short cannot fill the rows.
  if (u64{height} * ((width + PCX_LONGEST_RUN - 1) / PCX_LONGEST_RUN) > size)
    return EC_SCREEN_WIDTH;
  if (ImgOversized(name, width, height)) return EC_TEXT;

  u8* out;
  if (u16 status = ImgEnsureBlock(pixels, u64{width} * height, MID_SCREEN, &out))
    return static_cast<i16>(status);
  u32 at = 0;
  for (u32 r = 0; r < height; ++r, out += width) {
    SndPoll();
    // Runs never reach past the row's end.
    for (u32 x = 0; x < width;) {
      if (at >= size) return EC_SCREEN_WIDTH;
      u8 byte = data[at++];
      u32 run = 1;
      // A byte of exactly 0xC0 is taken as a plain pixel; as a run it would have length 0. 0xC5
      // followed by 0x20 gives five pixels of 0x20, and a pixel value above 0xC0 has to be stored
      // as a run, even a single one.
      if (byte > PCX_RUN) {
        run = byte & PCX_RUN_COUNT;
        if (at >= size || x + run > width) return EC_SCREEN_WIDTH;
        byte = data[at++];
      }
      std::memset(out + x, byte, run);
      x += run;
    }
  }
  // One byte, then the palette.
  if (u64{at} + 1 + PCX_PALETTE_SIZE > size) return EC_READ_FILE_NAMED;
  // Looked for straight after the last pixel data used, not counted back from the end of the file.
  // Dividing by 4 brings the components from 0-255 to 0-63.
  for (u32 i = 0; i < PCX_PALETTE_SIZE; ++i) palette[i] = data[at + 1 + i] / 4;
  return 0;
}

i16 ImgLoadTga24(const char* name, MEMHANDLE* pixels, u16* header) {
  IMG_FILE file;
  if (u16 status = ImgReadWhole(name, &file)) return static_cast<i16>(status);
  if (file.size < TGA_HEADER_SIZE) return EC_READ_FILE_NAMED;
  const u16 width = BytGetU16(file.data + 12), height = BytGetU16(file.data + 14);
  // Only words 4 and 5 of the header are written here; the others stay as the caller had them.
  header[4] = width;
  header[5] = height;
  const u32 count = static_cast<u32>(width) * height;
  if (u64{count} * 3 > file.size - TGA_HEADER_SIZE) return EC_READ_FILE_NAMED;
  if (ImgOversized(name, width, height)) return EC_TEXT;
  u8* out;
  if (u16 status = ImgEnsureBlock(pixels, u64{count} * 2, MID_SCREEN, &out))
    return static_cast<i16>(status);
  const u8* row = file.data + TGA_HEADER_SIZE;
  for (u32 r = 0; r < height; ++r, row += static_cast<size_t>(width) * 3) {
    SndPoll();
    // Rows are written from the bottom of the picture upwards, since the first one in the file is
    // the lowest.
    ImgConvertRun(row, 3, width, out + static_cast<size_t>(height - 1 - r) * width * 2);
  }
  return 0;
}

i16 ImgLoadAnim(const char* name, MEMHANDLE* pixels, ANIM_HEADER* header) {
  const u16 screen_bytes = ScrGetBytesPerPixel();
  if (ImgContains(name, ".QGB")) {
    QGB_HEADER q{};
    q.stored_size = static_cast<u8>(screen_bytes);
    i16 status = ImgReadQgbAnim(name, pixels, &q);
    *header = ANIM_HEADER{q.width, q.height, q.frames,
                          screen_bytes == 2 ? ANM_FORMAT_16BIT : ANM_FORMAT_24BIT};
    return status;
  }
  IMG_FILE file;
  if (u16 status = ImgReadWhole(name, &file)) return static_cast<i16>(status);
  if (file.size < ANM_HEADER_SIZE) return EC_READ_FILE_NAMED;
  *header = ANIM_HEADER{BytGetU16(file.data), BytGetU16(file.data + 2), BytGetU16(file.data + 4),
                        file.data[6]};
  // Three 16-bit factors can exceed 32 bits, so the product is kept in 64 bits until it has been
  // compared with the file size.
  const u64 count = u64{header->width} * header->height * header->frames;
  const bool wide = header->format == ANM_FORMAT_24BIT;
  if (count * (wide ? 3 : 2) > file.size - ANM_HEADER_SIZE) return EC_READ_FILE_NAMED;
  if (ImgOversized(name, header->width, header->height)) return EC_TEXT;
  u8* out;
  if (u16 status = ImgEnsureBlock(pixels, count * 2, MID_SCREEN, &out))
    return static_cast<i16>(status);
  const u8* data = file.data + ANM_HEADER_SIZE;
  if (wide) {
    // The cast loses nothing: the check above keeps count below the file size, itself a 32-bit
    // number.
    ImgConvertRun(data, 3, static_cast<u32>(count), out);
    // The header now describes the pixels in memory, no longer those in the file.
    header->format = ANM_FORMAT_16BIT;
  } else {
    std::memcpy(out, data, static_cast<size_t>(count) * 2);
  }
  return 0;
}

i16 ImgReadQgbAnim(const char* name, MEMHANDLE* pixels, QGB_HEADER* header) {
  IMG_FILE file;
  if (u16 status = ImgReadWhole(name, &file)) return static_cast<i16>(status);
  if (file.size < QGB_HEADER_SIZE) return EC_READ_FILE_NAMED;
  ImgParseQgbHeader(file.data, header);
  if (header->flags & (QGB_ALPHA | QGB_REFUSED_IN_STRIPS | QGB_CONSTALPHA)) {
    ErrFatalF("Transparent animated QGB files aren't handled yet");
    return EC_TEXT;
  }
  const u32 screen_bytes = ScrGetBytesPerPixel(), stored = header->stored_size;
  const u32 count = static_cast<u32>(header->width) * header->height;
  const u64 frame_on_file = u64{count} * stored;
  // Stored pixels are the screen's own or 24-bit ones (of 3 bytes or more).
  if ((stored != screen_bytes && stored < 3) ||
      QGB_HEADER_SIZE + u64{header->data_offset} + header->frames * (4 + frame_on_file) > file.size)
    return EC_READ_FILE_NAMED;
  if (ImgOversized(name, header->width, header->height)) return EC_TEXT;
  u8* out;
  const u64 frame_in_memory = u64{count} * screen_bytes;
  if (u16 status = ImgEnsureBlock(pixels, frame_in_memory * header->frames, MID_IMGRD, &out))
    return static_cast<i16>(status);
  const u8* frame = file.data + QGB_HEADER_SIZE + header->data_offset;
  // The source steps over the 4 bytes before each frame, while in memory the frames lie directly
  // one after another.
  for (u32 f = 0; f < header->frames; ++f, frame += 4 + frame_on_file, out += frame_in_memory) {
    if (stored == screen_bytes) {
      for (u64 done = 0; done < frame_in_memory; done += IMG_CHUNK) {
        SndPoll();
        std::memcpy(out + done, frame + 4 + done, std::min<u64>(IMG_CHUNK, frame_in_memory - done));
      }
    } else {
      SndPoll();
      // The stored size serves as the stride, so bytes beyond the third of a pixel are passed
      // over.
      ImgConvertRun(frame + 4, stored, count, out);
    }
  }
  return 0;
}

i16 ImgScaleBitmap(const BITMAP_INFO* src, BITMAP_INFO* dst) {
  // The old target block goes before the source is read, so src and dst must not share one. The
  // caller sets the new width and height in dst beforehand; the pixel size comes from src alone.
  if (dst->pixels) MemFreeMemory(&dst->pixels);
  const u32 bytes = ImgBitmapBytes(src->format);
  void* target;
  if (u16 status = MemAllocateMemory(static_cast<u32>(dst->width) * dst->height * bytes,
                                     &dst->pixels, &target, MID_SCREEN, 0))
    return static_cast<i16>(status);
  void* source;
  if (u16 status = MemGetPointerFromID(src->pixels, &source)) return static_cast<i16>(status);
  std::vector<u32> columns(dst->width);
  // Picks source columns without blending: 4 columns stretched to 8 give 0, 0, 1, 1, 2, 2, 3, 3,
  // and 8 shrunk to 4 give 0, 2, 4, 6. The table saves repeating the division for each row.
  for (u32 i = 0; i < dst->width; ++i) columns[i] = i * src->width / dst->width;
  const u8* from = static_cast<const u8*>(source);
  u8* to = static_cast<u8*>(target);
  for (u32 r = 0; r < dst->height; ++r) {
    SndPoll();
    const u8* row = from + static_cast<size_t>(r * src->height / dst->height) * src->width * bytes;
    for (u32 i = 0; i < dst->width; ++i, to += bytes)
      std::memcpy(to, row + columns[i] * bytes, bytes);
  }
  return 0;
}

// Reverses the order of count pixels, into dst or in place when dst is null. Given one row it
// mirrors left to right; given a whole picture it turns it by 180 degrees.
void ImgMirrorPixels(u8* src, u8* dst, u32 count) {
  const size_t bytes = ScrGetBytesPerPixel();
  u8 held[4];
  // In place, each step swaps a pair, so half the count is enough: 5 pixels need 2 swaps and the
  // middle one stays. Running on to the end would swap everything back.
  u32 steps = dst ? count : count / 2;
  for (u32 i = 0; i < steps; ++i) {
    if (i % IMG_CHUNK == 0 && i) SndPoll();
    u8* a = src + i * bytes;
    u8* b = src + (count - 1 - i) * bytes;
    if (dst) {
      std::memcpy(dst + i * bytes, b, bytes);
    } else {
      std::memcpy(held, a, bytes);
      std::memcpy(a, b, bytes);
      std::memcpy(b, held, bytes);
    }
  }
}

i16 ScrCompositeImages(BITMAP_INFO* dst, const BITMAP_INFO* src, i16 x, i16 y) {
  // The pixel size is taken from src and used for both pictures, so dst must have the same one.
  const u32 bytes = ImgBitmapBytes(src->format);
  if (bytes == 1) {
    ErrFatalF("ScrCompositeImages doesn't handle 8 bit images");
    return 0;
  }
  void *to, *from;
  if (u16 status = MemGetPointerFromID(dst->pixels, &to)) return static_cast<i16>(status);
  if (u16 status = MemGetPointerFromID(src->pixels, &from)) return static_cast<i16>(status);
  u8 key[3] = {0xFF, 0x00, 0xFF};  // magenta of 24-bit pixels: blue, green, red
  // Only the first two bytes are replaced, in the order they have in memory, so that the byte
  // comparison below matches stored 16-bit pixels.
  if (bytes == 2) std::memcpy(key, &DspColourKey, 2);
  // Only the part of src that falls inside dst is copied.
  const i32 left = std::max(0, -x), top = std::max(0, -y);
  const i32 right = std::min<i32>(src->width, dst->width - x);
  const i32 bottom = std::min<i32>(src->height, dst->height - y);
  for (i32 r = top; r < bottom; ++r) {
    SndPoll();
    const u8* s =
        static_cast<const u8*>(from) + (static_cast<size_t>(r) * src->width + left) * bytes;
    u8* d = static_cast<u8*>(to) + (static_cast<size_t>(r + y) * dst->width + left + x) * bytes;
    for (i32 i = left; i < right; ++i, s += bytes, d += bytes)
      if (std::memcmp(s, key, bytes) != 0) std::memcpy(d, s, bytes);
  }
  return 0;
}

void ScrFreeImage(IMAGE_DESC* desc) {
  if (desc->pixels) MemFreeMemory(&desc->pixels);
  // Mask is a handle only under IMG_ALPHA; with constant alpha it is a level and must not be
  // passed to the memory manager.
  if ((desc->flags & IMG_ALPHA) && desc->mask) MemFreeMemory(&desc->mask);
}
