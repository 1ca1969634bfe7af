// The intro's pictures: the even ground the sequence stands on, the maker's mark on it, the
// plain frame under the sting clip, and the title's lettering.
#include <algorithm>
#include <cmath>

#include "tools/kit/formats/demo.h"
#include "tools/kit/pictures/pictures.h"
#include "video/clip.h"

const u8 demo_intro_ground[3] = {10, 22, 14};

namespace {
const u16 DEMO_INTRO_W = 640, DEMO_INTRO_H = 480;
const char DEMO_TITLE_TEXT[] = "The Verdant";
const char DEMO_TITLE_FACE[] = "/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf";
// The largest size, in steps, at which the title fits its rectangle with its shadow.
const u32 DEMO_TITLE_LARGEST = 96, DEMO_TITLE_SMALLEST = 24, DEMO_TITLE_STEP = 4;
// The shadow: this far down and to the right, blurred over this radius, at this strength.
const i32 DEMO_SHADOW_OFFSET = 5, DEMO_SHADOW_RADIUS = 6;
const f64 DEMO_SHADOW_STRENGTH = 0.75;
// The mark: a disc of the logo's scene seen through a window of that scene, with a gold ring.
const f64 DEMO_MARK_RADIUS = 150, DEMO_MARK_RING = 4;
const f64 DEMO_SCENE_X = 320, DEMO_SCENE_Y = 236, DEMO_SCENE_RADIUS = 200;

DEMO_PICTURE DemoIntroGround(u16 w, u16 h) {
  return DemoMakePicture(w, h, demo_intro_ground[0], demo_intro_ground[1], demo_intro_ground[2]);
}

u8 DemoBlend(u8 under, f64 over, f64 alpha) {
  return static_cast<u8>(std::lround(under + (over - under) * std::clamp(alpha, 0.0, 1.0)));
}

DEMO_PICTURE DemoPresents() {
  DEMO_PICTURE p = DemoIntroGround(DEMO_INTRO_W, DEMO_INTRO_H);
  const f64 cx = DEMO_INTRO_W / 2.0, cy = DEMO_INTRO_H / 2.0;
  const u8 gold[3] = {230, 186, 70};
  for (i32 y = 0; y < DEMO_INTRO_H; ++y)
    for (i32 x = 0; x < DEMO_INTRO_W; ++x) {
      const f64 d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
      if (d > DEMO_MARK_RADIUS + DEMO_MARK_RING + 1) continue;
      u8* e = &p.rgba[(static_cast<size_t>(y) * p.width + x) * 4];
      u8 scene[3];
      const f64 k = DEMO_SCENE_RADIUS / DEMO_MARK_RADIUS;
      DemoMarkScene(DEMO_SCENE_X + (x + 0.5 - cx) * k, DEMO_SCENE_Y + (y + 0.5 - cy) * k, scene);
      // The disc, then the ring over its edge, each with a soft one-pixel edge.
      const f64 inside = DEMO_MARK_RADIUS + 0.5 - d;
      const f64 ring = DEMO_MARK_RING / 2 + 0.5 - std::abs(d - DEMO_MARK_RADIUS);
      for (int c = 0; c < 3; ++c) e[c] = DemoBlend(DemoBlend(e[c], scene[c], inside), gold[c], ring);
    }
  return p;
}
}  // namespace

