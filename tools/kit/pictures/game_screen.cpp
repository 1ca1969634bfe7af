#include "tools/kit/pictures/game_screen.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <functional>

#include "gfx/toolkit/textbitmap.h"
#include "tools/kit/pictures/front_end.h"
#include "tools/kit/pictures/house_style.h"
#include "tools/kit/pictures/pictures.h"

namespace {
// A flat band of a palette colour in a picture, where a text window stands.
struct DEMO_BAND {
  i16 x, y;
  u16 w, h;
  u8 colour;
};
// A picture of the screen: its file in the data folder and its place on the screen.
struct DEMO_PLACE {
  const char* file;
  i16 x, y;
};

// Where the pictures stand.
const DEMO_PLACE demo_hole_plate = {"HOLENR.TGA", 11, 8};
const DEMO_PLACE demo_name_panel = {"NAME_SM.TGA", 40, 7};
const DEMO_PLACE demo_info_strip = {"BLUEPAN.TGA", 213, 27};
const DEMO_PLACE demo_height_plate = {"HGT_PAN.TGA", 510, 451};
const DEMO_PLACE demo_height_sign = {"HGHT0001.QGB", 517, 453};
const DEMO_PLACE demo_lies = {"LIES0001.QGB", 83, 452};
const DEMO_PLACE demo_review = {"TOGLVIEW.TGA", 439, 451};
const DEMO_PLACE demo_view_toggle = {"CBVD0001.QGB", 594, 441};
const DEMO_PLACE demo_toggle_shadow = {"CBVDSHAD.TGA", 603, 471};
const DEMO_PLACE demo_chip_bar = {"CHIPBAR.QGB", 460, 302};
const DEMO_PLACE demo_club_bag = {"CLBBAG.TGA", 460, 325};
const DEMO_PLACE demo_bar = {"AFTERBK.QGB", 205, 96};
const DEMO_PLACE demo_bar_unplayable = {"AFTERBKU.QGB", 205, 96};
const DEMO_PLACE demo_top_strip = {"TOPSTRP.TGA", 205, 84};
const DEMO_PLACE demo_plate_one = {"INFOPAN2.TGA", 276, 115};
const DEMO_PLACE demo_plate_two = {"INFOPAN2.TGA", 276, 145};
const DEMO_PLACE demo_wind_panel = {"WINDPAN.TGA", 524, 7};

// Sizes, and the bands in picture coordinates.
const u16 DEMO_HOLE_W = 29, DEMO_HOLE_H = 34;
const DEMO_BAND demo_hole_band = {8, 12, 20, 18, 29};

// The name panel: the names' line of 28 from x 42 on the screen (the pair of names centred in
// the panel, clear of the score), the par's corner of 31 under it on the left, the score's
// field of 30 on the right from x 285; the lesson header's second line (28) beside the par. The
// information strip covers its lower middle. The par's corner gives its top rows right of the
// par's text to the top line, which holds the swing-test view's title (font 10 from x 79 on the
// screen) down to its descenders.
const u16 DEMO_NAME_W = 320, DEMO_NAME_H = 36;
const u16 DEMO_NAME_LINE_H = 21;  // a name's window on the two top bands
const DEMO_BAND demo_name_bands[] = {
    {2, 1, 243, 15, 28},    // the top line
    {62, 16, 183, 19, 28},  // and under it right of the par
    {2, 16, 59, 19, 31},    // the par
    {245, 1, 72, 22, 30},   // the score
    {39, 16, 23, 4, 28},    // the title's descenders over the par's corner
};

const u16 DEMO_STRIP_W = 210, DEMO_STRIP_H = 20;
const DEMO_BAND demo_strip_band = {1, 1, DEMO_STRIP_W - 2, DEMO_STRIP_H - 2, 29};

const u16 DEMO_HEIGHT_W = 80, DEMO_HEIGHT_H = 24;
const DEMO_BAND demo_height_band = {38, 4, 36, 18, 34};
const u16 DEMO_SIGN_W = 14, DEMO_SIGN_H = 20;

// The lie picture: the text's band on the left, the pictogram on the right.
const u16 DEMO_LIE_BAND_W = 92, DEMO_LIE_H = 24, DEMO_LIE_ICON = 22;
const u16 DEMO_LIE_W = 3 + DEMO_LIE_BAND_W + 3 + DEMO_LIE_ICON + 3;
const DEMO_BAND demo_lie_band = {3, 3, DEMO_LIE_BAND_W, 18, 6};

const u16 DEMO_REVIEW_W = 56, DEMO_REVIEW_H = 26;
const DEMO_BAND demo_review_band = {36, 2, 16, 19, 33};

// The view toggle: the club's name over the club's head.
const u16 DEMO_TOGGLE_W = 46, DEMO_TOGGLE_H = 34;
const DEMO_BAND demo_toggle_band = {2, 7, 42, 17, 6};
const u16 DEMO_SHADOW_W = 37, DEMO_SHADOW_H = 8;

const u16 DEMO_CHIP_W = 180, DEMO_CHIP_H = 23;
const DEMO_BAND demo_chip_band = {23, 4, 56, 16, 18};
const u16 DEMO_STANCE_W = 18, DEMO_STANCE_H = 16;

const u16 DEMO_BAG_W = 180, DEMO_BAG_H = 113;
const DEMO_BAND demo_bag_band = {7, 3, 168, 105, 35};

const u16 DEMO_BAR_W = 232, DEMO_BAR_H = 264, DEMO_TOP_STRIP_H = 12;
const u16 DEMO_PLATE_W = 156, DEMO_PLATE_H = 26;
const DEMO_BAND demo_plate_bands[] = {
    {68, 0, 62, 22, 30},   // the strokes' label, or the lie
    {130, 0, 26, 22, 44},  // the stroke count
};

// The wind panel (wind.h), flat in 28 inside its rim: the speed's room, then the unit's up to
// the arrow at x 585.
const DEMO_BAND demo_wind_speed_band = {1, 3, 28, 26, 28};
const DEMO_BAND demo_wind_unit_band = {1, 3, 60, 26, 28};

// The game texts shown: the lies, the clubs' names, the strokes notice's buffer.
const u16 DEMO_FIRST_LIE_TEXT = 41, DEMO_LAST_LIE_TEXT = 60;
const u16 DEMO_FIRST_CLUB_TEXT = 136, DEMO_PUTTER_TEXT = 155;
const u16 DEMO_STROKES_NOTICE_BYTES = 132;
// The filled texts of the after-shot bar are made 18 high; a text with a blank (the lengths, " %s"
// of a distance) is the line of font 8, 17 high, and grows its window to 19.
const u16 DEMO_GROWN_LENGTH_H = 19;

// Pairs that cannot reach 3:1 with the colours' other uses (besides the shot number's label on
// the strip, DEMO_BLUE_PANEL_LABEL_RATIO): the options button's caption in 32 on 35, the
// selected rows' light text; the stroke count in 42 (a light label band of the scorecard) on 44
// (a pressed text). Each label or value beside them reads in full contrast.
const f64 DEMO_OPTIONS_RATIO = 1.3, DEMO_STROKE_COUNT_RATIO = 1.35;
// The in-game boxes' state colours on the same grounds: a selected club's name and carry in 22
// and the club under the pointer's in 20 on the bag's 35 (beside the normal 32 on 35, the options
// button's pair), a pressed switch of the options box in 44 on 53. Each state lasts while the
// pointer points at it, and the normal look beside it reads.
const f64 DEMO_CLUB_SELECTED_RATIO = 2.2, DEMO_CLUB_HOT_RATIO = 1.2, DEMO_PRESSED_SWITCH_RATIO = 2.8;

const u16 DEMO_REC_SIDE = 14, DEMO_AIM_SIDE = 25, DEMO_AIM_FRAMES = 4;

// The stance box (at 460, 238): its picture holds the two sliders of height 55 from y 246 and
// ends above the chip bar at y 302; the stance view at (470, 246) with the ball's place on the
// line of play between the feet (their rows 256 and 281, at x 492 -+ 4 at most); the sliders'
// backs; the tee picture in the tee slider's track (between its arrows of 20); the stance
// buttons and the feet.
const u16 DEMO_STANCE_BOX_W = 176, DEMO_STANCE_BOX_H = 64;
const u16 DEMO_STANCE_VIEW_W = 92, DEMO_STANCE_VIEW_H = 54;
const DEMO_POINT demo_stance_ball = {46, 28};
const u16 DEMO_SLIDER_BACK_W = 24, DEMO_SLIDER_BACK_H = 58;
const u16 DEMO_TEE_W = 20, DEMO_TEE_H = 14, DEMO_TEE_FRAMES = 6;
const u16 DEMO_TURN_W = 10, DEMO_TURN_H = 14;
const u16 DEMO_FOOT_W = 14, DEMO_FOOT_H = 12;
const f64 DEMO_OPEN_FOOT_ANGLE = 0.45;
// The options box's row, its entry's plate at (18, 3) in it, and the row's place at the bottom.
const u16 DEMO_OPTION_ROW_W = 130, DEMO_OPTION_ROW_H = 25;
const u16 DEMO_OPTION_PLATE_W = 94, DEMO_OPTION_PLATE_H = 19;
const u8 DEMO_OPTION_LABEL = 35, DEMO_OPTION_SWITCH = 53;

// The panels' face: the dark green of the play screen's plates, lit from the top.
const DEMO_FACE demo_panel_face = {{34, 80, 52}, {14, 42, 28}};
const DEMO_RGB demo_white = {244, 242, 232}, demo_outline = {10, 24, 14};

void DemoBand(DEMO_PICTURE* p, const DEMO_BAND& b) {
  DemoFillRect(p, b.x, b.y, b.w, b.h, b.colour);
}

// A keyed plate: a rounded face with a dark rim and a light bevel, its outside the key.
DEMO_PICTURE DemoPlate(u16 w, u16 h, f64 radius, const DEMO_FACE& face = demo_panel_face) {
  DEMO_PICTURE p = DemoBlankPicture(w, h);
  DemoPaintShape(&p, DemoButtonShape(p, radius), DEMO_NORMAL, false, face);
  return p;
}
// A full rectangle of the face (an unkeyed picture), framed by the rim.
DEMO_PICTURE DemoBlock(u16 w, u16 h, const DEMO_FACE& face = demo_panel_face) {
  DEMO_PICTURE p = DemoBlankPicture(w, h);
  DemoPaintShape(&p, DemoRoundRect(w / 2.0, h / 2.0, w / 2.0 + 0.5, h / 2.0 + 0.5, 0.5),
                 DEMO_NORMAL, false, face);
  return p;
}

// A colour over the pixel by its coverage: blended where the picture is opaque; where it is
// the key the pixel is taken whole from half coverage on, so that edges stay hard.
void DemoCover(DEMO_PICTURE* p, i32 x, i32 y, const DEMO_RGB& c, f64 coverage) {
  if (x < 0 || y < 0 || x >= p->width || y >= p->height || coverage <= 0) return;
  const bool opaque = p->rgba[(static_cast<size_t>(y) * p->width + x) * 4 + 3] != 0;
  if (opaque)
    DemoPut(p, x, y, DemoMix(DemoAt(*p, x, y), c, std::min(coverage, 1.0)), 1);
  else if (coverage >= 0.5)
    DemoPut(p, x, y, c, 1);
}
// A shape (signed distance) filled with a colour, by 4 x 4 samples of each pixel.
void DemoFill(DEMO_PICTURE* p, const DEMO_SHAPE& shape, const DEMO_RGB& c) {
  for (i32 y = 0; y < p->height; ++y)
    for (i32 x = 0; x < p->width; ++x) {
      i32 inside = 0;
      for (i32 sy = 0; sy < 4; ++sy)
        for (i32 sx = 0; sx < 4; ++sx) inside += shape(x + (sx + 0.5) / 4, y + (sy + 0.5) / 4) < 0;
      DemoCover(p, x, y, c, inside / 16.0);
    }
}
void DemoFillPolygon(DEMO_PICTURE* p, const DEMO_POLYGON& points, const DEMO_RGB& c) {
  for (i32 y = 0; y < p->height; ++y)
    for (i32 x = 0; x < p->width; ++x) DemoCover(p, x, y, c, DemoPolygonCoverage(points, x, y));
}
// A shape with a dark outline of the given width round it, so that it reads on any ground.
void DemoOutlined(DEMO_PICTURE* p, const DEMO_SHAPE& shape, const DEMO_RGB& c, f64 outline = 1) {
  DemoFill(
      p, [&](f64 x, f64 y) { return shape(x, y) - outline; }, demo_outline);
  DemoFill(p, shape, c);
}
DEMO_SHAPE DemoUnion(const DEMO_SHAPE& a, const DEMO_SHAPE& b) {
  return [=](f64 x, f64 y) { return std::min(a(x, y), b(x, y)); };
}
DEMO_SHAPE DemoPolygonShape(const DEMO_POLYGON& points) {
  // Inside a convex polygon given clockwise on the screen: the largest signed edge distance.
  return [=](f64 x, f64 y) {
    f64 d = -1e9;
    for (size_t i = 0; i < points.size(); ++i) {
      const DEMO_POINT &a = points[i], &b = points[(i + 1) % points.size()];
      const f64 ex = b.x - a.x, ey = b.y - a.y, length = std::hypot(ex, ey);
      d = std::max(d, ((x - a.x) * ey - (y - a.y) * ex) / length);
    }
    return d;
  };
}

// The ball of the pictograms, white with a grey underside.
void DemoBall(DEMO_PICTURE* p, f64 cx, f64 cy, f64 r) {
  DemoFill(p, DemoCircle(cx, cy, r + 0.8), demo_outline);
  DemoFill(p, DemoCircle(cx, cy, r), {200, 200, 196});
  DemoFill(p, DemoCircle(cx - r * 0.25, cy - r * 0.3, r * 0.7), demo_white);
}

// ---- the hole plate, the name panel, the information strip ----

// The hole plate: a small pennant over the hole number's band.
DEMO_PICTURE DemoHolePlate() {
  DEMO_PICTURE p = DemoPlate(DEMO_HOLE_W, DEMO_HOLE_H, 5);
  DemoBand(&p, demo_hole_band);
  DemoFill(&p, DemoRoundRect(10.5, 7, 0.6, 4.5, 0.3), demo_white);
  DemoFillPolygon(&p, {{11.2, 2.5}, {19.5, 4.8}, {11.2, 7.2}}, {214, 58, 48});
  return p;
}

DEMO_PICTURE DemoNamePanel() {
  DEMO_PICTURE p = DemoPlate(DEMO_NAME_W, DEMO_NAME_H, 6);
  for (const DEMO_BAND& b : demo_name_bands) DemoBand(&p, b);
  DemoPaintRule(&p, 4, 230, DEMO_NAME_H - 1);
  return p;
}

}  // namespace

