// The intro's sting, drawn by code: a putting green seen from behind the ball, with a tree line
// beyond its fringe. The ball rolls in from the left, slows and curls toward the hole, then
// drops in beside the flagstick while the flag flutters. Everything is shaded from one light
// at the upper left and drawn with soft edges; the still parts are drawn once.
#include <algorithm>
#include <cmath>
#include <vector>

#include "tools/kit/video/clip.h"

const char DEMO_STING_FILE[] = "STING.QVF";

namespace {
const f64 DEMO_PI = 3.14159265358979;
const i32 W = DEMO_STING_WIDTH, H = DEMO_STING_HEIGHT;
const f64 DEMO_FPS = 20;
const u16 DEMO_STING_STEP = 10;

// The ground in perspective: a ground length at screen row y is s(y) times as long as at row
// 100; the horizon lies above the picture.
const f64 DEMO_HORIZON = -70, DEMO_REFERENCE_ROW = 100;
f64 DemoScale(f64 y) { return (y - DEMO_HORIZON) / (DEMO_REFERENCE_ROW - DEMO_HORIZON); }

// The hole (its rim an ellipse), the flagstick standing in it and the flag.
const f64 DEMO_HOLE_X = 158, DEMO_HOLE_Y = 92, DEMO_HOLE_RADIUS = 13, DEMO_HOLE_FLATTEN = 0.42;
const f64 DEMO_STICK_TOP = 13, DEMO_STICK_WIDTH = 2.4;
const f64 DEMO_FLAG_LENGTH = 40, DEMO_FLAG_HEIGHT = 22;
const f64 DEMO_BALL_RADIUS = 5.2;
// The ball's roll, then its drop, in frames.
const f64 DEMO_ROLL_FRAMES = 40, DEMO_DROP_FRAMES = 8;

struct DEMO_RGB {
  f64 r, g, b;
};
DEMO_RGB DemoMix(const DEMO_RGB& a, const DEMO_RGB& b, f64 t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
DEMO_RGB DemoTimes(const DEMO_RGB& c, f64 k) { return {c.r * k, c.g * k, c.b * k}; }
f64 DemoClamp01(f64 v) { return std::clamp(v, 0.0, 1.0); }
f64 DemoSmooth(f64 a, f64 b, f64 v) {
  const f64 t = DemoClamp01((v - a) / (b - a));
  return t * t * (3 - 2 * t);
}

struct DEMO_CANVAS {
  std::vector<DEMO_RGB> pixels = std::vector<DEMO_RGB>(static_cast<size_t>(W) * H);
  DEMO_RGB& At(i32 x, i32 y) { return pixels[static_cast<size_t>(y) * W + x]; }
  void Blend(i32 x, i32 y, const DEMO_RGB& c, f64 alpha) {
    if (x < 0 || y < 0 || x >= W || y >= H || alpha <= 0) return;
    At(x, y) = DemoMix(At(x, y), c, DemoClamp01(alpha));
  }
  void Darken(i32 x, i32 y, f64 amount) {
    if (x < 0 || y < 0 || x >= W || y >= H || amount <= 0) return;
    At(x, y) = DemoTimes(At(x, y), 1 - amount);
  }
};

// Where the green ends at the far side, and its fringe.
f64 DemoGreenTop(f64 x) { return 38 + 0.00035 * (x - 130) * (x - 130); }
f64 DemoTreeLine(f64 x) {
  return 10 + 3.5 * std::sin(x * 0.07) + 2.2 * std::sin(x * 0.19 + 1) +
         1.3 * std::sin(x * 0.41 + 2);
}

// The part of the hole's rim ellipse a point lies in: below 1 inside.
f64 DemoHoleDistance(f64 x, f64 y) {
  const f64 rx = DEMO_HOLE_RADIUS * DemoScale(DEMO_HOLE_Y), ry = rx * DEMO_HOLE_FLATTEN;
  const f64 dx = (x - DEMO_HOLE_X) / rx, dy = (y - DEMO_HOLE_Y) / ry;
  return std::sqrt(dx * dx + dy * dy);
}

DEMO_RGB DemoGreen(f64 x, f64 y) {
  const DEMO_RGB far_green = {62, 128, 52}, near_green = {104, 176, 76};
  DEMO_RGB c = DemoMix(far_green, near_green, DemoClamp01((y - 36) / 134));
  const f64 ground_x = (x - W / 2.0) / DemoScale(y);
  f64 light = 1 + 0.045 * std::sin(2 * DEMO_PI * ground_x / 46);          // mowing stripes
  light += 0.05 * (1 - x / W) + 0.03 * std::sin(ground_x / 70 + y / 40);  // slope of the green
  return DemoTimes(c, light);
}

DEMO_RGB DemoBackground(f64 x, f64 y) {
  const DEMO_RGB sky_top = {168, 200, 226}, sky_low = {214, 226, 228};
  const DEMO_RGB trees = {34, 66, 40}, rough = {58, 104, 44}, fringe = {70, 128, 50};
  DEMO_RGB sky = DemoMix(sky_top, sky_low, DemoClamp01(y / 16));
  DEMO_RGB wood = DemoTimes(trees, 1 + 0.18 * std::sin(x * 0.11) * std::sin(y * 0.35 + x * 0.03));
  DEMO_RGB grass = DemoTimes(rough, 1 + 0.06 * std::sin(x * 0.05 + y * 0.2));
  const f64 top = DemoGreenTop(x);
  DEMO_RGB c = DemoMix(sky, wood, DemoClamp01(y + 0.5 - DemoTreeLine(x)));
  c = DemoMix(c, grass, DemoSmooth(20, 26, y));
  c = DemoMix(c, DemoTimes(fringe, 1 + 0.04 * std::sin(x * 0.3)), DemoClamp01(y + 0.5 - (top - 6)));
  c = DemoMix(c, DemoGreen(x, y), DemoClamp01(y + 0.5 - top));
  // A soft vignette.
  const f64 vx = (x - W / 2.0) / (W / 2.0), vy = (y - H / 2.0) / (H / 2.0);
  return DemoTimes(c, 1 - 0.16 * vx * vx - 0.12 * vy * vy);
}

// The hole: the cup's liner lit at the far wall, dark below, a darker rim of soil.
void DemoDrawHole(DEMO_CANVAS* canvas) {
  const f64 ry = DEMO_HOLE_RADIUS * DemoScale(DEMO_HOLE_Y) * DEMO_HOLE_FLATTEN;
  for (i32 y = 0; y < H; ++y)
    for (i32 x = 0; x < W; ++x) {
      const f64 d = DemoHoleDistance(x + 0.5, y + 0.5);
      if (d > 1.3) continue;
      const f64 depth = (y + 0.5 - (DEMO_HOLE_Y - ry)) / (2 * ry);  // 0 at the far rim
      DEMO_RGB inside = DemoMix({205, 200, 188}, {22, 20, 16}, DemoSmooth(0.05, 0.55, depth));
      canvas->Darken(x, y, 0.3 * DemoSmooth(0.8, 1.0, d) * (1 - DemoSmooth(1.0, 1.3, d)));
      canvas->Blend(x, y, inside, (1 - d) * ry * 1.6 + 0.5);
    }
}

// The flagstick, lit from the left, with its shadow on the green toward the lower right.
void DemoDrawStick(DEMO_CANVAS* canvas) {
  const f64 bottom = DEMO_HOLE_Y + 3;
  for (i32 y = 0; y < H; ++y)
    for (i32 x = 0; x < W; ++x) {
      // The shadow: a soft line from the foot of the stick.
      const f64 sx = x + 0.5 - DEMO_HOLE_X, sy = y + 0.5 - DEMO_HOLE_Y;
      const f64 along = (sx * 0.85 + sy * 0.53), across = std::fabs(-sx * 0.53 + sy * 0.85);
      if (along > 4 && along < 62 && DemoHoleDistance(x + 0.5, y + 0.5) > 1)
        canvas->Darken(x, y, 0.22 * (1 - DemoSmooth(0.6, 1.8, across)) * (1 - along / 70));
    }
  for (i32 y = static_cast<i32>(DEMO_STICK_TOP); y < bottom; ++y)
    for (i32 x = static_cast<i32>(DEMO_HOLE_X - 3); x <= DEMO_HOLE_X + 3; ++x) {
      const f64 u = (x + 0.5 - DEMO_HOLE_X) / (DEMO_STICK_WIDTH / 2);  // -1 to 1 across
      const f64 cover =
          DemoClamp01((DEMO_STICK_WIDTH / 2 - std::fabs(x + 0.5 - DEMO_HOLE_X)) + 0.5);
      const f64 lit = 0.55 + 0.45 * std::cos(DemoClamp01((u + 1) / 2) * DEMO_PI * 0.85);
      DEMO_RGB c = DemoTimes({246, 242, 226}, lit);
      // Deeper in the cup the stick is in the shade.
      if (y > DEMO_HOLE_Y - 3) c = DemoTimes(c, 0.45);
      canvas->Blend(x, y, c, cover);
    }
}

// The flag at time t (seconds): a cloth fixed to the stick, its waves running to the fly end.
void DemoDrawFlag(DEMO_CANVAS* canvas, f64 t) {
  const f64 left = DEMO_HOLE_X + DEMO_STICK_WIDTH / 2;
  const f64 length = DEMO_FLAG_LENGTH * (0.93 + 0.05 * std::sin(2 * DEMO_PI * 0.9 * t));
  auto wave = [&](f64 u) { return 3.2 * u * std::sin(2 * DEMO_PI * (1.5 * u - 1.8 * t)); };
  auto slope = [&](f64 u) {
    return std::sin(2 * DEMO_PI * (1.5 * u - 1.8 * t)) +
           u * 2 * DEMO_PI * 1.5 * std::cos(2 * DEMO_PI * (1.5 * u - 1.8 * t));
  };
  for (i32 x = static_cast<i32>(left) - 1; x <= left + DEMO_FLAG_LENGTH + 2; ++x) {
    const f64 px = x + 0.5 - left;
    const f64 u = DemoClamp01(px / length);
    const f64 across = DemoClamp01(px + 0.5) * DemoClamp01(length - px + 0.5);
    if (across <= 0) continue;
    const f64 top = DEMO_STICK_TOP + 1 + wave(u) + 1.5 * u;
    const f64 bottom = top + DEMO_FLAG_HEIGHT * (1 - 0.12 * u);
    const f64 shade = 0.82 + 0.16 * std::clamp(slope(u) / 4, -1.0, 1.0);
    for (i32 y = static_cast<i32>(top) - 1; y <= bottom + 1; ++y) {
      const f64 py = y + 0.5;
      const f64 cover = across * DemoClamp01(py - top + 0.5) * DemoClamp01(bottom - py + 0.5);
      const f64 v = (py - top) / (bottom - top);
      DEMO_RGB cloth = DemoTimes({214, 36, 42}, shade * (1 - 0.08 * v));
      canvas->Blend(x, y, cloth, cover);
    }
  }
}

// The ball's path on the green, where it touches the ground: a curve from the left edge that
// bends back toward the hole, at even steps of length.
struct DEMO_POINT {
  f64 x, y;
};
DEMO_POINT DemoBezier(f64 t) {
  const DEMO_POINT p[4] = {{-14, 150}, {70, 158}, {204, 122}, {152, 94}};
  const f64 a = (1 - t) * (1 - t) * (1 - t), b = 3 * t * (1 - t) * (1 - t), c = 3 * t * t * (1 - t),
            d = t * t * t;
  return {a * p[0].x + b * p[1].x + c * p[2].x + d * p[3].x,
          a * p[0].y + b * p[1].y + c * p[2].y + d * p[3].y};
}
DEMO_POINT DemoAlongPath(f64 fraction) {
  const i32 steps = 400;
  std::vector<f64> length(steps + 1, 0);
  for (i32 i = 1; i <= steps; ++i) {
    const DEMO_POINT a = DemoBezier((i - 1.0) / steps), b = DemoBezier(1.0 * i / steps);
    length[i] = length[i - 1] + std::hypot(b.x - a.x, b.y - a.y);
  }
  const f64 wanted = fraction * length[steps];
  i32 i = 1;
  while (i < steps && length[i] < wanted) ++i;
  const f64 part = (wanted - length[i - 1]) / std::max(1e-9, length[i] - length[i - 1]);
  return DemoBezier((i - 1 + DemoClamp01(part)) / steps);
}

// The ball: a shaded sphere touching the ground at (x, y), sunk by `sink` of its size into the
// hole (the near rim hides what is below it), in the shade of the cup as it goes.
void DemoDrawBall(DEMO_CANVAS* canvas, DEMO_POINT at, f64 sink) {
  const f64 r = DEMO_BALL_RADIUS * DemoScale(at.y);
  const f64 cx = at.x, cy = at.y - r * 0.92 + sink * 2.2 * r;
  if (sink == 0) {
    // Its shadow toward the lower right, and the darker touch below it.
    for (i32 y = static_cast<i32>(at.y - r); y <= at.y + 2 * r; ++y)
      for (i32 x = static_cast<i32>(at.x - r); x <= at.x + 3 * r; ++x) {
        const f64 dx = (x + 0.5 - at.x - 0.9 * r) / (1.6 * r),
                  dy = (y + 0.5 - at.y - 0.1 * r) / (0.6 * r);
        const f64 tx = (x + 0.5 - at.x) / (0.8 * r), ty = (y + 0.5 - at.y) / (0.3 * r);
        f64 dark = 0.42 * (1 - DemoSmooth(0.35, 1.15, std::sqrt(dx * dx + dy * dy)));
        dark = std::max(dark, 0.5 * (1 - DemoSmooth(0.4, 1.1, std::sqrt(tx * tx + ty * ty))));
        if (DemoHoleDistance(x + 0.5, y + 0.5) > 1) canvas->Darken(x, y, dark);
      }
  }
  const f64 light[3] = {-0.45, -0.62, 0.64};
  const f64 half[3] = {light[0] / 2, light[1] / 2, (light[2] + 1) / 2};
  const f64 half_length = std::sqrt(half[0] * half[0] + half[1] * half[1] + half[2] * half[2]);
  for (i32 y = static_cast<i32>(cy - r - 1); y <= cy + r + 1; ++y)
    for (i32 x = static_cast<i32>(cx - r - 1); x <= cx + r + 1; ++x) {
      const f64 dx = x + 0.5 - cx, dy = y + 0.5 - cy, d = std::sqrt(dx * dx + dy * dy);
      const f64 cover = DemoClamp01(r - d + 0.5);
      if (cover <= 0) continue;
      if (sink > 0 && DemoHoleDistance(x + 0.5, y + 0.5) > 1 && y + 0.5 > DEMO_HOLE_Y) continue;
      const f64 nx = std::min(d, r) / r * (d > 0 ? dx / d : 0);
      const f64 ny = std::min(d, r) / r * (d > 0 ? dy / d : 0);
      const f64 nz = std::sqrt(std::max(0.0, 1 - nx * nx - ny * ny));
      const f64 diffuse = std::max(0.0, nx * light[0] + ny * light[1] + nz * light[2]);
      const f64 specular =
          std::pow(std::max(0.0, (nx * half[0] + ny * half[1] + nz * half[2]) / half_length), 40);
      DEMO_RGB c = DemoTimes({246, 246, 240}, 0.38 + 0.62 * diffuse);
      c = DemoMix(c, {90, 150, 70}, 0.18 * std::max(0.0, ny));  // the green's light from below
      c = DemoMix(c, {255, 255, 255}, 0.55 * specular);
      c = DemoTimes(c, 1 - 0.75 * DemoClamp01(sink * 1.3));
      canvas->Blend(x, y, c, cover);
    }
}

u8 DemoChannel(f64 v) { return static_cast<u8>(std::lround(std::clamp(v, 0.0, 255.0))); }
}  // namespace

std::vector<DEMO_PICTURE> DemoDrawSting() {
  DEMO_CANVAS still;
  for (i32 y = 0; y < H; ++y)
    for (i32 x = 0; x < W; ++x) still.At(x, y) = DemoBackground(x + 0.5, y + 0.5);
  DemoDrawHole(&still);
  DemoDrawStick(&still);

  std::vector<DEMO_PICTURE> frames;
  for (i32 f = 0; f < DEMO_STING_FRAMES; ++f) {
    DEMO_CANVAS canvas = still;
    DemoDrawFlag(&canvas, f / DEMO_FPS);
    if (f <= DEMO_ROLL_FRAMES) {
      // Slowing down to a crawl at the rim.
      const f64 t = f / DEMO_ROLL_FRAMES;
      DemoDrawBall(&canvas, DemoAlongPath(0.12 * t + 0.88 * (1 - (1 - t) * (1 - t))), 0);
    } else if (f < DEMO_ROLL_FRAMES + DEMO_DROP_FRAMES) {
      const f64 p = (f - DEMO_ROLL_FRAMES) / DEMO_DROP_FRAMES;
      DEMO_POINT at = DemoAlongPath(1);
      at.x += 1.5 * p;
      DemoDrawBall(&canvas, at, std::pow(p, 1.4));
    }
    DEMO_PICTURE picture = DemoMakePicture(W, H, 0, 0, 0);
    for (size_t i = 0; i < canvas.pixels.size(); ++i) {
      const DEMO_RGB& c = canvas.pixels[i];
      picture.rgba[i * 4] = DemoChannel(c.r);
      picture.rgba[i * 4 + 1] = DemoChannel(c.g);
      picture.rgba[i * 4 + 2] = DemoChannel(c.b);
    }
    frames.push_back(picture);
  }
  return frames;
}

bool DemoWriteClips(const DEMO_TARGET& target) {
  DEMO_CLIP sting;
  std::string error;
  // Index steps, dithered, whole frames.
  if (!DemoEncodeClip(DemoDrawSting(), {true, DEMO_STING_STEP, false, true}, &sting, &error) ||
      !DemoWriteFile(target.program + "/" + DEMO_STING_FILE, sting.bytes))
    return false;
  if (target.quick) return true;
  const std::string folder = target.program.substr(0, target.program.find_last_of('/') + 1);
  return DemoMapDrives(target) && DemoWriteClipSheet(folder + "clips.png", {DEMO_STING_FILE});
}
