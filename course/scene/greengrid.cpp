/*
 * Turns the green's outline into a frame aligned with the view, finds where whole-metre lines
 * cross it, and blends the inside stretches into the photo. GrdDrawGreenGrid drives this: outline,
 * screen box and occlusion mask, crossings, depth lists, then the lines. Each line is cut into
 * short steps that follow the terrain height, and each step is projected, tested for visibility
 * and plotted pixel by pixel. View 0 and depth slot 0 must already belong to the photo, because
 * projection and hiding both read them. The module keeps only the refresh hook and the record of
 * the last drawing.
 */
#include "course/scene/greengrid.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "core/bytes.h"
#include "core/display.h"
#include "core/error.h"
#include "core/memory.h"
#include "core/options.h"
#include "course/areas.h"
#include "course/course.h"
#include "course/ground.h"
#include "course/occlusion.h"
#include "course/scene/photo.h"
#include "course/scene/shadow.h"
#include "course/solids.h"
#include "course/views.h"
#include "course/viewtable.h"
#include "course/zbuffer.h"
#include "gfx/toolkit/mainloop.h"

namespace {
// One metre in 16.16; world and frame coordinates here are f64 values still in that scale.
constexpr f64 GRD_M = 65536.0;
constexpr f64 GRD_PI = 3.1415927;
// Also keeps GrdSegment's fixed point in range: ends within 4096 differ by at most 8192, and 8192
// * 65536 fits an i32.
constexpr i32 GRD_FAR_PIXELS = 4096;

void (*grd_refresh)() = nullptr;
// Cleared at the start of each drawing, so a drawing that stops early leaves zeros and not the
// previous figures.
GRD_LAST grd_last{};

// The frame turned about the eye so that its x runs across the view and its z along it (z
// falling ahead of the eye, as in the world for a camera that looks along -z).
struct GRD_FRAME {
  f64 eye[3];
  f64 sine, cosine;
  void ToFrame(f64 x, f64 z, f64* fx, f64* fz) const {
    const f64 dx = x - eye[0], dz = z - eye[2];
    *fx = eye[0] + dx * cosine + dz * sine;
    *fz = eye[2] - (dx * sine - dz * cosine);
  }
  // Inverse of ToFrame, which relies on sine and cosine being a unit pair. x and z must be stored
  // before the height lookup, since the terrain is sampled at that spot; the frame carries no
  // height of its own.
  void ToWorld(f64 fx, f64 fz, i32 out[3]) const {
    const f64 a = fx - eye[0], f = eye[2] - fz;
    out[0] = static_cast<i32>(eye[0] + a * cosine + f * sine);
    out[2] = static_cast<i32>(eye[2] + a * sine - f * cosine);
    out[1] = 0;
    out[1] = TerGroundHeight(out);
  }
};

// The depth buffer as per-column lists of alternating distances: visible up to the first,
// hidden to the next, visible to the next, and so on.
struct GRD_DEPTH {
  // Stays false when depth slot 0 has no data; GrdVisible then passes every point.
  bool present = false;
  f64 heading = 0, angle = 0;
  i32 columns = 0;
  std::vector<std::vector<f64>> lists;
};

// Straight-line distance from the eye, height difference included, to the ground at a horizontal
// distance along a bearing. Bearing 0 looks along -z, hence plus sine for x and minus cosine for
// z.
f64 GrdGroundDistance(const GRD_FRAME& frame, f64 bearing, f64 horizontal, bool* outside) {
  i32 p[3] = {static_cast<i32>(frame.eye[0] + std::sin(bearing) * horizontal), 0,
              static_cast<i32>(frame.eye[2] - std::cos(bearing) * horizontal)};
  p[1] = TerGroundHeight(p);
  *outside = p[1] == TER_OUTSIDE_HEIGHT;
  const f64 dy = p[1] - frame.eye[1];
  return std::sqrt(horizontal * horizontal + dy * dy);
}

// For each span within reach: the distance of its ground point, then where the ground behind
// it comes back above its sight line, found by halving toward the next span's ground point.
void GrdBuildDepthLists(const GRD_FRAME& frame, f64 nearest, f64 farthest, GRD_DEPTH* depth) {
  const MEMHANDLE* slot = ZbfSlot(0);
  void* data = nullptr;
  if (!slot || !*slot || MemGetPointerFromID(*slot, &data) != 0 || !data) return;
  const u8* zb = static_cast<const u8*>(data);
  CAMERA_VIEW camera;
  CamReadRecord(zb, &camera);
  f32 angle;
  std::memcpy(&angle, zb + ZBF_ANGLE, 4);
  const u16 n = BytGetU16(zb + ZBF_COLUMNS);
  depth->present = true;
  // The factor is a full turn over 65536, so a block heading of 16384 becomes about 1.5708
  // radians.
  depth->heading = static_cast<f32>(CamBlockHeading(&camera) * 9.587380065917968e-5);
  depth->angle = angle;
  depth->columns = n;
  depth->lists.assign(n, {});
  // Spans hold squared distances, so the limit is squared too: it reaches about 1.73 times the
  // nearest distance, or 17.3 m for a green 10 m away.
  const f64 reach = 3 * nearest * nearest;
  const u8* spans = zb + ZBF_HEAD_BYTES + 2u * n;
  for (u16 c = 0; c < n; ++c) {
    // The cumulative table gives the column's spans as [first, end). Equal values mean no spans,
    // and the empty list makes the whole column visible.
    const u16 first = BytGetU16(zb + ZBF_CUMULATIVE + 2u * c);
    const u16 end = BytGetU16(zb + ZBF_CUMULATIVE + 2u * (c + 1));
    // Column n / 2 looks along the heading, with lower columns to its left.
    const f64 bearing = depth->heading + (c - n / 2.0) * angle;
    std::vector<f64> horizontal, slope;
    for (u16 s = first; s < end; ++s) {
      f32 q, e;
      std::memcpy(&q, spans + ZBF_SPAN_BYTES * s, 4);
      std::memcpy(&e, spans + ZBF_SPAN_BYTES * s + 4, 4);
      // Stopping at the first span out of reach relies on the spans of a column being stored
      // nearest first.
      if (q > reach) break;
      horizontal.push_back(std::sqrt(static_cast<f64>(q)) * std::cos(e));
      slope.push_back(std::tan(static_cast<f64>(e)));
    }
    std::vector<f64>& list = depth->lists[c];
    // Entries go in as pairs, hidden from and visible again from, so the length stays even, at
    // most 10. GrdVisible's parity test depends on that.
    for (size_t i = 0; i < horizontal.size() && list.size() < 2 * GRD_MAX_PAIRS; ++i) {
      bool outside = false;
      list.push_back(GrdGroundDistance(frame, bearing, horizontal[i], &outside));
      f64 low = horizontal[i];
      f64 high = i + 1 < horizontal.size() ? horizontal[i + 1] : std::max(farthest, low + GRD_M);
      // Fifteen halvings shrink the interval 32768 times, so 16 m comes down to about half a
      // millimetre. If no tested point rises above the sight line, high stays at the far end and
      // the hidden stretch runs up to the next span.
      for (int k = 0; k < 15; ++k) {
        const f64 mid = (low + high) / 2;
        i32 p[3] = {static_cast<i32>(frame.eye[0] + std::sin(bearing) * mid), 0,
                    static_cast<i32>(frame.eye[2] - std::cos(bearing) * mid)};
        const i32 ground = TerGroundHeight(p);
        if (ground == TER_OUTSIDE_HEIGHT || ground > frame.eye[1] + slope[i] * mid)
          high = mid;
        else
          low = mid;
      }
      list.push_back(GrdGroundDistance(frame, bearing, high, &outside));
    }
  }
}

// The column of a point's bearing as the depth buffer's own test finds it.
bool GrdVisible(const GRD_DEPTH& depth, const GRD_FRAME& frame, const i32 p[3]) {
  if (!depth.present) return true;
  const f64 dx = p[0] - frame.eye[0], dy = p[1] - frame.eye[1], dz = p[2] - frame.eye[2];
  // Gives the angle right of the heading, up to whole turns; the two lines below bring it back to
  // -pi..pi. With heading 0, a point 0.1 rad to the right gives -6.183, and adding a full turn
  // makes it 0.1.
  f32 a = static_cast<f32>(static_cast<f32>(-GRD_PI - std::atan2(dx, dz)) - depth.heading);
  if (a < -9.4247781f) a += 12.566371f;
  if (a < -3.1415927f) a += 6.2831855f;
  const f32 w = static_cast<f32>(depth.columns * depth.angle);
  const i32 c = static_cast<i32>((a + w / 2) / static_cast<f32>(depth.angle));
  // The buffer knows nothing about bearings outside its columns, so such points count as visible.
  if (c < 0 || c >= depth.columns) return true;
  const std::vector<f64>& list = depth.lists[static_cast<size_t>(c)];
  const f64 d = std::sqrt(dx * dx + dy * dy + dz * dz);
  // The index of the first entry not nearer than the point tells the stretch. With a list of 10
  // and 14, distance 9 stops at index 0 and is visible, 12 stops at 1 and is hidden, and 15 passes
  // the end and is visible.
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i] >= d) return i % 2 == 0;
  return list.size() % 2 == 0;
}

