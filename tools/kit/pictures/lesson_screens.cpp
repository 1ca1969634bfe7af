// The lesson screens' pictures and their register entries (lesson_screens.h).
#include "tools/kit/pictures/lesson_screens.h"

#include <algorithm>
#include <cmath>

#include "gfx/toolkit/textbitmap.h"
#include "tools/kit/pictures/house_style.h"
#include "tools/kit/pictures/pictures.h"

const i16 demo_lesson_spots[DEMO_LESSON_SPOTS][2] = {{162, 333}, {393, 144}, {528, 269},
                                                     {464, 277}, {532, 299}, {410, 317},
                                                     {447, 128}, {475, 82}};
const char* const demo_mouse_pictures[10] = {"MOUSE1",  "MOUSE1B", "MOUSE1D", "MOUSE2",
                                             "MOUSE2B", "MOUSE2D", "MOUSE3B", "MOUSE3D",
                                             "MOUSE4B", "MOUSE4D"};

namespace {
const u16 DEMO_SCREEN_W = 640, DEMO_SCREEN_H = 480;
// The typewriter's ground, the lessons' plaques and the lesson panel's face.
enum : u8 { DEMO_TYPE_PLATE = 12, DEMO_LESSON_FACE = 28, DEMO_BUTTON_BAND = 47, DEMO_ROWS = 63 };
enum : u8 { DEMO_HEADING_BAND = 57 };
const DEMO_RGB demo_rough = {52, 110, 58}, demo_fairway = {96, 164, 84},
               demo_green = {128, 190, 104}, demo_sand = {226, 214, 168},
               demo_tee = {112, 178, 96}, demo_tree = {28, 66, 36};
// The panels' places on the screen: the small panel's, the lesson panel's, the gauge plates'.
const i32 DEMO_SMALL_X = 212, DEMO_SMALL_Y = 368, DEMO_SMALL_W = 216, DEMO_SMALL_H = 112;
const i32 DEMO_PANEL_X = 10, DEMO_PANEL_Y = 368, DEMO_PANEL_W = 620, DEMO_PANEL_H = 112;
const i32 DEMO_PLATE_W = 280, DEMO_PLATE_H = 30;

// A flat band of a colour on a plaque of the same colour reaching 3 pixels further.
void DemoBand(DEMO_PICTURE* p, i32 x, i32 y, i32 w, i32 h, u8 colour) {
  DemoPaintPlaque(p, x - 3, y - 3, w + 6, h + 6, colour);
  DemoFillRect(p, x, y, w, h, colour);
}

// A soft blob of a colour: an ellipse with a feathered edge.
void DemoBlob(DEMO_PICTURE* p, f64 cx, f64 cy, f64 rx, f64 ry, const DEMO_RGB& c) {
  for (i32 y = static_cast<i32>(cy - ry - 2); y <= cy + ry + 2; ++y)
    for (i32 x = static_cast<i32>(cx - rx - 2); x <= cx + rx + 2; ++x) {
      const f64 d = (std::hypot((x + 0.5 - cx) / rx, (y + 0.5 - cy) / ry) - 1) * std::min(rx, ry);
      const f64 a = std::clamp(0.5 - d, 0.0, 1.0);
      if (a > 0 && x >= 0 && y >= 0 && x < p->width && y < p->height)
        DemoPut(p, x, y, DemoMix(DemoAt(*p, x, y), c, a), 1);
    }
}

// A band along a polyline, of a half width, soft at its edges.
void DemoRibbon(DEMO_PICTURE* p, const std::vector<DEMO_POINT>& line, f64 half,
                const DEMO_RGB& c) {
  for (i32 y = 0; y < p->height; ++y)
    for (i32 x = 0; x < p->width; ++x) {
      f64 best = 1e9;
      for (size_t i = 0; i + 1 < line.size(); ++i) {
        const DEMO_POINT a = line[i], b = line[i + 1];
        const f64 ex = b.x - a.x, ey = b.y - a.y;
        const f64 t = std::clamp(((x + 0.5 - a.x) * ex + (y + 0.5 - a.y) * ey) / (ex * ex + ey * ey),
                                 0.0, 1.0);
        best = std::min(best, std::hypot(x + 0.5 - a.x - t * ex, y + 0.5 - a.y - t * ey));
      }
      const f64 a = std::clamp(half + 0.5 - best, 0.0, 1.0);
      if (a > 0) DemoPut(p, x, y, DemoMix(DemoAt(*p, x, y), c, a), 1);
    }
}

// A little flag on a pole standing at (x, y).
void DemoPin(DEMO_PICTURE* p, i32 x, i32 y, i32 height) {
  for (i32 k = 0; k < height; ++k) DemoPut(p, x, y - k, {236, 236, 236}, 1);
  for (i32 k = 0; k < height / 3; ++k)
    for (i32 j = 0; j < height / 2 - k; ++j) DemoPut(p, x + 1 + j, y - height + k, {220, 40, 36}, 1);
}

// The lessons menu: the lesson hole drawn as a map from the tee (bottom left) up the fairway to
// the green at the top, with its green enlarged below it for the four putting places; a calm
// plaque at the top left for the title, the two buttons and the player list; plain ground along
// the bottom for the install and back buttons.
DEMO_PICTURE DemoLessonsMenu() {
  DEMO_PICTURE p = DemoBlankPicture(DEMO_SCREEN_W, DEMO_SCREEN_H);
  DemoPaintBackdrop(&p, {58, 118, 62}, {34, 84, 44}, 36);
  auto spot_middle = [](u32 k) {
    return DEMO_POINT{demo_lesson_spots[k][0] + DEMO_SPOT_W / 2.0,
                      demo_lesson_spots[k][1] + DEMO_SPOT_H / 2.0};
  };
  // Trees along the hole's sides.
  for (u32 k = 0; k < 40; ++k) {
    const f64 x = 350 + (k * 73) % 270, y = 20 + (k * 47) % 200;
    const DEMO_POINT fair = spot_middle(6);
    if (std::hypot(x - fair.x, y - fair.y) < 70 || y > 190) continue;
    DemoBlob(&p, x, y, 7 + k % 4, 6 + k % 3, demo_tree);
  }
  // The rough's darker patch under its spot, the fairway from the tee to the green.
  const DEMO_POINT tee = spot_middle(0), rough = spot_middle(1), fairway = spot_middle(6),
                   bunker = spot_middle(7);
  DemoBlob(&p, rough.x - 4, rough.y + 4, 34, 22, DemoMix(demo_rough, {20, 50, 24}, 0.35));
  DemoRibbon(&p, {tee, {300, 300}, {400, 230}, {fairway.x + 4, fairway.y + 8}, {540, 70}}, 19,
             demo_fairway);
  DemoBlob(&p, 548, 56, 32, 22, demo_green);
  DemoPin(&p, 552, 58, 16);
  DemoBlob(&p, bunker.x, bunker.y, 26, 14, demo_sand);
  // The tee box.
  DemoBlob(&p, tee.x, tee.y, 30, 17, DemoMix(demo_rough, demo_fairway, 0.5));
  DemoFillRect(&p, static_cast<i32>(tee.x) - 24, static_cast<i32>(tee.y) - 12, 48, 24, 0);
  for (i32 y = -12; y < 12; ++y)
    for (i32 x = -24; x < 24; ++x)
      DemoPut(&p, static_cast<i32>(tee.x) + x, static_cast<i32>(tee.y) + y, demo_tee, 1);
  // The green enlarged, its rim gold, the four putting places and the pin among them.
  DemoBlob(&p, 494, 306, 116, 56, DemoMix(demo_gold, {0, 0, 0}, 0.2));
  DemoBlob(&p, 494, 306, 112, 52, demo_green);
  for (u32 k = 2; k < 6; ++k) {
    const DEMO_POINT at = spot_middle(k);
    DemoBlob(&p, at.x, at.y, 3, 3, {250, 250, 250});
  }
  DemoPin(&p, 494, 300, 26);
  DemoPaintRule(&p, 360, 620, 240);
  // The calm plaque: the title's band, the buttons' bands and the list rows'.
  DemoPaintPlaque(&p, 58, 4, 278, 232, DEMO_LESSON_FACE);
  DemoFillRect(&p, 67, 10, 262, 26, DEMO_LESSON_FACE);
  DemoBand(&p, 95, 63, 120, 37, DEMO_BUTTON_BAND);
  DemoBand(&p, 73, 110, 121, 120, DEMO_ROWS);
  // The bottom: plain ground under a rule.
  DemoPaintRule(&p, 40, 600, 426);
  return p;
}

// The lesson intro: the evening green, the heading's band, the video's frame, the welcome
// text's plate and room for the quit button between them.
DEMO_PICTURE DemoLessonIntro() {
  DEMO_PICTURE p = DemoBlankPicture(DEMO_SCREEN_W, DEMO_SCREEN_H);
  DemoPaintBackdrop(&p, {52, 104, 64}, {20, 52, 32}, 42);
  DemoBand(&p, 50, 111, 540, 24, DEMO_HEADING_BAND);
  DemoPaintRule(&p, 40, 600, 150);
  DemoPaintPlaque(&p, 245, 162, DEMO_LESSON_CLIP_W + 16, DEMO_LESSON_CLIP_H + 16, DEMO_LESSON_FACE);
  DemoFillRect(&p, 253, 170, DEMO_LESSON_CLIP_W, DEMO_LESSON_CLIP_H, 30);
  DemoBand(&p, 221, 414, 196, 56, DEMO_TYPE_PLATE);
  return p;
}

// The small panel: a plaque with the text's plate and room for the two hand buttons below it.
DEMO_PICTURE DemoSmallPanel() {
  DEMO_PICTURE p = DemoBlankPicture(DEMO_SMALL_W, DEMO_SMALL_H);
  DemoFillRect(&p, 0, 0, DEMO_SMALL_W, DEMO_SMALL_H, 30);
  DemoPaintPlaque(&p, 0, 0, DEMO_SMALL_W - 6, DEMO_SMALL_H - 6, DEMO_LESSON_FACE);
  DemoFillRect(&p, 9, 16, 196, 56, DEMO_TYPE_PLATE);
  DemoPaintRule(&p, 12, DEMO_SMALL_W - 18, 80);
  return p;
}

// The lesson panel, keyed outside its plaque: the plates of the professional's lines and of the
// feedback, plain face under the gauges and along the buttons' row, a gold rule over the
// buttons.
DEMO_PICTURE DemoLessonPanel() {
  DEMO_PICTURE p = DemoBlankPicture(DEMO_PANEL_W, DEMO_PANEL_H);
  DemoPaintPlaque(&p, 0, 0, DEMO_PANEL_W - 6, DEMO_PANEL_H - 6, DEMO_LESSON_FACE);
  // The shadow's soft edge would leave alpha between the key and the plaque: hard edges.
  for (size_t i = 3; i < p.rgba.size(); i += 4) p.rgba[i] = p.rgba[i] >= 128 ? 255 : 0;
  DemoFillRect(&p, 14, 6, 143, 100, DEMO_TYPE_PLATE);
  DemoPaintRule(&p, 170, 450, 84);
  return p;
}

// The logo: a round badge, gold-rimmed, with a flag on its green, keyed outside.
// The lesson badge, keyed outside: a green face with a gold rim.
DEMO_PICTURE DemoLessonBadge() {
  DEMO_PICTURE p = DemoBlankPicture(140, 72);
  const DEMO_SHAPE badge = DemoRoundRect(70, 36, 66, 33, 30);
  DemoPaintShape(&p, badge, DEMO_NORMAL, false, {{70, 150, 80}, {30, 90, 44}});
  for (i32 y = 0; y < 72; ++y)
    for (i32 x = 0; x < 140; ++x) {
      const f64 d = badge(x + 0.5, y + 0.5);
      if (d < -2 && d > -5) DemoPut(&p, x, y, demo_gold, 1);
    }
  return p;
}

DEMO_PICTURE DemoLessonLogo() {
  DEMO_PICTURE p = DemoLessonBadge();
  DemoBlob(&p, 70, 52, 34, 8, {128, 190, 104});
  DemoPin(&p, 66, 52, 36);
  DemoBlob(&p, 86, 52, 3, 3, {250, 250, 250});
  return p;
}

// The topics' emblems on the badge. Power: a gauge's arc from green through yellow to red, its
// needle near the top of the scale.
DEMO_PICTURE DemoPowerLogo() {
  DEMO_PICTURE p = DemoLessonBadge();
  const f64 cx = 70, cy = 56, r = 30, pi = 3.14159265358979323846;
  for (int k = 0; k < 24; ++k) {
    const f64 t = k / 23.0, a = pi * (1 - t);
    const DEMO_RGB c = t < 0.5 ? DemoMix({60, 200, 70}, {240, 220, 40}, t * 2)
                               : DemoMix({240, 220, 40}, {230, 50, 40}, t * 2 - 1);
    DemoBlob(&p, cx + r * std::cos(a), cy - r * std::sin(a), 3.2, 3.2, c);
  }
  const f64 needle = pi * 0.22;
  DemoRibbon(&p, {{cx, cy}, {cx + (r - 6) * std::cos(needle), cy - (r - 6) * std::sin(needle)}}, 1.4,
             {250, 250, 250});
  DemoBlob(&p, cx, cy, 4, 4, demo_gold);
  return p;
}

// Curve: the ball's path seen from above, leaving straight up the badge and bending away to
// the side, dotted, the ball at its end.
DEMO_PICTURE DemoCurveLogo() {
  DEMO_PICTURE p = DemoLessonBadge();
  for (int k = 0; k < 11; ++k) {
    const f64 t = k / 10.0;
    DemoBlob(&p, 52 + 40 * t * t, 62 - 46 * t, 1.8, 1.8, {235, 240, 225});
  }
  DemoBlob(&p, 92, 14, 4.5, 4.5, {250, 250, 250});
  return p;
}

// Loft: a flight climbing steeply from the ground and falling to it, the ground below.
DEMO_PICTURE DemoLoftLogo() {
  DEMO_PICTURE p = DemoLessonBadge();
  DemoBlob(&p, 70, 60, 50, 3, {128, 190, 104});
  for (int k = 0; k < 14; ++k) {
    const f64 t = k / 13.0;
    DemoBlob(&p, 24 + 84 * t, 58 - 44 * 4 * t * (1 - t) * (1 - 0.35 * t), 1.8, 1.8,
             {235, 240, 225});
  }
  DemoBlob(&p, 24, 56, 4, 4, {250, 250, 250});
  return p;
}

// A gauge's plate, keyed outside: ticks at both picture sides' centres and at the scale's ends
// about each.
DEMO_PICTURE DemoGaugePlate(i32 screen_x, u8 face) {
  DEMO_PICTURE p = DemoBlankPicture(DEMO_PLATE_W, DEMO_PLATE_H);
  DemoPaintShape(&p, DemoButtonShape(p, 6), DEMO_NORMAL, false,
                 {DemoPaletteRgb(face), DemoMix(DemoPaletteRgb(face), {0, 0, 0}, 0.3)});
  for (i32 x = DEMO_GAUGE_LEFT; x <= DEMO_GAUGE_RIGHT; ++x)
    DemoPut(&p, x - screen_x, DEMO_PLATE_H / 2, DemoMix(demo_gold, {0, 0, 0}, 0.3), 1);
  for (i32 column : {DEMO_GAUGE_LEFT, DEMO_GAUGE_CENTRE, DEMO_GAUGE_MIRRORED, DEMO_GAUGE_RIGHT}) {
    const bool centre = column == DEMO_GAUGE_CENTRE || column == DEMO_GAUGE_MIRRORED;
    for (i32 y = centre ? 5 : 9; y < DEMO_PLATE_H - (centre ? 5 : 9); ++y)
      DemoPut(&p, column - screen_x, y, demo_gold, 1);
  }
  return p;
}

// The power scale: blue in the backswing left of the centre, then green through yellow to red
// at full power.
DEMO_PICTURE DemoPowerScale() {
  const i32 w = DEMO_GAUGE_RIGHT - DEMO_GAUGE_LEFT + 1, h = 10;
  DEMO_PICTURE p = DemoMakePicture(static_cast<u16>(w), h, 0, 0, 0);
  for (i32 x = 0; x < w; ++x) {
    const i32 column = DEMO_GAUGE_LEFT + x;
    DEMO_RGB c;
    if (column < DEMO_GAUGE_CENTRE) {
      c = DemoMix({40, 80, 200}, {120, 180, 255}, static_cast<f64>(x) / (DEMO_GAUGE_CENTRE - DEMO_GAUGE_LEFT));
    } else {
      const f64 t = static_cast<f64>(column - DEMO_GAUGE_CENTRE) / (DEMO_GAUGE_RIGHT - DEMO_GAUGE_CENTRE);
      c = t < 0.6 ? DemoMix({60, 200, 60}, {240, 220, 40}, t / 0.6)
                  : DemoMix({240, 220, 40}, {230, 60, 40}, (t - 0.6) / 0.4);
    }
    for (i32 y = 0; y < h; ++y) DemoPut(&p, x, y, DemoBrighter(c, y < 3 ? 24 : y > 7 ? -24 : 0), 1);
  }
  return p;
}

// The ball marker (the player's a little warmer) and the arrow above the gauge.
DEMO_PICTURE DemoGaugeBall(bool player) {
  DEMO_PICTURE p = DemoBlankPicture(9, 9);
  const DEMO_SHAPE ball = DemoCircle(4.5, 4.5, 4.2);
  DemoPaintShape(&p, ball, DEMO_NORMAL, false,
                 {{250, 250, 250}, player ? DEMO_RGB{236, 214, 140} : DEMO_RGB{200, 204, 210}});
  return p;
}
DEMO_PICTURE DemoGaugeArrow() {
  DEMO_PICTURE p = DemoBlankPicture(11, 14);
  DemoPaintGlyph(&p, {{1, 0}, {10, 0}, {10, 6}, {5.5, 13}, {1, 6}}, DEMO_NORMAL, false);
  return p;
}

// A mouse pictogram: the mouse at rest, or pushed up the picture (further in the later
// variants) with the path it leaves behind straight, bending left (B) or right (D).
DEMO_PICTURE DemoMousePictogram(u32 number, char bend) {
  DEMO_PICTURE p = DemoBlankPicture(24, 32);
  const f64 push = number == 1 && bend == 0 ? 0 : 2.0 + 2.0 * number;
  const f64 top = 12 - push;
  const DEMO_SHAPE mouse = DemoRoundRect(12, top + 9, 6, 9, 5);
  // The path: from under the mouse down to the picture's bottom, bending to its side.
  const f64 side = bend == 'B' ? -1 : bend == 'D' ? 1 : 0;
  if (push > 0)
    for (f64 y = top + 18; y < 31; y += 0.25) {
      const f64 t = (y - top - 18) / (31 - top - 18);
      const i32 x = static_cast<i32>(std::lround(12 + side * 8 * t * t));
      DemoPut(&p, x, static_cast<i32>(y), demo_gold, 1);
      DemoPut(&p, x + 1, static_cast<i32>(y), demo_gold, 1);
    }
  DemoPaintShape(&p, mouse, DEMO_NORMAL, false, {{236, 234, 226}, {170, 172, 168}});
  for (i32 y = static_cast<i32>(top + 1); y < top + 7; ++y) DemoPut(&p, 12, y, demo_rim, 1);
  return p;
}

// The lesson video windows' ground: dark, lighter toward the middle.
DEMO_PICTURE DemoVideoGround() {
  DEMO_PICTURE p = DemoMakePicture(DEMO_LESSON_CLIP_W, DEMO_LESSON_CLIP_H, 0, 0, 0);
  for (i32 y = 0; y < DEMO_LESSON_CLIP_H; ++y)
    for (i32 x = 0; x < DEMO_LESSON_CLIP_W; ++x) {
      const f64 r = std::hypot((x - 80) / 80.0, (y - 60) / 60.0);
      DemoPut(&p, x, y, DemoMix({30, 60, 40}, {6, 14, 10}, std::min(1.0, r)), 1);
    }
  return p;
}
}  // namespace

