// The pictures the window toolkit loads, in the data folder, under the names the toolkit's own
// tables give: button skins (plain, extra and picture buttons with their looks), the toggles'
// label backgrounds and box strips, the sliders' arrow strips and track tiles, the radio-button
// looks, the feedback bar and its notch, the drop panel and its step arrows; and the message box
// in the program's folder. A full installation also gets a contact sheet of the whole set,
// "toolkit_art.png", beside it. Drawn with the front end's drawing kit (house_style.h): rounded
// shapes in the green of the captions' background with a soft vertical gradient, a dark rim, a
// light bevel lit from the top left (reversed when pressed), grey when disabled, cream glyphs;
// no text: captions are drawn by the program along a button's top edge.
//
// Skins whose alpha plane the toolkit keeps are drawn with soft edges; the others (plain
// buttons, label backgrounds, and the strips, which cannot carry alpha) with hard edges, the
// outside in the colour key.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "gfx/toolkit/button.h"
#include "gfx/toolkit/slider.h"
#include "platform/png.h"
#include "tools/kit/formats/demo.h"
#include "tools/kit/pictures/house_style.h"
#include "tools/kit/pictures/pictures.h"
#include "tools/kit/pictures/wind.h"

namespace {
const f64 DEMO_PI = 3.14159265358979;
// The faces' colours: the plain buttons' captions stand on 33 (the message box's buttons), the
// picture buttons' on the brass 47 (every back and next button), every other caption of the set
// and every control on 31, but for the types named below.
const u8 DEMO_PLAIN_FACE = 33, DEMO_CONTROL_FACE = 31, DEMO_NAV_FACE = 47, DEMO_BOX_BAND = 67;

void DemoPaint(DEMO_PICTURE* p, const DEMO_SHAPE& shape, DEMO_LOOK look, bool soft,
               u8 face = DEMO_CONTROL_FACE) {
  DemoPaintShape(p, shape, look, soft, DemoFaceOf(look, face));
}

// Glyphs within a w x h box at (x, y).
DEMO_POLYGON DemoTriangle(f64 x, f64 y, f64 w, f64 h, u16 direction) {
  switch (direction) {
    case WIN_ARROW_LEFT: return {{x, y + h / 2}, {x + w, y}, {x + w, y + h}};
    case WIN_ARROW_RIGHT: return {{x + w, y + h / 2}, {x, y}, {x, y + h}};
    case WIN_ARROW_DOWN: return {{x + w / 2, y + h}, {x, y}, {x + w, y}};
    default: return {{x + w / 2, y}, {x + w, y + h}, {x, y + h}};
  }
}
DEMO_POLYGON DemoChevron(f64 x, f64 y, f64 w, f64 h, bool right) {
  const f64 t = w * 0.45;  // stroke
  DEMO_POLYGON c = {{x, y},         {x + t, y}, {x + w, y + h / 2},
                    {x + t, y + h}, {x, y + h}, {x + w - t, y + h / 2}};
  if (!right)
    for (DEMO_POINT& q : c) q.x = 2 * x + w - q.x;
  return c;
}
// A disc of radius r at (cx, cy).
DEMO_POLYGON DemoDisc(f64 cx, f64 cy, f64 r) {
  DEMO_POLYGON disc;
  for (i32 i = 0; i < 24; ++i)
    disc.push_back({cx + r * std::cos(i * DEMO_PI / 12), cy + r * std::sin(i * DEMO_PI / 12)});
  return disc;
}
// The club pictograms of a 14 x 14 box, a shaft from the top right and the head at the bottom
// left, by the club box's looks: a wood's round head, an iron's blade, the sand wedge's lofted
// blade with its sole, the putter's flat head on an upright shaft.
std::vector<DEMO_POLYGON> DemoClubPictogram(u16 look) {
  const DEMO_POLYGON shaft = {{10.2, 1.5}, {11.6, 2.4}, {7.2, 9.6}, {5.8, 8.7}};
  switch (look) {
    case 3: return {shaft, {{1.8, 9.6}, {4.5, 8}, {7.6, 8.6}, {8.6, 10.6}, {7, 12.4}, {3, 12.4}}};
    case 4: return {shaft, {{2, 9.4}, {7.8, 8.4}, {8.4, 10.2}, {2.6, 12.4}}};
    case 5:
      return {shaft, {{1.6, 8.2}, {7.6, 8}, {8.6, 10.6}, {3.4, 12.6}}, {{1, 12.6}, {9.4, 11.6},
                                                                        {9.6, 12.6}, {1.2, 13.4}}};
    default:
      return {{{8.4, 1.5}, {9.8, 1.5}, {9.8, 10}, {8.4, 10}}, {{2.5, 10}, {11.5, 10}, {11.5, 12.4},
                                                              {2.5, 12.4}}};
  }
}

// Button skins.
struct DEMO_SIZE {
  u16 w, h;
};
// Captions are drawn along a button's top edge (one pixel down): every skin is about a caption
// high (the fonts' lines, 12 to 18 pixels) plus a few pixels. The third extra type, the main
// menu's quit button at 532, 454 and the lesson panel's at 521, 458 (22 high), stays on the
// screen, as do the picture buttons at the foot of the screens (the scorecard's and the
// leaderboard's at 524, 456); the second plain type fits the 100 pixels between the
// scorecard's save and quit buttons. The fourth to sixth extra types are the hall of fame's
// page buttons side by side below its list (credits at 156, 406 before shots at 220), players
// and delete. The seventh, the swing buttons', fits the swing-test panel between its swing
// button at 261 and the accept button at 388, and the game screen's play window at 248 before
// the view toggle's picture at 439. The third plain type, 80 x 20, keeps the sound page's test
// buttons at 511, 20 pixels apart, inside the page's frame (to 593) and clear of each other.
const DEMO_SIZE demo_plain_sizes[WIN_PLAIN_TYPES] = {{150, 22}, {100, 22}, {80, 20}};
const DEMO_SIZE demo_extra_sizes[WIN_EXTRA_TYPES] = {{200, 24}, {160, 24}, {100, 22}, {64, 24},
                                                     {80, 24},  {96, 24},  {120, 24}};
// NAV1, NAV2, NAV3, NEXT1, BACK2, BACK1, SCROL1, SCROL2, brass like their captions' ground 47.
// The back button (NAV1) fits beside a next button 99 pixels to its right and at the hall of
// fame's 516, 455; these two, NEXT1, BACK2 and BACK1 are 21 high, so that the lesson panel's
// row of them at y 459 stays on the screen. NEXT1 is an arrow, the hall of fame's replay at
// 581, 409 beside its scroll arrows, two SCROL buttons 12 pixels apart at 618: each a pill of
// 12 rows over two clear ones, so that a blank caption of the buttons' font (a line of 14) fits
// it and the two pills meet without overlapping.
const DEMO_SIZE demo_nav_sizes[WIN_NAV_TYPES] = {{96, 21},  {110, 21}, {190, 24}, {36, 21},
                                                 {100, 21}, {110, 21}, {20, 14},  {20, 14}};
const u16 DEMO_SCROLL_PILL_H = 12;
const DEMO_SIZE demo_label_sizes[WIN_TOGGLE_TYPES] = {{200, 24}, {200, 24}};
// The captions' background by type: the game screen's extra buttons (the view panel button,
// the continue button and the play window, types 0, 1 and 6) carry theirs on 33, the hall of
// fame's page buttons (types 3 and 4) on the bronze 53, its players and delete buttons (type 5)
// on 33, the main menu's quit button on 31; the after-shot bar's save button, the second label
// type, on 47.
const u8 demo_extra_faces[WIN_EXTRA_TYPES] = {33, 33, 31, 53, 53, 33, 33};
const u8 demo_label_faces[WIN_TOGGLE_TYPES] = {31, 47};

DEMO_PICTURE DemoSkin(u16 set, u16 type) {
  DEMO_LOOK look = DEMO_NORMAL;
  if (set == WIN_SKIN_PLAIN_DOWN || set == WIN_SKIN_EXTRA_DOWN || set == WIN_SKIN_NAV_PRESSED)
    look = DEMO_PRESSED;
  if (set == WIN_SKIN_NAV_DISABLED) look = DEMO_DISABLED;
  DEMO_SIZE size{};
  bool soft = true;
  f64 radius = 8;
  u8 face = DEMO_CONTROL_FACE;
  switch (set) {
    case WIN_SKIN_PLAIN_UP:
    case WIN_SKIN_PLAIN_DOWN:
      size = demo_plain_sizes[type], soft = false, face = DEMO_PLAIN_FACE;
      break;
    case WIN_SKIN_EXTRA_UP:
    case WIN_SKIN_EXTRA_DOWN: size = demo_extra_sizes[type], face = demo_extra_faces[type]; break;
    case WIN_SKIN_TOGGLE_LABEL:
      size = demo_label_sizes[type], soft = false, radius = 4, face = demo_label_faces[type];
      break;
    default:  // pills
      size = demo_nav_sizes[type], face = DEMO_NAV_FACE;
      radius = std::min(18.0, size.h / 2.0);
      break;
  }
  const bool nav =
      set == WIN_SKIN_NAV_NORMAL || set == WIN_SKIN_NAV_PRESSED || set == WIN_SKIN_NAV_DISABLED;
  const bool scroll = nav && (type == 6 || type == 7);
  DEMO_PICTURE p = DemoBlankPicture(size.w, size.h);
  if (scroll) {
    const f64 hw = size.w / 2.0, hh = DEMO_SCROLL_PILL_H / 2.0;
    DemoPaint(&p, DemoRoundRect(hw, hh, hw - 0.5, hh - 0.5, hh - 0.5), look, soft, face);
  } else {
    DemoPaint(&p, DemoButtonShape(p, radius), look, soft, face);
  }
  const f64 gh = size.h * 0.42, gy = (size.h - gh) / 2;
  if (nav && (type == 3 || type == 4 || type == 5)) {
    // Next points right at the right end (in the middle of the narrow arrow button); the two
    // backs point left at the left end.
    const bool right = type == 3;
    const f64 gw = gh * 0.6;
    const f64 gx = !right ? 12 : size.w < 60 ? (size.w - gw) / 2 : size.w - 12 - gw;
    DemoPaintGlyph(&p, DemoChevron(gx, gy, gw, gh, right), look, true);
  } else if (scroll) {
    const f64 pill = DEMO_SCROLL_PILL_H;
    DemoPaintGlyph(&p,
                   DemoTriangle(size.w * 0.3, pill * 0.25, size.w * 0.4, pill * 0.5,
                                type == 6 ? WIN_ARROW_UP : WIN_ARROW_DOWN),
                   look, true);
  }
  return p;
}

// A strip of frames, disabled, normal and pressed, of a bevelled square with a glyph.
std::vector<DEMO_PICTURE> DemoArrowFrames(u16 style, u16 direction) {
  const u16 size = style == 0 ? 16 : 20;
  std::vector<DEMO_PICTURE> frames;
  for (DEMO_LOOK look : {DEMO_DISABLED, DEMO_NORMAL, DEMO_PRESSED}) {
    DEMO_PICTURE p = DemoBlankPicture(size, size);
    DemoPaint(&p, DemoButtonShape(p, 3), look, false);
    const f64 m = size * 0.3;
    DemoPaintGlyph(&p, DemoTriangle(m, m, size - 2 * m, size - 2 * m, direction), look, false);
    frames.push_back(p);
  }
  return frames;
}

// A track tile: a groove along the track, the key beside it.
DEMO_PICTURE DemoTrackTile(u16 style, bool vertical) {
  const u16 thick = style == 0 ? 16 : 20, along = 8;
  DEMO_PICTURE p = vertical ? DemoBlankPicture(thick, along) : DemoBlankPicture(along, thick);
  const i32 groove = thick / 4;
  for (i32 y = 0; y < p.height; ++y)
    for (i32 x = 0; x < p.width; ++x) {
      i32 across = vertical ? x : y;
      i32 from = across - (thick - groove) / 2;
      if (from < 0 || from >= groove) continue;
      DEMO_RGB c =
          from == 0 ? demo_rim
                    : DemoMix({20, 60, 34}, {60, 110, 70}, static_cast<f64>(from) / (groove - 1));
      if (from == groove - 1) c = {170, 205, 170};  // the lit lower edge
      DemoPut(&p, x, y, c, 1);
    }
  return p;
}

// A slider's thumb: a raised block as thick as the track, narrow along it.
DEMO_PICTURE DemoThumb(u16 style, bool vertical) {
  const u16 thick = style == 0 ? 16 : 20, along = style == 0 ? 12 : 14;
  DEMO_PICTURE p = vertical ? DemoBlankPicture(thick, along) : DemoBlankPicture(along, thick);
  DemoPaint(&p, DemoButtonShape(p, 3), DEMO_NORMAL, false);
  // A grip line across the middle.
  for (i32 i = 3; i < thick - 3; ++i)
    DemoPut(&p, vertical ? i : along / 2, vertical ? along / 2 : i, demo_rim, 1);
  return p;
}

// Toggle boxes: a square well (type 1) or a round one (type 2).
std::vector<DEMO_PICTURE> DemoToggleFrames(u16 type) {
  std::vector<DEMO_PICTURE> frames;
  for (DEMO_LOOK look : {DEMO_DISABLED, DEMO_NORMAL, DEMO_PRESSED}) {
    DEMO_PICTURE p = DemoBlankPicture(24, 24);
    DEMO_SHAPE outer = type == 0 ? DemoRoundRect(12, 12, 11.5, 11.5, 4) : DemoCircle(12, 12, 11.5);
    DemoPaint(&p, outer, look, false);
    // The well: pale, sunken.
    DEMO_SHAPE well = type == 0 ? DemoRoundRect(12, 12, 7, 7, 2) : DemoCircle(12, 12, 7);
    DEMO_PICTURE inner = DemoBlankPicture(24, 24);
    DemoPaint(&inner, well, DEMO_PRESSED, false);
    for (i32 y = 0; y < 24; ++y)
      for (i32 x = 0; x < 24; ++x)
        if (inner.rgba[(y * 24 + x) * 4 + 3]) {
          DEMO_RGB c = DemoBrighter(DemoAt(inner, x, y), look == DEMO_DISABLED ? 80 : 150);
          if (look == DEMO_PRESSED) c = DemoBrighter(c, -40);
          DemoPut(&p, x, y, c, 1);
        }
    frames.push_back(p);
  }
  return frames;
}

// Radio looks, off then on: round (3 sizes), then the club box's pictograms (woods, irons with
// the pitching wedge, the sand wedge, the putter) in a 14 x 14 well that fits a club button's
// 14 rows: dim when off, lit when on.
std::vector<DEMO_PICTURE> DemoRadioFrames(u16 look) {
  static const DEMO_SIZE sizes[WIN_RADIO_LOOKS] = {{16, 16}, {20, 20}, {24, 24}, {14, 14},
                                                   {14, 14}, {14, 14}, {14, 14}};
  const DEMO_SIZE s = sizes[look];
  const f64 cx = s.w / 2.0, cy = s.h / 2.0, r = std::min(cx, cy) - 0.5;
  std::vector<DEMO_PICTURE> frames;
  for (bool on : {false, true}) {
    DEMO_PICTURE p = DemoBlankPicture(s.w, s.h);
    if (look <= 2) {
      DemoPaint(&p, DemoCircle(cx, cy, r), DEMO_PRESSED, false);
      if (on) DemoPaintGlyph(&p, DemoDisc(cx, cy, r * 0.45), DEMO_NORMAL, false);
    } else {
      DemoPaint(&p, DemoRoundRect(cx, cy, r, r, 3), on ? DEMO_NORMAL : DEMO_PRESSED, false);
      for (const DEMO_POLYGON& part : DemoClubPictogram(look))
        DemoPaintGlyph(&p, part, on ? DEMO_NORMAL : DEMO_DISABLED, false);
    }
    frames.push_back(p);
  }
  return frames;
}

// The message box (at 150 on the screen): a panel with a band of the text line's background
// colour (67) from row 30 (the text line's top, 180 on the screen) to row 72, above the buttons
// at row 75: room for two lines of font 6, whose glyph edges blend into it. A thin gold rule
// under the band; the band reaches from x 2 to 277, nearly the width of the 280-pixel line.
DEMO_PICTURE DemoDialogue() {
  DEMO_PICTURE p = DemoBlankPicture(280, 108);
  DemoPaint(&p, DemoButtonShape(p, 10), DEMO_NORMAL, false);
  DemoFillRect(&p, 2, 30, 276, 43, DEMO_BOX_BAND);
  DemoPaintRule(&p, 8, 271, 73);
  return p;
}

// The feedback bar's backing: a dark groove the width of the bar with the power meter's track
// along it, ticks every 50 pixels.
DEMO_PICTURE DemoFeedbackBar() {
  // The power meter's track is the main palette's entry 1, the colour the meter erases with.
  const DEMO_RGB track = DemoPaletteRgb(1);
  DEMO_PICTURE p = DemoMakePicture(502, 20, 0, 0, 0);
  for (i32 y = 0; y < 20; ++y)
    for (i32 x = 0; x < 502; ++x) {
      DEMO_RGB c = DemoMix({24, 64, 38}, {12, 36, 22}, y / 19.0);
      if (y == 0 || x == 0) c = {90, 140, 100};
      if (y == 19 || x == 501) c = demo_rim;
      if (y >= 6 && y <= 13 && x >= 4 && x <= 497) c = {10, 22, 16};  // the groove
      if (y >= 6 && y <= 8 && x >= 20 && x <= 355) c = track;         // where the meter draws
      if (x % 50 == 1 && (y < 5 || y > 14)) c = {170, 205, 170};
      DemoPut(&p, x, y, c, 1);
    }
  return p;
}

// The notch that marks a value on the bar: a cream wedge pointing down.
DEMO_PICTURE DemoNotch() {
  DEMO_PICTURE p = DemoBlankPicture(11, 12);
  const DEMO_POLYGON wedge = {{0, 0}, {11, 0}, {5.5, 12}};
  for (i32 y = 0; y < p.height; ++y)
    for (i32 x = 0; x < p.width; ++x)
      if (DemoPolygonCoverage(wedge, x, y) >= 0.5) DemoPut(&p, x, y, demo_glyph, 1);
  // A dark rim: every inside pixel next to the outside.
  DEMO_PICTURE rimmed = p;
  for (i32 y = 0; y < p.height; ++y)
    for (i32 x = 0; x < p.width; ++x) {
      if (!p.rgba[(y * p.width + x) * 4 + 3]) continue;
      bool edge = y == 0;
      for (i32 d = -1; d <= 1; d += 2) {
        const i32 nx = x + d;
        if (nx < 0 || nx >= p.width || !p.rgba[(y * p.width + nx) * 4 + 3]) edge = true;
        if (y + 1 >= p.height || !p.rgba[((y + 1) * p.width + x) * 4 + 3]) edge = true;
      }
      if (edge) DemoPut(&rimmed, x, y, demo_rim, 1);
    }
  return rimmed;
}

// The drop panel behind its two step buttons and its confirm and cancel buttons, from x 193 to
// just past the cancel button's right edge, on the screen's bottom rows.
DEMO_PICTURE DemoDropPanel() {
  DEMO_PICTURE p = DemoBlankPicture(300, 32);
  DemoPaint(&p, DemoButtonShape(p, 8), DEMO_NORMAL, false);
  return p;
}
// A drop step button: a bevelled square with an arrow towards the flag (up, into the picture)
// or away from it.
DEMO_PICTURE DemoDropArrow(bool towards_flag) {
  const u16 size = 24;
  DEMO_PICTURE p = DemoBlankPicture(size, size);
  DemoPaint(&p, DemoButtonShape(p, 4), DEMO_NORMAL, false);
  const f64 m = size * 0.28;
  DemoPaintGlyph(
      &p,
      DemoTriangle(m, m, size - 2 * m, size - 2 * m, towards_flag ? WIN_ARROW_UP : WIN_ARROW_DOWN),
      DEMO_NORMAL, false);
  return p;
}

// Every picture of the set: its file (with its folder), its frames, how it is stored.
struct DEMO_ART {
  std::string path;  // from the program folder
  std::vector<DEMO_PICTURE> frames;
  enum { TGA, TGA_ALPHA, STRIP, P24 } kind;
};

std::vector<DEMO_ART> DemoToolkitArt() {
  std::vector<DEMO_ART> art;
  // A file two sets name (a look that serves as another) is made once, as the first.
  for (u16 set = 0; set < WIN_SKIN_SETS; ++set)
    for (u16 type = 0; const char* name = WinGetSkinName(set, type); ++type) {
      const std::string path = std::string("DATA/") + name;
      if (std::any_of(art.begin(), art.end(), [&](const DEMO_ART& a) { return a.path == path; }))
        continue;
      art.push_back({path, {DemoSkin(set, type)}, DEMO_ART::TGA_ALPHA});
    }
  for (u16 type = 0; type < WIN_TOGGLE_TYPES; ++type)
    art.push_back({std::string("DATA/") + WinGetToggleStripName(type), DemoToggleFrames(type),
                   DEMO_ART::STRIP});
  char name[16];
  for (u16 style = 0; style < WIN_ART_STYLES; ++style) {
    for (u16 direction = 0; direction < WIN_ARROW_DIRECTIONS; ++direction) {
      WinArrowStripName(style, direction, name);
      art.push_back(
          {std::string("DATA/") + name, DemoArrowFrames(style, direction), DEMO_ART::STRIP});
    }
    for (u16 vertical = 0; vertical < 2; ++vertical) {
      WinTrackTileName(style, vertical, name);
      art.push_back({std::string("DATA/") + name, {DemoTrackTile(style, vertical)}, DEMO_ART::TGA});
      WinThumbName(static_cast<u16>(style | (vertical ? SLD_VERTICAL : 0)), name);
      art.push_back({std::string("DATA/") + name, {DemoThumb(style, vertical)}, DEMO_ART::TGA});
    }
  }
  for (u16 look = 0; look < WIN_RADIO_LOOKS; ++look) {
    WinRadioLookName(look, name);
    art.push_back({std::string("DATA/") + name, DemoRadioFrames(look), DEMO_ART::STRIP});
  }
  // The message box is read from the program's own folder.
  art.push_back({"DIALOGUE.TGA", {DemoDialogue()}, DEMO_ART::TGA});
  art.push_back({"DATA/FBBAR.P24", {DemoFeedbackBar()}, DEMO_ART::P24});
  art.push_back({"DATA/NOTCH.TGA", {DemoNotch()}, DEMO_ART::TGA});
  art.push_back({"DATA/WINDPAN.TGA", {DemoWindPanel()}, DEMO_ART::TGA});
  art.push_back({"DATA/WIND0001.QGB", DemoWindArrows(), DEMO_ART::STRIP});
  art.push_back({"DATA/DROPBACK.QGB", {DemoDropPanel()}, DEMO_ART::STRIP});
  art.push_back({"DATA/FORWARD.TGA", {DemoDropArrow(true)}, DEMO_ART::TGA});
  art.push_back({"DATA/BACKWARD.TGA", {DemoDropArrow(false)}, DEMO_ART::TGA});
  return art;
}

// The whole set on one sheet for review: each picture (a strip's frames side by side) over a
// checkerboard, where the colour key shows as magenta.
bool DemoWriteContactSheet(const std::string& path, const std::vector<DEMO_ART>& art) {
  const i32 width = 1000, gap = 10;
  struct PLACED {
    const DEMO_PICTURE* picture;
    i32 x, y;
  };
  std::vector<PLACED> placed;
  i32 x = gap, y = gap, row_height = 0;
  for (const DEMO_ART& a : art) {
    i32 w = 0, h = 0;
    for (const DEMO_PICTURE& f : a.frames) w += f.width + 2, h = std::max<i32>(h, f.height);
    if (x + w > width - gap) x = gap, y += row_height + gap, row_height = 0;
    i32 fx = x;
    for (const DEMO_PICTURE& f : a.frames) {
      placed.push_back({&f, fx, y});
      fx += f.width + 2;
    }
    x += w + gap;
    row_height = std::max(row_height, h);
  }
  const i32 height = y + row_height + gap;
  std::vector<u8> rgb(static_cast<size_t>(width) * height * 3);
  for (i32 py = 0; py < height; ++py)
    for (i32 px = 0; px < width; ++px) {
      const u8 v = ((px / 8 + py / 8) % 2) ? 150 : 185;
      u8* out = &rgb[(static_cast<size_t>(py) * width + px) * 3];
      out[0] = out[1] = out[2] = v;
    }
  for (const PLACED& p : placed)
    for (i32 py = 0; py < p.picture->height; ++py)
      for (i32 px = 0; px < p.picture->width; ++px) {
        const u8* in = &p.picture->rgba[(static_cast<size_t>(py) * p.picture->width + px) * 4];
        u8* out = &rgb[(static_cast<size_t>(p.y + py) * width + p.x + px) * 3];
        for (int c = 0; c < 3; ++c)
          out[c] = static_cast<u8>((in[c] * in[3] + out[c] * (255 - in[3])) / 255);
      }
  return PltWritePng(path.c_str(), width, height, rgb);
}
}  // namespace

bool DemoWriteToolkitArt(const DEMO_TARGET& target) {
  const std::vector<DEMO_ART> art = DemoToolkitArt();
  for (const DEMO_ART& a : art) {
    std::string bytes;
    switch (a.kind) {
      case DEMO_ART::TGA: bytes = DemoEncodeTga(a.frames[0], {false, false, false}); break;
      case DEMO_ART::TGA_ALPHA: bytes = DemoEncodeTga(a.frames[0], {true, false, false}); break;
      case DEMO_ART::P24: bytes = DemoEncodeTga(a.frames[0], {false, false, false}); break;
      case DEMO_ART::STRIP:
        if (!DemoEncodeQgbStrip(a.frames, &bytes)) return false;
        break;
    }
    if (!DemoWriteFile(target.program + "/" + a.path, bytes)) return false;
  }
  if (target.quick) return true;
  const std::string folder = target.program.substr(0, target.program.find_last_of('/') + 1);
  return DemoWriteContactSheet(folder + "toolkit_art.png", art);
}
