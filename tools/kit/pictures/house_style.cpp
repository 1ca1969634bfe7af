/*
 * Draws shaded shapes, glyphs and screen pieces into an RGBA picture, pixel by pixel. A shape is a
 * distance function sampled at pixel centres, and edge coverage, rim and bevel all come from that
 * one number. Colours stay in f64 and may leave 0 to 255 while they are mixed; DemoPut brings them
 * back into range when it stores them. DemoPut does no blending of its own, so painters that blend
 * read the old colour with DemoAt first. DemoPaintGlyph skips pixels whose alpha is zero, so on a
 * blank picture the shape has to be painted before its glyph.
 */
#include "tools/kit/pictures/house_style.h"

#include <algorithm>
#include <cmath>

namespace {
const f64 DEMO_BEVEL = 14;  // brightness added on the lit side of a button's bevel
const f64 DEMO_PLAQUE_BEVEL = 10;

// Clamps before the cast, so a brightened 260 is stored as 255 instead of wrapping to 4.
u8 DemoChannel(f64 v) { return static_cast<u8>(std::lround(std::clamp(v, 0.0, 255.0))); }

// The bevel's light at a point of a shape: 1 facing the top left, -1 facing away.
f64 DemoLight(const DEMO_SHAPE& shape, f64 x, f64 y) {
  // The distance grows outward, so its differences over one pixel give the outward normal.
  const f64 nx = shape(x + 0.5, y) - shape(x - 0.5, y);
  const f64 ny = shape(x, y + 0.5) - shape(x, y - 0.5);
  const f64 length = std::hypot(nx, ny);
  // The light vector (0.6, 0.8) has length 1, which keeps the result in -1 to 1. Rows run
  // downward, so a top edge with normal (0, -1) gives 0.8 and a left edge 0.6. Where the
  // differences cancel, as at a circle's centre, there is no direction and the light is 0.
  return length > 0 ? -(nx * 0.6 + ny * 0.8) / length : 0;
}
}  // namespace

const DEMO_RGB demo_rim = {14, 44, 24}, demo_rim_disabled = {74, 76, 74};
const DEMO_RGB demo_glyph = {242, 234, 204}, demo_glyph_disabled = {196, 198, 194};
const DEMO_RGB demo_gold = {214, 180, 96};