bool DemoLetterTitle(DEMO_PICTURE* p, std::string* error) {
  // Centred in the rectangle, with room for the shadow inside it.
  const i32 room = DEMO_SHADOW_OFFSET + DEMO_SHADOW_RADIUS;
  DEMO_COVERAGE text;
  for (u32 pixels = DEMO_TITLE_LARGEST;; pixels -= DEMO_TITLE_STEP) {
    if (pixels < DEMO_TITLE_SMALLEST) {
      *error = "the title does not fit its rectangle";
      return false;
    }
    if (!DemoRenderTextLine(DEMO_TITLE_FACE, pixels, DEMO_TITLE_TEXT, &text, error)) return false;
    if (static_cast<i32>(text.width) + 2 * room <= DEMO_TITLE_W &&
        static_cast<i32>(text.height) + 2 * room <= DEMO_TITLE_H)
      break;
  }
  const i32 left = DEMO_TITLE_X + (DEMO_TITLE_W - static_cast<i32>(text.width)) / 2 - room / 2;
  const i32 top = DEMO_TITLE_Y + (DEMO_TITLE_H - static_cast<i32>(text.height)) / 2 - room / 2;
  auto level = [&](i32 x, i32 y) -> f64 {
    if (x < 0 || y < 0 || x >= static_cast<i32>(text.width) || y >= static_cast<i32>(text.height))
      return 0;
    return text.levels[static_cast<size_t>(y) * text.width + x] / 255.0;
  };
  const i32 r = DEMO_SHADOW_RADIUS;
  for (i32 y = DEMO_TITLE_Y; y < DEMO_TITLE_Y + DEMO_TITLE_H; ++y)
    for (i32 x = DEMO_TITLE_X; x < DEMO_TITLE_X + DEMO_TITLE_W; ++x) {
      const i32 tx = x - left, ty = y - top;
      f64 shadow = 0, weights = 0;
      for (i32 dy = -r; dy <= r; dy += 2)
        for (i32 dx = -r; dx <= r; dx += 2) {
          const f64 w = std::exp(-(dx * dx + dy * dy) / (r * r / 2.0));
          shadow += w * level(tx - DEMO_SHADOW_OFFSET + dx, ty - DEMO_SHADOW_OFFSET + dy);
          weights += w;
        }
      shadow = shadow / weights * DEMO_SHADOW_STRENGTH;
      const f64 ink = level(tx, ty);
      if (shadow <= 0 && ink <= 0) continue;
      u8* e = &p->rgba[(static_cast<size_t>(y) * p->width + x) * 4];
      // Gold, lighter at the letters' tops.
      const f64 t = std::clamp(static_cast<f64>(ty) / text.height, 0.0, 1.0);
      const f64 gold[3] = {250 - 40 * t, 214 - 70 * t, 110 - 60 * t};
      for (int c = 0; c < 3; ++c) e[c] = DemoBlend(DemoBlend(e[c], 0, shadow), gold[c], ink);
    }
  return true;
}

bool DemoWriteTitlePictures(const DEMO_TARGET& target, const DEMO_PICTURE& background,
                            std::string* error) {
  const std::string data = target.program + "/DATA/";
  const DEMO_TGA_OPTIONS plain = {false, false, false};
  DEMO_PICTURE title = background;
  if (!DemoLetterTitle(&title, error)) return false;
  if (DemoWriteFile(data + "TITLEBG.TGA", DemoEncodeTga(background, plain)) &&
      DemoWriteFile(data + "TITLESCN.TGA", DemoEncodeTga(title, plain)))
    return true;
  *error = "cannot write the title pictures";
  return false;
}

bool DemoWriteIntroPictures(const DEMO_TARGET& target) {
  const std::string data = target.program + "/DATA/";
  std::string clip;
  QVF_HEADER header{};
  if (!DemoReadFile(target.program + "/STING.QVF", &clip) || clip.size() < 16) return false;
  VidParseQvfHeader(reinterpret_cast<const u8*>(clip.data()), &header);
  if (header.width <= 0 || header.height <= 0) return false;
  const DEMO_TGA_OPTIONS plain = {false, false, false};
  return DemoWriteFile(data + "BLANK.TGA",
                       DemoEncodeTga(DemoIntroGround(DEMO_INTRO_W, DEMO_INTRO_H), plain)) &&
         DemoWriteFile(data + "PRESENTS.TGA", DemoEncodeTga(DemoPresents(), plain)) &&
         DemoWriteFile(data + "INTRO.TGA",
                       DemoEncodeTga(DemoIntroGround(static_cast<u16>(header.width),
                                                     static_cast<u16>(header.height)),
                                     plain));
}
