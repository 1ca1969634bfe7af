// The pictures of the scorecard and the leaderboard (front_end.h), drawn with the front end's
// drawing kit: the two backgrounds, the nine panel and its toggle, the leaderboard's row cap and
// hole panel, and course 1's small emblem.
#include <algorithm>
#include <cmath>

#include "tools/kit/pictures/front_end.h"
#include "tools/kit/pictures/house_style.h"
#include "tools/kit/pictures/pictures.h"

namespace {
const u16 DEMO_SCREEN_W = 640, DEMO_SCREEN_H = 480;
// Palette entries the pictures stand the texts on.
enum : u8 {
  DEMO_TITLE = 28,
  DEMO_LABEL = 36,
  DEMO_NAME = 35,
  DEMO_ROW_LABEL = 42,
  DEMO_CELL = 78,
  DEMO_HEADER_CELL = 79,
  DEMO_LENGTH = 80,
  DEMO_HOLE_CELL = 81,
  DEMO_COURSE_TEXT = 84,
  DEMO_GROUND = 45,  // the dark green of the panels the controls stand on
};
// The card's columns: the labels from x 214, the cells from 270 every 33, the totals to 610.
const i32 DEMO_LABELS_X = 208, DEMO_CELLS_X = 266, DEMO_CELLS_END = 612;
const i32 DEMO_HEADER_Y = 87, DEMO_HEADER_ROWS = 3, DEMO_ROW_STEP = 21;
const i32 DEMO_PLAYER_Y = 156, DEMO_PLAYER_STEP = 41, DEMO_PLAYERS = 4, DEMO_SECOND_ROW = 18;
const i32 DEMO_TEE_Y = 324, DEMO_TEES = 4;

// A plaque that keeps rows y to y + rows - 1 flat (its face starts 3 pixels in).
void DemoBand(DEMO_PICTURE* p, i32 x0, i32 x1, i32 y, i32 rows, u8 face) {
  DemoPaintPlaque(p, x0, y - 4, x1 - x0, rows + 8, face);
}

// The background both screens share: the evening green of the menus, darker at the foot, with
// the title band of the course's name and the match type.
DEMO_PICTURE DemoRoundBackdrop() {
  DEMO_PICTURE p = DemoBlankPicture(DEMO_SCREEN_W, DEMO_SCREEN_H);
  DemoPaintBackdrop(&p, {44, 92, 58}, {18, 46, 30}, 40);
  DemoBand(&p, 54, 476, 7, 23, DEMO_TITLE);
  DemoPaintRule(&p, 40, 600, 56);
  DemoPaintRule(&p, 40, 600, 444);
  return p;
}

// The scorecard: the three hole rows, four players' blocks of two rows and the four tee rows,
// each a label band on the left and a band of cells to the totals.
DEMO_PICTURE DemoScorecard() {
  DEMO_PICTURE p = DemoRoundBackdrop();
  const i32 header_rows = DEMO_ROW_STEP * (DEMO_HEADER_ROWS - 1) + 18;
  DemoBand(&p, DEMO_LABELS_X, DEMO_CELLS_X + 4, DEMO_HEADER_Y, header_rows, DEMO_LABEL);
  DemoBand(&p, DEMO_CELLS_X, DEMO_CELLS_END, DEMO_HEADER_Y, header_rows, DEMO_HEADER_CELL);
  for (i32 i = 0; i < DEMO_PLAYERS; ++i) {
    const i32 y = DEMO_PLAYER_Y + DEMO_PLAYER_STEP * i, rows = DEMO_SECOND_ROW + 18;
    DemoBand(&p, 54, 212, y, 19, DEMO_NAME);  // the handicap boxes fill their own ground
    DemoBand(&p, DEMO_LABELS_X, DEMO_CELLS_X + 4, y, rows, DEMO_ROW_LABEL);
    DemoBand(&p, DEMO_CELLS_X, DEMO_CELLS_END, y, rows, DEMO_CELL);
  }
  const i32 tee_rows = DEMO_ROW_STEP * (DEMO_TEES - 1) + 18;
  DemoBand(&p, 202, DEMO_CELLS_X + 4, DEMO_TEE_Y - 1, tee_rows, DEMO_LABEL);
  DemoBand(&p, DEMO_CELLS_X, DEMO_CELLS_END, DEMO_TEE_Y, tee_rows, DEMO_LENGTH);
  return p;
}

// The leaderboard: a ground for the rows and their hole panels, the heading row, the course's
// text box and the view toggle's plaque.
DEMO_PICTURE DemoLeaderboard() {
  DEMO_PICTURE p = DemoRoundBackdrop();
  DemoPaintPlaque(&p, 44, 96, 568, 212, DEMO_GROUND);
  DemoBand(&p, DEMO_CELLS_X + 4, 562, 371, 90, DEMO_COURSE_TEXT);
  DemoPaintPlaque(&p, 52, 405, 156, 29, DEMO_GROUND);
  return p;
}

// A flat panel of a palette colour with a one-pixel dark rim; rim 0 leaves it all flat.
DEMO_PICTURE DemoFlatPanel(u16 w, u16 h, u8 colour, bool rim) {
  DEMO_PICTURE p = DemoBlankPicture(w, h);
  DemoFillRect(&p, 0, 0, w, h, colour);
  if (rim)
    for (i32 x = 0; x < w; ++x)
      for (i32 y = 0; y < h; ++y)
        if (x == 0 || y == h - 1 || x == w - 1) DemoPut(&p, x, y, demo_rim, 1);
  return p;
}

// The toggle to the other nine: a round brass button with an arrow towards it, right while
// the front nine is shown (frame 0), left for the back nine; hard edges on the key.
std::vector<DEMO_PICTURE> DemoNineToggle() {
  std::vector<DEMO_PICTURE> frames;
  for (int frame = 0; frame < 2; ++frame) {
    DEMO_PICTURE p = DemoBlankPicture(20, 20);
    DemoPaintShape(&p, DemoCircle(10, 10, 9.5), DEMO_NORMAL, false, DemoFaceOf(DEMO_NORMAL, 47));
    const f64 d = frame == 0 ? 1 : -1;
    const DEMO_POLYGON arrow = {{10 - 5 * d, 6.5}, {10 + 1 * d, 6.5},  {10 + 1 * d, 3.5},
                                {10 + 6 * d, 10},  {10 + 1 * d, 16.5}, {10 + 1 * d, 13.5},
                                {10 - 5 * d, 13.5}};
    DemoPaintGlyph(&p, arrow, DEMO_NORMAL, false);
    frames.push_back(p);
  }
  return frames;
}

// The rounded left end of a leaderboard row, in the names' colour.
DEMO_PICTURE DemoRowCurve() {
  DEMO_PICTURE p = DemoBlankPicture(12, 20);
  const DEMO_RGB face = DemoPaletteRgb(DEMO_NAME);
  for (i32 y = 0; y < 19; ++y)
    for (i32 x = 0; x < 12; ++x)
      if (std::hypot(std::max(0.0, 9.5 - x), std::max(0.0, std::fabs(y + 0.5 - 9.5) - 3)) <= 9.0)
        DemoPut(&p, x, y, face, 1);
  return p;
}

// The hole panel of a row: two lines of nine 30 x 18 cells and their subtotals, flat in the
// cells' colour with thin rules between the cells and the corners cut to the key.
DEMO_PICTURE DemoHolePanel() {
  DEMO_PICTURE p = DemoFlatPanel(300, 36, DEMO_HOLE_CELL, false);
  const DEMO_RGB rule = DemoMix(DemoPaletteRgb(DEMO_HOLE_CELL), demo_gold, 0.35);
  for (i32 y = 0; y < 36; ++y) {
    for (i32 x = 30; x < 300; x += 30) DemoPut(&p, x - 1, y, rule, 1);
    DemoPut(&p, 269, y, demo_gold, 1);  // before the subtotals
  }
  for (const auto& corner :
       {std::pair{0, 0}, std::pair{299, 0}, std::pair{0, 35}, std::pair{299, 35}})
    DemoSetPixel(&p, corner.first, corner.second, 0, 0, 0, 0);
  return p;
}

}  // namespace

