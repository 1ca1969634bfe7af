// The two palettes of the screen layer, "VERDANT.PCX" (the main palette) and "SHIRT.PCX" (the
// shirt colours), in the data folder: each a PCX picture of its 256 colours with the palette
// at its end.
#include <cmath>

#include "gfx/image.h"
#include "tools/kit/formats/demo.h"
#include "tools/kit/pictures/pictures.h"

namespace {
struct DEMO_NAMED_COLOUR {
  u8 index, r, g, b;
};

// The colours the toolkit and the screens name, chosen so that texts read on the boxes and
// backgrounds they are drawn on (the front end's register checks each pair it holds at 3:1):
// light texts (32 normal, 20 under the pointer, 35 selected, 44 pressed) on the dark greens
// 12, 28 (the heading band), 31 (the main menu's plaques and the skins' faces) and 45, and on
// the mid tones 47 (the brass of the options and hall of fame plaques and of the picture
// buttons, itself a text on 12 and on the gold 35), 53 (the bronze of the hall of fame's page
// buttons) and 33 (the plain buttons' faces, also the typewriter's lines on its ground 12); the
// message box's 58 on its band 67; disabled captions in 12 on 31; the start-up line (18) on white
// (1), which is also the track of the power meter on the feedback bar (its fill 21 to 23, its
// overswing 24 to 26). The game screen's panels: the hole number and the player's texts (20, 1,
// 32) on the name panel's 28 and the par corner's 31, the strip's texts on its blue 29 and the
// score's on 30 (near black), the club name and the lie on 6, the height on 34, the after-shot
// bar's stroke count 42 on its orange 44 and the warning of the last mulligan 25. The hall of
// fame's panels are black (63 under its lists, 66 under its information) so that its light
// texts (20) and its mid greens (28 and 31, themselves backgrounds of light texts elsewhere) both
// read on them (28 by a written exception); its title is 64 on 65. The scorecard and the
// leaderboard: the tee panel's blue 38 (the strip's 29, the same picture), the cream 36 of the
// handicap boxes and the tee rows (whose names are in 40), the nines' light green 42, the dark
// greys 78, 79 and 80 of the cells (totals in the sand 9), the navy 81 of the leaderboard's hole
// panel, the recorded players' names in the dark grey 2 on the names' gold 35, the course
// description's 51 on 84, and the scores from eagle down to triple bogey in 71 to 77, each light
// enough for 78 and 81. The system options' labels stand on the amber 61 (the player creation
// screen's club captions turn 61 under the pointer). The set-up screens: the list rows' slate 62
// under 32, 20 and the selected 35; the panels' near-black green 52 under light texts and under
// the save slots' labels in the mid green 45 (the plaques' ground) and values in the pale gold
// 27; the quick-start label's band 50; the saved-round panel's tan 54 under dark texts (28, 18,
// 12); the handicap in 6 on the navy 18, near black, and the name entry's 6 on the orange 44;
// the lesson intro's heading on the dark brown 57.
const DEMO_NAMED_COLOUR demo_main_colours[] = {
    {0, 0, 0, 0},        {1, 255, 255, 255},  {2, 64, 64, 70},     {3, 128, 128, 128},
    {4, 64, 64, 64},     {5, 200, 30, 30},    {6, 36, 104, 46},    {7, 230, 60, 40},
    {8, 40, 80, 200},    {9, 236, 214, 140},  {10, 240, 220, 40},  {11, 40, 200, 220},
    {12, 4, 28, 16},     {13, 20, 30, 90},    {14, 120, 180, 255}, {15, 150, 60, 170},
    {16, 120, 80, 40},   {17, 255, 150, 30},  {18, 0, 2, 22},      {20, 255, 230, 80},
    {21, 60, 200, 60},   {22, 40, 160, 40},   {23, 20, 110, 20},   {24, 230, 70, 60},
    {25, 255, 200, 185}, {26, 130, 20, 20},   {28, 36, 80, 58},   {29, 70, 128, 210},
    {30, 2, 3, 5},       {31, 40, 101, 62},   {32, 245, 240, 220}, {33, 44, 124, 84},
    {34, 200, 225, 170}, {35, 255, 200, 60},  {36, 222, 208, 166}, {38, 70, 128, 210},
    {40, 36, 48, 92},    {42, 184, 208, 168}, {44, 255, 145, 44},  {45, 58, 120, 72},
    {46, 160, 230, 160}, {47, 142, 110, 42},  {48, 190, 200, 215}, {51, 232, 226, 200},
    {52, 14, 34, 22},    {53, 120, 88, 30},   {57, 52, 30, 12},    {58, 220, 230, 200},
    {61, 190, 110, 40},
    {63, 0, 0, 0},     {64, 250, 222, 150}, {65, 60, 40, 16},    {66, 0, 0, 0},
    {67, 40, 50, 70},    {70, 240, 240, 255}, {71, 92, 168, 255},  {72, 70, 210, 215},
    {73, 120, 220, 110}, {74, 236, 236, 236}, {75, 248, 216, 92},  {76, 252, 150, 60},
    {77, 255, 96, 96},   {78, 30, 30, 30},    {79, 22, 40, 34},    {80, 40, 34, 26},
    {81, 20, 25, 50},    {84, 24, 52, 40},    {85, 140, 190, 255}, {86, 150, 230, 150},
    {87, 255, 200, 140}, {27, 244, 228, 172}, {50, 30, 66, 48},    {54, 200, 150, 96},
    {62, 26, 52, 70},
};

// A colour of the hue circle (0..359) at a lightness of 0..1.
void DemoHue(u32 hue, f64 light, u8* rgb) {
  for (int channel = 0; channel < 3; ++channel) {
    f64 angle = (static_cast<f64>(hue) - channel * 120.0) * 3.14159265358979 / 180.0;
    f64 v = 0.5 + 0.5 * std::cos(angle);
    v = light < 0.5 ? v * light * 2 : v + (1 - v) * (light - 0.5) * 2;
    rgb[channel] = static_cast<u8>(std::lround(std::fmin(255.0, v * 255.0)));
  }
}

bool DemoWritePalette(const DEMO_TARGET& target, const char* name, const u8* palette) {
  // Each colour as a 2 x 2 square, sixteen to a row.
  std::vector<u8> indices(32 * 32);
  for (u32 y = 0; y < 32; ++y)
    for (u32 x = 0; x < 32; ++x) indices[y * 32 + x] = static_cast<u8>(y / 2 * 16 + x / 2);
  std::string bytes;
  return DemoEncodePcx(32, 32, indices, palette, &bytes) &&
         DemoWriteFile(target.program + "/DATA/" + name, bytes);
}
}  // namespace

