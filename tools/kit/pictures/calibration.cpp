// The mouse calibration screen's pictures in the data folder: the background "CALIB_BD.P24"
// (640 x 480) and the mouse trail "CAL_MSE1.P24" to "CAL_MSE4.P24" (15 x 20, magenta where
// transparent), from the brightest mouse, drawn on top, to the faintest.
#include <cmath>
#include <cstdio>

#include "tools/kit/pictures/calibration.h"
#include "tools/kit/pictures/pictures.h"

namespace {
const u16 DEMO_CAL_W = 640, DEMO_CAL_H = 480;
// Where the screen draws: the title at (39, 23) in font 10, the texts from x 302 (the panel
// restored at the confirmation is 338 x 120 from y 69, the question lines reach y 212), the
// intro lines from (39, 91) to y 155, and the box around (157, 198) with its mouse.
const i32 DEMO_BAND_BOTTOM = 56;
const i32 DEMO_PANEL_TOP = 64, DEMO_PANEL_LEFT = 6;
const i32 DEMO_BOX_PANEL_RIGHT = 296, DEMO_BOX_PANEL_BOTTOM = 474;
const i32 DEMO_TEXT_PANEL_BOTTOM = 219;
const i32 DEMO_BOX_X = 157, DEMO_BOX_Y = 198;

// Colour 45 of the main palette, the text ramp's background: the panels, so that the texts'
// edges blend into them and the lines beside the box's outline do not show.
const u8 DEMO_PANEL[3] = {58, 120, 72};
const u8 DEMO_FRAME[3] = {100, 160, 110};

void DemoFill(DEMO_PICTURE* p, i32 x, i32 y, i32 w, i32 h, const u8* rgb) {
  for (i32 j = y; j < y + h; ++j)
    for (i32 i = x; i < x + w; ++i) DemoSetPixel(p, i, j, rgb[0], rgb[1], rgb[2]);
}

u8 DemoMix(u8 a, u8 b, f64 t) { return static_cast<u8>(std::lround(a + (b - a) * t)); }

// A drawing of a mouse, its first button in the gold of the accepting text and its second in
// pale green, in the otherwise empty corner under the texts.
void DemoDrawMouseDrawing(DEMO_PICTURE* p) {
  const f64 cx = 470, cy = 350, rx = 58, ry = 86;
  const u8 outline[3] = {60, 110, 72}, body[3] = {30, 78, 46}, first[3] = {150, 130, 50},
           second[3] = {60, 100, 70};
  for (i32 y = static_cast<i32>(cy - ry - 40); y <= cy + ry; ++y)
    for (i32 x = static_cast<i32>(cx - rx); x <= cx + rx; ++x) {
      const f64 dx = (x - cx) / rx, dy = (y - cy) / ry, d = dx * dx + dy * dy;
      if (d > 1.0) continue;
      const u8* c = d > 0.9 ? outline : body;
      if (d <= 0.9 && dy < -0.3 && std::fabs(x - cx) > 2) c = x < cx ? first : second;
      if (d <= 0.9 && std::fabs(dy + 0.3) < 0.02) c = outline;
      if (d <= 0.9 && dy < -0.3 && std::fabs(x - cx) <= 2) c = outline;
      DemoSetPixel(p, x, y, c[0], c[1], c[2]);
    }
  // The cable.
  for (i32 y = static_cast<i32>(cy - ry - 40); y < cy - ry; ++y) {
    const i32 x = static_cast<i32>(cx + 8 * std::sin((y - cy) / 9.0));
    DemoFill(p, x - 1, y, 3, 1, outline);
  }
}

DEMO_PICTURE DemoCalibrationBackground() {
  // The body: a flat deep green (a gradient would band in 16 bits).
  DEMO_PICTURE p = DemoMakePicture(DEMO_CAL_W, DEMO_CAL_H, 15, 44, 26);
  // The title band: dark and warm, so that the light title reads and the orange of its edge
  // ramp glows on it; a gold rule under it.
  for (i32 y = 0; y < DEMO_BAND_BOTTOM; ++y) {
    const f64 t = std::fabs(y - 30.0) / 30.0;
    const u8 c[3] = {DemoMix(64, 40, t), DemoMix(44, 28, t), DemoMix(18, 12, t)};
    DemoFill(&p, 0, y, DEMO_CAL_W, 1, c);
  }
  const u8 gold[3] = {190, 150, 60}, shade[3] = {90, 70, 30};
  DemoFill(&p, 0, DEMO_BAND_BOTTOM, DEMO_CAL_W, 1, gold);
  DemoFill(&p, 0, DEMO_BAND_BOTTOM + 1, DEMO_CAL_W, 1, shade);

  // One panel in the shape of an L: the texts' part along the top to the right edge, the
  // box's part down the left side, framed where no text runs over the frame.
  const i32 text_h = DEMO_TEXT_PANEL_BOTTOM - DEMO_PANEL_TOP;
  const i32 box_h = DEMO_BOX_PANEL_BOTTOM - DEMO_PANEL_TOP;
  DemoFill(&p, DEMO_PANEL_LEFT - 1, DEMO_PANEL_TOP - 1, DEMO_CAL_W, 1, DEMO_FRAME);
  DemoFill(&p, DEMO_PANEL_LEFT - 1, DEMO_PANEL_TOP - 1, 1, box_h + 2, DEMO_FRAME);
  DemoFill(&p, DEMO_PANEL_LEFT - 1, DEMO_BOX_PANEL_BOTTOM,
           DEMO_BOX_PANEL_RIGHT - DEMO_PANEL_LEFT + 2, 1, DEMO_FRAME);
  DemoFill(&p, DEMO_BOX_PANEL_RIGHT, DEMO_TEXT_PANEL_BOTTOM, 1,
           DEMO_BOX_PANEL_BOTTOM - DEMO_TEXT_PANEL_BOTTOM + 1, DEMO_FRAME);
  DemoFill(&p, DEMO_BOX_PANEL_RIGHT, DEMO_TEXT_PANEL_BOTTOM, DEMO_CAL_W, 1, DEMO_FRAME);
  DemoFill(&p, DEMO_PANEL_LEFT, DEMO_PANEL_TOP, DEMO_CAL_W, text_h, DEMO_PANEL);
  DemoFill(&p, DEMO_PANEL_LEFT, DEMO_PANEL_TOP, DEMO_BOX_PANEL_RIGHT - DEMO_PANEL_LEFT, box_h,
           DEMO_PANEL);

  // A faint cross where the mouse rests, the centre of the box.
  const u8 mark[3] = {40, 92, 56};
  DemoFill(&p, DEMO_BOX_X - 12, DEMO_BOX_Y, 25, 1, mark);
  DemoFill(&p, DEMO_BOX_X, DEMO_BOX_Y - 12, 1, 25, mark);
  DemoDrawMouseDrawing(&p);
  return p;
}

// Mouse k of the trail (1 the brightest): the colours toward the panel's as k grows.
DEMO_PICTURE DemoCalibrationMouse(u32 k) {
  static const std::vector<std::string> art = {
      "       c       ", "       c       ", "   ooooooooo   ", "  ollllorrrro  ", " olllllorrrrro ",
      " olllllorrrrro ", " olllllorrrrro ", " ooooooooooooo ", " obhbbbbbbbbbo ", " obhbbbbbbbbbo ",
      " obhbbbbbbbbbo ", " obbbbbbbbbbbo ", " obbbbbbbbbbbo ", " obbbbbbbbbbbo ", " obbbbbbbbbbbo ",
      " obbbbbbbbbbbo ", " obbbbbbbbbbbo ", "  obbbbbbbbbo  ", "   obbbbbbbo   ", "    ooooooo    ",
  };
  const f64 fade = (k - 1) * 0.22;
  auto colour = [fade](char key, u8 r, u8 g, u8 b) {
    return DEMO_ART_COLOUR{key, DemoMix(r, DEMO_PANEL[0], fade), DemoMix(g, DEMO_PANEL[1], fade),
                           DemoMix(b, DEMO_PANEL[2], fade), 255};
  };
  DEMO_PICTURE p = DemoMakePicture(15, 20, 0, 0, 0, 0);
  DemoDrawArt(&p, 0, 0, art,
              {colour('c', 200, 210, 190), colour('o', 240, 245, 230), colour('l', 255, 225, 90),
               colour('r', 170, 195, 160), colour('b', 200, 215, 190), colour('h', 255, 255, 255)});
  return p;
}
}  // namespace

std::vector<DEMO_FILE> DemoCalibrationPictures() {
  std::vector<DEMO_FILE> files = {
      {"CALIB_BD.P24", DemoEncodeTga(DemoCalibrationBackground(), {false, false, false})}};
  for (u32 k = 1; k <= 4; ++k) {
    char name[16];
    std::snprintf(name, sizeof name, "CAL_MSE%u.P24", k);
    files.push_back({name, DemoEncodeTga(DemoCalibrationMouse(k), {false, false, false})});
  }
  return files;
}

bool DemoWriteCalibrationPictures(const DEMO_TARGET& target) {
  for (const DEMO_FILE& f : DemoCalibrationPictures())
    if (!DemoWriteFile(target.program + "/DATA/" + f.name, f.bytes)) return false;
  return true;
}