DEMO_RGB DemoMix(const DEMO_RGB& a, const DEMO_RGB& b, f64 t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
DEMO_RGB DemoBrighter(const DEMO_RGB& c, f64 amount) {
  return {c.r + amount, c.g + amount, c.b + amount};
}

DEMO_RGB DemoPaletteRgb(u8 index) {
  // Holds 256 entries of three bytes, so any u8 index fits. The table is fetched on each call; the
  // painters here look their colour up once, before their loops.
  u8 palette[768];
  DemoMainPalette(palette);
  return {static_cast<f64>(palette[index * 3]), static_cast<f64>(palette[index * 3 + 1]),
          static_cast<f64>(palette[index * 3 + 2])};
}

void DemoPut(DEMO_PICTURE* p, i32 x, i32 y, const DEMO_RGB& c, f64 alpha) {
  DemoSetPixel(p, x, y, DemoChannel(c.r), DemoChannel(c.g), DemoChannel(c.b),
               DemoChannel(alpha * 255));
}

DEMO_RGB DemoAt(const DEMO_PICTURE& p, i32 x, i32 y) {
  // No bounds check: x and y must lie inside the picture. The alpha is left out of the result.
  const u8* e = &p.rgba[(static_cast<size_t>(y) * p.width + x) * 4];
  return {static_cast<f64>(e[0]), static_cast<f64>(e[1]), static_cast<f64>(e[2])};
}

DEMO_PICTURE DemoBlankPicture(u16 w, u16 h) { return DemoMakePicture(w, h, 0, 0, 0, 0); }

DEMO_SHAPE DemoRoundRect(f64 cx, f64 cy, f64 half_w, f64 half_h, f64 radius) {
  return [=](f64 x, f64 y) {
    // Offsets from the inner rectangle whose corners are the centres of the arcs. With halves 10
    // and 6 and radius 2 about (0, 0), the point (10, 0) gives qx 2 and qy -4, so 2 + 0 - 2 = 0,
    // on the edge; the centre gives 0 - 4 - 2 = -6, the way to the nearest side.
    f64 qx = std::fabs(x - cx) - (half_w - radius), qy = std::fabs(y - cy) - (half_h - radius);
    f64 outside = std::hypot(std::max(qx, 0.0), std::max(qy, 0.0));
    return outside + std::min(std::max(qx, qy), 0.0) - radius;
  };
}
DEMO_SHAPE DemoCircle(f64 cx, f64 cy, f64 radius) {
  return [=](f64 x, f64 y) { return std::hypot(x - cx, y - cy) - radius; };
}
DEMO_SHAPE DemoDiamond(f64 cx, f64 cy, f64 radius) {
  const f64 root2 = std::sqrt(2.0);
  // The plain sum grows by root 2 for each pixel walked straight out from a side. Dividing turns
  // it into pixels, which the rim and bevel widths depend on.
  return [=](f64 x, f64 y) { return (std::fabs(x - cx) + std::fabs(y - cy) - radius) / root2; };
}
DEMO_SHAPE DemoButtonShape(const DEMO_PICTURE& p, f64 radius) {
  f64 hw = p.width / 2.0, hh = p.height / 2.0;
  // The half-pixel inset puts the outline through the centres of the border pixels: their distance
  // is 0 and their coverage 0.5, just enough for a hard edge to keep them. The radius is held to
  // the shorter half so the inner rectangle cannot turn negative.
  return DemoRoundRect(hw, hh, hw - 0.5, hh - 0.5, std::min(radius, std::min(hw, hh) - 0.5));
}

DEMO_FACE DemoFaceOf(DEMO_LOOK look, u8 caption_background) {
  const DEMO_RGB c = DemoPaletteRgb(caption_background);
  switch (look) {
    case DEMO_PRESSED: return {DemoBrighter(c, -6), DemoBrighter(c, 4)};  // lit from below
    case DEMO_DISABLED: return {{156, 158, 152}, {112, 114, 110}};
    default: return {DemoBrighter(c, 6), DemoBrighter(c, -6)};
  }
}

void DemoPaintShape(DEMO_PICTURE* p, const DEMO_SHAPE& shape, DEMO_LOOK look, bool soft,
                    const DEMO_FACE& face) {
  const DEMO_RGB rim = look == DEMO_DISABLED ? demo_rim_disabled : demo_rim;
  // The gradient runs over the shape's own rows.
  i32 first = p->height, last = 0;
  // A first pass finds the rows with a pixel centre strictly inside; if there are none, the
  // gradient stays at its top colour.
  for (i32 y = 0; y < p->height; ++y)
    for (i32 x = 0; x < p->width; ++x)
      if (shape(x + 0.5, y + 0.5) < 0) {
        first = std::min(first, y);
        last = std::max(last, y);
      }
  for (i32 y = 0; y < p->height; ++y)
    for (i32 x = 0; x < p->width; ++x) {
      const f64 cx = x + 0.5, cy = y + 0.5, d = shape(cx, cy);
      // A ramp one pixel wide: distance -0.5 gives 1, 0 gives 0.5 and 0.5 gives 0.
      const f64 coverage = std::clamp(0.5 - d, 0.0, 1.0);
      const f64 alpha = soft ? coverage : (coverage >= 0.5 ? 1.0 : 0.0);
      if (alpha <= 0) continue;
      const f64 inner = -d;
      // Border rows whose centres lie exactly on the outline were not counted above, so t can fall
      // slightly outside 0 to 1 and is clamped.
      f64 t = last > first ? static_cast<f64>(y - first) / (last - first) : 0;
      DEMO_RGB c = DemoMix(face.top, face.bottom, std::clamp(t, 0.0, 1.0));
      if (inner < 1.0) {
        c = rim;
      } else if (inner < 3.0) {
        f64 lit = DemoLight(shape, cx, cy);
        if (look == DEMO_PRESSED) lit = -lit;
        c = DemoBrighter(c, lit * DEMO_BEVEL * (look == DEMO_DISABLED ? 0.5 : 1.0));
      }
      DemoPut(p, x, y, c, alpha);
    }
}

f64 DemoPolygonCoverage(const DEMO_POLYGON& points, i32 x, i32 y) {
  i32 inside = 0;
  for (i32 sy = 0; sy < 4; ++sy)
    for (i32 sx = 0; sx < 4; ++sx) {
      // Samples sit at 1/8, 3/8, 5/8 and 7/8 of the pixel each way.
      f64 px = x + (sx + 0.5) / 4, py = y + (sy + 0.5) / 4;
      bool in = false;
      for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
        const DEMO_POINT &a = points[i], &b = points[j];
        // Even-odd rule: each edge crossed to the right of the sample flips the state. Comparing
        // both ends with the same strict test counts a shared corner once and skips level edges,
        // which would otherwise divide by zero.
        if ((a.y > py) != (b.y > py) && px < (b.x - a.x) * (py - a.y) / (b.y - a.y) + a.x) in = !in;
      }
      inside += in;
    }
  return inside / 16.0;
}