// Course 1's small emblem: a shield of green downs under a pale sky with the flag on its
// green, no lettering; its outside the key.
DEMO_PICTURE DemoCourseEmblem() {
  DEMO_PICTURE p = DemoBlankPicture(56, 40);
  const DEMO_SHAPE shield = [](f64 x, f64 y) {
    const f64 top = DemoRoundRect(28, 14, 22, 12.5, 4)(x, y);
    const f64 point = DemoCircle(28, 6, 33)(x, y);
    return y < 20 ? top : std::max(point, std::fabs(x - 28) - 22);
  };
  DemoPaintShape(&p, shield, DEMO_NORMAL, false, {{150, 196, 214}, {228, 222, 186}});
  for (i32 y = 0; y < p.height; ++y)
    for (i32 x = 0; x < p.width; ++x) {
      if (p.rgba[(static_cast<size_t>(y) * p.width + x) * 4 + 3] == 0 ||
          shield(x + 0.5, y + 0.5) > -2)
        continue;
      const f64 downs = 22 + 3 * std::sin(x / 7.0), near = 28 + 2 * std::sin(x / 5.0 + 1);
      if (y >= near)
        DemoPut(&p, x, y, {46, 112, 56}, 1);
      else if (y >= downs)
        DemoPut(&p, x, y, {88, 150, 84}, 1);
    }
  for (i32 y = 12; y < 28; ++y) DemoPut(&p, 31, y, {240, 236, 220}, 1);
  const DEMO_POLYGON flag = {{32, 12}, {40, 14.5}, {32, 17}};
  for (i32 y = 11; y < 18; ++y)
    for (i32 x = 31; x < 41; ++x)
      if (DemoPolygonCoverage(flag, x, y) >= 0.5) DemoPut(&p, x, y, {204, 44, 40}, 1);
  return p;
}

bool DemoWriteRoundScreenPictures(const DEMO_TARGET& target) {
  const std::string data = target.program + "/DATA/";
  const DEMO_TGA_OPTIONS plain = {false, false, false};
  std::string toggle;
  return DemoEncodeQgbStrip(DemoNineToggle(), &toggle) &&
         DemoWriteFile(data + "SCORCARD.TGA", DemoEncodeTga(DemoScorecard(), plain)) &&
         DemoWriteFile(data + "NINEPAN.TGA",
                       DemoEncodeTga(DemoFlatPanel(89, 20, DEMO_CELL, true), plain)) &&
         DemoWriteFile(data + "FRBK0001.QGB", toggle) &&
         DemoWriteFile(data + "LEADBG.TGA", DemoEncodeTga(DemoLeaderboard(), plain)) &&
         DemoWriteFile(data + "LBCURVE.TGA", DemoEncodeTga(DemoRowCurve(), plain)) &&
         DemoWriteFile(data + "LBHOLEBK.TGA", DemoEncodeTga(DemoHolePanel(), plain));
}

bool DemoWriteCourseEmblem(const DEMO_TARGET& target) {
  return DemoWriteFile(target.program + "/COURSES/CSSMLG01.TGA",
                       DemoEncodeTga(DemoCourseEmblem(), {false, false, false}));
}