void DemoMainPalette(u8* rgb) {
  // Unnamed entries: hues at three lightnesses below 96, then 16 hues in 10 lightnesses.
  for (u32 i = 0; i < 256; ++i) {
    if (i < 96)
      DemoHue(i * 47 % 360, 0.35 + (i % 3) * 0.2, rgb + i * 3);
    else
      DemoHue((i - 96) % 16 * 360 / 16, 0.1 + (i - 96) / 16 * 0.09, rgb + i * 3);
  }
  for (const DEMO_NAMED_COLOUR& c : demo_main_colours) {
    rgb[c.index * 3] = c.r;
    rgb[c.index * 3 + 1] = c.g;
    rgb[c.index * 3 + 2] = c.b;
  }
}

void DemoShirtPalette(u8* rgb) {
  // Swatches 0-11 bright shirt colours round the hue circle, 12-23 the same darker; the rest
  // a grey ramp, with the swatch frames 252 (grey) and 255 (white, the chosen swatch).
  for (u32 i = 0; i < 256; ++i) {
    u8 grey = static_cast<u8>(i);
    rgb[i * 3] = rgb[i * 3 + 1] = rgb[i * 3 + 2] = grey;
  }
  for (u32 i = 0; i < 24; ++i) DemoHue(i % 12 * 30, i < 12 ? 0.55 : 0.3, rgb + i * 3);
  rgb[252 * 3] = rgb[252 * 3 + 1] = rgb[252 * 3 + 2] = 110;
  rgb[255 * 3] = rgb[255 * 3 + 1] = rgb[255 * 3 + 2] = 255;
}

bool DemoWritePalettes(const DEMO_TARGET& target) {
  u8 main[PCX_PALETTE_SIZE], shirt[PCX_PALETTE_SIZE];
  DemoMainPalette(main);
  DemoShirtPalette(shirt);
  return DemoWritePalette(target, "VERDANT.PCX", main) &&
         DemoWritePalette(target, "SHIRT.PCX", shirt);
}
