// The one video clip of the program (a hole's clip or a named clip; opening one closes the
// other): its ".QVF" file read into memory, the decode of a frame up to the palette expansion,
// the frame queries, and the close that frees it all.
//
// A ".QVF" file is the 32-byte header, the palette (entries x u16 colours, 5-6-5), the frame
// table (frames x u32, the end offset of each frame's block in the frame data), the 16-byte
// block header of the clip's decoding tree and the tree data, then the frame data. A frame's
// block is a block header, whose decoded size is w x h x 2, and the coded symbols of its pixels
// in row order: palette indices, or with method 770 steps through the palette.
#pragma once

#include "core/types.h"

enum : u16 {
  VID_METHOD_INDEX_STEPS = 770,
  VID_METHOD_INDICES = 0,  // any method but 770
  VID_MAX_WIDTH = 640,
  VID_MAX_HEIGHT = 480,
};
enum : u32 { QVF_HEADER_SIZE = 32 };

// The fields of the header: bytes 0, 1 and 14 to 31 are not read.
struct QVF_HEADER {
  u16 method;   // at 2
  u16 frames;   // at 4
  i16 width;    // at 6
  i16 height;   // at 8
  u16 entries;  // at 10: palette entries
  u16 step;     // at 12: keyframe step
};
void VidParseQvfHeader(const u8* bytes, QVF_HEADER* header);
void VidStoreQvfHeader(const QVF_HEADER& header, u8* bytes);  // the unread bytes 0
// A palette colour (5-6-5) on a 5-5-5 screen: the green's lowest bit goes.
u16 VidColourTo555(u16 colour);

// The state of the open clip.
struct VID_CLIP {
  u16 open;   // the frames can be decoded
  u16 matte;  // a hole clip's depth matte is loaded
  u8 letter;  // a hole clip's letter
  QVF_HEADER header;
  MEMHANDLE palette;  // entries colours in the screen's layout
  MEMHANDLE table;    // frames end offsets
  MEMHANDLE pixels;   // the frame buffer: w x h u16
  MEMHANDLE data;     // the frame data
  u32 data_size;
  u16 current_frame;
  u16 camera_frames;  // a named clip's are its video frames
  i16 file;           // the clip file while its frame data are read in pieces, else -1
  u32 data_read;      // bytes of frame data read so far
  // A hole clip's: the camera records of its frames (MID_VID), their eye, and the first
  // camera frame of video frame 0; the hole's clip list and its records.
  MEMHANDLE cameras;
  i32 eye[3];
  u16 camera_offset;
  MEMHANDLE list;
  u16 list_count;
};
VID_CLIP* VidGetClip();

// Reads a clip file from its start up to its frame data, which are left to the caller: the
// header, the frame buffer, the palette (converted on a 5-5-5 screen), the frame table, the
// tree (loaded, its data freed), and the size of the frame data (the rest of the file). 0, or
// EC_OPEN_FAILED for a clip that cannot be shown: a size of 0 or beyond the screen, no palette
// entry, a keyframe step of 0, no frame, a file too short for its parts, a refused tree, end
// offsets that go back, a frame block shorter than its header, a last frame beyond the data, or
// plain indices with more symbols than palette entries. The file becomes the clip's: VidClose
// closes it with what was taken. A failed allocation is fatal with its code.
u16 VidReadClipStart(i16 file);

// Decodes frame n (below the frame count) into the frame buffer as colours of the screen's
// layout: 0 or the memory code of the block the coded stream is copied to. A frame whose
// decoded size is not the clip's, and a corrupt frame (its N not the tree's, a stream that runs
// out or leaves the tree), are fatal.
u16 VidDecodeFramePixels(u16 frame);
// The frame buffer (w x h colours, row by row) and its size; null with no clip open.
const u16* VidGetFramePixels(u16* width, u16* height);

u16 VidIsOpen();
u16 VidGetFrameCount();  // 0 with no clip
u16 VidGetCurrentFrame();
void VidSetCurrentFrame(u16 frame);  // clamped to the last frame; 0 with no clip
// Frees every block of the clip and the tree and closes a clip file being read, keeping the
// hole's clip list: the clip is closed, its matte flag cleared.
void VidFreeClipBlocks();
// The same, and the clip list goes too: the flags and the letter cleared.
void VidClose();

// Back to the state at process start (for tests).
void VidResetModule();