bool DemoWriteLessonPictures(const DEMO_TARGET& target) {
  const std::string data = target.program + "/DATA/";
  const DEMO_TGA_OPTIONS plain = {false, false, false};
  struct FILE_PICTURE {
    std::string name;
    DEMO_PICTURE picture;
  };
  std::vector<FILE_PICTURE> files = {
      {"PRACBACK", DemoLessonsMenu()},
      {"INTROBG", DemoLessonIntro()},
      {"SMALLPAN", DemoSmallPanel()},
      {"PANEL", DemoLessonPanel()},
      {"VDX_LOGO", DemoLessonLogo()},
      {"POWER", DemoPowerLogo()},
      {"CURVE", DemoCurveLogo()},
      {"LOFT", DemoLoftLogo()},
      {"PLAYPAN", DemoGaugePlate(176, DEMO_LESSON_FACE)},
      {"FEEDPAN", DemoGaugePlate(178, 45)},
      {"HISTOGRM", DemoPowerScale()},
      {"BALL1", DemoGaugeBall(false)},
      {"BALL2", DemoGaugeBall(true)},
      {"ARROW", DemoGaugeArrow()},
  };
  // "MOUSE" + the variant's number + its bend.
  for (const char* name : demo_mouse_pictures)
    files.push_back({name, DemoMousePictogram(static_cast<u32>(name[5] - '0'), name[6])});
  for (const FILE_PICTURE& f : files)
    if (!DemoWriteFile(data + f.name + ".TGA", DemoEncodeTga(f.picture, plain))) return false;
  return DemoWriteFile(target.disc + "/VERDANT/LESSONS/VIDBACK.P24",
                       DemoEncodeTga(DemoVideoGround(), plain));
}

