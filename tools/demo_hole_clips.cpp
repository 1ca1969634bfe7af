// The hole clips' files.
#include "tools/demo_hole_clips.h"

// The file has no header or count of its own: n records give n * VID_CLIP_RECORD_SIZE bytes, and
// an empty vector gives an empty string.
std::string DemoEncodeClipList(const std::vector<VID_CLIP_RECORD>& records) {
  std::string out;
  for (const VID_CLIP_RECORD& r : records) {
    u8 bytes[VID_CLIP_RECORD_SIZE];
    VidStoreClipRecord(r, bytes);
    out.append(reinterpret_cast<const char*>(bytes), sizeof bytes);
  }
  return out;
}

std::string DemoEncodeClipCameras(const i32 eye[3], const std::vector<CAMERA_VIEW>& cameras) {
  u8 header[VID_HEADER_SIZE];
  // The frame count is stored as a u16, so a track must hold at most 65535 cameras.
  VidStoreVidHeader({static_cast<u16>(cameras.size()), {eye[0], eye[1], eye[2]}}, header);
  std::string out(reinterpret_cast<const char*>(header), sizeof header);
  for (const CAMERA_VIEW& c : cameras) {
    u8 bytes[VID_FRAME_RECORD_SIZE];
    VidStoreFrameRecord(VidFrameRecordOf(c), bytes);
    out.append(reinterpret_cast<const char*>(bytes), sizeof bytes);
  }
  return out;
}
