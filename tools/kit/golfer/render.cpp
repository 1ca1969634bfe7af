#include "tools/kit/golfer/render.h"

#include <algorithm>
#include <cmath>

namespace {
const f64 GOL_PI = 3.14159265358979;
const i32 GOL_SAMPLES = 3;  // a side of a pixel's samples
const f64 GOL_AMBIENT = 0.42, GOL_DIRECT = 0.68;
const f64 GOL_FAR = 1e30;
const f64 GOL_SHIRT_LIT = 250;    // the intensity of the shirt in full sun
const u16 GOL_FILM_KEY = 0xF81F;  // films are stored in 5-6-5
// The rays of the picture start this far in front of its corner, so every shape lies ahead.
const f64 GOL_RAY_START = 50;

// A grid of parallel rays: ray (u, v) starts at corner + u du + v dv and runs along dir; the
// inverse of the matrix (du dv dir) finds the grid point under any world point.
struct GOL_GRID {
  GOL_VEC corner, du, dv, dir;
  i32 nu, nv;
  GOL_VEC inverse[3];  // rows
};

GOL_GRID GolMakeGrid(GOL_VEC corner, GOL_VEC du, GOL_VEC dv, GOL_VEC dir, i32 nu, i32 nv) {
  GOL_GRID g{corner, du, dv, dir, nu, nv, {}};
  const f64 det = GolDot(du, GolCross(dv, dir));
  g.inverse[0] = GolCross(dv, dir) * (1 / det);
  g.inverse[1] = GolCross(dir, du) * (1 / det);
  g.inverse[2] = GolCross(du, dv) * (1 / det);
  return g;
}

// The grid cells a shape may cover: [u0, u1] x [v0, v1], from its core and its reach along
// each grid axis.
struct GOL_SPAN_ROWS {
  i32 range[4];
  // On a grid of square cells seen straight on: the rectangle about the shape's projected
  // core (a capsule's axis, another shape's centre) that holds it, as two bands
  // lo <= k.u u + k.v v + k.c <= hi.
  bool banded;
  f64 k[2][5];  // u, v, constant, lo, hi
};

void GolGridPoint(const GOL_GRID& g, GOL_VEC p, f64* u, f64* v) {
  const GOL_VEC rel = p - g.corner;
  *u = GolDot(g.inverse[0], rel);
  *v = GolDot(g.inverse[1], rel);
}

bool GolShapeCells(const GOL_GRID& g, const GOL_SHAPE& s, bool square, GOL_SPAN_ROWS* out) {
  const GOL_VEC a = s.a, b = s.kind == GOL_CAPSULE ? s.b : s.a;
  f64 ua, va, ub, vb;
  GolGridPoint(g, a, &ua, &va);
  GolGridPoint(g, b, &ub, &vb);
  // The reach of the shape about its core along each grid axis.
  f64 ru = s.radius * GolLength(g.inverse[0]), rv = s.radius * GolLength(g.inverse[1]);
  if (s.kind != GOL_CAPSULE) {
    ru = rv = 0;
    for (const GOL_VEC& axis : s.axis) {
      const f64 eu = GolDot(g.inverse[0], axis), ev = GolDot(g.inverse[1], axis);
      ru += s.kind == GOL_BOX ? std::fabs(eu) : eu * eu;
      rv += s.kind == GOL_BOX ? std::fabs(ev) : ev * ev;
    }
    if (s.kind == GOL_ELLIPSOID) {
      ru = std::sqrt(ru);
      rv = std::sqrt(rv);
    }
  }
  i32* range = out->range;
  range[0] = std::max(0, static_cast<i32>(std::floor(std::min(ua, ub) - ru)));
  range[1] = std::min(g.nu - 1, static_cast<i32>(std::ceil(std::max(ua, ub) + ru)));
  range[2] = std::max(0, static_cast<i32>(std::floor(std::min(va, vb) - rv)));
  range[3] = std::min(g.nv - 1, static_cast<i32>(std::ceil(std::max(va, vb) + rv)));
  const f64 du = ub - ua, dv = vb - va, length = std::sqrt(du * du + dv * dv);
  out->banded = square && length > 2 * ru;
  if (out->banded) {
    const f64 cu = du / length, cv = dv / length, margin = ru + 1;
    const f64 along[5] = {cu, cv, -(cu * ua + cv * va), -margin, length + margin};
    const f64 across[5] = {-cv, cu, -(-cv * ua + cu * va), -margin, margin};
    std::copy(along, along + 5, out->k[0]);
    std::copy(across, across + 5, out->k[1]);
  }
  return range[0] <= range[1] && range[2] <= range[3];
}

// The columns of row v within the shape's bands.
void GolRowCells(const GOL_SPAN_ROWS& r, i32 v, i32* u0, i32* u1) {
  f64 lo = r.range[0], hi = r.range[1];
  if (r.banded)
    for (const f64* k : r.k) {
      const f64 rest = k[1] * v + k[2];
      if (std::fabs(k[0]) < 1e-9) {
        if (rest < k[3] || rest > k[4]) hi = lo - 1;
        continue;
      }
      f64 a = (k[3] - rest) / k[0], b = (k[4] - rest) / k[0];
      if (a > b) std::swap(a, b);
      lo = std::max(lo, a);
      hi = std::min(hi, b);
    }
  *u0 = static_cast<i32>(std::floor(lo));
  *u1 = static_cast<i32>(std::min<f64>(r.range[1], std::ceil(hi)));
  *u0 = std::max(*u0, r.range[0]);
}

// A shape's own frame, where an ellipsoid is the unit ball and a box the cube of side 2, with
// the direction of the rays in it.
struct GOL_LOCAL_RAYS {
  f64 k[3];  // 1 / |axis|^2
  f64 d[3];
};
GOL_LOCAL_RAYS GolLocalRays(const GOL_SHAPE& s, GOL_VEC d) {
  GOL_LOCAL_RAYS r{};
  if (s.kind == GOL_CAPSULE) return r;
  for (i32 i = 0; i < 3; ++i) {
    r.k[i] = 1 / GolDot(s.axis[i], s.axis[i]);
    r.d[i] = GolDot(d, s.axis[i]) * r.k[i];
  }
  return r;
}

// Where the ray from o enters and leaves an ellipsoid or a box: false when it misses.
bool GolSpan(const GOL_SHAPE& s, const GOL_LOCAL_RAYS& r, GOL_VEC o, f64* t0, f64* t1) {
  const GOL_VEC rel = o - s.a;
  f64 lo[3];
  for (i32 i = 0; i < 3; ++i) lo[i] = GolDot(rel, s.axis[i]) * r.k[i];
  const f64* ld = r.d;
  if (s.kind == GOL_ELLIPSOID) {
    const f64 a = ld[0] * ld[0] + ld[1] * ld[1] + ld[2] * ld[2];
    const f64 b = lo[0] * ld[0] + lo[1] * ld[1] + lo[2] * ld[2];
    const f64 c = lo[0] * lo[0] + lo[1] * lo[1] + lo[2] * lo[2] - 1;
    const f64 h = b * b - a * c;
    if (h < 0 || a <= 0) return false;
    const f64 root = std::sqrt(h);
    *t0 = (-b - root) / a;
    *t1 = (-b + root) / a;
    return true;
  }
  f64 near = -GOL_FAR, far = GOL_FAR;
  for (i32 i = 0; i < 3; ++i) {
    if (std::fabs(ld[i]) < 1e-12) {
      if (std::fabs(lo[i]) > 1) return false;
      continue;
    }
    f64 a = (-1 - lo[i]) / ld[i], b = (1 - lo[i]) / ld[i];
    if (a > b) std::swap(a, b);
    near = std::max(near, a);
    far = std::min(far, b);
  }
  *t0 = near;
  *t1 = far;
  return near <= far;
}

// A capsule with what rays of one direction share.
struct GOL_CAPSULE_RAYS {
  GOL_VEC a, b, ba, d;
  f64 baba, bard, k, rr;
  bool side;  // false when the rays run along the axis (or the capsule is a ball)
};
GOL_CAPSULE_RAYS GolCapsuleRays(const GOL_SHAPE& s, GOL_VEC d) {
  GOL_CAPSULE_RAYS c{s.a, s.b, s.b - s.a, d, 0, 0, 0, s.radius * s.radius, false};
  c.baba = GolDot(c.ba, c.ba);
  c.bard = GolDot(c.ba, d);
  c.k = c.baba - c.bard * c.bard;
  c.side = c.baba > 0 && c.k > 1e-12 * c.baba;
  return c;
}

// The nearest point of the ray from o where it enters a capsule, or GOL_FAR.
f64 GolCapsuleHit(const GOL_CAPSULE_RAYS& c, GOL_VEC o) {
  const GOL_VEC oa = o - c.a;
  const f64 baoa = GolDot(c.ba, oa), rdoa = GolDot(c.d, oa), oaoa = GolDot(oa, oa);
  if (c.side) {
    const f64 b = c.baba * rdoa - baoa * c.bard, cc = c.baba * (oaoa - c.rr) - baoa * baoa;
    const f64 h = b * b - c.k * cc;
    if (h < 0) return GOL_FAR;
    const f64 t = (-b - std::sqrt(h)) / c.k, y = baoa + t * c.bard;
    if (y > 0 && y < c.baba) return t;
    const GOL_VEC oc = y <= 0 ? oa : o - c.b;
    const f64 bb = GolDot(c.d, oc), hh = bb * bb - (GolDot(oc, oc) - c.rr);
    return hh > 0 ? -bb - std::sqrt(hh) : GOL_FAR;
  }
  // Along the axis (or a ball): the nearer end cap.
  f64 best = GOL_FAR;
  for (const GOL_VEC& end : {c.a, c.b}) {
    const GOL_VEC oc = o - end;
    const f64 bb = GolDot(c.d, oc), hh = bb * bb - (GolDot(oc, oc) - c.rr);
    if (hh > 0) best = std::min(best, -bb - std::sqrt(hh));
  }
  return best;
}

// Whether the half line from o along d (t > 0) passes within a capsule.
bool GolCapsuleShades(const GOL_SHAPE& s, GOL_VEC o, GOL_VEC d) {
  // Closest points of the segment and the ray (taken 20 m long).
  const GOL_VEC e = s.b - s.a, f = d * 20, r = s.a - o;
  const f64 a = GolDot(e, e), ff = GolDot(f, f), c = GolDot(e, r), g = GolDot(f, r);
  const f64 b = GolDot(e, f), denom = a * ff - b * b;
  f64 p = denom > 1e-12 ? std::clamp((b * g - c * ff) / denom, 0.0, 1.0) : 0;
  f64 q = (b * p + g) / ff;
  if (q < 0) {
    q = 0;
    p = a > 0 ? std::clamp(-c / a, 0.0, 1.0) : 0;
  } else if (q > 1) {
    q = 1;
    p = a > 0 ? std::clamp((b - c) / a, 0.0, 1.0) : 0;
  }
  const GOL_VEC gap = (s.a + e * p) - (o + f * q);
  return GolDot(gap, gap) <= s.radius * s.radius;
}

GOL_VEC GolNormal(const GOL_SHAPE& s, GOL_VEC p) {
  if (s.kind == GOL_CAPSULE) {
    const GOL_VEC e = s.b - s.a;
    const f64 len = GolDot(e, e);
    const f64 t = len > 0 ? std::clamp(GolDot(p - s.a, e) / len, 0.0, 1.0) : 0;
    return GolUnit(p - (s.a + e * t));
  }
  f64 l[3];
  const GOL_VEC rel = p - s.a;
  for (i32 i = 0; i < 3; ++i) l[i] = GolDot(rel, s.axis[i]) / GolDot(s.axis[i], s.axis[i]);
  if (s.kind == GOL_ELLIPSOID) {
    GOL_VEC n{0, 0, 0};
    for (i32 i = 0; i < 3; ++i) n = n + s.axis[i] * (l[i] / GolDot(s.axis[i], s.axis[i]));
    return GolUnit(n);
  }
  i32 face = 0;
  for (i32 i = 1; i < 3; ++i)
    if (std::fabs(l[i]) > std::fabs(l[face])) face = i;
  return GolUnit(s.axis[face] * (l[face] < 0 ? -1.0 : 1.0));
}

f64 GolLight(GOL_VEC normal) {
  return std::min(1.0, GOL_AMBIENT + GOL_DIRECT * std::max(0.0, GolDot(normal, gol_sun)));
}

// The buffers of the samples, kept from one picture to the next (one per thread: the sets of
// several golfers are rendered side by side).
struct GOL_SAMPLES_BUFFER {
  std::vector<f32> depth;
  std::vector<u16> shape;  // 0xFFFF: uncovered; left so once a picture is resolved
};
thread_local GOL_SAMPLES_BUFFER gol_samples;
}  // namespace

