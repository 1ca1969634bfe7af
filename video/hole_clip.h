// A hole's video clips: the clip list of the hole, the test that picks the clip for a shot, the
// clip's three files (".VZB" depth matte, ".VID" camera track, ".QVF" frames) opened into memory,
// its frames enlarged into the video window with each frame's camera in view 2, and the search
// for the frames that show a point.
//
// The files of hole nn lie in the course's general folder: "HOLEnn.LST" and "HOLEnnB.VZB",
// "HOLEnnB.VID", "HOLEnnB.QVF". The list is a run of 72-byte records (its length / 72 of them):
// the clip letter (byte 0), byte 1 unused, the u16 frames n of the tracks, the i32 eye x, y, z
// (16.16 metres), the tracks of the target's x, y and z (three i32 values and the u16 middle key
// each, 14 bytes) and of the vertical field of view (three f32 degrees and the u16 key). A
// track's keys are frame 1, its middle key and frame n. ".VID" is a 48-byte header (the u16
// camera frames at 2 and the i32 eye at 4; the rest unused) and a 12-byte record per camera
// frame (i16 sine and cosine of heading and of pitch, x 16384, and the i32 scale). The video
// frames are the track's last ones.
#pragma once

#include "core/camera.h"
#include "core/types.h"

enum : u32 { VID_CLIP_RECORD_SIZE = 72, VID_HEADER_SIZE = 48, VID_FRAME_RECORD_SIZE = 12 };
enum : u16 {
  VID_CLIP_VIEW = 2,        // the video window's view
  VID_CLIP_FPS = 12,        // hole clips play at 12 frames a second
  VID_CLIP_ZOOM = 80,       // percent: how far inside the picture a point must project
  VID_CLIP_BORDER = 4,      // the window picture's frame round the enlarged clip
  VID_MIN_SHOT = 30,        // metres: a shorter shot never picks a clip
  VID_CLIP_LETTER = 'B',    // the clip files' letter
  VID_MATTE_SLOT_KIND = 2,  // the depth-buffer slot of the matte
};

// A track: the values at frame 1, at the middle key and at the last frame.
struct VID_TRACK {
  i32 value[3];
  u16 key;
};
struct VID_ANGLE_TRACK {
  f32 value[3];  // degrees
  u16 key;
};
struct VID_CLIP_RECORD {
  u8 letter;
  u16 frames;
  i32 eye[3];
  VID_TRACK target[3];  // x, y, z
  VID_ANGLE_TRACK field_of_view;
};
void VidParseClipRecord(const u8* bytes, VID_CLIP_RECORD* record);
void VidStoreClipRecord(const VID_CLIP_RECORD& record, u8* bytes);  // byte 1 written 0

// A track's value at frame f (from 0) of a track of n frames: between the two keys about f,
// in truncating integer arithmetic (its product in 64 bits, saturated to 32) or single
// precision; keys that coincide give the first one's value.
i32 VidTrackValue(const VID_TRACK& track, u16 frames, u16 frame);
f32 VidAngleTrackValue(const VID_ANGLE_TRACK& track, u16 frames, u16 frame);
// A record's target at frame f, and its field of view there in radians (single precision).
void VidRecordTarget(const VID_CLIP_RECORD& record, u16 frame, i32 out[3]);
f32 VidRecordFieldOfView(const VID_CLIP_RECORD& record, u16 frame);

struct VID_HEADER {
  u16 frames;  // camera frames
  i32 eye[3];
};
struct VID_FRAME_RECORD {
  i16 sin_heading, cos_heading, sin_pitch, cos_pitch;
  i32 scale;
};
void VidParseVidHeader(const u8* bytes, VID_HEADER* header);
void VidStoreVidHeader(const VID_HEADER& header, u8* bytes);  // unused bytes 0
void VidParseFrameRecord(const u8* bytes, VID_FRAME_RECORD* record);
void VidStoreFrameRecord(const VID_FRAME_RECORD& record, u8* bytes);
// A frame's camera: the eye and the record, the y scale the x scale; and the record of a camera.
CAMERA_VIEW VidFrameCamera(const i32 eye[3], const VID_FRAME_RECORD& record);
VID_FRAME_RECORD VidFrameRecordOf(const CAMERA_VIEW& camera);

// The current hole's clip file names: the general folder, "HOLEnn" and the extension
// (".LST"), or "HOLEnnB" and it (".VZB", ".VID", ".QVF"). False when it does not fit.
bool VidHoleFileName(const char* extension, bool clip, char* out, size_t out_size);

// Loads the current hole's clip list (any list before is freed): 0, or the memory code. A
// missing list, or one shorter than a record, leaves none and closes any clip.
u16 VidLoadClipList();
u16 VidGetClipListCount();
// Record i of the list; false beyond it.
bool VidGetClipRecord(u16 index, VID_CLIP_RECORD* record);

// 1 when the shot from start to end (16.16 world points) qualifies for a record of the list:
// the end projects well inside view 2 looking from the record's eye at the target of 90 % of
// its track, within the reach of that field of view, and the shot runs the way the target
// moves (or, for a pan under 10 m, away from the eye). 0 without an open clip or a list. View 2
// is left with the camera of the last record tried. A record whose field of view there is not
// an angle strictly between 0 and 180 degrees does not qualify.
u16 VidChooseClip(const i32 start[3], const i32 end[3]);

// Opens the current hole's clip: the matte into depth-buffer slot 2 (the slot freed when the
// matte is missing or short), the camera track and the frames into memory, frame 0 current.
// 0 also when there is no clip: a missing, short or empty ".VID", a ".QVF" the clip reader
// refuses or with more video than camera frames (each closes everything, the list too). A
// missing ".QVF" beside a ".VID" is the file layer's fatal error. A memory code when a block
// cannot be had (the frame buffer's failure is fatal).
u16 VidOpenHoleClip();
// Decodes video frame n (nothing at or past the video frames) into the target, the video
// window's picture of rows 2w + 8 pixels wide: source pixel (r, c) at row 4 + r, columns
// 4 + 2c and 5 + 2c, a key-coloured pixel leaving both as they were; only what lies inside
// the target block is written. The frame's camera becomes view 2 and n the current frame.
// 0 or a memory code.
u16 VidDecodeFrame(MEMHANDLE target, u16 frame);
// Decodes from the keyframe at or before n up to n.
u16 VidSeekFrame(MEMHANDLE target, u16 frame);
u16 VidDecodeNextFrame(MEMHANDLE target);
// The camera of video frame n: 0, EC_VIDEO_NOT_LOADED without a clip, EC_VIDEO_FRAME_RANGE
// past the camera frames.
u16 VidGetFrameCamera(CAMERA_VIEW* out, u16 frame);
// The last video frame (down to 1) whose camera shows the point at 80 %, or 0; the first frame
// and duration (ms) to play for a flight of time_ms, in 16-bit signed arithmetic. View 2 is
// left with the last camera tried.
void VidFindShotFrames(const i32 point[3], i16 time_ms, u16* first, u16* last, i16* duration_ms);
u16 VidHasDepthMatte();
