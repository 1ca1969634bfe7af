// The pictures of the set-up screens (front_end.h): the course selection's, the player menu's
// and the player creation screen's backgrounds, the player menu's add and remove chevrons, and
// course 1's picture and logo.
#include <algorithm>
#include <cmath>

#include "tools/kit/pictures/front_end.h"
#include "tools/kit/pictures/house_style.h"
#include "tools/kit/pictures/pictures.h"

namespace {
const u16 DEMO_SCREEN_W = 640, DEMO_SCREEN_H = 480;
enum : u8 { DEMO_PLAQUE = 6, DEMO_HEADING = 31 };

// A flat band of a text's background under its window, on a plaque of the same colour that
// reaches 3 pixels further on every side.
void DemoTextBand(DEMO_PICTURE* p, i32 x, i32 y, i32 w, i32 h, u8 colour) {
  DemoPaintPlaque(p, x - 3, y - 3, w + 6, h + 6, colour);
  DemoFillRect(p, x, y, w, h, colour);
}

// The set-up screens' ground: the menus' evening green with the gold rules of the heading band
// and of the buttons' row.
DEMO_PICTURE DemoSetupBackdrop() {
  DEMO_PICTURE p = DemoBlankPicture(DEMO_SCREEN_W, DEMO_SCREEN_H);
  DemoPaintBackdrop(&p, {52, 104, 64}, {20, 52, 32}, 42);
  DemoPaintRule(&p, 40, 600, 90);
  DemoPaintRule(&p, 40, 600, 378);
  return p;
}

// The course selection: the list's plaque and heading, the picture's and the logo's frames, the
// facts' labels (52) and values (53), the description's plaque, the buttons' row below.
DEMO_PICTURE DemoCourseSelect() {
  DEMO_PICTURE p = DemoSetupBackdrop();
  DemoTextBand(&p, 73, 100, 150, 20, DEMO_HEADING);
  DemoTextBand(&p, 73, 126, 150, 20 * 6, DEMO_PLAQUE);
  DemoPaintPlaque(&p, 260, 101, 200, 160, 28);  // the picture's frame
  DemoPaintPlaque(&p, 455, 100, 130, 80, 28);   // the logo's
  DemoTextBand(&p, 467, 182, 73, 71, 52);
  DemoFillRect(&p, 540, 182, 39, 71, 53);
  DemoTextBand(&p, 270, 264, 288, 90, DEMO_PLAQUE);
  return p;
}

// The player menu: the plaques of the nine list rows and of the four match rows, the headings,
// the round panel's area and the list-mode label.
DEMO_PICTURE DemoPlayerMenu() {
  DEMO_PICTURE p = DemoSetupBackdrop();
  DemoTextBand(&p, 80, 99, 180, 20, 47);
  DemoTextBand(&p, 314, 99, 172, 20, DEMO_HEADING);
  DemoTextBand(&p, 73, 126, 180, 19 * 9, DEMO_PLAQUE);
  DemoTextBand(&p, 306, 126, 180, 19 * 4, DEMO_PLAQUE);
  DemoTextBand(&p, 306, 286, 180, 69, 54);
  DemoTextBand(&p, 73, 300, 116, 16, 34);
  return p;
}

}  // namespace

DEMO_PICTURE DemoPlayerCreation() {
  DEMO_PICTURE p = DemoSetupBackdrop();
  struct BAND {
    i16 x, y, w, h;
    u8 colour;
  };
  const BAND bands[] = {
      {75, 109, 115, 18, 31},  {190, 107, 145, 22, 44}, {75, 136, 76, 19, 47},
      {151, 136, 70, 19, 52},  {243, 136, 70, 19, 52},  {75, 159, 76, 19, 47},
      {151, 159, 70, 19, 52},  {243, 159, 70, 19, 52},  {75, 182, 125, 19, 61},
      {200, 182, 113, 19, 62}, {75, 205, 125, 18, 61},  {367, 123, 162, 18, 31},
      {75, 228, 125, 19, 61},  {75, 284, 125, 19, 31},  {200, 284, 106, 59, 62},
      {75, 350, 125, 18, 31},  {200, 350, 106, 18, 6},  {367, 236, 162, 18, 31},
      {367, 256, 162, 84, 52}, {367, 342, 162, 20, 54}, {367, 373, 96, 18, 61},
      {463, 373, 50, 18, 62},  {367, 182, 140, 18, 61}, {367, 206, 140, 20, 52},
  };
  for (const BAND& b : bands) DemoTextBand(&p, b.x, b.y, b.w, b.h, b.colour);
  return p;
}