// 52 degrees high, 45 degrees right of the camera's line ahead.
const GOL_VEC gol_sun =
    GolUnit({std::sin(45 * GOL_PI / 180) * std::cos(52 * GOL_PI / 180), std::sin(52 * GOL_PI / 180),
             -std::cos(45 * GOL_PI / 180) * std::cos(52 * GOL_PI / 180)});

f64 GolLength(GOL_VEC a) { return std::sqrt(GolDot(a, a)); }

GOL_VEC GolUnit(GOL_VEC a) {
  const f64 n = GolLength(a);
  return n > 0 ? a * (1 / n) : a;
}

GOL_VEC GolTurn(GOL_VEC v, GOL_VEC axis, f64 degrees) {
  const f64 a = degrees * GOL_PI / 180, c = std::cos(a), s = std::sin(a);
  return v * c + GolCross(axis, v) * s + axis * (GolDot(axis, v) * (1 - c));
}

GOL_SHAPE GolCapsule(GOL_VEC a, GOL_VEC b, f64 radius, GOL_PAINT paint) {
  return {GOL_CAPSULE, a, b, radius, {}, paint};
}
GOL_SHAPE GolEllipsoid(GOL_VEC centre, GOL_VEC x, GOL_VEC y, GOL_VEC z, GOL_PAINT paint) {
  return {GOL_ELLIPSOID, centre, centre, 0, {x, y, z}, paint};
}
GOL_SHAPE GolBox(GOL_VEC centre, GOL_VEC x, GOL_VEC y, GOL_VEC z, GOL_PAINT paint) {
  return {GOL_BOX, centre, centre, 0, {x, y, z}, paint};
}

