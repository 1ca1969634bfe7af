// The divot and splash sprites: sand and rough spray thrown up in a fan and falling back, a
// tumbling clod of turf and the scar it leaves, and a crown of water spray, each drawn as
// palette indices frame by frame and stored as colour-mapped run-length TGA members.
#include "tools/kit/pictures/divots.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {
const f64 DEMO_PI = 3.14159265358979;
const char DEMO_SIZE_LETTERS[] = "sml", DEMO_SIDE_LETTERS[] = "ncp";

// A small repeatable generator for the particles.
struct DEMO_RANDOM {
  u32 state;
  f64 Next() {  // 0..1
    state = state * 1664525u + 1013904223u;
    return (state >> 8) / 16777216.0;
  }
};

struct DEMO_CANVAS {
  u16 width, height;
  std::vector<u8> pixels;
  DEMO_CANVAS(u16 w, u16 h) : width(w), height(h), pixels(static_cast<size_t>(w) * h, 0) {}
  void Put(i32 x, i32 y, u8 index) {
    if (x >= 0 && y >= 0 && x < width && y < height)
      pixels[static_cast<size_t>(y) * width + x] = index;
  }
  void Dot(f64 x, f64 y, f64 radius, u8 index) {
    const i32 r = static_cast<i32>(std::ceil(radius));
    for (i32 dy = -r; dy <= r; ++dy)
      for (i32 dx = -r; dx <= r; ++dx)
        if (dx * dx + dy * dy <= radius * radius + 0.5)
          Put(static_cast<i32>(std::lround(x)) + dx, static_cast<i32>(std::lround(y)) + dy, index);
  }
  // Water: the whitening level (1..15) only ever rises.
  void Spray(f64 x, f64 y, f64 radius, u8 level) {
    const i32 r = static_cast<i32>(std::ceil(radius));
    for (i32 dy = -r; dy <= r; ++dy)
      for (i32 dx = -r; dx <= r; ++dx) {
        const f64 d = std::sqrt(f64(dx * dx + dy * dy));
        if (d > radius) continue;
        const i32 px = static_cast<i32>(std::lround(x)) + dx,
                  py = static_cast<i32>(std::lround(y)) + dy;
        if (px < 0 || py < 0 || px >= width || py >= height) continue;
        u8& p = pixels[static_cast<size_t>(py) * width + px];
        const u8 l = static_cast<u8>(std::max(1.0, level * (1 - 0.5 * d / (radius + 1))));
        p = std::max(p, l);
      }
  }
};

u8 Ramp(u8 base, f64 light) {  // light 0..1 within a 64-entry ramp
  return static_cast<u8>(base + std::clamp(static_cast<i32>(light * 63), 0, 63));
}

// The side's lean: -1 (n), 0 (c), +1 (p).
f64 Lean(u16 side) { return static_cast<f64>(side) - 1.0; }

// Grains thrown up in a fan from the bottom middle and falling back: sand or grass cuttings.
std::vector<std::vector<u8>> DemoFan(u16 w, u16 h, u16 frames, u32 grains, u16 side, u8 ramp,
                                     bool cuttings, u32 seed) {
  std::vector<std::vector<u8>> out;
  const f64 lean = Lean(side) * 0.45;
  for (u16 f = 0; f < frames; ++f) {
    DEMO_CANVAS c(w, h);
    DEMO_RANDOM r{seed};
    const f64 t = (f + 1.0) / frames;  // of the flight, 0..1
    for (u32 i = 0; i < grains; ++i) {
      const f64 angle = lean + (r.Next() - 0.5) * 1.9;      // from the vertical
      const f64 speed = 0.15 + 0.85 * std::sqrt(r.Next());  // a few slow ones stay low
      const f64 late = r.Next() * 0.25;  // grains leave a little after each other
      const f64 tt = std::max(0.0, t - late) / (1 - late);
      const f64 rise = speed * 4 * tt * (1 - tt);  // up and back down
      const f64 out = std::sqrt(tt);               // thrown out fast, slowing
      const f64 x = w / 2.0 + std::sin(angle) * speed * out * w * 0.45 + (r.Next() - 0.5) * 3;
      const f64 y = h - 3 - rise * (h - 6) * (0.4 + 0.6 * std::cos(angle));
      const f64 shade = 0.25 + 0.7 * r.Next() * (1 - tt * 0.3);
      if (cuttings) {
        const f64 spin = r.Next() * DEMO_PI + tt * 6;
        for (f64 s = -2; s <= 2; s += 0.5)
          c.Put(static_cast<i32>(std::lround(x + s * std::cos(spin))),
                static_cast<i32>(std::lround(y + s * std::sin(spin))), Ramp(ramp, shade));
      } else {
        c.Dot(x, y, 0.6 + r.Next() * 1.1, Ramp(ramp, shade));
        if (r.Next() < 0.12) c.Dot(x, y - 1, 0.5, Ramp(DEMO_DIV_WHITE, 0.2 + 0.3 * r.Next()));
      }
    }
    out.push_back(c.pixels);
  }
  return out;
}