namespace {

// The chevron running from the saved list to the match rows (add) or back (remove): a strip of
// six frames, keyed outside the arrow.
std::vector<DEMO_PICTURE> DemoChevronFrames(bool add) {
  std::vector<DEMO_PICTURE> frames;
  const DEMO_RGB face = demo_gold;
  for (int f = 0; f < 6; ++f) {
    DEMO_PICTURE p = DemoBlankPicture(32, 40);
    const f64 tip = 8 + 3.0 * f;
    const DEMO_POLYGON right = {{tip - 8, 10}, {tip, 20}, {tip - 8, 30}, {tip - 13, 30},
                                {tip - 5, 20}, {tip - 13, 10}};
    for (i32 y = 0; y < 40; ++y)
      for (i32 x = 0; x < 32; ++x) {
        const i32 sx = add ? x : 31 - x;
        if (DemoPolygonCoverage(right, sx, y) >= 0.5) DemoPut(&p, x, y, face, 1);
      }
    frames.push_back(p);
  }
  return frames;
}

// Course 1 from high over its most open hole: the fairway running out between trees to the
// green, bunkers and water beside it.
DEMO_PICTURE DemoCoursePicture() {
  DEMO_PICTURE p = DemoMakePicture(190, 150, 0, 0, 0);
  for (i32 y = 0; y < 150; ++y)
    for (i32 x = 0; x < 190; ++x) {
      const f64 centre = 95 + 30 * std::sin(y / 40.0), half = 14 + y * 0.12;
      DEMO_RGB c = {52, 110, 58};  // rough
      if (std::fabs(x - centre) < half) c = {96, 164, 84};  // fairway
      if (std::hypot((x - 118) / 1.4, y - 24) < 14) c = {128, 190, 104};  // green
      if (std::hypot(x - 140, (y - 34) / 0.7) < 7) c = {226, 214, 168};  // bunker
      if (std::hypot((x - 40) / 1.6, y - 70) < 18) c = {64, 108, 150};  // water
      if ((x * 7 + y * 13) % 23 == 0 && std::fabs(x - centre) > half + 8) c = {30, 70, 38};
      DemoPut(&p, x, y, c, 1);
    }
  return p;
}

// Course 1's logo: the small emblem's shield drawn large on a plain ground.
DEMO_PICTURE DemoCourseLogo() {
  DEMO_PICTURE p = DemoMakePicture(120, 70, 232, 226, 200);
  const DEMO_PICTURE emblem = DemoCourseEmblem();
  for (i32 y = 0; y < 70; ++y)
    for (i32 x = 0; x < 120; ++x) {
      const i32 sx = (x - 20) * 56 / 80, sy = y * 40 / 70;
      if (sx < 0 || sx >= 56) continue;
      const size_t at = (static_cast<size_t>(sy) * 56 + sx) * 4;
      if (emblem.rgba[at + 3] == 0) continue;
      DemoPut(&p, x, y, DemoAt(emblem, sx, sy), 1);
    }
  return p;
}
}  // namespace

bool DemoWriteSetupScreenPictures(const DEMO_TARGET& target) {
  const std::string data = target.program + "/DATA/";
  const DEMO_TGA_OPTIONS plain = {false, false, false};
  std::string add, remove;
  return DemoEncodeQgbStrip(DemoChevronFrames(true), &add) &&
         DemoEncodeQgbStrip(DemoChevronFrames(false), &remove) &&
         DemoWriteFile(data + "ADPR0001.QGB", add) && DemoWriteFile(data + "RMPR0001.QGB", remove) &&
         DemoWriteFile(data + "CRSSEL.TGA", DemoEncodeTga(DemoCourseSelect(), plain)) &&
         DemoWriteFile(data + "PLRMENU.TGA", DemoEncodeTga(DemoPlayerMenu(), plain)) &&
         DemoWriteFile(data + "PLRCRT.TGA", DemoEncodeTga(DemoPlayerCreation(), plain));
}

bool DemoWriteCoursePictures(const DEMO_TARGET& target) {
  const DEMO_TGA_OPTIONS plain = {false, false, false};
  return DemoWriteFile(target.program + "/COURSES/COURSE01.TGA",
                       DemoEncodeTga(DemoCoursePicture(), plain)) &&
         DemoWriteFile(target.program + "/COURSES/CSLOGO01.TGA",
                       DemoEncodeTga(DemoCourseLogo(), plain));
}