bool GolSameShapes(const std::vector<GOL_SHAPE>& a, const std::vector<GOL_SHAPE>& b) {
  auto same = [](GOL_VEC p, GOL_VEC q) { return p.x == q.x && p.y == q.y && p.z == q.z; };
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    const GOL_SHAPE &s = a[i], &t = b[i];
    if (s.kind != t.kind || !same(s.a, t.a) || !same(s.b, t.b) || s.radius != t.radius ||
        s.paint.r != t.paint.r || s.paint.g != t.paint.g || s.paint.b != t.paint.b ||
        s.paint.shirt != t.paint.shirt)
      return false;
    for (i32 k = 0; k < 3; ++k)
      if (!same(s.axis[k], t.axis[k])) return false;
  }
  return true;
}

GOL_SHAPE GolPlaceShape(const GOL_SHAPE& s, const GOL_VEC m[3], GOL_VEC origin) {
  auto turn = [&](GOL_VEC p) { return m[0] * p.x + m[1] * p.y + m[2] * p.z; };
  GOL_SHAPE out = s;
  out.a = origin + turn(s.a);
  out.b = origin + turn(s.b);
  for (GOL_VEC& axis : out.axis) axis = turn(axis);
  return out;
}

u16 GolColour565(f64 r, f64 g, f64 b) {
  auto channel = [](f64 v, i32 bits) {
    const i32 top = (1 << bits) - 1;
    return static_cast<u16>(std::clamp(static_cast<i32>(std::lround(v / 255 * top)), 0, top));
  };
  u16 p = static_cast<u16>(channel(r, 5) << 11 | channel(g, 6) << 5 | channel(b, 5));
  // Magenta-like colours lose their lowest blue bits, so that neither key appears.
  if (DemoIsKeyInEitherLayout(p)) p = static_cast<u16>(p & ~0x1Fu);
  return p;
}

