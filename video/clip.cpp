/*
 * Keeps the single open clip in one static record and turns its coded frames into screen colours.
 * VidReadClipStart works through the file in order, from header to decoding tree, and stops where
 * the frame data begin; its caller then loads those data and sets the open flag. After that
 * VidDecodeFramePixels finds a frame's block through the table, decodes it into the frame buffer
 * and swaps the symbols there for palette colours. The record holds memory handles, looked up
 * again at each use, and the closing functions free them and restore the empty record.
 */
#include "video/clip.h"

#include <cstring>

#include "core/display.h"
#include "core/error.h"
#include "core/files.h"
#include "core/memory.h"
#include "core/soundhook.h"
#include "video/huffman.h"

namespace {
// The -1 is the file field, whose idle value cannot be 0 because VidFreeClipBlocks closes a file
// number of 0 or more.
const VID_CLIP vid_closed = {0, 0, 0, {}, 0, 0, 0, 0, 0, 0, 0, -1, 0, 0, {0, 0, 0}, 0, 0, 0};
VID_CLIP vid_clip = vid_closed;

u16 VidRead16(const u8* p) { return static_cast<u16>(p[0] | p[1] << 8); }
u32 VidRead32(const u8* p) {
  return static_cast<u32>(p[0]) | static_cast<u32>(p[1]) << 8 | static_cast<u32>(p[2]) << 16 |
         static_cast<u32>(p[3]) << 24;
}
void VidWrite16(u8* p, u16 v) {
  p[0] = static_cast<u8>(v);
  p[1] = static_cast<u8>(v >> 8);
}

// A new MID_VID block; null after the fatal error of a failed allocation, which first closes
// the clip.
u8* VidAllocate(u32 size, MEMHANDLE* block) {
  void* pointer = nullptr;
  const u16 status = MemAllocateMemory(size, block, &pointer, MID_VID, 0);
  if (status == 0) return static_cast<u8*>(pointer);
  VidClose();
  ErrFatal(status);
  return nullptr;
}

// A new MID_VID block read from the file; false when the file ends first.
bool VidReadBlock(i16 file, u32 size, MEMHANDLE* block, u8** bytes) {
  *bytes = VidAllocate(size, block);
  // After a short read the block stays allocated in *block, and freeing it is left to whoever owns
  // that handle.
  return *bytes && FilRead(file, *bytes, size) == static_cast<i32>(size);
}

// Bounds the header before anything is sized or divided by it. The frame buffer stays within 640 x
// 480 x 2 = 614400 bytes, entries is a divisor in VidExpandPalette and step is one in
// VidSeekFrame.
bool VidHeaderShowable(const QVF_HEADER& h) {
  return h.width >= 1 && h.width <= VID_MAX_WIDTH && h.height >= 1 && h.height <= VID_MAX_HEIGHT &&
         h.entries >= 1 && h.step >= 1 && h.frames >= 1;
}

// End offsets that never go back, each block at least a header long, the last within the data.
bool VidFrameTableValid(const u8* table, u16 frames, u32 data_size) {
  // 64 bits wide, so adding the header size cannot wrap for an end near the u32 limit. With
  // 16-byte headers, ends of 40 and 60 pass, while 40 and 50 fail because 50 < 56.
  u64 previous = 0;
  for (u32 n = 0; n < frames; ++n) {
    const u32 end = VidRead32(table + 4 * n);
    if (end < previous + HUF_HEADER_SIZE) return false;
    previous = end;
  }
  // Bytes after the last block are accepted; only an end beyond the data is refused.
  return previous <= data_size;
}

// The clip's tree, within the left bytes of the file: its header and data read and the tree
// loaded; the bytes it took.
bool VidReadTree(i16 file, u64 left, u64* used) {
  u8 header[HUF_HEADER_SIZE];
  if (left < HUF_HEADER_SIZE || FilRead(file, header, HUF_HEADER_SIZE) != HUF_HEADER_SIZE)
    return false;
  const u32 size = HufHeaderSize(header);
  if (size == 0 || size > left - HUF_HEADER_SIZE) return false;
  MEMHANDLE data = 0;
  u8* bytes = nullptr;
  const bool loaded = VidReadBlock(file, size, &data, &bytes) && HufLoadTree(data, header) == 0;
  // Freed whether or not the tree loaded, since nothing else holds this handle.
  MemFreeMemory(&data);
  *used = HUF_HEADER_SIZE + u64{size};
  return loaded;
}

template <class T>
T* VidPointer(MEMHANDLE block) {
  void* pointer = nullptr;
  MemGetPointerFromID(block, &pointer);
  return static_cast<T*>(pointer);
}

// The frame buffer's symbols as colours, row by row, polling the sound after each row.
void VidExpandPalette(u16* pixels) {
  const QVF_HEADER& h = vid_clip.header;
  const u16* palette = VidPointer<u16>(vid_clip.palette);
  // Set once per frame, so with method 770 the steps run on from the end of one row into the next.
  // With 256 entries, index 250 and a step of 10 give 260 % 256 = 4.
  u32 index = 0;
  for (i32 row = 0; row < h.height; ++row) {
    u16* p = pixels + static_cast<u32>(row) * static_cast<u32>(h.width);
    for (i32 column = 0; column < h.width; ++column) {
      // The modulo needs at least one entry, which the header check guarantees; the plain index
      // relies on the symbol count test in VidReadClipStart.
      if (h.method == VID_METHOD_INDEX_STEPS)
        index = (index + p[column]) % h.entries;
      else
        index = p[column];
      // The colour overwrites its symbol in the same buffer, so a frame must be decoded again
      // before it can be expanded again.
      p[column] = palette[index];
    }
    SndPoll();
  }
}

// The frame's fatal errors.
u16 VidFrameFatal(const char* text) {
  ErrFatalF("%s", text);
  return EC_DECRUSHER;
}
}  // namespace

