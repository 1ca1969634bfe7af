// The hole photos' database and packed files, and the cloud pictures.
#include "tools/kit/course/hole_photos.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/bytes.h"
#include "core/packfile.h"
#include "course/ground.h"
#include "course/scene/photo.h"
#include "course/sky.h"
#include "course/views.h"
#include "course/zbuffer.h"
#include "tools/kit/course/builder.h"
#include "tools/kit/formats/containers.h"
#include "tools/kit/pictures/pictures.h"

namespace {
// The width of the photo number in a member's name. It matches the %04u that DemoPackHolePhotos
// prints, so the two must change together.
const u16 DEMO_PHOTO_DIGITS = 4;
const u32 DEMO_AIM_AHEAD = 150;  // line points, 1 m apart
// Half the 640 columns that DemoDefaultAimX projects into, and also its answer when nothing better
// is in view.
const u16 DEMO_SCREEN_CENTRE = 320;
// Opacity times brightness fills the palette exactly, 16 x 16 = 256. DemoCloudPalette and
// DemoMakeCloud both split an index by this number.
const u16 DEMO_LEVELS = 16;  // of opacity and of brightness in the cloud palette

std::string DemoTwoDigits(u32 n) {
  char text[8];
  std::snprintf(text, sizeof text, "%02u", n % 100);
  return text;
}

bool DemoFail(std::string* error, const std::string& why) {
  *error = why;
  return false;
}

// The screen x of a point in view 6 when it projects inside the viewport (a clip code of 0 is
// also ahead of the eye, whose depths ahead are negative).
bool DemoProjectX(const i32 point[3], u16* x) {
  // x is written only on success, so a caller's preset value survives a miss. The result depends
  // on the view and viewport set for view 6 at the time.
  i16 screen[2];
  if (CamProjectPoint(point, screen, 6) != 0) return false;
  *x = static_cast<u16>(screen[0]);
  return true;
}

// A repeatable noise in 0..1.
f64 DemoNoise(u32 x, u32 y, u32 seed) {
  // An integer hash that relies on unsigned wraparound. The low 16 bits over 65535 give a value
  // that can reach both 0 and 1, and the same inputs give the same value, so the clouds come out
  // alike on every run.
  u32 h = x * 374761393u + y * 668265263u + seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return ((h ^ (h >> 16)) & 0xFFFF) / 65535.0;
}
// Smooth value noise over cells of `cell` pixels.
f64 DemoSmoothNoise(f64 x, f64 y, f64 cell, u32 seed) {
  // Splits the position into a cell and a fraction of it: x = 12 with cells of 9 gives cell 1,
  // fraction 0.333. x and y must not be negative, as the cell numbers are unsigned.
  const f64 fx = x / cell, fy = y / cell;
  const u32 ix = static_cast<u32>(fx), iy = static_cast<u32>(fy);
  const f64 tx = fx - ix, ty = fy - iy;
  // Eases the fraction with no slope at 0 and 1, so neighbouring cells meet without a crease;
  // 0.333 becomes about 0.259.
  auto s = [](f64 t) { return t * t * (3 - 2 * t); };
  const f64 a = DemoNoise(ix, iy, seed), b = DemoNoise(ix + 1, iy, seed);
  const f64 c = DemoNoise(ix, iy + 1, seed), d = DemoNoise(ix + 1, iy + 1, seed);
  return (a + (b - a) * s(tx)) + ((c + (d - c) * s(tx)) - (a + (b - a) * s(tx))) * s(ty);
}
}  // namespace

std::string DemoEncodePhotoDatabase(std::vector<DEMO_PHOTO_RECORD> records) {
  // The records go in ascending eye z, not by photo number, and equal ones keep the order given.
  // The list is passed by value, so the caller's stays as it was.
  std::stable_sort(records.begin(), records.end(),
                   [](const DEMO_PHOTO_RECORD& a, const DEMO_PHOTO_RECORD& b) {
                     return a.camera.eye_z < b.camera.eye_z;
                   });
  std::string out(PHO_HEADER_SIZE, '\0');
  BytPutU16(reinterpret_cast<u8*>(&out[PHO_COUNT_OFFSET]), static_cast<u16>(records.size()));
  for (const DEMO_PHOTO_RECORD& r : records) {
    // The photo number goes at byte 0, the aim at 4 and the camera from 6; bytes 2 and 3 stay
    // zero.
    u8 bytes[PHO_RECORD_SIZE] = {};
    BytPutU16(bytes, r.photo);
    BytPutU16(bytes + 4, r.aim_x);
    CamWriteRecord(bytes + 6, &r.camera);
    out.append(reinterpret_cast<const char*>(bytes), sizeof bytes);
  }
  return out;
}

