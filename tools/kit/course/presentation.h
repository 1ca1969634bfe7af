// The per-hole presentation of the demo course: for each hole three frames (the tee, the
// approach from the landing area, the green), their photos chosen from the hole's photo
// database by their cameras, chalk strokes of the line of play projected through those
// cameras, captions from the hole's facts in the five languages with speech made by espeak-ng,
// and the presentation window's frame picture "QCBEDGE.TGA".
#pragma once

#include <string>
#include <vector>

#include "core/camera.h"
#include "core/types.h"
#include "tools/kit/course/builder.h"
#include "tools/kit/formats/demo.h"
#include "tools/kit/pictures/pictures.h"
#include "video/presentation.h"

enum : u32 {
  DEMO_QCB_FRAMES = 3,
  DEMO_QCB_MIN_FRAME_MS = 5000,
  DEMO_QCB_MARGIN_MS = 1000,
  DEMO_QCB_RING = 9,  // the ring round the pin: its radius in picture pixels
  // The frame picture: the photo's frame (264 x 200) above the caption's board, from which the
  // caption panel (window 297 at (12, 214) in it, 236 x 56) restores its background.
  DEMO_QCB_EDGE_HEIGHT = 274,
  DEMO_QCB_BOARD_LEFT = 8,
  DEMO_QCB_BOARD_TOP = 206,
};

// A photo of the hole's database: its number and camera.
struct DEMO_QCB_PHOTO {
  u16 photo;
  CAMERA_VIEW camera;
};
// The photos of a stored database ("HOLEnn.DBF").
std::vector<DEMO_QCB_PHOTO> DemoQcbReadDatabase(const std::string& bytes);

// One frame of a hole's presentation.
struct DEMO_QCB_FRAME {
  u16 photo;
  i8 wipe;
  std::vector<QCB_CHALK_ENTRY> chalk;  // ends with x = -1
  std::vector<std::string> sentences;  // code page 850
};
// The frames of a built hole numbered n, its ground loaded (for the heights), in a language.
bool DemoQcbPlanHole(const CB_HOLE& hole, u32 number, const std::vector<DEMO_QCB_PHOTO>& photos,
                     u32 language, DEMO_QCB_FRAME frames[DEMO_QCB_FRAMES], std::string* error);
// What a hole's captions tell: its number, par and length in yards from the championship
// tee; the tee shot's advice (one of the six below); water or bunkers by the green, a green
// above the fairway; the quarter the green falls toward (0 back to front, 1 right to left,
// 2 front to back, 3 left to right).
enum : u32 {
  DEMO_QCB_KEEP_LEFT,
  DEMO_QCB_KEEP_RIGHT,
  DEMO_QCB_BENDS_LEFT,
  DEMO_QCB_BENDS_RIGHT,
  DEMO_QCB_SHORT_HOLE,
  DEMO_QCB_OPEN_TEE,
  DEMO_QCB_TEE_TEXTS
};
struct DEMO_QCB_FACTS {
  u32 hole, par, yards;
  u32 tee_text;
  bool water, guarded, raised;
  u32 slope;
};
// The sentences of the three frames' captions in a language, code page 850: the hole, its
// length and the tee shot; the approach; the green.
bool DemoQcbCaptions(const DEMO_QCB_FACTS& facts, u32 language,
                     std::vector<std::string> sentences[DEMO_QCB_FRAMES], std::string* error);
// A chalk file's bytes; the milliseconds its strokes take to draw.
std::string DemoQcbEncodeChalk(const std::vector<QCB_CHALK_ENTRY>& chalk);
u32 DemoQcbChalkMs(const std::vector<QCB_CHALK_ENTRY>& chalk);
// A frame's time after the previous one's: the larger of 5000 ms and 1000 ms more than the
// longer of its chalk and its speech.
u32 DemoQcbFrameMs(u32 chalk_ms, u32 speech_ms);
// A caption section: "[name] sample", then each sentence on a line, each after the first due
// when it is spoken.
std::string DemoQcbSection(const std::string& name, const std::string& sample,
                           const std::vector<std::string>& sentences,
                           const std::vector<u32>& starts_ms);
// The names of a hole's frame: section "HhhFf", sample "Qhh0f.SPK", chalk file "Chh0f.CHK".
std::string DemoQcbSectionName(u32 hole, u32 frame);
std::string DemoQcbSampleName(u32 hole, u32 frame);
std::string DemoQcbChalkName(u32 hole, u32 frame);
// The frame picture: a wooden board with rounded corners, transparent outside them, a 4-pixel
// edge round the photo's 256 x 192 and a chalkboard below for the caption.
DEMO_PICTURE DemoQcbEdge();

// Every hole's presentation of a written course (hole 1 in English when quick) in the
// installation and on the disc, and "QCBEDGE.TGA" in the installation's data folder. The
// course's photos must be written and its drives mapped.
bool DemoWritePresentations(const DEMO_TARGET& target, const CB_COURSE& course,
                            const CB_BUILT& built, std::string* error);