// One end of a line step. The ramp is the frame z relative to the eye, so it is negative ahead and
// falls with distance.
struct GRD_POINT {
  i32 world[3];
  i16 screen[2];
  bool projects, visible;
  f64 ramp;
};

// What the plotting helpers share for one drawing. The pointers are borrowed from GrdDrawGreenGrid
// and its memory blocks and must not be kept after it returns.
struct GRD_DRAW {
  u16* pixels;
  const u8* mask;  // over box; null: all visible
  i16 box[4];
  u16 blend_mask;
  f64 near_bound, far_bound;
  const GRD_DEPTH* depth;
  const GRD_FRAME* frame;
};

// The mask is row by row with the box's inclusive width. It decides only inside the box; a pixel
// outside it is drawn on the depth test alone.
void GrdPlot(const GRD_DRAW& d, i32 x, i32 y, f64 ramp) {
  if (x < 0 || y < 0 || x >= PHO_WIDTH || y >= PHO_HEIGHT) return;
  if (d.mask && x >= d.box[0] && x <= d.box[2] && y >= d.box[1] && y <= d.box[3] &&
      !d.mask[(y - d.box[1]) * (d.box[2] - d.box[0] + 1) + (x - d.box[0])])
    return;
  u16& p = d.pixels[y * PHO_WIDTH + x];
  p = GrdBlend(p, GrdRampColour(ramp, d.near_bound, d.far_bound), d.blend_mask);
  ++grd_last.pixels;
}

