#include "tools/kit/pictures/front_end.h"

#include <algorithm>
#include <cmath>

#include "tools/kit/pictures/house_style.h"
#include "tools/kit/pictures/pictures.h"

// In the order of their windows 3 to 9: quick start, practice and lessons, play, information,
// system options, hall of fame, saved games.
const DEMO_MENU_BUTTON demo_menu_buttons[DEMO_MENU_BUTTONS] = {
    {114, 124, 156, 31}, {115, 98, 216, 31},  {116, 112, 176, 31}, {117, 91, 253, 31},
    {118, 101, 325, 47}, {119, 111, 345, 47}, {120, 103, 196, 31},
};

namespace {
const u16 DEMO_SCREEN_W = 640, DEMO_SCREEN_H = 480;
// The heading band: its place on the screen, its size and its colour (the headings' background).
const i16 DEMO_BAR_X = 30, DEMO_BAR_Y = 54;
const u16 DEMO_BAR_W = 580, DEMO_BAR_H = 28;
const u8 DEMO_BAR_COLOUR = 28;

// The skyline's rows at a column: a sum of waves.
f64 DemoSkyline(i32 x, f64 base, const f64 (&waves)[3][2]) {
  f64 y = base;
  for (const auto& w : waves) y += w[0] * std::sin(x / w[1] + w[0]);
  return y;
}

// A quiet course at evening: a pale sky, hazy hills, a dark tree line, a mown fairway running
// out to a green with its flag; the plaques of the seven buttons in an arc on the left, framed by
// two gold rules.
DEMO_PICTURE DemoMenuBack() {
  DEMO_PICTURE p = DemoBlankPicture(DEMO_SCREEN_W, DEMO_SCREEN_H);
  DemoPaintBackdrop(&p, {96, 152, 88}, {40, 96, 54}, 44);
  const DEMO_RGB sky_top = {148, 184, 198}, sky_low = {232, 226, 194};
  const DEMO_RGB hills = {112, 146, 128}, trees = {30, 66, 42};
  const f64 hill_waves[3][2] = {{12, 90}, {6, 37}, {3, 17}};
  const f64 tree_waves[3][2] = {{7, 23}, {4, 11}, {2, 5}};
  for (i32 x = 0; x < p.width; ++x) {
    const f64 hill = DemoSkyline(x, 196, hill_waves), tree = DemoSkyline(x, 224, tree_waves);
    for (i32 y = 0; y < 246; ++y) {
      const f64 fy = y + 0.5;
      // The ground's top rows fade into the foot of the trees.
      DEMO_RGB c = DemoMix(sky_top, sky_low, std::min(1.0, fy / 214));
      c = DemoMix(c, hills, std::clamp(fy - hill, 0.0, 1.0));
      c = DemoMix(c, trees, std::clamp(fy - tree, 0.0, 1.0));
      if (y >= 236) c = DemoMix(c, DemoAt(p, x, y), (y - 235) / 10.0);
      DemoPut(&p, x, y, c, 1);
    }
  }
  // A green far out on the right with its flagstick.
  const DEMO_SHAPE green = [](f64 x, f64 y) { return std::hypot((x - 468) / 3.2, y - 262) - 9; };
  for (i32 y = 246; y < 286; ++y)
    for (i32 x = 420; x < 520; ++x) {
      const f64 coverage = std::clamp(0.5 - green(x + 0.5, y + 0.5), 0.0, 1.0);
      DemoPut(&p, x, y, DemoMix(DemoAt(p, x, y), {118, 176, 100}, coverage), 1);
    }
  for (i32 y = 232; y < 264; ++y) DemoPut(&p, 472, y, {236, 232, 214}, 1);
  const DEMO_POLYGON flag = {{473, 232}, {488, 236.5}, {473, 241}};
  for (i32 y = 230; y < 244; ++y)
    for (i32 x = 472; x < 490; ++x)
      DemoPut(&p, x, y, DemoMix(DemoAt(p, x, y), {200, 48, 40}, DemoPolygonCoverage(flag, x, y)),
              1);
  // A soft darkening towards the edges.
  for (i32 y = 0; y < p.height; ++y)
    for (i32 x = 0; x < p.width; ++x) {
      const f64 dx = (x - 320) / 320.0, dy = (y - 240) / 240.0;
      const f64 shade = std::clamp((dx * dx + dy * dy - 0.6) * 0.18, 0.0, 0.2);
      DemoPut(&p, x, y, DemoMix(DemoAt(p, x, y), {0, 0, 0}, shade), 1);
    }
  // The plaques from the top down, so that each one's shadow falls under the next.
  std::vector<DEMO_MENU_BUTTON> buttons(demo_menu_buttons, demo_menu_buttons + DEMO_MENU_BUTTONS);
  std::sort(buttons.begin(), buttons.end(),
            [](const DEMO_MENU_BUTTON& a, const DEMO_MENU_BUTTON& b) { return a.y < b.y; });
  for (const DEMO_MENU_BUTTON& b : buttons)
    DemoPaintPlaque(&p, b.x - 4, b.y - 2, DEMO_MENU_BUTTON_W + 8, DEMO_MENU_BUTTON_H + 4,
                    b.background);
  DemoPaintRule(&p, 108, 262, 148);
  DemoPaintRule(&p, 84, 238, 370);
  return p;
}

// The heading band: a rounded bar flat in the headings' background, a small gold diamond at its
// left end, its outside the colour key with hard edges.
DEMO_PICTURE DemoMenuBar() {
  DEMO_PICTURE p = DemoBlankPicture(DEMO_BAR_W, DEMO_BAR_H);
  const DEMO_RGB face = DemoPaletteRgb(DEMO_BAR_COLOUR);
  DemoPaintShape(&p, DemoButtonShape(p, 8), DEMO_NORMAL, false, {face, face});
  const DEMO_POLYGON diamond = {{22, 6.5}, {29, 14}, {22, 21.5}, {15, 14}};
  for (i32 y = 0; y < p.height; ++y)
    for (i32 x = 0; x < 40; ++x)
      if (DemoPolygonCoverage(diamond, x, y) >= 0.5) DemoPut(&p, x, y, demo_gold, 1);
  return p;
}

// The hall of fame: on a dark green ground, the title band (colour 65) behind the title at
// (159, 26), the page-title band (31) behind the page's title at (158, 61), the list panel (63)
// under the fifteen rows from (153, 88) and the slider at (306, 88), and the right-hand panel
// (66) under the information panels from (348, 62) to (612, 420); every band and panel flat
// where its texts stand. The buttons below the list, the panel's delete and replay buttons, the
// scroll arrows beside it and the back button at the bottom right stand on the ground.
DEMO_PICTURE DemoHallOfFame() {
  DEMO_PICTURE p = DemoBlankPicture(DEMO_SCREEN_W, DEMO_SCREEN_H);
  DemoPaintBackdrop(&p, {46, 92, 58}, {18, 48, 30}, 40);
  DemoPaintPlaque(&p, 152, 20, 463, 32, 65);   // the title
  DemoPaintPlaque(&p, 152, 58, 190, 24, 31);   // the page's title
  DemoPaintPlaque(&p, 146, 81, 184, 292, 63);  // the rows and the slider
  DemoPaintPlaque(&p, 345, 59, 270, 364, 66);  // the panels
  DemoPaintRule(&p, 152, 612, 444);
  return p;
}

// The system options: a calm field, a plaque behind the two tabs and their squares (from
// (74, 108) and (74, 130)), a plaque under the page area at (230, 98, 363 x 261) whose every
// text fills itself, and a gold rule over the done button at (424, 381), which stands on the
// field.
DEMO_PICTURE DemoSystemOptionsBack() {
  DEMO_PICTURE p = DemoBlankPicture(DEMO_SCREEN_W, DEMO_SCREEN_H);
  DemoPaintBackdrop(&p, {74, 128, 82}, {30, 70, 44}, 40);
  DemoPaintPlaque(&p, 64, 98, 176, 64, 63);
  DemoPaintPlaque(&p, 224, 92, 375, 273, 52);
  DemoPaintRule(&p, 424, 600, 374);
  return p;
}

// The keyed heading strip of the system options' first page (278 x 17): flat in the headings'
// background 31 from its left edge, where the headings stand, ending in a point on the right.
DEMO_PICTURE DemoSystemOptionsHeading() {
  const i32 w = 278, h = 17, point = 12;
  DEMO_PICTURE p = DemoBlankPicture(w, h);
  const DEMO_RGB face = DemoPaletteRgb(31);
  for (i32 y = 0; y < h; ++y) {
    // The point's rows narrow towards the top and the bottom.
    const i32 off = std::abs(2 * y - (h - 1)) * point / (h - 1);
    for (i32 x = 0; x < w - off; ++x) DemoPut(&p, x, y, face, 1);
  }
  return p;
}

// The swing-test panel (430 x 93, at (105, 387) on the screen): a plaque on a dark green ground,
// with room for back at (156, 458), swing at (261, 456), accept at (388, 458) and the swing
// speed slider at (225, 417), 160 wide, above them.
DEMO_PICTURE DemoSwingTestPanel() {
  DEMO_PICTURE p = DemoBlankPicture(430, 93);
  DemoPaintBackdrop(&p, {52, 96, 62}, {24, 56, 36}, 40);
  DemoPaintPlaque(&p, 4, 4, 422, 85, 63);
  DemoPaintRule(&p, 60, 370, 24);
  return p;
}
}  // namespace

bool DemoWriteFrontEndPictures(const DEMO_TARGET& target) {
  const std::string data = target.program + "/DATA/";
  const DEMO_TGA_OPTIONS plain = {false, false, false};
  return DemoWriteFile(data + "MENUBACK.TGA", DemoEncodeTga(DemoMenuBack(), plain)) &&
         DemoWriteFile(data + "MENUSBAR.TGA", DemoEncodeTga(DemoMenuBar(), plain)) &&
         DemoWriteFile(data + "HALLFAME.TGA", DemoEncodeTga(DemoHallOfFame(), plain)) &&
         DemoWriteOptionScreenPictures(target) &&
         DemoWriteFile(data + "SYSBACK.TGA", DemoEncodeTga(DemoSystemOptionsBack(), plain)) &&
         DemoWriteFile(data + "SYSHEAD.TGA", DemoEncodeTga(DemoSystemOptionsHeading(), plain)) &&
         DemoWriteFile(data + "MTVL_PNL.TGA", DemoEncodeTga(DemoSwingTestPanel(), plain));
}
