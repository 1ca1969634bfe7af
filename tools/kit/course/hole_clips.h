// The hole clips of the data kit: the clip list and camera track files written with the
// program's own record writers, the video window's picture, and the clip maker that films one
// clip a hole from a camera tower behind the green with the course builder's renderer.
#pragma once

#include <string>
#include <vector>

#include "core/camera.h"
#include "core/types.h"
#include "tools/kit/formats/demo.h"
#include "tools/kit/pictures/pictures.h"
#include "video/hole_clip.h"

struct CB_COURSE;
struct CB_BUILT;
struct CB_HOLE;
struct CP_GRID;

// "HOLEnn.LST": the records one after another.
std::string DemoEncodeClipList(const std::vector<VID_CLIP_RECORD>& records);
// "HOLEnnB.VID": the header of the eye and the frame count, then each camera's record (its
// scale x; the eye is the header's).
std::string DemoEncodeClipCameras(const i32 eye[3], const std::vector<CAMERA_VIEW>& cameras);

// The clips' size (each stored pixel shows as two), and the video window of the game screen,
// whose picture frames the clip with VID_CLIP_BORDER pixels on each side.
enum : u16 { DEMO_CLIP_W = 128, DEMO_CLIP_H = 192, DEMO_CLIP_FRAMES = 96, DEMO_QUICK_FRAMES = 12 };
enum : i16 { DEMO_VIDEO_WINDOW_X = 360, DEMO_VIDEO_WINDOW_Y = 24 };
extern const char DEMO_VIDEO_EDGE_FILE[];  // "VIDEDGE.P24", in the data folder
// The picture: (2w + 8) x (h + 8), a bevelled frame 4 pixels wide round a black inner area.
DEMO_PICTURE DemoVideoEdge(u16 width, u16 height);
// View 2's viewport for a clip of this size: the window's picture less its frame.
void DemoSetClipViewport(u16 width, u16 height);

// A filmed clip: its record, camera of each frame, frames as stored (w x h, each pixel the
// mean of two rendered columns), the pin's foot in each rendered frame (or -1 where hidden),
// the ground hits of some rendered pixels, and its files.
struct DEMO_CLIP_SAMPLE {
  u16 frame, column, row;  // in the rendered frame, 2w x h
  f32 hit[3];              // metres
};
struct DEMO_HOLE_CLIP {
  VID_CLIP_RECORD record;
  std::vector<CAMERA_VIEW> cameras;
  std::vector<DEMO_PICTURE> frames;
  std::vector<DEMO_CLIP_SAMPLE> samples;
  std::vector<std::vector<u16>> shown;  // each frame as the program decodes it (5-6-5, keyed)
  std::string list, vid, qvf, vzb;
};
// The matte's camera for the frames' cameras: their eye, middle heading and mean pitch, and a
// scale whose 640 columns cover every frame's bearings with 3 degrees to spare.
CAMERA_VIEW DemoMatteCamera(const std::vector<CAMERA_VIEW>& cameras);
// Films a built hole (loaded, its ground sampled): the eye on a tower 6 to 10 m above the
// ground 30 to 50 m behind and to one side of the pin, clear of the trees; the target from a
// point of the line of play 100 m short of the green, over its front at the middle key, to the
// pin; the field of view from 28 to 18 to 14 degrees; frames of the clip size. False with the
// reason when no eye fits or the clip is too large.
bool DemoFilmHole(const CB_HOLE& hole, const CP_GRID& grid, u16 frames, DEMO_HOLE_CLIP* clip,
                  std::string* error);
// The self-checks of a filmed clip, through the program, its files installed for the current
// hole (course 1): frames as decoded, ground and pin projected with the frames' cameras, the
// choice and the frame search, the matte against the renderer. False naming the first that
// fails; the figures on the standard output. sheet (unless null) takes every eighth frame as
// the window shows it.
bool DemoCheckHoleClip(const CB_HOLE& hole, const CP_GRID& grid, const DEMO_HOLE_CLIP& clip,
                       std::vector<DEMO_PICTURE>* sheet, std::string* error);
// Writes a clip's files as hole n's of a course, under the disc's "VERDANT\" and the
// installation.
bool DemoInstallHoleClip(const DEMO_TARGET& target, u32 course, u8 hole, const DEMO_HOLE_CLIP& clip,
                         std::string* error);
// Films, installs and checks the clips of course 1 (drives mapped, course written): one a hole,
// each design filmed once; with --quick one of 12 frames for hole 1. A full build writes a
// contact sheet of every eighth frame beside the installation. The window picture too.
bool DemoWriteHoleClips(const DEMO_TARGET& target, const CB_COURSE& course, const CB_BUILT& built,
                        std::string* error);