// A step of a line: both ends must project and one pass the depth test; with an end hidden,
// each pixel's point is tested.
void GrdSegment(const GRD_DRAW& d, const GRD_POINT& a, const GRD_POINT& b) {
  if (!a.projects || !b.projects || (!a.visible && !b.visible)) return;
  // A step reaching far off the screen is a point close beside or behind the eye: left out.
  for (const GRD_POINT* p : {&a, &b})
    if (std::abs(p->screen[0]) > GRD_FAR_PIXELS || std::abs(p->screen[1]) > GRD_FAR_PIXELS) return;
  const i32 dx = b.screen[0] - a.screen[0], dy = b.screen[1] - a.screen[1];
  // One pixel per step along the longer direction; at least 1, so ends on the same pixel don't
  // divide by zero. A move of 3 across and 1 down takes 3 steps of 65536 and 21845.
  const i32 steps = std::max(1, std::max(std::abs(dx), std::abs(dy)));
  const i32 sx = dx * 65536 / steps, sy = dy * 65536 / steps;
  i32 x = a.screen[0] * 65536, y = a.screen[1] * 65536;
  const bool test = !a.visible || !b.visible;
  for (i32 i = 0; i <= steps; ++i, x += sx, y += sy) {
    const f64 f = static_cast<f64>(i) / steps;
    if (test) {
      i32 p[3];
      for (int k = 0; k < 3; ++k)
        p[k] = static_cast<i32>(a.world[k] + (static_cast<f64>(b.world[k]) - a.world[k]) * f);
      if (!GrdVisible(*d.depth, *d.frame, p)) continue;
    }
    // Rounds to the nearest pixel with a true floor, since C++ division truncates toward zero. For
    // x = -40000 the sum is -7232, which would divide to 0; the negative remainder lowers it to
    // -1, and GrdPlot clips it instead of drawing in column 0.
    GrdPlot(d, (x + 0x8000) / 65536 - ((x + 0x8000) % 65536 < 0),
            (y + 0x8000) / 65536 - ((y + 0x8000) % 65536 < 0), a.ramp + (b.ramp - a.ramp) * f);
  }
}