// A clod of turf, its top green and its torn earth below, turning about its middle.
std::vector<std::vector<u8>> DemoClod(u16 side, u16 size, u16 frames) {
  const u16 n = 32;
  std::vector<std::vector<u8>> out;
  for (u16 f = 0; f < frames; ++f) {
    DEMO_CANVAS c(n, n);
    const f64 turn = (f * 0.55 + size * 0.3) * (side == 0 ? -1 : 1) + (side == 1 ? 0.2 : 0);
    const f64 long_side = 12 + size, short_side = 6 + size * 0.5;
    for (i32 y = 0; y < n; ++y)
      for (i32 x = 0; x < n; ++x) {
        const f64 dx = x - 15.5, dy = y - 15.5;
        const f64 u = dx * std::cos(turn) + dy * std::sin(turn);
        const f64 v = -dx * std::sin(turn) + dy * std::cos(turn);
        const f64 edge = 1 + 0.18 * std::sin(u * 1.7 + size);  // a ragged rim
        const f64 q = (u / long_side) * (u / long_side) +
                      (v / (short_side * edge)) * (v / (short_side * edge));
        if (q > 1) continue;
        const bool top = v < -short_side * 0.35;
        const f64 light = 0.35 + 0.5 * (1 - q) + 0.15 * std::sin(x * 2.1 + y * 1.3);
        c.Put(x, y, top ? Ramp(DEMO_DIV_TURF, light) : Ramp(DEMO_DIV_EARTH, light * 0.9));
      }
    out.push_back(c.pixels);
  }
  return out;
}

// The scar: a torn patch of earth seen on the ground, opening over its frames, a rim of
// lifted turf around it.
std::vector<std::vector<u8>> DemoScar(u16 side, u16 size, u16 frames) {
  const u16 w = 48, h = 24;
  std::vector<std::vector<u8>> out;
  for (u16 f = 0; f < frames; ++f) {
    DEMO_CANVAS c(w, h);
    const f64 open = (f + 1.0) / frames;
    const f64 a = (14 + 3 * size) * open, b = (6 + size) * open;
    const f64 skew = Lean(side) * 0.25;
    for (i32 y = 0; y < h; ++y)
      for (i32 x = 0; x < w; ++x) {
        const f64 dx = x - 23.5 - (y - 12) * skew, dy = y - 12.0;
        const f64 rag = 1 + 0.15 * std::sin(x * 1.3) * std::cos(y * 0.9);
        const f64 q = (dx / (a + 2)) * (dx / (a + 2)) + (dy / (b + 2)) * (dy / (b + 2));
        if (q > rag) continue;
        const f64 inner = (dx / a) * (dx / a) + (dy / b) * (dy / b);
        const f64 light = 0.3 + 0.4 * (1 - std::min(inner, 1.0)) + 0.1 * std::sin(x * 2.7 + y);
        c.Put(x, y,
              inner < rag * 0.8 ? Ramp(DEMO_DIV_EARTH, light * 0.7) : Ramp(DEMO_DIV_TURF, light));
      }
    out.push_back(c.pixels);
  }
  return out;
}