void DemoAddLessonKeyedPictures(std::vector<std::string>* pictures) {
  for (const char* name : {"PANEL", "VDX_LOGO", "POWER", "CURVE", "LOFT", "PLAYPAN", "FEEDPAN", "BALL1", "BALL2", "ARROW"})
    pictures->push_back(std::string("DATA/") + name + ".TGA");
  for (const char* name : demo_mouse_pictures) pictures->push_back(std::string("DATA/") + name + ".TGA");
}

void DemoAddLessonTexts(std::vector<DEMO_REGISTERED_TEXT>* r) {
  const char* const menu = "DATA/PRACBACK.TGA";
  // The lessons menu: its title, the two text buttons (also under the pointer), the player
  // list's rows (a long name, also under the pointer) and the back button.
  r->push_back(DemoWindowText("lessons menu: the title", 115, nullptr, 11, 0x1800, 67, 10, 262, 26,
                              32, DEMO_LESSON_FACE, menu, 0, 0));
  for (u16 text : {268, 270})
    for (u8 colour : {32, 20})
      r->push_back(DemoWindowText("lessons menu: a text button", text, nullptr, 6, 0x1901, 95,
                                  text == 268 ? 63 : 83, 120, 17, colour, DEMO_BUTTON_BAND, menu, 0,
                                  0));
  for (u8 colour : {28, 20}) {
    r->push_back(DemoWindowText("lessons menu: a player's row", DEMO_LITERAL,
                                "Copper Kettle", 6, 0x801, 73, 110, 121, 17, colour,
                                DEMO_ROWS, menu, 0, 0));
    if (colour == 28) r->back().exception = DEMO_DARK_GREEN_RATIO;
  }
  r->push_back(
      DemoCaption("lessons menu: the back button", 187, 6, 0x1208, 502, 436, DEMO_NAV_SKIN, 0, 32, 47));
  // The lesson intro: the heading, the quit button and the two hand buttons.
  r->push_back(DemoWindowText("lesson intro: the heading", 268, nullptr, 10, 0x1a00, 50, 111, 540, 24,
                              61, DEMO_HEADING_BAND, "DATA/INTROBG.TGA", 0, 0));
  for (const auto& [name, text, x, y] :
       {std::tuple<const char*, u16, i16, i16>{"lesson intro: the quit button", 188, 285, 360},
        {"lesson intro: a hand button", 29, 230, 454},
        {"lesson intro: a hand button", 28, 341, 454},
        {"practice: a lesson button", 289, 160, 417},
        {"practice: a lesson button", 290, 160, 436},
        {"practice: a lesson button", 291, 160, 455}})
    r->push_back(DemoCaption(name, text, 6, 0x1218, x, y, DEMO_PLAIN_SKIN, 2, 32, 33));
  // The lesson panel's buttons along its foot (the header's texts stand on the game screen's
  // pictures and are not registered).
  r->push_back(DemoCaption("lesson panel: the swing button", 189, 8, 0x1238, 263, 456,
                           DEMO_EXTRA_SKIN, 6, 32, 33));
  // The section buttons and two of the arrows, each with its flags and skin type (from 0). The
  // next arrow's blank caption stands on its arrow's drawing, and the quit button's caption
  // (colours 32 on 47) on the skin it shares with the main menu's quit, faced 31: both fit the
  // screen and are left out.
  for (const auto& [name, text, flags, type, x] :
       {std::tuple<const char*, u16, u16, u16, i16>{"lesson panel: the next section's button",
                                                    186, 0x1210, 1, 360},
        {"lesson panel: the previous section's button", 187, 0x1208, 0, 181},
        {"lesson panel: the section's restart button", 267, 0x1228, 4, 221},
        {"lesson panel: the previous button", 267, 0x1230, 5, 180}})
    r->push_back(DemoCaption(name, text, 6, flags, x, 459, DEMO_NAV_SKIN, type, 32, 47));
}