// The information strip, which the scorecard and the leaderboard show as their tee panel: flat
// in 29 inside a one-pixel rim, no pixel of the key (they draw it unkeyed).
DEMO_PICTURE DemoBluePanel() {
  DEMO_PICTURE p = DemoMakePicture(DEMO_STRIP_W, DEMO_STRIP_H, 12, 22, 44);
  DemoBand(&p, demo_strip_band);
  return p;
}

namespace {

// ---- the height plate and its sign ----

DEMO_PICTURE DemoHeightPlate() {
  DEMO_PICTURE p = DemoPlate(DEMO_HEIGHT_W, DEMO_HEIGHT_H, 5);
  DemoBand(&p, demo_height_band);
  return p;
}

// 0 the ball below the pin (an arrow down), 1 level (two bars), 2 above (an arrow up).
std::vector<DEMO_PICTURE> DemoHeightSigns() {
  std::vector<DEMO_PICTURE> frames;
  const f64 cx = DEMO_SIGN_W / 2.0, cy = DEMO_SIGN_H / 2.0;
  for (u16 frame = 0; frame < DEMO_HEIGHT_SIGN_FRAMES; ++frame) {
    DEMO_PICTURE p = DemoBlankPicture(DEMO_SIGN_W, DEMO_SIGN_H);
    if (frame == 1) {
      DemoOutlined(&p,
                   DemoUnion(DemoRoundRect(cx, cy - 3, 4.5, 1.2, 0.5),
                             DemoRoundRect(cx, cy + 3, 4.5, 1.2, 0.5)),
                   demo_white);
    } else {
      const f64 s = frame == 2 ? -1 : 1;  // up for above
      const DEMO_SHAPE head =
          DemoPolygonShape(s > 0 ? DEMO_POLYGON{{cx + 5, cy + 1}, {cx, cy + 7}, {cx - 5, cy + 1}}
                                 : DEMO_POLYGON{{cx - 5, cy - 1}, {cx, cy - 7}, {cx + 5, cy - 1}});
      DemoOutlined(&p, DemoUnion(head, DemoRoundRect(cx, cy - s * 2.5, 1.6, 4.5, 0.5)),
                   frame == 2 ? DEMO_RGB{250, 214, 96} : DEMO_RGB{150, 210, 255});
    }
    frames.push_back(p);
  }
  return frames;
}

// ---- the lie pictograms ----

// The ground of a pictogram over its square at (x0, y0): a colour, with stripes or grass blades
// of a density (0 none).
void DemoGround(DEMO_PICTURE* p, i32 x0, i32 y0, const DEMO_RGB& c, f64 stripes, f64 blades) {
  const DEMO_SHAPE square = DemoRoundRect(x0 + DEMO_LIE_ICON / 2.0, y0 + (DEMO_LIE_H - 6) / 2.0,
                                          DEMO_LIE_ICON / 2.0, (DEMO_LIE_H - 6) / 2.0, 3);
  for (i32 y = y0; y < y0 + DEMO_LIE_H - 6; ++y)
    for (i32 x = x0; x < x0 + DEMO_LIE_ICON; ++x) {
      if (square(x + 0.5, y + 0.5) >= 0) continue;
      DEMO_RGB k = c;
      if (stripes > 0) k = DemoBrighter(k, ((x - x0) / 4) % 2 ? stripes : -stripes);
      if (blades > 0) {
        // Short dark blades at pseudo-random places, more of them for heavier rough.
        const u32 h = static_cast<u32>(x) * 73856093u ^ static_cast<u32>(y) * 19349663u;
        if ((h % 1000) < blades * 1000) k = DemoMix(k, {20, 60, 24}, 0.55);
      }
      DemoPut(p, x, y, k, 1);
    }
}

DEMO_PICTURE DemoLieFrame(u16 frame) {
  DEMO_PICTURE p = DemoPlate(DEMO_LIE_W, DEMO_LIE_H, 5);
  DemoBand(&p, demo_lie_band);
  const i32 x0 = 3 + DEMO_LIE_BAND_W + 3, y0 = 3;
  const f64 bx = x0 + DEMO_LIE_ICON / 2.0, by = y0 + 9;
  const DEMO_RGB fairway = {86, 156, 70}, rough = {62, 118, 52}, sand = {214, 190, 130},
                 green = {120, 190, 96}, path = {150, 140, 120};
  switch (frame) {
    case 0:  // fairway: mown stripes
      DemoGround(&p, x0, y0, fairway, 8, 0);
      DemoBall(&p, bx, by, 3.2);
      break;
    case 8:  // sand, the ball on top
    case 3:  // half sunk
    case 1:  // buried to its top
      DemoGround(&p, x0, y0, sand, 0, 0.08);
      DemoBall(&p, bx, by + (frame == 8 ? 0 : frame == 3 ? 1.5 : 2.8), 3.2);
      if (frame != 8)
        for (i32 x = x0 + 2; x < x0 + DEMO_LIE_ICON - 2; ++x)
          for (i32 y = static_cast<i32>(by + (frame == 3 ? 2 : 0.8)); y < y0 + DEMO_LIE_H - 7; ++y)
            if (std::hypot(x + 0.5 - bx, (y + 0.5 - by) * 1.6) < 6.5) DemoPut(&p, x, y, sand, 1);
      break;
    case 2:  // path, waste and the extra grounds: gravel
      DemoGround(&p, x0, y0, path, 0, 0.22);
      DemoBall(&p, bx, by, 3.2);
      break;
    case 4:
    case 5:
    case 6:  // the roughs, ever more blades
      DemoGround(&p, x0, y0, frame == 4 ? fairway : rough, 0, 0.12 + 0.14 * (frame - 4));
      DemoBall(&p, bx, by + (frame - 4) * 0.8, 3.2);
      break;
    case 7:  // the green with the hole
      DemoGround(&p, x0, y0, green, 0, 0);
      DemoFill(&p, DemoCircle(bx + 5, by + 3, 2.2), {20, 30, 20});
      DemoBall(&p, bx - 4, by, 3.0);
      break;
    case 9:  // the tee: the ball on its peg
      DemoGround(&p, x0, y0, fairway, 0, 0);
      DemoFill(
          &p,
          DemoPolygonShape(
              {{bx - 1.2, by + 2}, {bx + 1.2, by + 2}, {bx + 0.5, by + 8}, {bx - 0.5, by + 8}}),
          demo_white);
      DemoBall(&p, bx, by - 1.5, 3.0);
      break;
    case 10:  // the apron: fringe between fairway and green
      DemoGround(&p, x0, y0, green, 0, 0);
      for (i32 y = y0; y < y0 + DEMO_LIE_H - 6; ++y)
        for (i32 x = x0 + DEMO_LIE_ICON / 2; x < x0 + DEMO_LIE_ICON; ++x)
          if (p.rgba[(static_cast<size_t>(y) * p.width + x) * 4 + 3])
            DemoPut(&p, x, y, DemoMix(fairway, {40, 80, 40}, 0.25), 1);
      DemoBall(&p, bx, by, 3.0);
      break;
    case 12:  // no ball in play: a ball crossed out
      DemoGround(&p, x0, y0, {70, 70, 76}, 0, 0);
      DemoBall(&p, bx, by, 3.2);
      for (f64 s : {-1.0, 1.0})
        DemoFill(&p,
                 DemoPolygonShape(s > 0 ? DEMO_POLYGON{{bx - 6, by - 7},
                                                       {bx - 4, by - 7},
                                                       {bx + 6, by + 7},
                                                       {bx + 4, by + 7}}
                                        : DEMO_POLYGON{{bx + 4, by - 7},
                                                       {bx + 6, by - 7},
                                                       {bx - 4, by + 7},
                                                       {bx - 6, by + 7}}),
                 {230, 60, 48});
      break;
    default: break;  // 11: not used
  }
  return p;
}

// ---- the re-view button, the view toggle and its shadow ----

DEMO_PICTURE DemoReviewButton() {
  DEMO_PICTURE p = DemoPlate(DEMO_REVIEW_W, DEMO_REVIEW_H, 6);
  DemoBand(&p, demo_review_band);
  // A camera: its body, its lens and the viewfinder.
  DemoOutlined(&p, DemoRoundRect(18, 14, 11, 7, 2), {196, 200, 190});
  DemoFill(&p, DemoRoundRect(13, 6.5, 3.5, 1.5, 0.5), {196, 200, 190});
  DemoFill(&p, DemoCircle(18, 14, 5), demo_outline);
  DemoFill(&p, DemoCircle(18, 14, 3.4), {70, 110, 150});
  DemoFill(&p, DemoCircle(17, 13, 1.2), demo_white);
  return p;
}

// The view toggle by club category: 0 a wood's round head, 1 an iron's blade, 2 the sand
// wedge's open blade over sand, 3 the putter's flat head.
std::vector<DEMO_PICTURE> DemoViewToggle() {
  std::vector<DEMO_PICTURE> frames;
  const DEMO_RGB steel = {200, 204, 206}, wood = {124, 74, 40};
  for (u16 frame = 0; frame < DEMO_VIEW_TOGGLE_FRAMES; ++frame) {
    DEMO_PICTURE p = DemoPlate(DEMO_TOGGLE_W, DEMO_TOGGLE_H, 6);
    DemoBand(&p, demo_toggle_band);
    const f64 y = 28;
    // The shaft from under the band down to the head.
    DemoFill(&p, DemoPolygonShape({{31, 24.5}, {32.5, 24.5}, {27, y}, {25.5, y}}), steel);
    switch (frame) {
      case 0: DemoOutlined(&p, DemoRoundRect(20, y + 0.5, 7, 3.2, 3), wood); break;
      case 1:
        DemoOutlined(&p, DemoPolygonShape({{13, y - 1}, {27, y - 2}, {26, y + 2.5}, {14, y + 3}}),
                     steel);
        break;
      case 2:
        for (i32 x = 8; x < 36; x += 3) DemoFill(&p, DemoCircle(x, 31.5, 0.8), {214, 190, 130});
        DemoOutlined(&p, DemoPolygonShape({{12, y - 3}, {27, y - 2}, {25, y + 2}, {13, y + 1}}),
                     steel);
        break;
      default: DemoOutlined(&p, DemoRoundRect(20, y + 1, 8, 1.8, 0.8), steel); break;
    }
    frames.push_back(p);
  }
  return frames;
}

// A soft shadow in a keyed picture: an ordered dither of a dark green, denser near its middle
// line, the rest the key.
DEMO_PICTURE DemoToggleShadow() {
  static const u8 bayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
  DEMO_PICTURE p = DemoBlankPicture(DEMO_SHADOW_W, DEMO_SHADOW_H);
  const DEMO_SHAPE shape = DemoRoundRect(DEMO_SHADOW_W / 2.0, 2.5, DEMO_SHADOW_W / 2.0 - 1, 3, 3);
  for (i32 y = 0; y < p.height; ++y)
    for (i32 x = 0; x < p.width; ++x) {
      const f64 density = std::clamp(0.6 - shape(x + 0.5, y + 0.5) / 6, 0.0, 0.75);
      if (density * 16 > bayer[y % 4][x % 4]) DemoPut(&p, x, y, {8, 20, 12}, 1);
    }
  return p;
}

// ---- the chip bar, the stance buttons, the club bag ----

DEMO_PICTURE DemoChipBar() {
  DEMO_PICTURE p = DemoBlock(DEMO_CHIP_W, DEMO_CHIP_H);
  DemoBand(&p, demo_chip_band);
  // Recesses for the chip toggle and the stance buttons.
  DemoFillRect(&p, 117, 3, 20, 18, 12);
  DemoFillRect(&p, 156, 2, 22, 20, 12);
  return p;
}

// A pair of footprints with an arrow: down to show the stance box, up to hide it; the second
// frame pressed.
std::vector<DEMO_PICTURE> DemoStanceButton(bool show) {
  std::vector<DEMO_PICTURE> frames;
  for (u16 frame = 0; frame < 2; ++frame) {
    DEMO_PICTURE p = DemoPlate(DEMO_STANCE_W, DEMO_STANCE_H, 4,
                               frame ? DemoFaceOf(DEMO_PRESSED, 33) : DemoFaceOf(DEMO_NORMAL, 33));
    const f64 d = frame;  // pressed: a pixel down and right
    for (f64 fx : {5.0, 10.0})
      DemoFill(&p, DemoRoundRect(fx + d, 8.5 + d, 1.8, 3.8, 1.7), demo_white);
    const f64 ax = 14.5 + d, ay = 8 + d;
    DemoFillPolygon(&p,
                    show ? DEMO_POLYGON{{ax - 2.5, ay - 1}, {ax + 2.5, ay - 1}, {ax, ay + 3}}
                         : DEMO_POLYGON{{ax - 2.5, ay + 1}, {ax + 2.5, ay + 1}, {ax, ay - 3}},
                    {250, 214, 96});
    frames.push_back(p);
  }
  return frames;
}

DEMO_PICTURE DemoClubBag() {
  DEMO_PICTURE p = DemoBlock(DEMO_BAG_W, DEMO_BAG_H);
  DemoBand(&p, demo_bag_band);
  DemoPaintRule(&p, 10, DEMO_BAG_W - 10, DEMO_BAG_H - 3);
  return p;
}

// ---- the after-shot bar, its top strip and its plates ----

// The bar: in play green, out of play or a replay with a rust edge.
DEMO_PICTURE DemoAfterShotBar(bool unplayable) {
  const DEMO_FACE face = unplayable ? DEMO_FACE{{70, 56, 40}, {30, 26, 20}} : demo_panel_face;
  DEMO_PICTURE p = DemoPlate(DEMO_BAR_W, DEMO_BAR_H, 10, face);
  DemoPaintRule(&p, 12, DEMO_BAR_W - 12, 80);
  return p;
}

DEMO_PICTURE DemoTopStrip() {
  DEMO_PICTURE p = DemoBlock(DEMO_BAR_W, DEMO_TOP_STRIP_H, {{60, 120, 80}, {30, 70, 46}});
  DemoPaintRule(&p, 6, DEMO_BAR_W - 6, DEMO_TOP_STRIP_H - 2);
  return p;
}

DEMO_PICTURE DemoInfoPlate() {
  DEMO_PICTURE p = DemoBlock(DEMO_PLATE_W, DEMO_PLATE_H);
  for (const DEMO_BAND& b : demo_plate_bands) DemoBand(&p, b);
  return p;
}

// ---- the recording sign and the aim marker ----

// A red light, lit and dim.
std::vector<DEMO_PICTURE> DemoRecordSign() {
  std::vector<DEMO_PICTURE> frames;
  const f64 c = DEMO_REC_SIDE / 2.0;
  for (u16 frame = 0; frame < 2; ++frame) {
    DEMO_PICTURE p = DemoBlankPicture(DEMO_REC_SIDE, DEMO_REC_SIDE);
    DemoOutlined(&p, DemoCircle(c, c, 5.5), frame ? DEMO_RGB{110, 24, 20} : DEMO_RGB{236, 40, 32});
    if (!frame) DemoFill(&p, DemoCircle(c - 1.6, c - 1.8, 1.5), {255, 170, 160});
    frames.push_back(p);
  }
  return frames;
}

// A ring with four ticks round its centre column, in white on a dark outline so that it reads
// on grass and on sky; its frames pulse a little.
std::vector<DEMO_PICTURE> DemoAimMarker() {
  std::vector<DEMO_PICTURE> frames;
  const f64 c = DEMO_AIM_SIDE / 2.0;
  for (u16 frame = 0; frame < DEMO_AIM_FRAMES; ++frame) {
    const f64 r = 7.5 + std::sin(frame * 3.14159265358979 / 2) * 0.9;
    const DEMO_SHAPE ring = [=](f64 x, f64 y) {
      return std::fabs(std::hypot(x - c, y - c) - r) - 1.1;
    };
    DEMO_SHAPE marker = ring;
    for (i32 k = 0; k < 4; ++k) {
      const f64 dx = k == 0 ? 1 : k == 1 ? -1 : 0, dy = k == 2 ? 1 : k == 3 ? -1 : 0;
      marker = DemoUnion(marker, DemoRoundRect(c + dx * (r + 2.5), c + dy * (r + 2.5),
                                               dx ? 2.2 : 0.9, dy ? 2.2 : 0.9, 0.4));
    }
    DEMO_PICTURE p = DemoBlankPicture(DEMO_AIM_SIDE, DEMO_AIM_SIDE);
    DemoOutlined(&p, marker, frame % 2 ? DEMO_RGB{255, 236, 140} : demo_white);
    DemoFill(&p, DemoCircle(c, c, 1.2), demo_outline);
    frames.push_back(p);
  }
  return frames;
}

// ---- the stance box and the options box ----

// A shape turned by an angle (radians, clockwise on the screen) about (cx, cy).
DEMO_SHAPE DemoTurned(const DEMO_SHAPE& shape, f64 cx, f64 cy, f64 angle) {
  const f64 c = std::cos(angle), s = std::sin(angle);
  return [=](f64 x, f64 y) {
    const f64 dx = x - cx, dy = y - cy;
    return shape(cx + dx * c + dy * s, cy - dx * s + dy * c);
  };
}

DEMO_PICTURE DemoStanceBox() {
  DEMO_PICTURE p = DemoBlock(DEMO_STANCE_BOX_W, DEMO_STANCE_BOX_H);
  DemoPaintRule(&p, 8, DEMO_STANCE_BOX_W - 8, DEMO_STANCE_BOX_H - 3);
  return p;
}

// The stance from above: a mat of turf with the line of play running up through the ball's
// place, an arrow at its top toward the target; the feet stand left of it.
DEMO_PICTURE DemoStanceView() {
  DEMO_PICTURE p = DemoPlate(DEMO_STANCE_VIEW_W, DEMO_STANCE_VIEW_H, 6,
                             {{92, 150, 82}, {58, 112, 58}});
  const f64 line_x = demo_stance_ball.x + 0.5;
  for (f64 y = 8; y < DEMO_STANCE_VIEW_H - 4; y += 6)
    DemoFill(&p, DemoRoundRect(line_x, y + 1.5, 0.7, 1.6, 0.4), {226, 236, 214});
  DemoFillPolygon(&p, {{line_x - 3.5, 8}, {line_x + 3.5, 8}, {line_x, 2.5}}, {250, 214, 96});
  DemoBall(&p, line_x, demo_stance_ball.y + 0.5, 2.6);
  return p;
}

// The back of a slider: a dark recess a little larger than the slider.
DEMO_PICTURE DemoSliderBack() {
  return DemoPlate(DEMO_SLIDER_BACK_W, DEMO_SLIDER_BACK_H, 4, {{12, 30, 18}, {20, 44, 28}});
}

// A ball on a tee above a strip of turf, the tee growing from flush (frame 0) to high.
std::vector<DEMO_PICTURE> DemoTees() {
  std::vector<DEMO_PICTURE> frames;
  const f64 ground = DEMO_TEE_H - 3, cx = DEMO_TEE_W / 2.0, r = 2.8;
  for (u16 frame = 0; frame < DEMO_TEE_FRAMES; ++frame) {
    DEMO_PICTURE p = DemoBlankPicture(DEMO_TEE_W, DEMO_TEE_H);
    DemoFill(&p, DemoRoundRect(cx, ground + 1.5, cx - 1, 1.5, 0.5), {70, 132, 64});
    const f64 peg = frame * 1.5;
    if (frame) DemoOutlined(&p, DemoRoundRect(cx, ground - peg / 2, 0.9, peg / 2, 0.3),
                            {236, 196, 110}, 0.6);
    DemoBall(&p, cx, ground - peg - r, r);
    frames.push_back(p);
  }
  return frames;
}

// A stance button: a small plate with an arrow turning the stance open (to the left) or closed
// (to the right); the second frame pressed.
std::vector<DEMO_PICTURE> DemoStanceTurnButton(bool open) {
  std::vector<DEMO_PICTURE> frames;
  for (u16 frame = 0; frame < 2; ++frame) {
    DEMO_PICTURE p = DemoPlate(DEMO_TURN_W, DEMO_TURN_H, 3,
                               frame ? DemoFaceOf(DEMO_PRESSED, 33) : DemoFaceOf(DEMO_NORMAL, 33));
    const f64 d = frame, cx = DEMO_TURN_W / 2.0 + d, cy = DEMO_TURN_H / 2.0 + d;
    DemoFillPolygon(&p,
                    open ? DEMO_POLYGON{{cx + 2.5, cy - 4}, {cx + 2.5, cy + 4}, {cx - 2.5, cy}}
                         : DEMO_POLYGON{{cx - 2.5, cy - 4}, {cx + 2.5, cy}, {cx - 2.5, cy + 4}},
                    {250, 214, 96});
    frames.push_back(p);
  }
  return frames;
}

// A shoe's sole from above, toe to the right (toward the ball), turned toward the target (up)
// by the angle.
DEMO_PICTURE DemoFoot(f64 angle) {
  DEMO_PICTURE p = DemoBlankPicture(DEMO_FOOT_W, DEMO_FOOT_H);
  const f64 cy = DEMO_FOOT_H / 2.0, cx = DEMO_FOOT_W / 2.0;
  const DEMO_SHAPE sole = DemoUnion(DemoRoundRect(cx + 1.5, cy, 4, 3, 2.8),
                                    DemoCircle(cx - 3.2, cy, 2.4));
  DemoOutlined(&p, DemoTurned(sole, cx, cy, -angle), {232, 228, 214}, 0.8);
  return p;
}

// A row of the options box: a plate the whole row's size with a gold dot left of the entry's
// plate; the rows overlap by 2 pixels into one column. Drawn keyed, with no pixel of the key.
DEMO_PICTURE DemoOptionRow() {
  DEMO_PICTURE p = DemoBlock(DEMO_OPTION_ROW_W, DEMO_OPTION_ROW_H);
  DemoFill(&p, DemoCircle(9, DEMO_OPTION_ROW_H / 2.0 - 1, 2), {214, 178, 92});
  return p;
}

// The entry's plate under its caption: flat in the caption's background inside a one-pixel rim
// (a caption may run nearly from edge to edge).
DEMO_PICTURE DemoOptionPlate(u8 background) {
  DEMO_PICTURE p = DemoBlock(DEMO_OPTION_PLATE_W, DEMO_OPTION_PLATE_H);
  DemoFillRect(&p, 1, 1, DEMO_OPTION_PLATE_W - 2, DEMO_OPTION_PLATE_H - 2, background);
  return p;
}

// Every picture: its file in the data folder, its frames, and whether it is a strip.
struct DEMO_GAME_PICTURE {
  const char* file;
  std::vector<DEMO_PICTURE> frames;
  enum { TGA, STRIP, ANIMATION } kind;
};

std::vector<DEMO_GAME_PICTURE> DemoGameScreenPictures() {
  std::vector<DEMO_PICTURE> lies;
  for (u16 frame = 0; frame < DEMO_LIE_FRAMES; ++frame) lies.push_back(DemoLieFrame(frame));
  return {
      {demo_hole_plate.file, {DemoHolePlate()}, DEMO_GAME_PICTURE::TGA},
      {demo_name_panel.file, {DemoNamePanel()}, DEMO_GAME_PICTURE::TGA},
      {demo_info_strip.file, {DemoBluePanel()}, DEMO_GAME_PICTURE::TGA},
      {demo_height_plate.file, {DemoHeightPlate()}, DEMO_GAME_PICTURE::TGA},
      {demo_height_sign.file, DemoHeightSigns(), DEMO_GAME_PICTURE::STRIP},
      {demo_lies.file, lies, DEMO_GAME_PICTURE::STRIP},
      {demo_review.file, {DemoReviewButton()}, DEMO_GAME_PICTURE::TGA},
      {demo_view_toggle.file, DemoViewToggle(), DEMO_GAME_PICTURE::STRIP},
      {demo_toggle_shadow.file, {DemoToggleShadow()}, DEMO_GAME_PICTURE::TGA},
      {demo_chip_bar.file, {DemoChipBar()}, DEMO_GAME_PICTURE::STRIP},
      {"SHOWSTNC.QGB", DemoStanceButton(true), DEMO_GAME_PICTURE::STRIP},
      {"HIDESTNC.QGB", DemoStanceButton(false), DEMO_GAME_PICTURE::STRIP},
      {demo_club_bag.file, {DemoClubBag()}, DEMO_GAME_PICTURE::TGA},
      {demo_bar.file, {DemoAfterShotBar(false)}, DEMO_GAME_PICTURE::STRIP},
      {demo_bar_unplayable.file, {DemoAfterShotBar(true)}, DEMO_GAME_PICTURE::STRIP},
      {demo_top_strip.file, {DemoTopStrip()}, DEMO_GAME_PICTURE::TGA},
      {demo_plate_one.file, {DemoInfoPlate()}, DEMO_GAME_PICTURE::TGA},
      {"RECSYMB.QGB", DemoRecordSign(), DEMO_GAME_PICTURE::STRIP},
      {"AIM.ANM", DemoAimMarker(), DEMO_GAME_PICTURE::ANIMATION},
      {"STNCBOX.TGA", {DemoStanceBox()}, DEMO_GAME_PICTURE::TGA},
      {"STANCE.TGA", {DemoStanceView()}, DEMO_GAME_PICTURE::TGA},
      {"STNCSMBK.TGA", {DemoSliderBack()}, DEMO_GAME_PICTURE::TGA},
      {"TEES.QGB", DemoTees(), DEMO_GAME_PICTURE::STRIP},
      {"STNCOPEN.QGB", DemoStanceTurnButton(true), DEMO_GAME_PICTURE::STRIP},
      {"STNCCLOS.QGB", DemoStanceTurnButton(false), DEMO_GAME_PICTURE::STRIP},
      {"FOOTLEFT.QGB", {DemoFoot(0), DemoFoot(DEMO_OPEN_FOOT_ANGLE)}, DEMO_GAME_PICTURE::STRIP},
      {"FOOTRGHT.TGA", {DemoFoot(0)}, DEMO_GAME_PICTURE::TGA},
      {"OPTBOX.QGB", {DemoOptionRow()}, DEMO_GAME_PICTURE::STRIP},
      {"OPT_BUTT.TGA", {DemoOptionPlate(DEMO_OPTION_LABEL)}, DEMO_GAME_PICTURE::TGA},
      {"OPT_BUTO.TGA", {DemoOptionPlate(DEMO_OPTION_SWITCH)}, DEMO_GAME_PICTURE::TGA},
  };
}

// ---- the register's entries ----

const char* DemoPath(const DEMO_PLACE& place) {
  static std::deque<std::string> paths;  // its elements stay where they are
  paths.push_back(std::string("DATA/") + place.file);
  return paths.back().c_str();
}

// The room a text window at (x, y) with the flags has on its band (screen coordinates): the
// window's size at which its text ends at the band's right and bottom edges.
void DemoRoom(u16 flags, i16 x, i16 y, const DEMO_PLACE& place, const DEMO_BAND& band, u16* w,
              u16* h) {
  const i32 right = place.x + band.x + band.w, bottom = place.y + band.y + band.h;
  const bool tight = flags & TXT_TIGHT, aligned = flags & (TXT_LEFT | TXT_CENTRED | TXT_RIGHT);
  // The text starts 1 (aligned), 6 (tight) or 10 pixels in, and grows the window by 2, 12 or
  // 20; it stands 1 pixel down, 10 without tight margins.
  const i32 lead = aligned ? 1 : tight ? 6 : 10, margin = aligned ? 2 : tight ? 12 : 20;
  *w = static_cast<u16>(right - x - lead + margin);
  *h = static_cast<u16>(bottom - y - (tight ? 1 : 10) + (tight ? 2 : 20));
}

// A text window sized to its text on a band of a picture.
DEMO_REGISTERED_TEXT DemoOnBand(const char* name, u16 text, const char* literal, u16 font,
                                u16 flags, i16 x, i16 y, u8 colour, const DEMO_PLACE& place,
                                const DEMO_BAND& band, u16 frames = 0) {
  u16 w, h;
  DemoRoom(flags, x, y, place, band, &w, &h);
  DEMO_REGISTERED_TEXT e = DemoWindowText(name, text, literal, font, flags, x, y, w, h, colour,
                                          band.colour, DemoPath(place), place.x, place.y);
  e.frames = frames;
  return e;
}
// A text window of a fixed size on a picture.
DEMO_REGISTERED_TEXT DemoFixed(const char* name, u16 text, const char* literal, u16 font, u16 flags,
                               i16 x, i16 y, u16 w, u16 h, u8 colour, u8 background,
                               const DEMO_PLACE& place) {
  return DemoWindowText(name, text, literal, font, flags, x, y, w, h, colour, background,
                        DemoPath(place), place.x, place.y);
}
// A text window that fills itself with its colour 2 (no picture to stand on).
DEMO_REGISTERED_TEXT DemoFilled(const char* name, u16 text, const char* literal, u16 font,
                                u16 flags, i16 x, i16 y, u16 w, u16 h, u8 colour, u8 background) {
  return DemoWindowText(name, text, literal, font, flags, x, y, w, h, colour, background, nullptr,
                        0, 0);
}

// The in-game boxes' texts: the options box's entries on their plates (the switches' also
// pressed, in 44), the club box's names (centred in the 84-pixel button, ending before the carry
// at x + 55) and carries, each in the three colours of a club button, in its first and last row.
void DemoAddInGameBoxTexts(std::vector<DEMO_REGISTERED_TEXT>* r) {
  const u16 centred = TXT_BY_ID | TXT_CENTRED | TXT_TIGHT;
  struct DEMO_OPTION_TEXT {
    u16 text, font;
    u8 background;
  };
  for (const DEMO_OPTION_TEXT& o : {DEMO_OPTION_TEXT{17, 6, DEMO_OPTION_LABEL},
                                    {187, 6, DEMO_OPTION_LABEL},
                                    {16, 6, DEMO_OPTION_LABEL},
                                    {220, 8, DEMO_OPTION_SWITCH},
                                    {248, 8, DEMO_OPTION_SWITCH},
                                    {183, 6, DEMO_OPTION_LABEL},
                                    {184, 6, DEMO_OPTION_LABEL},
                                    {269, 8, DEMO_OPTION_SWITCH},
                                    {276, 6, DEMO_OPTION_LABEL}}) {
    const DEMO_PLACE plate = {o.background == DEMO_OPTION_SWITCH ? "OPT_BUTO.TGA" : "OPT_BUTT.TGA",
                              32, 423};
    for (u8 colour : {u8{32}, u8{44}}) {
      if (colour == 44 && o.background != DEMO_OPTION_SWITCH) continue;
      r->push_back(DemoFixed("options box: an entry", o.text, nullptr, o.font, centred, plate.x,
                             plate.y, DEMO_OPTION_PLATE_W, DEMO_OPTION_PLATE_H, colour,
                             o.background, plate));
      r->back().exception = colour == 44                          ? DEMO_PRESSED_SWITCH_RATIO
                            : o.background == DEMO_OPTION_LABEL ? DEMO_OPTIONS_RATIO
                                                                : 0;
    }
  }
  const i16 button_w = 84, carry_dx = 55, name_room = 2 * (carry_dx - button_w / 2);
  for (const auto& [x, y] : {std::pair<i16, i16>{467, 328}, {551, 418}})
    for (const auto& [colour, ratio] :
         {std::pair<u8, f64>{32, DEMO_OPTIONS_RATIO}, {22, DEMO_CLUB_SELECTED_RATIO},
          {20, DEMO_CLUB_HOT_RATIO}}) {
      for (u16 club = DEMO_FIRST_CLUB_TEXT; club <= DEMO_PUTTER_TEXT; ++club) {
        r->push_back(DemoFixed("club box: a club's name", club, nullptr, 6, centred,
                               static_cast<i16>(x + button_w / 2 - name_room / 2),
                               static_cast<i16>(y - 1), name_room, 14, colour, 35, demo_club_bag));
        r->back().exception = ratio;
      }
      r->push_back(DemoFixed("club box: a club's carry", DEMO_LITERAL, "888", 12,
                             TXT_TIGHT | TXT_RIGHT, static_cast<i16>(x + carry_dx), y, 24, 18,
                             colour, 35, demo_club_bag));
      r->back().exception = ratio;
    }
}
}  // namespace

