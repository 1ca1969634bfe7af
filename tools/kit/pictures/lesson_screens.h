// The lesson screens' pictures, drawn with the front end's drawing kit (house_style.h), in the
// data folder: "PRACBACK.TGA", the lessons menu (a map of the lesson hole whose tee, rough,
// fairway, bunker and four putting places lie under the menu's hot spots, with a calm plaque
// for its title, buttons and player list); "INTROBG.TGA", the lesson intro (a frame round the
// video, the heading's band, the welcome text's plate); "SMALLPAN.TGA", the small panel under
// the video's text; the keyed "PANEL.TGA" (the lesson panel: the text plates of the
// professional's lines and the feedback, plain ground under the gauges, room for the buttons and
// the logo), "VDX_LOGO.TGA" and the sections' emblems on the same badge, "POWER.TGA" (a power
// gauge), "CURVE.TGA" (a curving ball path) and "LOFT.TGA" (a rising flight); the gauges' keyed pictures "PLAYPAN.TGA", "FEEDPAN.TGA",
// "HISTOGRM.TGA" (the power scale), "BALL1.TGA", "BALL2.TGA", "ARROW.TGA" and the ten mouse
// pictograms "MOUSE1.TGA" ... "MOUSE4D.TGA". In the disc's lessons folder "VIDBACK.P24", the
// ground of the lesson video windows, of the clips' frame size. Every typewriter plate is flat
// in colour 12, which the typewriter smooths its lines against.
//
// Beside them, the register's entries of the lesson screens and their keyed pictures.
#pragma once

#include <string>
#include <vector>

#include "core/types.h"
#include "tools/kit/formats/demo.h"
#include "tools/kit/pictures/front_end.h"

// The clips' frame size, and the gauges' columns: the centre of either picture side and the
// scale's ends about the first.
enum : u16 { DEMO_LESSON_CLIP_W = 160, DEMO_LESSON_CLIP_H = 120 };
enum : i16 {
  DEMO_GAUGE_LEFT = 188,
  DEMO_GAUGE_CENTRE = 240,
  DEMO_GAUGE_MIRRORED = 392,
  DEMO_GAUGE_RIGHT = 444
};
// The lessons menu's hot spots (41 x 21, their left top corners) in lesson group order: the tee,
// the rough, the four putting places, the fairway and the bunker.
enum : u16 { DEMO_LESSON_SPOTS = 8, DEMO_SPOT_W = 41, DEMO_SPOT_H = 21 };
extern const i16 demo_lesson_spots[DEMO_LESSON_SPOTS][2];
// The mouse pictograms: the stem and the variants.
extern const char* const demo_mouse_pictures[10];

bool DemoWriteLessonPictures(const DEMO_TARGET& target);
void DemoAddLessonTexts(std::vector<DEMO_REGISTERED_TEXT>* texts);
void DemoAddLessonKeyedPictures(std::vector<std::string>* pictures);