void VidParseQvfHeader(const u8* bytes, QVF_HEADER* header) {
  header->method = VidRead16(bytes + 2);
  header->frames = VidRead16(bytes + 4);
  // A stored size of 0x8000 or more turns negative here and then fails the size check.
  header->width = static_cast<i16>(VidRead16(bytes + 6));
  header->height = static_cast<i16>(VidRead16(bytes + 8));
  header->entries = VidRead16(bytes + 10);
  header->step = VidRead16(bytes + 12);
}

void VidStoreQvfHeader(const QVF_HEADER& header, u8* bytes) {
  std::memset(bytes, 0, QVF_HEADER_SIZE);
  VidWrite16(bytes + 2, header.method);
  VidWrite16(bytes + 4, header.frames);
  VidWrite16(bytes + 6, static_cast<u16>(header.width));
  VidWrite16(bytes + 8, static_cast<u16>(header.height));
  VidWrite16(bytes + 10, header.entries);
  VidWrite16(bytes + 12, header.step);
}

u16 VidColourTo555(u16 c) {
  // The low five bits stay, and the two fields above the dropped bit 5 move down one place: 0xFFFF
  // becomes 0x7FFF, and 0x0020 becomes 0.
  return static_cast<u16>((c & 0x1F) | ((c & 0x7C0) >> 1) | ((c & 0xF800) >> 1));
}

VID_CLIP* VidGetClip() { return &vid_clip; }

u16 VidReadClipStart(i16 file) {
  VID_CLIP& c = vid_clip;
  // Stored before the first check, so that VidClose can find and close the file after an early
  // return.
  c.file = file;
  const i32 length = FilLength(file);
  u8 bytes[QVF_HEADER_SIZE];
  if (length < static_cast<i32>(QVF_HEADER_SIZE) ||
      FilRead(file, bytes, QVF_HEADER_SIZE) != QVF_HEADER_SIZE)
    return EC_OPEN_FAILED;
  VidParseQvfHeader(bytes, &c.header);
  const QVF_HEADER& h = c.header;
  if (!VidHeaderShowable(h)) return EC_OPEN_FAILED;
  // The bytes before the tree's header: 256 entries and 100 frames give 32 + 512 + 400 = 944.
  const u64 start = QVF_HEADER_SIZE + u64{h.entries} * 2 + u64{h.frames} * 4;
  if (start > static_cast<u64>(length)) return EC_OPEN_FAILED;

  u8* palette = nullptr;
  u8* table = nullptr;
  u64 tree = 0;
  // The order of these calls is the order of the parts in the file, as each read goes on where the
  // last one ended.
  if (!VidAllocate(static_cast<u32>(h.width * h.height) * 2, &c.pixels) ||
      !VidReadBlock(file, u32{h.entries} * 2, &c.palette, &palette) ||
      !VidReadBlock(file, u32{h.frames} * 4, &c.table, &table) ||
      !VidReadTree(file, static_cast<u64>(length) - start, &tree))
    return EC_OPEN_FAILED;
  // Converted once here, so that VidExpandPalette can copy entries unchanged at either depth.
  if (DspColourDepth == 15)
    for (u32 i = 0; i < h.entries; ++i)
      VidWrite16(palette + 2 * i, VidColourTo555(VidRead16(palette + 2 * i)));
  c.data_size = static_cast<u32>(static_cast<u64>(length) - start - tree);
  if (!VidFrameTableValid(table, h.frames, c.data_size)) return EC_OPEN_FAILED;
  // Plain indices look their symbols up in the palette.
  if (h.method != VID_METHOD_INDEX_STEPS && HufGetSymbolCount() > h.entries) return EC_OPEN_FAILED;
  return 0;
}