GRD_POINT GrdStepPoint(const GRD_DRAW& d, f64 fx, f64 fz) {
  GRD_POINT p{};
  d.frame->ToWorld(fx, fz, p.world);
  p.projects = CamProjectPoint(p.world, p.screen, 0) != CAM_BEHIND;
  p.visible = GrdVisible(*d.depth, *d.frame, p.world);
  p.ramp = fz - d.frame->eye[2];
  return p;
}

// One line of the frame between each pair of its sorted crossings: a step to the next whole
// metre, whole-metre cells of two half-metre steps, a step to the second crossing.
void GrdDrawLine(const GRD_DRAW& d, u16 axis, f64 at, std::vector<f64> crossings) {
  // Crossings arrive in the order of the outline walk. Once sorted, they alternate between
  // entering and leaving the green, so each pair bounds an inside stretch, even on a green with a
  // concave border.
  std::sort(crossings.begin(), crossings.end());
  for (size_t i = 0; i + 1 < crossings.size(); i += 2) {
    const f64 from = crossings[i], to = crossings[i + 1];
    std::vector<f64> stops = {from};
    // A stretch from 2.3 m to 4.2 m stops at 2.3, 3, 3.5, 4 and 4.2. The strict comparison keeps
    // the end from being added twice.
    for (f64 s = std::floor(from / GRD_M) * GRD_M + GRD_M; s < to; s += GRD_M / 2)
      stops.push_back(s);
    stops.push_back(to);
    GRD_POINT last{};
    for (size_t k = 0; k < stops.size(); ++k) {
      // Axis 0 holds the frame x and walks along the view; axis 1 holds the frame z and walks
      // across it.
      const GRD_POINT p = axis == 0 ? GrdStepPoint(d, at, stops[k]) : GrdStepPoint(d, stops[k], at);
      if (k) GrdSegment(d, last, p);
      last = p;
    }
  }
}

bool GrdGreenOutline(std::vector<i32>* outline) {
  const MEMHANDLE areas = TerAreaList();
  void* data = nullptr;
  if (!areas || MemGetPointerFromID(areas, &data) != 0 || !data) return false;
  const u8* list = static_cast<const u8*>(data);
  const i16 count = static_cast<i16>(BytGetU16(list + 4));
  for (i16 a = 0; a < count; ++a) {
    const u8* r = list + TER_AREAS_OFFSET + TER_AREA_BYTES * a;
    // Material 1 is the green. Only the first such area is used, and one without vertices counts
    // as not found.
    if (r[18] != 1) continue;
    const u16 n = BytGetU16(r);
    const u8* v = list + BytGetU32(r + 20);
    for (u16 k = 0; k < n; ++k) {
      outline->push_back(static_cast<i32>(BytGetU32(v + TER_VERTEX_BYTES * k)));
      outline->push_back(static_cast<i32>(BytGetU32(v + TER_VERTEX_BYTES * k + 4)));
    }
    return n > 0;
  }
  return false;
}
}  // namespace