// Tries the pin first, then a point further along the line of play, then the middle column. It
// borrows view 6 for the projection and puts the view and viewport back before it returns.
u16 DemoDefaultAimX(const CAMERA_VIEW& camera, const i32 pin[3],
                    const std::vector<std::vector<i32>>& line) {
  // Copies, not pointers, because the next calls overwrite view 6.
  const CAMERA_VIEW kept = *CamGetView(6);
  const VIEWPORT kept_port = *CamGetViewport(6);
  CamSetView(&camera, 6);
  CamSetViewport(2 * DEMO_SCREEN_CENTRE, 480, 0, 0, 6);  // the photo's columns
  u16 x = DEMO_SCREEN_CENTRE;
  // An empty line must stop here, as line.size() - 1 below would wrap round.
  if (!DemoProjectX(pin, &x) && !line.empty()) {
    size_t nearest = 0;
    f64 best = 1e300;
    for (size_t i = 0; i < line.size(); ++i) {
      // Distance is taken in plan, without height, and in floating point because the squares of
      // fixed-point coordinates would overflow 32 bits.
      const f64 dx = static_cast<f64>(line[i][0]) - camera.eye_x;
      const f64 dz = static_cast<f64>(line[i][2]) - camera.eye_z;
      if (dx * dx + dz * dz < best) best = dx * dx + dz * dz, nearest = i;
    }
    // Held to the last point of the line: with 400 points, nearest 200 aims at 350, but nearest
    // 300 aims at 399.
    const size_t ahead = std::min(line.size() - 1, nearest + DEMO_AIM_AHEAD);
    if (!DemoProjectX(line[ahead].data(), &x)) x = DEMO_SCREEN_CENTRE;
  }
  CamSetView(&kept, 6);
  // The viewport's edges are inclusive, hence the + 1 to get its size back.
  CamSetViewport(static_cast<i16>(kept_port.right - kept_port.left + 1),
                 static_cast<i16>(kept_port.bottom - kept_port.top + 1), kept_port.left,
                 kept_port.top, 6);
  return x;
}

bool DemoPackHolePhotos(u16 hole, const std::vector<DEMO_HOLE_PHOTO>& photos, std::string* index,
                        std::string* data, std::string* error) {
  std::vector<DEMO_HOLE_PHOTO> sorted = photos;
  std::sort(sorted.begin(), sorted.end(),
            [](const DEMO_HOLE_PHOTO& a, const DEMO_HOLE_PHOTO& b) { return a.photo < b.photo; });
  // After the sort, photo i + 1 must stand at i. This catches duplicates as well as gaps: 1, 2, 2
  // fails at the third.
  for (size_t i = 0; i < sorted.size(); ++i)
    if (sorted[i].photo != i + 1)
      return DemoFail(error, "the photos do not run from 1 without gaps");
  std::vector<DEMO_MEMBER> members;
  const char* const types[] = {".JPG", ".SKY", ".ZB"};
  // Type is the outer loop, so the members run as all the JPGs, then all the SKYs, then all the
  // ZBs, each by photo number, in keeping with PAK_ORDER_BY_TYPE.
  for (const char* type : types)
    for (const DEMO_HOLE_PHOTO& p : sorted) {
      char name[16];
      std::snprintf(name, sizeof name, "%02u%04u%s", hole % 100u, p.photo, type);
      // The letter after the dot picks the contents. Photo 12 of hole 7 gives 070012.JPG.
      const std::string& bytes = type[1] == 'J' ? p.jpeg : type[1] == 'S' ? p.sky : p.zb;
      members.push_back(DEMO_MEMBER{name, bytes});
    }
  return DemoBuildConcatNumbered(members, DEMO_PHOTO_DIGITS, PAK_ORDER_BY_TYPE, index, data, error);
}

