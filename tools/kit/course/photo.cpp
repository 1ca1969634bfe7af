// The course photos' files and self-checks: the sky mask's run code, a photo made with its
// three files, the checks that read them back through the program's projection, ground ray and
// depth-buffer queries, and the swing-test scene over the practice ground.
#include "tools/kit/course/photo.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>

#include "core/bytes.h"
#include "core/memory.h"
#include "core/settings.h"
#include "course/course.h"
#include "course/ground.h"
#include "course/solids.h"
#include "course/views.h"
#include "course/zbuffer.h"

namespace {
const f64 CP_UNIT = 65536.0;
const u32 CP_SKY_HEAD = 16;
const u8 CP_SKY_TO_END = 0x20, CP_SKY_RUN = 0x40, CP_SKY_LONG = 0x60;
const u8 CP_GROUND_TO_END = 0x80, CP_GROUND_RUN = 0xA0, CP_GROUND_LONG = 0xC0;
const u8 CP_SKY_END = 0xE0;
// The checks' samples and limits.
const u32 CP_VISIBLE_SAMPLES = 1000, CP_HIDDEN_SAMPLES = 1000, CP_GROUND_SAMPLES = 5000;
const f64 CP_SEEN_SHARE = 0.995, CP_GROUND_SHARE = 0.99;
const f64 CP_ABOVE = 0.02;          // metres above a hit that must be visible
const f64 CP_HIDDEN_BEHIND = 1.0;   // metres of nearer ground that hide a point
const f64 CP_HIDDEN_ABOVE = 0.05;   // and the point this far above it
const f64 CP_GROUND_DEPTH = 800.0;  // how deep the program's ground ray looks
const f64 CP_GROUND_ERROR = 0.01;   // of the distance
const i32 CP_CREST_REACH = 2;       // pixels around a crest line that excuse a failure
const f64 CP_CREST_JUMP = 1.02;     // how much farther a neighbour's ground lies behind a crest
const i32 cp_near[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
const f64 CP_GRID_STEP = 2.0, CP_FINE_STEP = 0.5;  // metres between the samples the rays march
const u32 CP_SEED = 20;
// The swing-test scene's camera.
const CAMERA_VIEW cp_swing_test_camera = {1886493, 125211, -719021, -3211, 16066,
                                          -1496,   16315,  764,     764};

i32 CpFixed(f64 metres) { return static_cast<i32>(std::lround(metres * CP_UNIT)); }

void CpPutRun(std::string* out, bool sky, u32 n, bool to_end) {
  if (to_end) {
    *out += static_cast<char>(sky ? CP_SKY_TO_END : CP_GROUND_TO_END);
  } else if (n < 32) {
    *out += static_cast<char>((sky ? CP_SKY_RUN : CP_GROUND_RUN) | n);
  } else {
    *out += static_cast<char>((sky ? CP_SKY_LONG : CP_GROUND_LONG) | n >> 8);
    *out += static_cast<char>(n & 0xFF);
  }
}

// The crest lines of a rendered photo, widened by the reach: where a failed sample is excused.
// A pixel lies on one where a neighbour shows sky, or ground well behind its own.
std::vector<u8> CpCrestLines(const CP_RENDER& r) {
  std::vector<u8> lines(CP_PIXELS, 0);
  const i32 w = CP_WIDTH, h = CP_HEIGHT;
  for (i32 y = 0; y < h; ++y)
    for (i32 x = 0; x < w; ++x) {
      const size_t i = static_cast<size_t>(y * w + x);
      if (r.sky[i]) continue;
      bool crest = false;
      for (const i32* n : {cp_near[0], cp_near[1], cp_near[2], cp_near[3]}) {
        const i32 nx = x + n[0], ny = y + n[1];
        if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
        const size_t j = static_cast<size_t>(ny * w + nx);
        if (r.sky[j] || r.distance[j] > r.distance[i] * CP_CREST_JUMP + 1.0) crest = true;
      }
      if (!crest) continue;
      for (i32 dy = -CP_CREST_REACH; dy <= CP_CREST_REACH; ++dy)
        for (i32 dx = -CP_CREST_REACH; dx <= CP_CREST_REACH; ++dx)
          if (x + dx >= 0 && y + dy >= 0 && x + dx < w && y + dy < h)
            lines[static_cast<size_t>((y + dy) * w + x + dx)] = 1;
    }
  return lines;
}

// The ground pixel of a random draw; false when a bounded number of draws found none.
bool CpGroundPixel(const CP_RENDER& r, std::mt19937* random, u32* pixel) {
  std::uniform_int_distribution<u32> any(0, CP_PIXELS - 1);
  for (u32 tries = 0; tries < 100; ++tries) {
    *pixel = any(*random);
    if (!r.sky[*pixel]) return true;
  }
  return false;
}

void CpHitPoint(const CP_RENDER& r, u32 pixel, f64 above, i32 out[3]) {
  out[0] = CpFixed(r.hit[pixel * 3]);
  out[1] = CpFixed(r.hit[pixel * 3 + 1] + above);
  out[2] = CpFixed(r.hit[pixel * 3 + 2]);
}

// Whether two points lie in one cell of the ground, that of the last region holding the first
// (the program's ground ray tests the ground only where it crosses cell edges, and between them
// takes the ground for straight).
bool CpOneCell(const CP_GRID& grid, f64 x0, f64 z0, f64 x1, f64 z1) {
  for (size_t r = grid.regions.size(); r-- > 0;) {
    const CP_REGION& g = grid.regions[r];
    if (x0 < g.min_x || x0 > g.max_x || z0 < g.min_z || z0 > g.max_z) continue;
    auto cell = [&g](f64 x, f64 z) {
      const i64 column =
          std::min<i64>(static_cast<i64>(std::floor((x - g.min_x) / g.cell_x)), g.columns - 1);
      const i64 row =
          std::min<i64>(static_cast<i64>(std::floor((z - g.min_z) / g.cell_z)), g.rows - 1);
      return std::make_pair(column, row);
    };
    return cell(x0, z0) == cell(x1, z1);
  }
  return false;
}

bool CpCheckFail(std::string* error, const char* what) {
  *error = what;
  return false;
}
}  // namespace

std::string CpEncodeSky(const std::vector<u8>& sky) {
  i32 last = -1;
  for (u32 i = 0; i < CP_PIXELS; ++i)
    if (sky[i]) last = static_cast<i32>(i / CP_WIDTH);
  const u32 rows = static_cast<u32>(std::min<i32>(last + 1, CP_HEIGHT - 1));
  std::string out(CP_SKY_HEAD, '\0');
  out[2] = static_cast<char>(rows & 0xFF);
  out[3] = static_cast<char>(rows >> 8);
  for (u32 y = 0; y <= rows; ++y) {
    const u8* row = &sky[y * CP_WIDTH];
    u32 x = 0;
    while (x < CP_WIDTH) {
      u32 end = x;
      while (end < CP_WIDTH && row[end] == row[x]) ++end;
      CpPutRun(&out, row[x] != 0, end - x, end == CP_WIDTH);
      x = end;
    }
  }
  out += '\0';
  return out;
}

bool CpDecodeSky(const std::string& code, std::vector<u8>* sky, std::string* error) {
  sky->assign(CP_PIXELS, 0);
  if (code.size() <= CP_SKY_HEAD) return CpCheckFail(error, "the sky mask is cut short");
  const u8* p = reinterpret_cast<const u8*>(code.data());
  const u32 rows = static_cast<u32>(p[2] | p[3] << 8) + 1;
  if (rows > CP_HEIGHT) return CpCheckFail(error, "the sky mask holds more than 480 rows");
  u32 at = CP_SKY_HEAD, row = 0, x = 0;
  while (true) {
    if (at >= code.size()) return CpCheckFail(error, "the sky mask's code is cut short");
    const u8 b = p[at++];
    const u8 kind = b & 0xE0;
    if (kind == 0 || kind == CP_SKY_END) break;
    if (row >= rows) return CpCheckFail(error, "the sky mask codes rows past its head's count");
    const bool is_sky = kind < CP_GROUND_TO_END;
    u32 n = 0;
    if (kind == CP_SKY_TO_END || kind == CP_GROUND_TO_END) {
      if (x >= CP_WIDTH) return CpCheckFail(error, "a row of the sky mask is longer than 640");
      n = CP_WIDTH - x;
    } else {
      n = b & 0x1F;
      if (kind == CP_SKY_LONG || kind == CP_GROUND_LONG) {
        if (at >= code.size()) return CpCheckFail(error, "the sky mask's code is cut short");
        n = n << 8 | p[at++];
      }
      if (x + n >= CP_WIDTH)
        return CpCheckFail(error, "a row of the sky mask does not end with a run to its end");
    }
    std::fill(sky->begin() + row * CP_WIDTH + x, sky->begin() + row * CP_WIDTH + x + n,
              is_sky ? 1 : 0);
    x += n;
    if (x == CP_WIDTH) {
      x = 0;
      ++row;
    }
  }
  if (x != 0 || row != rows) return CpCheckFail(error, "the sky mask ends inside its rows");
  return true;
}

std::vector<u8> CpSkyShown(const CP_RENDER& render) {
  std::vector<u8> sky = render.sky;
  for (size_t i = 0; i < sky.size() && i < render.tree.size(); ++i)
    if (render.tree[i]) sky[i] = 0;
  return sky;
}

bool CpMakePhoto(const CAMERA_VIEW& camera, const CP_GRID& grid, const CP_LOOK& look,
                 CP_PHOTO* photo, std::string* error) {
  CpRender(camera, grid, look, &photo->render);
  photo->sky = CpEncodeSky(CpSkyShown(photo->render));
  const DEMO_ZB zb = CpDepthBuffer(camera, grid);
  if (!DemoEncodeZbCompressed(zb, &photo->zb_packed, &photo->zb, error) ||
      !DemoEncodeZbPlain(photo->zb, &photo->zb_plain, error))
    return false;
  if (!DemoEncodeJpeg(photo->render.picture, CP_JPEG_QUALITY, &photo->jpeg))
    return CpCheckFail(error, "the photo's JPEG cannot be encoded");
  return true;
}

void CpCheckPhoto(const CAMERA_VIEW& camera, const CP_GRID& grid, const CP_RENDER& render,
                  const std::string& sky, const std::string& zb_packed, const std::string& zb_plain,
                  CP_CHECKS* checks) {
  *checks = CP_CHECKS{};
  CamSetViewport(CP_WIDTH, CP_HEIGHT, 0, 0, 0);
  CamSetView(&camera, 0);
  // (5) The packed buffer expanded by the program, made the photo's depth buffer.
  MEMHANDLE source = 0;
  void* p = nullptr;
  if (MemAllocateMemory(static_cast<u32>(zb_packed.size()), &source, &p, MID_DATA, 0) != 0) return;
  std::memcpy(p, zb_packed.data(), zb_packed.size());
  const MEMHANDLE expanded = ZbfLoad(source, 0);
  MemFreeMemory(&source);
  void* q = nullptr;
  MemGetPointerFromID(expanded, &q);
  const u8* buffer = static_cast<const u8*>(q);
  checks->expands_ok = MemGetSizeofMemoryBlock(expanded) >= zb_plain.size() &&
                       std::memcmp(buffer, zb_plain.data(), zb_plain.size()) == 0;
  const std::vector<u8> crests = CpCrestLines(render);
  std::mt19937 random(CP_SEED);

  // (1) Hits project back to their pixel and are seen.
  u32 agree = 0, projected = 0, samples = 0;
  for (u32 k = 0; k < CP_VISIBLE_SAMPLES; ++k) {
    u32 pixel = 0;
    if (!CpGroundPixel(render, &random, &pixel)) break;
    ++samples;
    i32 point[3];
    i16 screen[2];
    CpHitPoint(render, pixel, 0.0, point);
    const i32 code = CamProjectPoint(point, screen, 0);
    // Ground nearer than a metre of depth counts as behind the camera in the projection.
    if (code == CAM_BEHIND && CamLastDepth() == CAM_BEHIND_DEPTH) {
      --samples;
      continue;
    }
    const bool back = code == 0 && std::abs(screen[0] - static_cast<i32>(pixel % CP_WIDTH)) <= 1 &&
                      std::abs(screen[1] - static_cast<i32>(pixel / CP_WIDTH)) <= 1;
    CpHitPoint(render, pixel, CP_ABOVE, point);
    const bool seen = ZbfPointVisible(point, 0) == 1;
    projected += back;
    if (back && seen)
      ++agree;
    else if (!crests[pixel] && checks->visible_unexcused++ == 0)
      checks->first_failure = pixel;
  }
  checks->projected = samples ? static_cast<f64>(projected) / samples : 0.0;
  checks->visible = samples ? static_cast<f64>(agree) / samples : 0.0;

  // (2) Ground behind nearer ground is hidden: a point farther along a pixel's bearing whose
  // own ray meets ground more than a metre nearer.
  std::uniform_real_distribution<f64> farther(1.05, 2.0);
  agree = samples = 0;
  const f64 eye[3] = {camera.eye_x / CP_UNIT, camera.eye_y / CP_UNIT, camera.eye_z / CP_UNIT};
  for (u32 tries = 0; tries < CP_HIDDEN_SAMPLES * 20 && samples < CP_HIDDEN_SAMPLES; ++tries) {
    u32 pixel = 0;
    if (!CpGroundPixel(render, &random, &pixel)) break;
    const f64 f = farther(random);
    i32 point[3] = {CpFixed(eye[0] + (render.hit[pixel * 3] - eye[0]) * f), 0,
                    CpFixed(eye[2] + (render.hit[pixel * 3 + 2] - eye[2]) * f)};
    // Beyond the map's edge the photo shows sky and the depth buffer ends: no ground there.
    const f64 px = point[0] / CP_UNIT, pz = point[2] / CP_UNIT;
    if (px < grid.min_x || px > grid.max_x || pz < grid.min_z || pz > grid.max_z) continue;
    point[1] = TerGroundHeight(point);
    i16 screen[2];
    if (CamProjectPoint(point, screen, 0) != 0) continue;
    const u32 seen_at = static_cast<u32>(screen[1]) * CP_WIDTH + static_cast<u32>(screen[0]);
    // Hidden even a little above the point, so that the ground's grain does not decide it.
    f64 ray[3] = {point[0] / CP_UNIT - eye[0], point[1] / CP_UNIT + CP_HIDDEN_ABOVE - eye[1],
                  point[2] / CP_UNIT - eye[2]};
    const f64 length = std::sqrt(ray[0] * ray[0] + ray[1] * ray[1] + ray[2] * ray[2]);
    for (f64& v : ray) v /= length;
    f64 nearer = 0;
    if (!CpRayHit(grid, eye, ray, &nearer) || nearer > length - CP_HIDDEN_BEHIND) continue;
    ++samples;
    if (ZbfPointVisible(point, 0) == 0)
      ++agree;
    else if (!crests[seen_at] && checks->hidden_unexcused++ == 0)
      checks->first_failure = seen_at;
  }
  checks->hidden = samples ? static_cast<f64>(agree) / samples : 1.0;
  checks->hidden_samples = samples;

  // (3) The program's ground ray through a pixel (its offset from the centre as the screen
  // point gives it) meets the ground where the renderer's march of the same ray does.
  agree = samples = 0;
  for (u32 k = 0; k < CP_GROUND_SAMPLES; ++k) {
    u32 pixel = 0;
    if (!CpGroundPixel(render, &random, &pixel)) break;
    const i16 screen[2] = {static_cast<i16>(pixel % CP_WIDTH), static_cast<i16>(pixel / CP_WIDTH)};
    i32 deep[3] = {0, 0, CpFixed(-CP_GROUND_DEPTH)};
    CamScreenToWorld(screen, deep, 0);
    f64 ray[3] = {deep[0] / CP_UNIT - eye[0], deep[1] / CP_UNIT - eye[1],
                  deep[2] / CP_UNIT - eye[2]};
    const f64 length = std::sqrt(ray[0] * ray[0] + ray[1] * ray[1] + ray[2] * ray[2]);
    for (f64& v : ray) v /= length;
    f64 t = 0;
    // Only ground within the program's reach counts (the deep point lies at its limit), and
    // only away from a crest line, where a ray grazes the ground.
    if (!CpRayHit(grid, eye, ray, &t) || t > length || crests[pixel]) continue;
    ++samples;
    i32 out[3];
    if (!CamScreenToGround(screen, out, 0)) continue;
    const f64 gx = out[0] / CP_UNIT - eye[0], gy = out[1] / CP_UNIT - eye[1],
              gz = out[2] / CP_UNIT - eye[2];
    // Within 1 %, or where the program cannot tell: in the cell of the renderer's hit.
    if (std::fabs(std::sqrt(gx * gx + gy * gy + gz * gz) - t) <= CP_GROUND_ERROR * t ||
        CpOneCell(grid, eye[0] + ray[0] * t, eye[2] + ray[2] * t, out[0] / CP_UNIT,
                  out[2] / CP_UNIT))
      ++agree;
  }
  checks->ground = samples ? static_cast<f64>(agree) / samples : 1.0;

  // (4) The sky mask.
  std::vector<u8> decoded;
  std::string error;
  checks->sky_ok = CpDecodeSky(sky, &decoded, &error) && decoded == CpSkyShown(render);
  checks->sky_on_last_row = static_cast<u32>(
      std::count(render.sky.end() - CP_WIDTH, render.sky.end(), static_cast<u8>(1)));
  MEMHANDLE* slot = ZbfSlot(0);
  MemFreeMemory(slot);
}

bool CpChecksPass(const CP_CHECKS& c, std::string* error) {
  char text[160];
  if (!c.expands_ok)
    return CpCheckFail(error, "the packed depth buffer does not expand to the plain one");
  if (!c.sky_ok)
    return CpCheckFail(error, "the sky mask does not hold exactly the renderer's misses");
  if (c.visible < CP_SEEN_SHARE || c.visible_unexcused > 0) {
    std::snprintf(text, sizeof text,
                  "%.1f %% of the hits project back and are seen (%.1f %% project back), %u "
                  "failures away from a crest line (the first at %u, %u)",
                  c.visible * 100, c.projected * 100, c.visible_unexcused,
                  c.first_failure % CP_WIDTH, c.first_failure / CP_WIDTH);
    *error = text;
    return false;
  }
  if (c.hidden < CP_SEEN_SHARE || c.hidden_unexcused > 0) {
    std::snprintf(text, sizeof text,
                  "%.1f %% of the hidden points are hidden, %u failures away from a crest line "
                  "(the first at %u, %u)",
                  c.hidden * 100, c.hidden_unexcused, c.first_failure % CP_WIDTH,
                  c.first_failure / CP_WIDTH);
    *error = text;
    return false;
  }
  if (c.ground < CP_GROUND_SHARE) {
    std::snprintf(text, sizeof text, "%.1f %% of the program's ground rays meet the hit",
                  c.ground * 100);
    *error = text;
    return false;
  }
  return true;
}

void CpReportChecks(const char* name, const CP_CHECKS& c) {
  std::printf(
      "%s: %.1f %% seen, %.1f %% of %u hidden, %.1f %% ground rays, sky %s%s, depth buffer %s\n",
      name, c.visible * 100, c.hidden * 100, c.hidden_samples, c.ground * 100,
      c.sky_ok ? "ok" : "wrong", c.sky_on_last_row ? " (sky on row 479)" : "",
      c.expands_ok ? "ok" : "wrong");
}

CAMERA_VIEW CpSwingTestCamera() { return cp_swing_test_camera; }

bool DemoWriteSwingTestScene(const DEMO_TARGET& target) {
  if (!DemoMapDrives(target)) return false;
  CfgLoadSettings();
  HOLE_INFO info{};
  bool ok = TerLoadGroundData(0, &info) != 0;
  CP_GRID grid;
  CP_PHOTO photo;
  CP_CHECKS checks;
  std::string error = "the practice ground does not load";
  if (ok) ok = CpSampleGround(info.ground_surface, CP_GRID_STEP, CP_FINE_STEP, &grid);
  if (ok) ok = CpMakePhoto(cp_swing_test_camera, grid, CP_LOOK{0.0}, &photo, &error);
  if (ok) {
    CpCheckPhoto(cp_swing_test_camera, grid, photo.render, photo.sky, photo.zb_packed,
                 photo.zb_plain, &checks);
    ok = CpChecksPass(checks, &error);
    CpReportChecks("MTVL_BD", checks);
  }
  MemFreeMemory(&info.ground_surface);
  MemFreeMemory(&info.area_list);
  SolFreeHole();
  if (ok)
    ok = DemoWriteFile(target.program + "/DATA/MTVL_BD.JPG", photo.jpeg) &&
         DemoWriteFile(target.program + "/DATA/0.ZB", photo.zb_packed) &&
         (target.quick ||
          CpWriteContactSheet(
              target.program.substr(0, target.program.find_last_of('/')) + "/practice_photos.png",
              {&photo.render.picture}));
  else
    std::fprintf(stderr, "verdant-data: the swing-test scene: %s\n", error.c_str());
  return ok;
}