void GrdSetRefreshHook(void (*refresh_play_controls)()) { grd_refresh = refresh_play_controls; }

u16 GrdRampColour(f64 value, f64 near_bound, f64 far_bound) {
  // Equal bounds would divide by zero, so they give the near colour.
  f64 t = near_bound != far_bound ? (value - far_bound) / (near_bound - far_bound) : 1;
  t = std::clamp(t, 0.0, 1.0);
  const f64 s = 1 - t;
  // The near end gives 255 in each channel, the far end 64 for red and blue and 127 for green. In
  // the 16-bit layout that is 31, 63, 31 near and 8, 31, 8 far.
  const u16 red = static_cast<u16>((255 - 191 * s) * 0.125);
  const u16 blue = static_cast<u16>((255 - 191 * s) * 0.125);
  if (DspColourDepth == 15)
    return static_cast<u16>(red << 10 | static_cast<u16>((255 - 128 * s) * 0.125) << 5 | blue);
  return static_cast<u16>(red << 11 | static_cast<u16>((255 - 128 * s) * 0.25) << 5 | blue);
}

// Keeps three quarters of the pixel and adds a quarter of the colour in all channels at once. The
// mask drops bits that the shift moves into the neighbouring channel. No channel can overflow: a
// full 31 loses 7 and gains at most 7.
u16 GrdBlend(u16 pixel, u16 colour, u16 mask) {
  return static_cast<u16>(pixel - ((pixel >> 2) & mask) + ((colour >> 2) & mask));
}

void GrdCrossings(const i32* outline, u16 vertices, u16 axis, i32 first, u16 counts[GRD_MAX_LINES],
                  i32 crossings[GRD_MAX_LINES][GRD_MAX_CROSSINGS]) {
  std::fill(counts, counts + GRD_MAX_LINES, 0);
  for (u16 e = 0; e < vertices; ++e) {
    const i32* p = outline + 2 * e;
    const i32* q = outline + 2 * ((e + 1) % vertices);
    const f64 pa = p[axis], qa = q[axis], pb = p[1 - axis], qb = q[1 - axis];
    // An edge parallel to the lines has no single crossing point; its neighbours supply the
    // crossings.
    if (pa == qa) continue;
    const f64 low = std::min(pa, qa), high = std::max(pa, qa);
    // Lines on [low, high): a line through a vertex is crossed once.
    i32 k = static_cast<i32>(std::ceil((low - first) / GRD_M));
    // With first at 0, an edge from 1.5 m to 3 m starts at k = 2 and records 2 m; 3 m is left to
    // the edge that continues upward, if there is one. A peak vertex so gives no crossing and a
    // lowest vertex two, which keeps the counts even.
    for (k = std::max(k, 1); k < GRD_MAX_LINES; ++k) {
      const f64 line = first + k * GRD_M;
      if (line >= high) break;
      if (counts[k] >= GRD_MAX_CROSSINGS) continue;
      crossings[k][counts[k]++] = static_cast<i32>(pb + (qb - pb) * (line - pa) / (qa - pa));
    }
  }
}