// A white crown of spray rising from the water and falling back, as whitening levels.
std::vector<std::vector<u8>> DemoCrown(u16 frames) {
  const u16 w = 80, h = 80;
  std::vector<std::vector<u8>> out;
  for (u16 f = 0; f < frames; ++f) {
    DEMO_CANVAS c(w, h);
    DEMO_RANDOM r{77};
    const f64 t = (f + 1.0) / frames;
    // The crown's sheet: from the water up to where its spray has risen, thinning upward.
    for (u32 i = 0; i < 90; ++i) {
      const f64 around = r.Next() * 2 * DEMO_PI;
      const f64 speed = 0.6 + 0.4 * r.Next();
      const f64 rise = speed * 4 * t * (1 - t) * (0.6 + 0.4 * std::fabs(std::sin(around * 3)));
      const f64 spread = 5 + 18 * std::sqrt(t) * speed;
      const f64 x = w / 2.0 + std::cos(around) * spread, base = h - 6 + std::sin(around) * 3;
      const f64 top = rise * (h - 14);
      const f64 fade = 1 - 0.5 * t;
      for (f64 up = 0; up <= top; up += 1.5)
        c.Spray(x + std::cos(around) * up * 0.25, base - up, 1.0 + 0.8 * (1 - up / (top + 1)),
                static_cast<u8>(std::clamp(15 * fade * (1 - 0.5 * up / (top + 1)), 1.0, 15.0)));
      // Drops thrown off its rim, falling back once it has risen.
      const f64 drop = std::max(0.0, t - 0.3) * 30 * r.Next();
      c.Spray(x + std::cos(around) * (top * 0.25 + drop), base - top + drop * drop / 30,
              1.0 + r.Next(), static_cast<u8>(std::clamp(13 * fade, 1.0, 15.0)));
    }
    // The foam ring on the water.
    for (f64 a = 0; a < 2 * DEMO_PI; a += 0.05) {
      const f64 rx = 8 + 26 * t, ry = 2 + 4 * t;
      c.Spray(w / 2.0 + std::cos(a) * rx, h - 6 + std::sin(a) * ry, 1.5,
              static_cast<u8>(12 * (1 - t) + 2));
    }
    out.push_back(c.pixels);
  }
  return out;
}

// Run-length packets within each row: runs of 2 or more repeat, the rest literal.
std::string DemoRle(const u8* row, u16 width) {
  std::string out;
  u16 x = 0;
  while (x < width) {
    u16 run = 1;
    while (x + run < width && run < 128 && row[x + run] == row[x]) ++run;
    if (run >= 2) {
      out += static_cast<char>(0x80 | (run - 1));
      out += static_cast<char>(row[x]);
      x = static_cast<u16>(x + run);
      continue;
    }
    u16 literal = 1;
    while (x + literal < width && literal < 128 &&
           !(x + literal + 1 < width && row[x + literal] == row[x + literal + 1]))
      ++literal;
    out += static_cast<char>(literal - 1);
    out.append(reinterpret_cast<const char*>(row + x), literal);
    x = static_cast<u16>(x + literal);
  }
  return out;
}
}  // namespace

std::string DemoEncodeMappedTga(u16 width, u16 height, const std::vector<u8>& indices,
                                const u8* bgr_map, const std::string& id) {
  std::string out;
  out += static_cast<char>(id.size());
  out += '\1';  // a colour map
  out += '\x09';
  DemoPut16(&out, 0);
  DemoPut16(&out, 256);
  out += '\x18';
  DemoPut16(&out, 0);
  DemoPut16(&out, 0);
  DemoPut16(&out, width);
  DemoPut16(&out, height);
  out += '\x08';
  out += '\0';
  out += id;
  out.append(reinterpret_cast<const char*>(bgr_map), 768);
  for (u32 y = height; y-- > 0;)
    out += DemoRle(indices.data() + static_cast<size_t>(y) * width, width);
  return out;
}

void DemoDivotPalette(u8* bgr) {
  auto set = [bgr](u32 i, f64 r, f64 g, f64 b) {
    bgr[3 * i] = static_cast<u8>(std::clamp(b, 0.0, 255.0));
    bgr[3 * i + 1] = static_cast<u8>(std::clamp(g, 0.0, 255.0));
    bgr[3 * i + 2] = static_cast<u8>(std::clamp(r, 0.0, 255.0));
  };
  set(DEMO_DIV_KEY, 255, 0, 255);
  for (u32 l = 1; l < 16; ++l) set(l, 150 + 7 * l, 16 * l + 8, 170 + 5 * l);
  for (u32 i = 0; i < 64; ++i) {
    const f64 k = i / 63.0;
    set(DEMO_DIV_EARTH + i, 60 + 100 * k, 38 + 70 * k, 20 + 45 * k);
    set(DEMO_DIV_TURF + i, 30 + 80 * k, 70 + 120 * k, 25 + 50 * k);
    set(DEMO_DIV_SAND + i, 170 + 70 * k, 150 + 70 * k, 105 + 70 * k);
    if (i < 48)
      set(DEMO_DIV_WHITE + i, 215 + 40 * k * 64 / 48, 215 + 40 * k * 64 / 48,
          210 + 40 * k * 64 / 48);
  }
}