bool DemoWriteHolePhotos(const DEMO_TARGET& target, u16 course, u16 hole,
                         const std::vector<DEMO_HOLE_PHOTO>& photos, const i32 pin[3],
                         const std::vector<std::vector<i32>>& line, std::string* error) {
  std::vector<DEMO_PHOTO_RECORD> records;
  for (const DEMO_HOLE_PHOTO& p : photos)
    records.push_back(DEMO_PHOTO_RECORD{p.photo, DemoDefaultAimX(p.camera, pin, line), p.camera});
  const std::string database = DemoEncodePhotoDatabase(records);
  const std::string n = DemoTwoDigits(course), h = DemoTwoDigits(hole);
  const std::string general = "/course" + n + "/GENERAL/HOLE" + h + ".DBF";
  std::string index, data;
  // Packing comes before any write, so a numbering error leaves the files on disk untouched.
  if (!DemoPackHolePhotos(hole, photos, &index, &data, error)) return false;
  const std::string folder = target.disc + "/VERDANT/course" + n + "/HOLE" + h + "/";
  if (!DemoWriteFile(target.disc + "/VERDANT" + general, database) ||
      !DemoWriteFile(target.program + general, database) ||
      !DemoWriteFile(folder + "HOLE" + h + ".IND", index) ||
      !DemoWriteFile(folder + "HOLE" + h + ".CMP", data))
    return DemoFail(error, "cannot write the photos of hole " + h);
  // The disc holds the packed files only.
  std::error_code ignored;
  // Reached only once the packed files are written. These loose files are what
  // DemoPackCoursePhotos reads, so they must be made again before it can pack this hole another
  // time. One that is absent is no error.
  for (const DEMO_HOLE_PHOTO& p : photos) {
    char base[16];
    std::snprintf(base, sizeof base, "%02u%04u", hole % 100u, p.photo);
    for (const char* type : {".JPG", ".SKY", ".ZB"})
      std::filesystem::remove(folder + base + type, ignored);
  }
  return true;
}

// Gathers each hole's loose photos, takes their cameras from the ZB files, samples the ground for
// the pin and the line, and hands the lot to DemoWriteHolePhotos. It stops at the first failure,
// and holes already done stay packed.
bool DemoPackCoursePhotos(const DEMO_TARGET& target, u16 course,
                          const std::vector<const CB_HOLE*>& holes, std::string* error) {
  const std::string folder = target.disc + "/VERDANT/course" + DemoTwoDigits(course) + "/";
  for (u16 h = 1; h <= holes.size(); ++h) {
    const CB_HOLE& hole = *holes[h - 1];
    std::vector<DEMO_HOLE_PHOTO> photos;
    for (u16 p = 1; p <= hole.photo_count + hole.flight_views; ++p) {
      char base[32];
      std::snprintf(base, sizeof base, "HOLE%02u/%02u%04u", h, h, p);
      DEMO_HOLE_PHOTO photo{p, {}, "", "", ""};
      if (!DemoReadFile(folder + base + ".JPG", &photo.jpeg) ||
          !DemoReadFile(folder + base + ".SKY", &photo.sky) ||
          !DemoReadFile(folder + base + ".ZB", &photo.zb) || photo.zb.size() < ZBF_PACKED_STREAM)
        return DemoFail(error, std::string("cannot read the photo ") + base);
      const u8* zb = reinterpret_cast<const u8*>(photo.zb.data());
      // The low byte of the magic is masked off, so it may vary. A file without the magic has its
      // camera record at the very start.
      const bool packed = (BytGetU32(zb) & 0xFFFFFF00u) == ZBF_MAGIC;
      CamReadRecord(zb + (packed ? u32{ZBF_PACKED_CAMERA} : 0u), &photo.camera);
      photos.push_back(photo);
    }
    if (photos.empty()) continue;
    HOLE_INFO info;
    // The hole must be loaded before point() asks for ground heights, and it is freed on the
    // failure path too.
    if (!CbLoadHole(static_cast<u8>(h), &info)) {
      CbFreeHole(&info);
      return DemoFail(error, "cannot load hole " + std::to_string(h));
    }
    auto point = [](f64 x, f64 z) {
      // Coordinates become 16.16 fixed point, so 2.5 is stored as 163840. The height is filled in
      // afterwards from x and z.
      std::vector<i32> p = {static_cast<i32>(x * 65536), 0, static_cast<i32>(z * 65536)};
      p[1] = TerGroundHeight(p.data());
      return p;
    };
    const std::vector<i32> pin = point(hole.positions[CB_PIN][0], hole.positions[CB_PIN][1]);
    std::vector<std::vector<i32>> line;
    for (const auto& at : hole.line) line.push_back(point(at.first, at.second));
    // The pin and line now hold their own heights, so the hole can go before the photos are
    // written.
    CbFreeHole(&info);
    if (!DemoWriteHolePhotos(target, course, h, photos, pin.data(), line, error)) return false;
  }
  return true;
}

// Red carries opacity and green brightness, each in steps of 4 up to 252. Index 90 is opacity 5,
// brightness 10: red 84, green 168.
void DemoCloudPalette(u8* rgb) {
  for (u32 p = 0; p < 256; ++p) {
    const u32 a = (p / DEMO_LEVELS) * 63 / (DEMO_LEVELS - 1);
    const u32 b = (p % DEMO_LEVELS) * 63 / (DEMO_LEVELS - 1);
    rgb[p * 3] = static_cast<u8>(4 * a);
    rgb[p * 3 + 1] = static_cast<u8>(4 * b);
    rgb[p * 3 + 2] = 0;
  }
}