void GolRender(const GOL_VIEW& view, const std::vector<GOL_SHAPE>& shapes, GOL_PICTURE* out) {
  const i32 su = view.width * GOL_SAMPLES, sv = view.height * GOL_SAMPLES;
  const f64 step = 1 / (view.pixels_per_metre * GOL_SAMPLES);
  const GOL_VEC du = view.right * step, dv = view.down * step;
  // Sample (u, v) sits at the middle of its share of the pixel.
  const GOL_VEC corner = view.corner + du * 0.5 + dv * 0.5 - view.forward * GOL_RAY_START;
  const GOL_GRID grid = GolMakeGrid(corner, du, dv, view.forward, su, sv);
  GOL_SAMPLES_BUFFER& b = gol_samples;
  const size_t count = static_cast<size_t>(su) * sv;
  if (b.depth.size() != count) {
    b.depth.assign(count, static_cast<f32>(GOL_FAR));
    b.shape.assign(count, 0xFFFF);
  }
  i32 cover[4] = {su, sv, -1, -1};
  f32* depth = b.depth.data();
  u16* covered = b.shape.data();
  for (size_t k = 0; k < shapes.size(); ++k) {
    const GOL_SHAPE s = shapes[k];
    GOL_SPAN_ROWS r;
    if (!GolShapeCells(grid, s, true, &r)) continue;
    const GOL_CAPSULE_RAYS capsule = GolCapsuleRays(s, view.forward);
    const GOL_LOCAL_RAYS local = GolLocalRays(s, view.forward);
    for (i32 v = r.range[2]; v <= r.range[3]; ++v) {
      const GOL_VEC row = corner + dv * v;
      i32 u0, u1, first = su, last = -1;
      GolRowCells(r, v, &u0, &u1);
      for (i32 u = u0; u <= u1; ++u) {
        const GOL_VEC o = row + du * u;
        f64 t = GOL_FAR, t1 = 0;
        if (s.kind == GOL_CAPSULE)
          t = GolCapsuleHit(capsule, o);
        else if (!GolSpan(s, local, o, &t, &t1))
          continue;
        const size_t at = static_cast<size_t>(v) * su + u;
        if (t >= depth[at]) continue;
        depth[at] = static_cast<f32>(t);
        covered[at] = static_cast<u16>(k);
        first = std::min(first, u);
        last = u;
      }
      if (last < 0) continue;
      cover[0] = std::min(cover[0], first);
      cover[1] = std::min(cover[1], v);
      cover[2] = std::max(cover[2], last);
      cover[3] = std::max(cover[3], v);
    }
  }
  const size_t pixels = static_cast<size_t>(view.width) * view.height;
  out->pixels.assign(pixels, GOL_FILM_KEY);
  out->shirt.assign(pixels, 0);
  out->box[0] = view.width;
  out->box[1] = view.height;
  out->box[2] = out->box[3] = -1;
  if (cover[2] < 0) return;
  const i32 half = (GOL_SAMPLES * GOL_SAMPLES) / 2 + 1;
  for (i32 y = cover[1] / GOL_SAMPLES; y <= cover[3] / GOL_SAMPLES; ++y)
    for (i32 x = cover[0] / GOL_SAMPLES; x <= cover[2] / GOL_SAMPLES; ++x) {
      f64 colour[3] = {0, 0, 0}, shirt = 0;  // sums of the literal colours and the shirt's light
      i32 n[2] = {0, 0};
      for (i32 j = 0; j < GOL_SAMPLES; ++j)
        for (i32 i = 0; i < GOL_SAMPLES; ++i) {
          const i32 u = x * GOL_SAMPLES + i, v = y * GOL_SAMPLES + j;
          const size_t at = static_cast<size_t>(v) * su + u;
          const u16 shape = b.shape[at];
          if (shape == 0xFFFF) continue;
          const GOL_SHAPE& s = shapes[shape];
          const GOL_VEC p = corner + du * u + dv * v + view.forward * b.depth[at];
          b.shape[at] = 0xFFFF;
          b.depth[at] = static_cast<f32>(GOL_FAR);
          const f64 light = GolLight(GolNormal(s, p));
          ++n[s.paint.shirt ? 1 : 0];
          if (s.paint.shirt) {
            shirt += light;
          } else {
            colour[0] += s.paint.r * light;
            colour[1] += s.paint.g * light;
            colour[2] += s.paint.b * light;
          }
        }
      if (n[0] + n[1] < half) continue;
      const size_t at = static_cast<size_t>(y) * view.width + x;
      if (n[1] > n[0]) {
        out->shirt[at] = 1;
        out->pixels[at] = static_cast<u16>(
            std::clamp(static_cast<i32>(std::lround(shirt / n[1] * GOL_SHIRT_LIT)), 1, 255));
      } else {
        out->pixels[at] = GolColour565(colour[0] / n[0], colour[1] / n[0], colour[2] / n[0]);
      }
      out->box[0] = std::min(out->box[0], x);
      out->box[1] = std::min(out->box[1], y);
      out->box[2] = std::max(out->box[2], x);
      out->box[3] = std::max(out->box[3], y);
    }
}

