// The six cursor pictures the screen layer loads, in the data folder: 24-bit ".P24" files
// stored bottom row first, magenta where the cursor is transparent, each with its hotspot
// (the point the cursor marks) inside the picture: "CURSOR1" the arrow (5, 1), "CURSORL" and
// "CURSORR" the arrows of the left and right hand (1, 1) and (30, 1), "CUREYE01" the eye
// (20, 12), "CURXHAIR" the cross-hair (12, 12) and "CURHOUR" the busy arrow (5, 1).
#include <algorithm>
#include <cmath>

#include "tools/kit/formats/demo.h"
#include "tools/kit/pictures/pictures.h"

namespace {
const std::vector<DEMO_ART_COLOUR> demo_cursor_colours = {
    {'X', 0, 0, 0, 255}, {'o', 255, 255, 255, 255}, {'y', 250, 200, 40, 255}};

// The arrow, its tip at the top-left cell.
const std::vector<std::string> demo_arrow = {
    "X",        "XX",       "XoX",       "XooX",       "XoooX",       "XooooX",
    "XoooooX",  "XooooooX", "XoooooooX", "XooooooooX", "XoooooXXXXX", "XooXooX",
    "XoX XooX", "XX  XooX", "X    XooX", "     XooX",  "      XX",
};
// The hand's mark: a head pointing left.
const std::vector<std::string> demo_hand = {
    "     X", "    XX", "   XoX", "  XooX", " XoooX", "XooooX",
    " XoooX", "  XooX", "   XoX", "    XX", "     X",
};
const std::vector<std::string> demo_hourglass = {
    "XXXXXXXXXXX", "XoooooooooX", " XoooooooX ", " XoyyyyyoX ", "  XoyyyoX  ",
    "   XoyoX   ", "    XoX    ", "    XoX    ", "   XoooX   ", "  XoooooX  ",
    " XooyyyooX ", " XoyyyyyoX ", "XoyyyyyyyoX", "XXXXXXXXXXX",
};

// The art turned left to right (rows padded to the widest one).
std::vector<std::string> DemoMirrored(const std::vector<std::string>& rows) {
  size_t width = 0;
  for (const std::string& r : rows) width = std::max(width, r.size());
  std::vector<std::string> out;
  for (std::string r : rows) {
    r.resize(width, ' ');
    out.emplace_back(r.rbegin(), r.rend());
  }
  return out;
}

DEMO_PICTURE DemoBlank(u16 width, u16 height) { return DemoMakePicture(width, height, 0, 0, 0, 0); }

DEMO_PICTURE DemoEye() {
  DEMO_PICTURE p = DemoBlank(41, 25);
  for (i32 y = 0; y < 25; ++y)
    for (i32 x = 0; x < 41; ++x) {
      f64 dx = (x - 20) / 19.0, dy = (y - 12) / 11.0;
      f64 lid = dx * dx + dy * dy;
      f64 iris = std::hypot(x - 20, y - 12);
      if (lid > 1.0) continue;
      if (lid > 0.78)
        DemoSetPixel(&p, x, y, 0, 0, 0);
      else if (iris <= 2.5)
        DemoSetPixel(&p, x, y, 0, 0, 0);
      else if (iris <= 6.5)
        DemoSetPixel(&p, x, y, 40, 110, 200);
      else
        DemoSetPixel(&p, x, y, 255, 255, 255);
    }
  return p;
}

// White arms with black edges, a black ring, and a black dot at the centre.
DEMO_PICTURE DemoCrosshair() {
  DEMO_PICTURE p = DemoBlank(25, 25);
  for (i32 y = 0; y < 25; ++y)
    for (i32 x = 0; x < 25; ++x) {
      i32 dx = std::abs(x - 12), dy = std::abs(y - 12);
      bool arm = (dx == 0 && dy >= 4) || (dy == 0 && dx >= 4);
      bool edge = (dx == 1 && dy >= 4) || (dy == 1 && dx >= 4);
      f64 r = std::hypot(dx, dy);
      if (arm)
        DemoSetPixel(&p, x, y, 255, 255, 255);
      else if (edge || (r >= 9.5 && r <= 11.0) || (dx == 0 && dy == 0))
        DemoSetPixel(&p, x, y, 0, 0, 0);
    }
  return p;
}

bool DemoWriteCursor(const DEMO_TARGET& target, const char* name, const DEMO_PICTURE& picture) {
  return DemoWriteFile(target.program + "/DATA/" + name + ".P24",
                       DemoEncodeTga(picture, {false, false, false}));
}
}  // namespace

bool DemoWriteCursors(const DEMO_TARGET& target) {
  // Each picture as small as its art: the pointer's reach stops where the picture would leave
  // the screen, so a taller canvas keeps the pointer off the screen's bottom rows.
  DEMO_PICTURE arrow = DemoBlank(16, 18);
  DemoDrawArt(&arrow, 5, 1, demo_arrow, demo_cursor_colours);

  DEMO_PICTURE left = DemoBlank(22, 25);
  DemoDrawArt(&left, 1, 1, demo_arrow, demo_cursor_colours);
  DemoDrawArt(&left, 16, 14, demo_hand, demo_cursor_colours);

  DEMO_PICTURE right = DemoBlank(32, 25);
  std::vector<std::string> mirrored = DemoMirrored(demo_arrow);
  DemoDrawArt(&right, 31 - static_cast<i32>(mirrored[0].size()), 1, mirrored, demo_cursor_colours);
  DemoDrawArt(&right, 10, 14, DemoMirrored(demo_hand), demo_cursor_colours);

  DEMO_PICTURE busy = DemoBlank(27, 28);
  DemoDrawArt(&busy, 5, 1, demo_arrow, demo_cursor_colours);
  DemoDrawArt(&busy, 16, 14, demo_hourglass, demo_cursor_colours);

  return DemoWriteCursor(target, "CURSOR1", arrow) && DemoWriteCursor(target, "CURSORL", left) &&
         DemoWriteCursor(target, "CURSORR", right) &&
         DemoWriteCursor(target, "CUREYE01", DemoEye()) &&
         DemoWriteCursor(target, "CURXHAIR", DemoCrosshair()) &&
         DemoWriteCursor(target, "CURHOUR", busy);
}