void DemoPaintGlyph(DEMO_PICTURE* p, DEMO_POLYGON points, DEMO_LOOK look, bool soft) {
  const DEMO_RGB colour = look == DEMO_DISABLED ? demo_glyph_disabled : demo_glyph;
  // The polygon was passed by value, so the shift does not reach the caller's points.
  if (look == DEMO_PRESSED)
    for (DEMO_POINT& q : points) q.x += 1, q.y += 1;
  for (i32 y = 0; y < p->height; ++y)
    for (i32 x = 0; x < p->width; ++x) {
      f64 coverage = DemoPolygonCoverage(points, x, y);
      if (!soft) coverage = coverage >= 0.5 ? 1 : 0;
      const u8 a = p->rgba[(static_cast<size_t>(y) * p->width + x) * 4 + 3];
      if (coverage <= 0 || a == 0) continue;
      DemoPut(p, x, y, DemoMix(DemoAt(*p, x, y), colour, coverage), a / 255.0);
    }
}

void DemoPaintBackdrop(DEMO_PICTURE* p, const DEMO_RGB& top, const DEMO_RGB& bottom,
                       i32 stripe_width) {
  for (i32 y = 0; y < p->height; ++y)
    for (i32 x = 0; x < p->width; ++x) {
      const f64 t = p->height > 1 ? static_cast<f64>(y) / (p->height - 1) : 0;
      // Stripes a little wider further down, as a mown lawn seen from above the tee.
      const f64 width = stripe_width * (0.8 + 0.4 * t);
      // Measured from the middle column, so the stripes spread evenly to both sides. A
      // stripe_width of 40 gives 32 pixels at the top and 48 at the bottom; it must be above zero.
      const f64 phase = (x - p->width / 2.0) / width;
      const f64 stripe = std::sin(phase * 3.14159265358979) >= 0 ? 3.0 : -3.0;
      DemoPut(p, x, y, DemoBrighter(DemoMix(top, bottom, t), stripe), 1);
    }
}

void DemoPaintPlaque(DEMO_PICTURE* p, i32 x, i32 y, i32 w, i32 h, u8 face) {
  const DEMO_RGB colour = DemoPaletteRgb(face);
  const DEMO_SHAPE shape = DemoRoundRect(x + w / 2.0, y + h / 2.0, w / 2.0, h / 2.0, 5);
  const DEMO_SHAPE shadow = DemoRoundRect(x + w / 2.0 + 2, y + h / 2.0 + 3, w / 2.0, h / 2.0, 6);
  // The shadow fades out 4 pixels beyond its own outline, which is shifted by 2 and 3. It thus
  // reaches x + w + 6 and y + h + 7, inside these margins.
  for (i32 py = std::max(0, y - 2); py < std::min<i32>(p->height, y + h + 8); ++py)
    for (i32 px = std::max(0, x - 2); px < std::min<i32>(p->width, x + w + 8); ++px) {
      const f64 cx = px + 0.5, cy = py + 0.5, d = shape(cx, cy);
      DEMO_RGB under = DemoAt(*p, px, py);
      // The soft shadow first, then the plaque over it.
      const f64 dark = std::clamp((4 - shadow(cx, cy)) / 8, 0.0, 1.0) * 0.45;
      under = DemoMix(under, {0, 0, 0}, dark);
      const f64 coverage = std::clamp(0.5 - d, 0.0, 1.0);
      DEMO_RGB c = colour;
      // This also holds outside the plaque, where d is positive; coverage 0 then leaves only the
      // shadowed ground.
      if (-d < 1.0)
        c = demo_rim;
      else if (-d < 3.0)
        c = DemoBrighter(colour, DemoLight(shape, cx, cy) * DEMO_PLAQUE_BEVEL);
      DemoPut(p, px, py, DemoMix(under, c, coverage), 1);
    }
}

void DemoPaintRule(DEMO_PICTURE* p, i32 x0, i32 x1, i32 y) {
  if (y < 0 || y >= p->height) return;
  for (i32 x = std::max(0, x0); x <= std::min<i32>(p->width - 1, x1); ++x) {
    // Full gold is reached 24 pixels from either end, so a rule shorter than 48 stays partly faded
    // even in its middle.
    const f64 fade = std::clamp(std::min(x - x0, x1 - x) / 24.0, 0.0, 1.0);
    DemoPut(p, x, y, DemoMix(DemoAt(*p, x, y), demo_gold, fade), 1);
  }
}

void DemoFillRect(DEMO_PICTURE* p, i32 x, i32 y, i32 w, i32 h, u8 colour) {
  const DEMO_RGB c = DemoPaletteRgb(colour);
  // Clipped to the picture; a width or height of zero or less paints nothing.
  for (i32 py = std::max(0, y); py < std::min<i32>(p->height, y + h); ++py)
    for (i32 px = std::max(0, x); px < std::min<i32>(p->width, x + w); ++px)
      DemoPut(p, px, py, c, 1);
}
