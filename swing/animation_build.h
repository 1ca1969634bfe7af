// The loaded animation's state and the steps of its build, shared by the animation's own files
// (the swing, the clips built in the background, the reverse-view stills).
#pragma once

#include <vector>

#include "core/error.h"
#include "core/memory.h"
#include "swing/animation.h"
#include "swing/rle.h"

enum : u32 { ANM_NAME_SIZE = 260 };
enum : u16 { ANM_FILL = 0xF81F };  // the 5-6-5 key, 0x7C1F once converted

struct ANM_STATE {
  S16_HEADER header;  // width and height: the built size
  i16 filmed_ball_x, filmed_ball_y;
  MEMHANDLE index, data, decode, occlusion, matte, background, table555;
  i16 x, y;
  u32 background_offset;
  u16 occlusion_width, occlusion_height;
  i32 depth;
  u32 loaded;
  u16 rebuild;
  u8 golfer;
  u16 window;
  u16 last_drawn, last_found;
  u16 last_scale, last_left, last_hole;
  i32 last_ball[3];
  u16 bytes_per_pixel;
};
ANM_STATE& AnmLoaded();

template <class T>
T* AnmPointer(MEMHANDLE handle) {
  void* p = nullptr;
  MemGetPointerFromID(handle, &p);  // a bad handle is the memory manager's fatal error
  return static_cast<T*>(p);
}
// Frees *handle, then allocates (MID_SWING); a failure is fatal with the text.
template <class T>
T* AnmAllocate(MEMHANDLE* handle, u32 bytes, const char* fatal) {
  MemFreeMemory(handle);
  void* p = nullptr;
  if (MemAllocateMemory(bytes, handle, &p, MID_SWING, 0) != 0 || !p) ErrFatalF("%s", fatal);
  return static_cast<T*>(p);
}

// The file of a catalogue swing or an extra clip of the loaded swing.
void AnmFileName(u32 swing, char* name);
// Reads the header of an open file and checks it against the file (sizes within the maps, the
// index after the header and within the file); a damaged one closes the file and is fatal,
// naming it.
void AnmReadCheckedHeader(i16 file, const char* name, S16_HEADER* header);
// The end offsets of an index rise and stay before the index; otherwise the file (0: none
// open) is closed and the error is fatal, naming it.
void AnmCheckIndex(i16 file, const u8* index, const S16_HEADER& header, const char* name);
u32 AnmEndOffset(const u8* index, u32 frame);
void AnmSetEndOffset(u8* index, u32 frame, u32 end);

// The geometry of a build.
struct ANM_BUILD {
  i32 w, h;          // filmed
  i32 out_w, out_h;  // built, without the shear
  i32 sh, su;        // built and filmed shear rows
  i16 direction;
  bool resize, tilt;
  std::vector<i32> x_map, y_map;
};
// What a build makes of the span, the stance and the sizes: the geometry, the scale, the
// frame data's estimate, the sprite position and the golfer's depth.
struct ANM_PLAN {
  ANM_BUILD b;
  u32 scale, estimate;
  i16 x, y;
  i32 depth;
};
// The plan of a build of a read block of byte_count bytes for the header's film. A staged
// build shifts the ball row by k x Sh x 256 / W, without the factor ball y / H. 0 or the
// span's status.
u16 AnmPlanBuild(u32 swing, const S16_HEADER& header, u32 byte_count, u16 staged, ANM_PLAN* plan);
// The decode buffer, the shear's work block (with the tilt) and the occlusion mask.
void AnmAllocateBuffers(const ANM_BUILD& b, MEMHANDLE* work);
// The resampling maps.
void AnmMakeMaps(ANM_BUILD* b);

// Encodes frames one after the other into out (capacity bytes): the bytes they need, which
// are written only while they fit.
struct ANM_WRITER {
  u8* out;
  u32 capacity, used;
  void Put(const u8* bytes, u32 count);
};
// Re-encodes frame f of a read block (its code from *source_start, moved to the next frame's)
// after the bytes written, and sets its end offset in the index; 0 or EC_BAD_SPRITE_FRAME.
u16 AnmEncodeFrame(const ANM_BUILD& b, u16* work, const u8* read, u8* index, u32 f,
                   u32* source_start, ANM_WRITER* writer);
// The fatal error of frames that outgrow their estimate.
void AnmOutgrown(u32 swing, u32 needed, u32 estimate, u32 scale);
// The matte as a copy of the occlusion mask.
void AnmBuildMatte();