void GolCastShadow(const std::vector<GOL_SHAPE>& shapes, GOL_VEC corner, GOL_VEC du, GOL_VEC dv,
                   i32 count_u, i32 count_v, std::vector<u8>* cells) {
  const GOL_VEC start = corner + du * 0.5 + dv * 0.5;
  const GOL_GRID grid = GolMakeGrid(start, du, dv, gol_sun, count_u, count_v);
  cells->assign(static_cast<size_t>(count_u) * count_v, 0);
  for (const GOL_SHAPE& s : shapes) {
    GOL_SPAN_ROWS r;
    if (!GolShapeCells(grid, s, false, &r)) continue;
    const GOL_LOCAL_RAYS local = GolLocalRays(s, gol_sun);
    for (i32 v = r.range[2]; v <= r.range[3]; ++v)
      for (i32 u = r.range[0]; u <= r.range[1]; ++u) {
        u8& cell = (*cells)[static_cast<size_t>(v) * count_u + u];
        if (cell) continue;
        const GOL_VEC o = start + du * u + dv * v;
        f64 t0 = 0, t1 = 0;
        cell = s.kind == GOL_CAPSULE ? GolCapsuleShades(s, o, gol_sun)
                                     : GolSpan(s, local, o, &t0, &t1) && t1 > 0;
      }
  }
}