std::vector<DEMO_DIVOT_GROUP> DemoDivotGroups(u32 course) {
  char prefix[8];
  std::snprintf(prefix, sizeof prefix, "%02u", course % 100);
  std::vector<DEMO_DIVOT_GROUP> groups;
  auto stem = [&](char kind, i32 size, i32 side) {
    std::string s = std::string(prefix) + kind + "__";
    if (size >= 0) s[3] = DEMO_SIZE_LETTERS[size];
    if (side >= 0) s[4] = DEMO_SIDE_LETTERS[side];
    return s;
  };
  for (u16 size = 0; size < 3; ++size)
    for (u16 side = 0; side < 3; ++side) {
      groups.push_back(
          {stem('s', size, side), 32, 61, 1 + size, 1.0f + 0.25f * size, 64, 64,
           DemoFan(64, 64, 12, 90 + 60 * size, side, DEMO_DIV_SAND, false, 11 + size * 3 + side)});
      // From 2: the small centre clod's frame 1 would be named as the palette picture.
      groups.push_back({stem('d', size, side), 16, 22, 2, 0.1f + 0.05f * size, 32, 32,
                        DemoClod(side, size, 16)});
      groups.push_back({stem('g', size, side), 24, 16, 0, 0.2f, 48, 24, DemoScar(side, size, 3)});
    }
  for (u16 side = 0; side < 3; ++side)
    groups.push_back({stem('r', -1, side), 32, 61, 0, 0.8f, 64, 64,
                      DemoFan(64, 64, 10, 70, side, DEMO_DIV_TURF, true, 40 + side)});
  groups.push_back({stem('w', -1, -1), 40, 76, 0, 2.5f, 80, 80, DemoCrown(14)});
  return groups;
}

std::vector<DEMO_MEMBER> DemoDivotMembers(const std::vector<DEMO_DIVOT_GROUP>& groups, u32 course) {
  u8 palette[768];
  DemoDivotPalette(palette);
  char name[16];
  std::snprintf(name, sizeof name, "%02udsc001.tga", course % 100);
  std::vector<DEMO_MEMBER> members;
  members.push_back({name, DemoEncodeMappedTga(1, 1, {0}, palette)});
  std::string list;
  for (const DEMO_DIVOT_GROUP& g : groups) {
    char line[96];
    std::snprintf(line, sizeof line, "%s %d %d %d %d %.3f\r\n", g.stem.c_str(), g.hot_x, g.hot_y,
                  g.first, g.first + static_cast<i32>(g.frames.size()) - 1,
                  static_cast<f64>(g.scale));
    list += line;
    for (size_t f = 0; f < g.frames.size(); ++f) {
      std::snprintf(name, sizeof name, "%s%03u.tga", g.stem.c_str(), static_cast<u32>(g.first + f));
      members.push_back({name, DemoEncodeMappedTga(g.width, g.height, g.frames[f], palette)});
    }
  }
  std::snprintf(name, sizeof name, "hotsp%02u.txt", course % 100);
  members.push_back({name, list});
  return members;
}

bool DemoWriteDivots(const DEMO_TARGET& target) {
  std::string packed, lesson, error;
  if (!DemoBuildPacked(DemoDivotMembers(DemoDivotGroups(1), 1), &packed, &error) ||
      !DemoBuildPacked(DemoDivotMembers(DemoDivotGroups(0), 0), &lesson, &error)) {
    std::fprintf(stderr, "divot01.grp, divot00.grp: %s\n", error.c_str());
    return false;
  }
  // The lesson course lies on the disc alone.
  return DemoWriteFile(target.program + "/course01/GENERAL/divot01.grp", packed) &&
         DemoWriteFile(target.disc + "/VERDANT/course01/GENERAL/divot01.grp", packed) &&
         DemoWriteFile(target.disc + "/VERDANT/course00/GENERAL/divot00.grp", lesson);
}