u16 GrdDrawGreenGrid(MEMHANDLE image, u16 photo) {
  grd_last = GRD_LAST{};
  std::vector<i32> outline;
  if (!GrdGreenOutline(&outline)) {
    ErrFatalF("Green border not found");
    return 1;
  }
  const u16 n = static_cast<u16>(outline.size() / 2);
  const CAMERA_VIEW* camera = CamGetView(0);
  GRD_FRAME frame{{static_cast<f64>(camera->eye_x), static_cast<f64>(camera->eye_y),
                   static_cast<f64>(camera->eye_z)},
                  camera->sin_heading / 16384.0,
                  camera->cos_heading / 16384.0};
  const i32 eye[3] = {camera->eye_x, camera->eye_y, camera->eye_z};
  // Where the occlusion mask is taken: 3 m short of the green's nearest edge.
  const i32 edge =
      static_cast<i32>(std::trunc(TerDistanceToGreenEdge(eye))) * 65536 - GRD_EDGE_MARGIN;
  // The rotated outline, its extent and its screen box.
  std::vector<i32> turned(outline.size());
  f64 low[2] = {1e18, 1e18}, high[2] = {-1e18, -1e18};
  i16 box[4] = {1024, 1024, -1024, -1024};
  bool in_front = false;
  for (u16 k = 0; k < n; ++k) {
    f64 fx, fz;
    frame.ToFrame(outline[2 * k], outline[2 * k + 1], &fx, &fz);
    turned[2 * k] = static_cast<i32>(fx);
    turned[2 * k + 1] = static_cast<i32>(fz);
    low[0] = std::min(low[0], fx), high[0] = std::max(high[0], fx);
    low[1] = std::min(low[1], fz), high[1] = std::max(high[1], fz);
    i32 p[3] = {outline[2 * k], 0, outline[2 * k + 1]};
    p[1] = TerGroundHeight(p);
    i16 s[2];
    // A vertex behind the eye has no usable screen position, so it is left out of the box. It
    // still counts in the turned outline and its extent, which need the whole green.
    if (CamProjectPoint(p, s, 0) == CAM_BEHIND) continue;
    in_front = true;
    box[0] = std::min(box[0], s[0]), box[1] = std::min(box[1], s[1]);
    box[2] = std::max(box[2], s[0]), box[3] = std::max(box[3], s[1]);
  }
  // The colour ramp from the nearest part of the green (at least 5 m) 30 m on.
  const f64 nearest = frame.eye[2] - std::min(high[1], frame.eye[2]);
  // Distances become negative bounds to match the ramp of the points. With the green 12 m away
  // they are -12 m and -42 m, and a point 27 m ahead lies halfway.
  const f64 b = std::max(nearest, static_cast<f64>(GRD_NEAR_LIMIT));
  GRD_DEPTH depth;
  GRD_DRAW draw{};
  draw.near_bound = -b;
  draw.far_bound = -(b + GRD_RAMP_METRES * GRD_M);
  draw.blend_mask = DspColourDepth == 15 ? u16{GRD_MASK_555} : u16{GRD_MASK_565};
  // Only the address is taken here; the lists are filled further down, before the first line is
  // drawn.
  draw.depth = &depth;
  draw.frame = &frame;
  // The occlusion mask over the box, when the green is in front.
  MEMHANDLE mask = 0;
  if (in_front && box[0] <= box[2] && box[1] <= box[3]) {
    // Snapping comes before clipping, so an edge just inside the picture grows out to the border
    // while one beyond it is cut back.
    if (box[0] < GRD_SNAP_PIXELS) box[0] = 0;
    if (box[1] < GRD_SNAP_PIXELS) box[1] = 0;
    if (box[2] > PHO_WIDTH - 1 - GRD_SNAP_PIXELS) box[2] = PHO_WIDTH - 1;
    if (box[3] > PHO_HEIGHT - 1 - GRD_SNAP_PIXELS) box[3] = PHO_HEIGHT - 1;
    box[0] = std::max<i16>(box[0], 0), box[1] = std::max<i16>(box[1], 0);
    box[2] = std::min<i16>(box[2], PHO_WIDTH - 1), box[3] = std::min<i16>(box[3], PHO_HEIGHT - 1);
    const u32 bytes = static_cast<u32>(box[2] - box[0] + 1) * static_cast<u32>(box[3] - box[1] + 1);
    void* pointer = nullptr;
    if (MemAllocateMemory(bytes, &mask, &pointer, MID_GRID6, 0) != 0 || !pointer) return 1;
    // Everything starts visible, so the mask hides nothing when the occlusion pass below is
    // skipped.
    std::memset(pointer, 1, bytes);
    SolSelectForPhoto(photo);
    SolBuildViewObjectTable(0);
    // Skipped for an eye on the green within the margin: 2 m from the edge gives 2 - 3 = -1 m,
    // which leaves no distance ahead at which to take the mask.
    if (!(TerMaterialAt(eye, 0) == 1 && edge <= 0)) OccBuildMask(mask, box, -edge, 0, 3);
    grd_last.masked = 1;
  }
  std::memcpy(grd_last.box, box, sizeof box);
  // The crossings of the whole-metre lines of both directions.
  std::vector<u16> counts(2 * GRD_MAX_LINES);
  std::vector<i32> cross(2 * GRD_MAX_LINES * GRD_MAX_CROSSINGS);
  auto table = [&](u16 axis) {
    return reinterpret_cast<i32(*)[GRD_MAX_CROSSINGS]>(cross.data() +
                                                       axis * GRD_MAX_LINES * GRD_MAX_CROSSINGS);
  };
  const i32 first[2] = {static_cast<i32>(std::floor(low[0] / GRD_M) * GRD_M),
                        static_cast<i32>(std::floor(low[1] / GRD_M) * GRD_M)};
  for (u16 axis = 0; axis < 2; ++axis)
    GrdCrossings(turned.data(), n, axis, first[axis], counts.data() + axis * GRD_MAX_LINES,
                 table(axis));
  // The depth lists, then the lines.
  GrdBuildDepthLists(frame, std::max(nearest, GRD_M), frame.eye[2] - low[1], &depth);
  void* pixels = nullptr;
  void* mask_bytes = nullptr;
  // Without the picture no line is drawn, but the clean-up below still runs.
  if (MemGetPointerFromID(image, &pixels) == 0 && pixels) {
    draw.pixels = static_cast<u16*>(pixels);
    if (mask && MemGetPointerFromID(mask, &mask_bytes) == 0)
      draw.mask = static_cast<const u8*>(mask_bytes);
    std::memcpy(draw.box, box, sizeof box);
    for (u16 axis = 0; axis < 2; ++axis)
      for (u16 k = 1; k < GRD_MAX_LINES; ++k) {
        const u16 count = counts[axis * GRD_MAX_LINES + k];
        const f64 at = first[axis] + k * GRD_M;
        // Fewer than two crossings bound no stretch. Lines across the view at or behind the eye
        // are dropped whole; lines along the view may pass the eye, and GrdSegment drops their
        // steps that do not project.
        if (count < 2 || (axis == 1 && at >= frame.eye[2])) continue;
        const i32* c = table(axis)[k];
        GrdDrawLine(draw, axis, at, std::vector<f64>(c, c + count));
      }
  }
  // The working blocks freed, the objects of the current photo selected again.
  MemFreeMemory(&mask);
  // The mask switched the selected objects to the drawn photo's, and later code expects those of
  // the current one.
  SolSelectForCurrentPhoto();
  return 1;
}

// The option must flip before the photo is shown again, as the redisplay draws by the new setting.
// The full redraw comes last so that it includes the refreshed controls.
void GrdRedrawAfterToggle() {
  ShdInvalidatePicture();
  OptToggleOption(OPT_GREEN_GRID);
  PhoRedisplayCurrent();
  if (grd_refresh) grd_refresh();
  WinRedrawAll();
}

// Points at the module's own record, which the next drawing overwrites.
const GRD_LAST* GrdLastDrawing() { return &grd_last; }

// The refresh hook is kept, so it need not be set again after a reset.
void GrdResetModule() { grd_last = GRD_LAST{}; }