// Sums soft round puffs into a density for each pixel, then turns that into an opacity and a
// brightness packed in one index. Numbers from 7 up are stratus. A number out of range returns
// false with the outputs untouched.
bool DemoMakeCloud(u16 number, u16* height, std::vector<u8>* indices) {
  if (number >= DEMO_CLOUD_PICTURES) return false;
  const bool stratus = number >= 7;
  const u32 h = stratus ? 32 + 4 * (number - 7) : 48 + 8 * number;  // 32..40, 48..96
  const u32 w = CLD_PICTURE_WIDTH;
  *height = static_cast<u16>(h);
  indices->assign(w * h, 0);
  // Cumulus: puffs along a flat base; stratus: one long soft band.
  struct PUFF {
    f64 x, y, r;
  };
  std::vector<PUFF> puffs;
  const u32 count = stratus ? 7 : 4 + number % 3;
  for (u32 i = 0; i < count; ++i) {
    // The middle of the puff's equal share of the width: 0.125, 0.375, 0.625 and 0.875 for four
    // puffs.
    const f64 t = (i + 0.5) / count;
    const f64 jitter = DemoNoise(i, number, 17) - 0.5;
    if (stratus)
      puffs.push_back({w * (0.1 + 0.8 * t), h * (0.5 + 0.1 * jitter), h * 0.32});
    else
      puffs.push_back({w * (0.2 + 0.6 * t + 0.05 * jitter),
                       h * (0.62 - 0.28 * std::sin(3.14159 * t) + 0.06 * jitter),
                       h * (0.2 + 0.1 * std::sin(3.14159 * t) + 0.04 * jitter)});
  }
  for (u32 y = 0; y < h; ++y)
    for (u32 x = 0; x < w; ++x) {
      f64 density = 0;
      for (const PUFF& p : puffs) {
        // Stratus puffs are stretched 2.6 times sideways, which merges them into a band.
        const f64 dx = (x - p.x) / (stratus ? p.r * 2.6 : p.r), dy = (y - p.y) / p.r;
        density += std::exp(-(dx * dx + dy * dy));
      }
      // The noise scales the density by 0.65 to 1.15 to break up the smooth outline.
      density *= 0.65 + 0.5 * DemoSmoothNoise(x, y, 9.0, number + 1u);
      // Nothing at the picture's edges, whatever the puffs.
      const f64 ex = std::min(x + 0.5, w - x - 0.5) / (w * 0.12);
      // The fade reaches full strength 12% of the way in from each edge.
      const f64 ey = std::min(y + 0.5, h - y - 0.5) / (h * 0.12);
      density *= std::min(1.0, ex) * std::min(1.0, ey);
      // A density of 0.15 or less is clear and 1.05 or more is solid. 0.51 gives 0.4, which rounds
      // to level 6 of 15.
      const f64 opacity = std::min(1.0, std::max(0.0, (density - 0.15) / 0.9));
      // Brightness falls from the top row downwards, with a little added where the cloud is dense.
      const f64 brightness = std::min(1.0, std::max(0.0, 1.0 - 0.55 * y / h + 0.1 * density));
      const u32 a = static_cast<u32>(opacity * (DEMO_LEVELS - 1) + 0.5);
      // Opacity 6 with brightness 12 is stored as 108. At opacity 0 the brightness is dropped, so
      // every clear pixel has index 0.
      const u32 b = static_cast<u32>(brightness * (DEMO_LEVELS - 1) + 0.5);
      (*indices)[y * w + x] = static_cast<u8>(a ? a * DEMO_LEVELS + b : 0);
    }
  return true;
}

bool DemoWriteClouds(const DEMO_TARGET& target) {
  u8 palette[768];
  DemoCloudPalette(palette);
  // All the pictures share one palette. The first failure ends the run, and pictures already
  // written remain.
  for (u16 i = 0; i < DEMO_CLOUD_PICTURES; ++i) {
    u16 height = 0;
    std::vector<u8> indices;
    std::string pcx;
    if (!DemoMakeCloud(i, &height, &indices) ||
        !DemoEncodePcx(CLD_PICTURE_WIDTH, height, indices, palette, &pcx) ||
        !DemoWriteFile(target.program + "/DATA/Cld" + std::to_string(i) + ".PCX", pcx))
      return false;
  }
  return true;
}