u16 VidDecodeFramePixels(u16 frame) {
  const VID_CLIP& c = vid_clip;
  // These cases also return 0, with the frame buffer left as it was.
  if (!c.open || frame >= c.header.frames) return 0;
  const u8* table = VidPointer<u8>(c.table);
  // The table holds only ends, so a block starts where the one before it ended: ends of 40 and 100
  // put frame 1 at bytes 40 to 99.
  const u32 start = frame ? VidRead32(table + 4 * (frame - 1)) : 0;
  const u32 end = VidRead32(table + 4 * frame);
  const u8* block = VidPointer<u8>(c.data) + start;
  const u32 pixel_bytes = static_cast<u32>(c.header.width * c.header.height) * 2;
  if (HufHeaderSize(block) != pixel_bytes)
    return VidFrameFatal("A huffman frame block has a frame size mismatch\n");
  // Cannot wrap, because VidFrameTableValid demanded room for a header between ends. A block of 60
  // bytes with its 16-byte header leaves 44.
  const u32 coded = end - start - HUF_HEADER_SIZE;
  if (coded == 0) return VidFrameFatal("A huffman frame block is corrupt\n");

  // The decoder takes its stream as a memory handle, so coded bytes from the middle of the data
  // block need a block of their own.
  MEMHANDLE stream = 0;
  void* copy = nullptr;
  u16 status = MemAllocateMemory(coded, &stream, &copy, MID_VID, 0);
  if (status != 0) return status;
  std::memcpy(copy, block + HUF_HEADER_SIZE, coded);
  u16* pixels = VidPointer<u16>(c.pixels);
  // A stream that ends before the last pixel leaves the rest at symbol 0.
  std::memset(pixels, 0, pixel_bytes);
  status = HufDecodeBlock(stream, c.pixels, block);
  MemFreeMemory(&stream);
  if (status == EC_DECRUSHER) return VidFrameFatal("A huffman frame block is corrupt\n");
  if (status != 0) return status;
  VidExpandPalette(pixels);
  return 0;
}

const u16* VidGetFramePixels(u16* width, u16* height) {
  if (!vid_clip.open) {
    *width = *height = 0;
    return nullptr;
  }
  *width = static_cast<u16>(vid_clip.header.width);
  *height = static_cast<u16>(vid_clip.header.height);
  // Points into the clip's own block: the next decode overwrites it and closing the clip frees it.
  return VidPointer<u16>(vid_clip.pixels);
}

u16 VidIsOpen() { return vid_clip.open; }
// Counts camera frames, which in a hole clip can outnumber the video frames in the header.
u16 VidGetFrameCount() { return vid_clip.camera_frames; }
u16 VidGetCurrentFrame() { return vid_clip.current_frame; }

void VidSetCurrentFrame(u16 frame) {
  const u16 count = vid_clip.camera_frames;
  // A count of 0 is caught first, as count - 1 would become 65535. With 50 frames, 49 stays and 50
  // becomes 49.
  vid_clip.current_frame = count == 0 ? 0 : frame < count ? frame : static_cast<u16>(count - 1);
}

void VidFreeClipBlocks() {
  VID_CLIP& c = vid_clip;
  MemFreeMemory(&c.palette);
  MemFreeMemory(&c.table);
  MemFreeMemory(&c.pixels);
  MemFreeMemory(&c.data);
  MemFreeMemory(&c.cameras);
  HufFreeTree();
  if (c.file >= 0) FilClose(c.file);
  // Carried over the reset because the list block is not freed here, and losing its handle would
  // leak it.
  const MEMHANDLE list = c.list;
  const u16 count = c.list_count;
  const u8 letter = c.letter;
  c = vid_closed;
  c.list = list;
  c.list_count = count;
  c.letter = letter;
}

void VidClose() {
  VidFreeClipBlocks();
  MemFreeMemory(&vid_clip.list);
  vid_clip = vid_closed;
}

// Resets the record alone: no block is freed, no file closed, and the loaded tree is not touched.
void VidResetModule() { vid_clip = vid_closed; }