bool DemoWriteGameScreenPictures(const DEMO_TARGET& target) {
  for (const DEMO_GAME_PICTURE& g : DemoGameScreenPictures()) {
    std::string bytes;
    switch (g.kind) {
      case DEMO_GAME_PICTURE::TGA: bytes = DemoEncodeTga(g.frames[0], {false, false, false}); break;
      case DEMO_GAME_PICTURE::STRIP:
        if (!DemoEncodeQgbStrip(g.frames, &bytes)) return false;
        break;
      case DEMO_GAME_PICTURE::ANIMATION:
        if (!DemoEncodeAnm(g.frames, &bytes)) return false;
        break;
    }
    if (!DemoWriteFile(target.program + "/DATA/" + g.file, bytes)) return false;
  }
  return true;
}

void DemoAddGameScreenTexts(std::vector<DEMO_REGISTERED_TEXT>* r) {
  const u16 tight = TXT_TIGHT, left = TXT_TIGHT | TXT_LEFT, by_id = TXT_BY_ID;
  const DEMO_BAND& name_line = demo_name_bands[0];
  // The hole panels.
  r->push_back(DemoFixed("game screen: the hole number", DEMO_LITERAL, "18", 10, 0xC00, 19, 20, 20,
                         18, 20, 29, demo_hole_plate));
  // The names, the pair centred in the name panel (the longest of the installation's players,
  // each name as long as the pair), on its top line up to the score's field.
  const i16 centre = static_cast<i16>(demo_name_panel.x + DEMO_NAME_W / 2);
  const i16 half = static_cast<i16>(demo_name_panel.x + name_line.x + name_line.w - centre);
  for (const auto& [what, font, literal, colour] :
       {std::tuple<const char*, u16, const char*, u8>{"game screen: the first name", 9,
                                                      "Copper Kettle", 1},
        {"game screen: the surname", 11, "COPPER KETTLE", 32}})
    r->push_back(DemoFixed(what, DEMO_LITERAL, literal, font, TXT_TIGHT | TXT_CENTRED,
                           static_cast<i16>(centre - half), 8, static_cast<u16>(2 * half),
                           DEMO_NAME_LINE_H, colour, name_line.colour, demo_name_panel));
  for (const char* score : {"{171}", "+99 ", "10 {426}", "10 {427}", "{428}"})
    r->push_back(DemoOnBand("game screen: the score", DEMO_LITERAL, score, 10, tight, 279, 9, 32,
                            demo_name_panel, demo_name_bands[3]));
  r->push_back(DemoOnBand("game screen: the par", DEMO_LITERAL, "{168} 5", 7, tight, 43, 22, 20,
                          demo_name_panel, demo_name_bands[2]));
  // The information strip: the label, the shot number after it, the distance to the pin.
  r->push_back(DemoOnBand("game screen: the shot number's label", 169, nullptr, 8, by_id | tight,
                          222, 28, 31, demo_info_strip, demo_strip_band));
  r->back().exception = DEMO_BLUE_PANEL_LABEL_RATIO;
  r->push_back(DemoOnBand("game screen: the shot number after its label", DEMO_LITERAL,
                          "{169}    15", 8, tight, 222, 28, 20, demo_info_strip, demo_strip_band));
  for (const char* distance : {"600 {400}", "19.99 m", "99 {400}"})
    r->push_back(DemoOnBand("game screen: the distance to the pin", DEMO_LITERAL, distance, 8,
                            tight, 320, 28, 20, demo_info_strip, demo_strip_band));
  // The height above the pin, right-aligned on the height plate: metres, feet, inches.
  for (const char* height : {"19.99", "199'", "11\""})
    r->push_back(DemoFixed("game screen: the height above or below the pin", DEMO_LITERAL, height,
                           7, TXT_TIGHT | TXT_RIGHT, 548, 455, 36, 18, 31, 34, demo_height_plate));
  // The lie names, on the lie picture's band in every frame, and on the after-shot bar's second
  // plate in font 8.
  for (u16 lie = DEMO_FIRST_LIE_TEXT; lie <= DEMO_LAST_LIE_TEXT; ++lie) {
    r->push_back(DemoOnBand("game screen: the lie", lie, nullptr, 7, by_id | left, 86, 455, 20,
                            demo_lies, demo_lie_band, DEMO_LIE_FRAMES));
    r->push_back(DemoOnBand("after-shot bar: the ball's new lie", lie, nullptr, 8, by_id | left,
                            344, 145, 6, demo_plate_two, demo_plate_bands[0]));
  }
  // The re-view button's number.
  r->push_back(DemoOnBand("game screen: the re-view button's number", DEMO_LITERAL, "9", 6, tight,
                          475, 453, 32, demo_review, demo_review_band));
  // The club's name on the view toggle (a blank either side, the putter's without), in every
  // frame; in chip mode its colour is 14.
  for (u16 club = DEMO_FIRST_CLUB_TEXT; club <= DEMO_PUTTER_TEXT; ++club) {
    static std::deque<std::string> names;
    names.push_back(club == DEMO_PUTTER_TEXT ? "{" + std::to_string(club) + "}"
                                             : " {" + std::to_string(club) + "} ");
    r->push_back(DemoOnBand("game screen: the club's name", DEMO_LITERAL, names.back().c_str(), 7,
                            tight, 596, 448, 20, demo_view_toggle, demo_toggle_band,
                            DEMO_VIEW_TOGGLE_FRAMES));
  }
  r->push_back(r->back());
  r->back().name = "game screen: the club's name in chip mode";
  r->back().colour = 14;
  // The wind's speed and unit on the wind panel.
  r->push_back(DemoOnBand("game screen: the wind's speed", DEMO_LITERAL, "  99", 8, tight, 519, 11,
                          29, demo_wind_panel, demo_wind_speed_band));
  r->back().exception = DEMO_DARK_GREEN_RATIO;
  for (const char* unit : {"{126}", "{127}"}) {
    r->push_back(DemoOnBand("game screen: the wind's unit", DEMO_LITERAL, unit, 8, tight, 547, 11,
                            29, demo_wind_panel, demo_wind_unit_band));
    r->back().exception = DEMO_DARK_GREEN_RATIO;
  }
  // The chip bar's label.
  r->push_back(DemoOnBand("game screen: the chip bar's label", 250, nullptr, 6, by_id | tight, 483,
                          307, 32, demo_chip_bar, demo_chip_band));
  // The options button: its initial and the rest of its caption, each filling its window.
  r->push_back(DemoFilled("game screen: the options button's initial", 172, nullptr, 10,
                          by_id | left | 1, 14, 452, 40, 28, 31, 34));
  r->push_back(DemoFilled("game screen: the options button's caption", 12, nullptr, 7,
                          by_id | left | 1, 30, 452, 200, 28, 32, 35));
  r->back().exception = DEMO_OPTIONS_RATIO;
  // The play window's caption and the view panel button's.
  r->push_back(DemoCaption("game screen: the play window", 189, 8, 0x1238, 248, 440,
                           DEMO_EXTRA_SKIN, 6, 32, 33));
  r->push_back(DemoCaption("game screen: the view panel button", 23, 8, 0x1208, 248, 440,
                           DEMO_EXTRA_SKIN, 0, 32, 33));

  // The after-shot bar's plates: the strokes' label and count on the first, the lengths' labels
  // and values filled beside them.
  r->push_back(DemoOnBand("after-shot bar: the strokes' label", 180, nullptr, 7, by_id | left, 344,
                          115, 6, demo_plate_one, demo_plate_bands[0]));
  for (const char* count : {" 9", "99"}) {
    r->push_back(DemoOnBand("after-shot bar: the stroke count", DEMO_LITERAL, count, 8, left, 406,
                            115, 42, demo_plate_one, demo_plate_bands[1]));
    r->back().exception = DEMO_STROKE_COUNT_RATIO;
  }
  for (const auto& [text, y] : {std::pair<u16, i16>{170, 108}, {182, 138}})
    r->push_back(DemoFilled("after-shot bar: a length's label", text, nullptr, 8, by_id | tight | 1,
                            221, y, 47, 18, 45, 46));
  for (const char* length : {" 600 {400}", " 19.99 m", " 199'", " 11\"", " 199 m"})
    for (i16 y : {108, 138})
      r->push_back(DemoFilled("after-shot bar: a length", DEMO_LITERAL, length, 8,
                              tight | TXT_RIGHT | 1, 268, y, 66, DEMO_GROWN_LENGTH_H, 20, 45));
  // The labelled toggles' labels (font 8, capitals): their colour, under the pointer 20, out
  // of reach 12; the mulligan's last one in 25.
  struct DEMO_TOGGLE_LABEL {
    u16 text, flags;
    i16 y;
    u8 colour, background;
  };
  for (const DEMO_TOGGLE_LABEL& t : {DEMO_TOGGLE_LABEL{19, 0x3808, 221, 32, 31},
                                     {20, 0x3808, 201, 32, 31},
                                     {20, 0x3808, 201, 25, 31},
                                     {183, 0x3808, 241, 32, 31},
                                     {184, 0x3808, 181, 32, 31},
                                     {18, 0x3810, 264, 32, 47},
                                     {22, 0x3808, 181, 32, 31}}) {
    const u16 type = static_cast<u16>(((t.flags & 0x18) >> 3) - 1);
    r->push_back(DemoCaption("after-shot bar: a button's label", t.text, 8, t.flags, 248, t.y,
                             DEMO_TOGGLE_SKIN, type, t.colour, t.background));
    if (t.colour != 32) continue;
    r->push_back(r->back());
    r->back().name = "after-shot bar: a button's label under the pointer";
    r->back().colour = 20;
    r->push_back(r->back());
    r->back().name = "after-shot bar: a button's label out of reach";
    r->back().colour = 12;
    r->back().floor = DEMO_DISABLED_FLOOR;
  }
  // The continue button: to the next shot (font 8), or to the scorecard with the hole's
  // match-play outcome (font 6).
  for (i16 y : {332, 257}) {
    r->push_back(DemoCaption("after-shot bar: the continue button", 4, 8, 0x1210, 272, y,
                             DEMO_EXTRA_SKIN, 1, 32, 33));
    for (u16 outcome : {273, 274, 275})
      r->push_back(DemoCaption("after-shot bar: the continue button to the scorecard", outcome, 6,
                               0x1238, 262, y, DEMO_EXTRA_SKIN, 6, 32, 33));
  }
  // The strokes notice: the longest verb and noun with a two-digit count.
  for (const char* notice : {"{413}\n     12 {180}\n", "{414}\n     12 {180}\n",
                             "{413}\n     1 {181}\n", "{414}\n     1 {181}\n"}) {
    r->push_back(DemoBoxText("message box: the handicap strokes notice", DEMO_LITERAL,
                             DEMO_STROKES_NOTICE_BYTES - 1));
    r->back().literal = notice;
  }
  DemoAddInGameBoxTexts(r);
}

void DemoAddGameScreenKeyedPictures(std::vector<std::string>* pictures) {
  for (const char* file :
       {"HOLENR.TGA",   "NAME_SM.TGA",  "BLUEPAN.TGA",  "HGT_PAN.TGA",  "HGHT0001.QGB",
        "LIES0001.QGB", "TOGLVIEW.TGA", "CBVD0001.QGB", "CBVDSHAD.TGA", "SHOWSTNC.QGB",
        "HIDESTNC.QGB", "AFTERBK.QGB",  "AFTERBKU.QGB", "RECSYMB.QGB",  "AIM.ANM",
        "FLAGPOLE.TGA", "FLAGTOP.P24",  "FLAGLEFT.P24", "FLAGRGHT.P24", "GOLFBALL.TGA",
        "QCBEDGE.TGA",  "STANCE.TGA",   "STNCSMBK.TGA", "TEES.QGB",     "STNCOPEN.QGB",
        "STNCCLOS.QGB", "FOOTLEFT.QGB", "FOOTRGHT.TGA", "OPT_BUTT.TGA", "OPT_BUTO.TGA",
        "OPTBOX.QGB"})
    pictures->push_back(std::string("DATA/") + file);
}
