// The course's photos: each design's cameras placed, its photos rendered once over its ground
// and checked, the proof that every rest position gets a photo, the photos written under every
// hole that plays it, and a contact sheet of them.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numeric>
#include <thread>

#include "core/bytes.h"
#include "core/memory.h"
#include "course/areas.h"
#include "course/course.h"
#include "course/ground.h"
#include "course/views.h"
#include "course/zbuffer.h"
#include "platform/png.h"
#include "platform/process.h"
#include "tools/kit/course/builder.h"
#include "tools/kit/course/photo.h"
#include "tools/kit/course/photo_place.h"

namespace {
const f64 CP_UNIT = 65536.0;
const f64 CP_DEGREE = 3.14159265358979 / 180;
const f64 CP_EYE_HEIGHT = 1.7;    // metres above the ground
const f64 CP_BEHIND_TEE = 5.0;    // metres behind a tee box's middle
const f64 CP_TEE_LOOK = 160.0;    // how far along the line a tee camera looks
const f64 CP_ALONG_EVERY = 40.0;  // metres between the cameras along the line
const f64 CP_ALONG_SHORT = 30.0;  // no camera along the line nearer the pin than this
const f64 CP_GREEN_RING = 24.0;   // metres from the pin of the cameras round the green
const f64 cp_green_sides[4] = {-40, 40, -100, 180};  // degrees off the way the hole comes in
const f64 CP_TEE_PITCH = -3.5, CP_ALONG_PITCH = -5.0, CP_GREEN_PITCH = -7.5;  // degrees
const u32 CP_QUICK_PHOTOS = 8;
const f64 CP_GRID_STEP = 2.0, CP_FINE_STEP = 0.5;
// Changes whenever the placement, the renderer, the depth buffers or the checks change what
// they make.
const char CP_BUILDER_VERSION[] = "course photos 15";
const size_t CP_PHOTOS_A_JOB = 2;  // photos rendered at a time for each job
const size_t CP_FINE_LIES_KEPT = 1 << 20;  // lies below a metre a worker keeps (some 50 MB)
const u32 CP_THUMB_SHRINK = 4, CP_SHEET_COLUMNS = 4, CP_SHEET_GAP = 6;

// A camera at (x, z) above the ground looking along a heading, pitched down.
CAMERA_VIEW CpCameraAt(f64 x, f64 z, f64 heading, f64 pitch_degrees) {
  const i32 point[3] = {static_cast<i32>(std::lround(x * CP_UNIT)), 0,
                        static_cast<i32>(std::lround(z * CP_UNIT))};
  const f64 eye[3] = {x, TerGroundHeight(point) / CP_UNIT + CP_EYE_HEIGHT, z};
  return CpCameraFacing(eye, heading, pitch_degrees * CP_DEGREE);
}

// The heading from one place toward another (from -z toward +x).
f64 CpHeadingTo(f64 x0, f64 z0, f64 x1, f64 z1) { return std::atan2(x1 - x0, z0 - z1); }

const std::pair<f64, f64>& CpLineAt(const CB_HOLE& hole, f64 s) {
  const size_t i = static_cast<size_t>(std::lround(std::max(0.0, s)));
  return hole.line[std::min(i, hole.line.size() - 1)];
}
f64 CpLineHeading(const CB_HOLE& hole, f64 s) {
  const auto& a = CpLineAt(hole, s - 2);
  const auto& b = CpLineAt(hole, s + 2);
  return CpHeadingTo(a.first, a.second, b.first, b.second);
}

void CpToPng(const DEMO_PICTURE& p, std::vector<u8>* rgb) {
  rgb->clear();
  for (size_t i = 0; i < p.rgba.size(); i += 4)
    rgb->insert(rgb->end(), p.rgba.begin() + static_cast<std::ptrdiff_t>(i),
                p.rgba.begin() + static_cast<std::ptrdiff_t>(i) + 3);
}

// Digits of 3 x 5 pixels for the sheet's numbers.
const char* const cp_digits[10][5] = {
    {"###", "#.#", "#.#", "#.#", "###"}, {".#.", "##.", ".#.", ".#.", "###"},
    {"###", "..#", "###", "#..", "###"}, {"###", "..#", "###", "..#", "###"},
    {"#.#", "#.#", "###", "..#", "..#"}, {"###", "#..", "###", "..#", "###"},
    {"###", "#..", "###", "#.#", "###"}, {"###", "..#", "..#", "..#", "..#"},
    {"###", "#.#", "###", "#.#", "###"}, {"###", "#.#", "###", "..#", "###"}};

void CpDrawNumber(DEMO_PICTURE* sheet, i32 x, i32 y, u32 number) {
  const std::string text = std::to_string(number);
  const i32 cell = 2;  // each digit pixel 2 x 2
  for (i32 dy = -2; dy < 5 * cell + 2; ++dy)
    for (i32 dx = -2; dx < static_cast<i32>(text.size()) * 4 * cell + 1; ++dx)
      DemoSetPixel(sheet, x + dx, y + dy, 0, 0, 0);
  for (size_t k = 0; k < text.size(); ++k)
    for (i32 r = 0; r < 5; ++r)
      for (i32 c = 0; c < 3; ++c)
        if (cp_digits[text[k] - '0'][r][c] == '#')
          for (i32 py = 0; py < cell; ++py)
            for (i32 px = 0; px < cell; ++px)
              DemoSetPixel(sheet, x + (static_cast<i32>(k) * 4 + c) * cell + px, y + r * cell + py,
                           255, 255, 255);
}
// The photo cache: VERDANT_PHOTO_CACHE names its folder (none: no cache). A design's cameras
// and photos are kept under a key of the builder's version, the loaded ground and area files,
// its trees (their records and silhouettes) and how the cameras are placed.
std::string CpCacheFolder(const HOLE_INFO& info, const std::string& trees,
                          const CP_PLACE_OPTIONS& options) {
  const char* root = std::getenv("VERDANT_PHOTO_CACHE");
  if (!root || !*root) return "";
  u64 key = 14695981039346656037ull;
  auto mix = [&key](const void* p, size_t n) {
    for (size_t i = 0; i < n; ++i) key = (key ^ static_cast<const u8*>(p)[i]) * 1099511628211ull;
  };
  mix(CP_BUILDER_VERSION, sizeof CP_BUILDER_VERSION);
  for (MEMHANDLE block : {info.ground_surface, info.area_list}) {
    void* p = nullptr;
    if (MemGetPointerFromID(block, &p) != 0 || !p) return "";
    mix(p, MemGetSizeofMemoryBlock(block));
  }
  mix(trees.data(), trees.size());
  const f64 steps[3] = {options.step, options.fine_step, options.proof_step};
  const u32 counts[3] = {options.budget, options.flight_views, options.rounds};
  mix(steps, sizeof steps);
  mix(counts, sizeof counts);
  char name[24];
  std::snprintf(name, sizeof name, "%016llx", static_cast<unsigned long long>(key));
  return std::string(root) + "/" + name;
}

const char* const cp_cache_files[3] = {".JPG", ".SKY", ".ZB"};
std::string* CpCachedBytes(CP_PHOTO* photo, int file) {
  return file == 0 ? &photo->jpeg : file == 1 ? &photo->sky : &photo->zb_packed;
}
const char CP_CACHE_CAMERAS[] = "/CAMERAS";

// A photo's render given up but for its picture shrunk to the contact sheet's thumbnail.
void CpKeepThumbnail(CP_PHOTO* photo) {
  const DEMO_PICTURE& p = photo->render.picture;
  if (p.width != CP_WIDTH || p.height != CP_HEIGHT) return;
  const u32 tw = CP_WIDTH / CP_THUMB_SHRINK, th = CP_HEIGHT / CP_THUMB_SHRINK;
  DEMO_PICTURE thumb = DemoMakePicture(static_cast<u16>(tw), static_cast<u16>(th), 0, 0, 0);
  for (u32 y = 0; y < th; ++y)
    for (u32 x = 0; x < tw; ++x) {
      u32 sum[3] = {0, 0, 0};
      for (u32 dy = 0; dy < CP_THUMB_SHRINK; ++dy)
        for (u32 dx = 0; dx < CP_THUMB_SHRINK; ++dx) {
          const u8* q =
              &p.rgba[((y * CP_THUMB_SHRINK + dy) * CP_WIDTH + x * CP_THUMB_SHRINK + dx) * 4];
          for (int c = 0; c < 3; ++c) sum[c] += q[c];
        }
      const u32 n = CP_THUMB_SHRINK * CP_THUMB_SHRINK;
      DemoSetPixel(&thumb, static_cast<i32>(x), static_cast<i32>(y), static_cast<u8>(sum[0] / n),
                   static_cast<u8>(sum[1] / n), static_cast<u8>(sum[2] / n));
    }
  photo->render = CP_RENDER{};
  photo->render.picture = std::move(thumb);
  photo->zb = DEMO_ZB{};
  photo->zb_plain.clear();
  photo->zb_plain.shrink_to_fit();
}

// The cameras and photos of a cache folder, the pictures decoded from the JPEG; false when
// anything is missing or damaged.
bool CpReadCache(const std::string& folder, CP_CAMERAS* cameras, std::vector<CP_PHOTO>* photos) {
  std::string list;
  if (!DemoReadFile(folder + CP_CACHE_CAMERAS, &list) || list.size() < 4) return false;
  const u8* p = reinterpret_cast<const u8*>(list.data());
  const u16 count = BytGetU16(p), ordinary = BytGetU16(p + 2);
  if (ordinary > count || list.size() != 4 + size_t{count} * CAM_RECORD_BYTES) return false;
  cameras->views.resize(count);
  cameras->ordinary = ordinary;
  for (u16 k = 0; k < count; ++k) CamReadRecord(p + 4 + k * CAM_RECORD_BYTES, &cameras->views[k]);
  photos->assign(count, CP_PHOTO{});
  for (size_t k = 0; k < photos->size(); ++k) {
    CP_PHOTO& photo = (*photos)[k];
    for (int f = 0; f < 3; ++f)
      if (!DemoReadFile(folder + "/" + std::to_string(k + 1) + cp_cache_files[f],
                        CpCachedBytes(&photo, f)))
        return false;
    u32 width = 0, height = 0;
    std::vector<u8> bgr;
    if (!DemoDecodeJpeg(photo.jpeg, &width, &height, &bgr) || width != CP_WIDTH ||
        height != CP_HEIGHT)
      return false;
    photo.render.picture = DemoMakePicture(CP_WIDTH, CP_HEIGHT, 0, 0, 0);
    for (u32 i = 0; i < CP_PIXELS; ++i)
      for (int c = 0; c < 3; ++c) photo.render.picture.rgba[i * 4 + c] = bgr[i * 3 + 2 - c];
    CpKeepThumbnail(&photo);
  }
  return true;
}

void CpWriteCache(const std::string& folder, const CP_CAMERAS& cameras,
                  std::vector<CP_PHOTO>& photos) {
  std::string list(4 + cameras.views.size() * CAM_RECORD_BYTES, '\0');
  u8* p = reinterpret_cast<u8*>(&list[0]);
  BytPutU16(p, static_cast<u16>(cameras.views.size()));
  BytPutU16(p + 2, cameras.ordinary);
  for (size_t k = 0; k < cameras.views.size(); ++k)
    CamWriteRecord(p + 4 + k * CAM_RECORD_BYTES, &cameras.views[k]);
  for (size_t k = 0; k < photos.size(); ++k)
    for (int f = 0; f < 3; ++f)
      DemoReplaceFile(folder + "/" + std::to_string(k + 1) + cp_cache_files[f],
                      *CpCachedBytes(&photos[k], f));
  // Last, so that a cut-short write leaves no usable entry; each file renamed into place, so
  // that builds in parallel never read half a file.
  DemoReplaceFile(folder + CP_CACHE_CAMERAS, list);
}

// The photos not yet made rendered and checked, and every photo's depth buffer expanded for
// the proof; false when a photo fails its checks (each one named, failed counts them).
bool CpMakePhotos(const CB_HOLE& hole, const CP_GRID& grid, const CP_LOOK& look,
                  CP_CAMERAS* cameras, std::vector<CP_PHOTO>* photos, u32* failed,
                  std::string* notes, std::string* error) {
  std::vector<size_t> all;
  for (size_t k = 0; k < photos->size(); ++k)
    if ((*photos)[k].jpeg.empty()) all.push_back(k);
  // A few photos a job at a time, so that only their renders are held. Each worker thread keeps
  // its copy of the sampled ground (with the lies it met below a metre) from batch to batch: the
  // photos of a design see many of the same edges of lies.
  const size_t batch = CP_PHOTOS_A_JOB * PltDataJobs();
  std::vector<CP_GRID> owns(std::min<size_t>(all.size(), PltDataJobs()), grid);
  for (size_t first = 0; first < all.size(); first += batch) {
    const std::vector<size_t> missing(
        all.begin() + static_cast<std::ptrdiff_t>(first),
        all.begin() + static_cast<std::ptrdiff_t>(std::min(all.size(), first + batch)));
    // Rendered on worker threads, each with its own copy of the sampled ground's lies met below
    // a metre; checked in copies of the process, each with the program's views and depth
    // buffers of its own.
    std::vector<std::string> errors(photos->size());
    std::atomic<size_t> next{0};
    auto work = [&](CP_GRID* own) {
      if (own->lies.fine.size() > CP_FINE_LIES_KEPT) own->lies.fine.clear();
      for (size_t i = next++; i < missing.size(); i = next++) {
        const size_t k = missing[i];
        if (!CpMakePhoto(cameras->views[k], *own, look, &(*photos)[k], &errors[k]) &&
            errors[k].empty())
          errors[k] = "cannot be made";
      }
    };
    std::vector<std::thread> workers;
    const size_t threads = std::min<size_t>(missing.size(), PltDataJobs());
    for (size_t t = 0; t < threads; ++t) workers.emplace_back(work, &owns[t]);
    for (std::thread& w : workers) w.join();
    for (size_t k : missing)
      if (!errors[k].empty()) {
        *error = hole.design->name + " photo " + std::to_string(k + 1) + ": " + errors[k];
        return false;
      }
    std::vector<std::string> results;
    if (!PltForEachInCopies(
            static_cast<u32>(missing.size()), PltDataJobs(),
            [&](u32 i) {
              const CP_PHOTO& photo = (*photos)[missing[i]];
              CP_CHECKS checks;
              CpCheckPhoto(cameras->views[missing[i]], grid, photo.render, photo.sky,
                           photo.zb_packed, photo.zb_plain, &checks);
              return std::string(reinterpret_cast<const char*>(&checks), sizeof checks);
            },
            &results)) {
      *error = hole.design->name + ": the photos' checks did not run";
      return false;
    }
    for (size_t i = 0; i < missing.size(); ++i) {
      const size_t k = missing[i];
      const std::string name = hole.design->name + " photo " + std::to_string(k + 1) + ": ";
      CP_CHECKS checks{};
      if (results[i].size() == sizeof checks)
        std::memcpy(&checks, results[i].data(), sizeof checks);
      std::string why;
      if (!CpChecksPass(checks, &why)) {
        *notes += "verdant-data: " + name + why + "\n";
        if (!(*failed)++) *error = name + why;
      }
      // Of the render, only the contact sheet's thumbnail is kept.
      CpKeepThumbnail(&(*photos)[k]);
    }
  }
  if (*failed) {
    *error = std::to_string(*failed) + " photos fail their self-checks, the first " + *error;
    return false;
  }
  CpFreeDepthBuffers(cameras);
  for (const CP_PHOTO& photo : *photos) {
    MEMHANDLE source = 0;
    void* p = nullptr;
    if (MemAllocateMemory(static_cast<u32>(photo.zb_packed.size()), &source, &p, MID_DATA, 0) != 0)
      return false;
    std::memcpy(p, photo.zb_packed.data(), photo.zb_packed.size());
    cameras->depth.push_back(ZbfLoad(source, 0));
    *ZbfSlot(0) = 0;
    MemFreeMemory(&source);
  }
  return true;
}

// The photos made of the cameras before, each given to the same camera now (none for a new one).
void CpKeepPhotos(const std::vector<CAMERA_VIEW>& before, const CP_CAMERAS& cameras,
                  std::vector<CP_PHOTO>* photos) {
  std::vector<CP_PHOTO> kept(cameras.views.size());
  for (size_t k = 0; k < kept.size(); ++k)
    for (size_t j = 0; j < before.size(); ++j)
      if (!(*photos)[j].jpeg.empty() &&
          std::memcmp(&before[j], &cameras.views[k], sizeof before[j]) == 0) {
        kept[k] = std::move((*photos)[j]);
        break;
      }
  photos->swap(kept);
}

// A design's cameras placed (or taken from the cache) and its photos made, until the proof
// passes over every rest position; false naming the points it fails.
bool CpPhotographDesign(const CB_HOLE& hole, const HOLE_INFO& info, const CP_GRID& grid,
                        const CP_PLACE_OPTIONS& options, bool quick, CP_CAMERAS* cameras,
                        std::vector<CP_PHOTO>* photos, u32* failed, bool* from_cache,
                        std::string* report, std::string* notes, std::string* error) {
  const auto& first = hole.line.front();
  const auto& last = hole.line.back();
  const std::vector<CP_TREE> trees = CpTreesOf(hole.objects);
  const CP_LOOK look{std::atan2(last.first - first.first, first.second - last.second), &trees};
  std::string trees_seen = hole.objects.lists.size() > 1 ? hole.objects.lists[1].bytes : "";
  for (const DEMO_FILE& silhouette : hole.objects.silhouettes) trees_seen += silhouette.bytes;
  const std::string cached = CpCacheFolder(info, trees_seen, options);
  *from_cache = !cached.empty() && CpReadCache(cached, cameras, photos);
  std::string placing;
  // Seconds spent placing cameras (the greedy cover, the covers of what the proof fails and the
  // pruning), making photos and proving.
  using CLOCK = std::chrono::steady_clock;
  f64 seconds[3] = {0, 0, 0};
  CLOCK::time_point since = CLOCK::now();
  auto lap = [&](int stage) {
    const CLOCK::time_point now = CLOCK::now();
    seconds[stage] += std::chrono::duration<f64>(now - since).count();
    since = now;
  };
  if (!*from_cache) {
    // A full build goes on with the cameras placed, to report the whole course.
    if (!CpPlaceCameras(hole, grid, options, cameras, &placing) && quick) {
      *error = placing;
      return false;
    }
    photos->assign(cameras->views.size(), CP_PHOTO{});
  }
  lap(0);
  CP_PROOF proof;
  for (u32 round = 0;; ++round) {
    if (!CpMakePhotos(hole, grid, look, cameras, photos, failed, notes, error)) return false;
    lap(1);
    CpProveDesign(hole, grid, *cameras, options.proof_step, &proof);
    lap(2);
    if (proof.uncovered.empty() || round == options.rounds) break;
    // What the depth buffers fail, covered by other photos.
    const std::vector<CAMERA_VIEW> before = cameras->views;
    std::vector<CP_SAMPLE> left;
    CpCoverUncovered(hole, grid, options.proof_step, cameras, &left);
    CpRemoveChoice();
    CpKeepPhotos(before, *cameras, photos);
    lap(0);
    // No camera changed: the photos and the proof would come out as they are.
    if (CpSameViews(before, cameras->views)) break;
  }
  if (!*from_cache) {
    // The cameras that those made redundant dropped, the tees' photos numbered first, and the
    // proof made again.
    const std::vector<CAMERA_VIEW> before = cameras->views;
    CpDropRedundant(hole, grid, options.proof_step, cameras);
    CpTeePhotosFirst(hole, grid, cameras);
    CpKeepPhotos(before, *cameras, photos);
    lap(0);
    CpProveDesign(hole, grid, *cameras, options.proof_step, &proof);
    lap(2);
  }
  const u32 chosen = std::max(1u, proof.scale_small + proof.scale_good + proof.scale_large);
  char said[1024];
  std::snprintf(
      said, sizeof said,
      "Design %s: %zu photos (%u flight views); proof over %u rest positions: %zu uncovered; "
      "golfer scale in the chosen photos: %.0f %% below 80, %.0f %% 80 to 130, %.0f %% above "
      "130; aim angle at most 10/15/20/35 degrees and beyond: %s; placed in %.1f s, made in "
      "%.1f s, proved in %.1f s\n",
      hole.design->name.c_str(), cameras->views.size(),
      static_cast<u32>(cameras->views.size() - cameras->ordinary), proof.samples,
      proof.uncovered.size(), 100.0 * proof.scale_small / chosen, 100.0 * proof.scale_good / chosen,
      100.0 * proof.scale_large / chosen, CpNameAimBands(proof).c_str(), seconds[0], seconds[1],
      seconds[2]);
  *report += said;
  // Kept whatever the proof says: the same inputs place and render the same photos.
  if (!*from_cache && !cached.empty()) CpWriteCache(cached, *cameras, *photos);
  if (!proof.uncovered.empty()) {
    *error = hole.design->name + ": " + std::to_string(proof.uncovered.size()) + " of " +
             std::to_string(proof.samples) +
             " rest positions get no photo: " + CpNamePoints(proof.uncovered);
    return false;
  }
  return CpWithinBudget(hole, *cameras, options.budget, error);
}

// What photographing a design gives back: whether it failed (the build ends) or only missed
// the proof or its budget (a full build goes on), its photos, what it said.
struct CP_DESIGN_DONE {
  u32 failed = 0, fault = 0, photos = 0, ordinary = 0, from_cache = 0;
  std::string report, notes, error;
};
std::string CpPackDone(const CP_DESIGN_DONE& d) {
  std::string out;
  for (u32 v : {d.failed, d.fault, d.photos, d.ordinary, d.from_cache})
    out.append(reinterpret_cast<const char*>(&v), sizeof v);
  for (const std::string* text : {&d.report, &d.notes, &d.error}) {
    const u32 n = static_cast<u32>(text->size());
    out.append(reinterpret_cast<const char*>(&n), sizeof n);
    out += *text;
  }
  return out;
}
bool CpUnpackDone(const std::string& bytes, CP_DESIGN_DONE* d) {
  size_t at = 0;
  auto word = [&](u32* v) {
    if (at + sizeof *v > bytes.size()) return false;
    std::memcpy(v, bytes.data() + at, sizeof *v);
    at += sizeof *v;
    return true;
  };
  for (u32* v : {&d->failed, &d->fault, &d->photos, &d->ordinary, &d->from_cache})
    if (!word(v)) return false;
  for (std::string* text : {&d->report, &d->notes, &d->error}) {
    u32 n = 0;
    if (!word(&n) || n > bytes.size() - at) return false;
    text->assign(bytes, at, n);
    at += n;
  }
  return at == bytes.size();
}

// A design photographed on the first hole that plays it, its photos written once under that
// hole's name on the disc and linked (or copied) under every other hole's and under the
// installation, and its contact sheet written for review.
void CpDesignPhotos(const DEMO_TARGET& target, u32 course_number, const CB_HOLE& hole,
                    const std::vector<u8>& numbers, u32 budget, const std::string& review,
                    CP_DESIGN_DONE* done) {
  char number[16];
  std::snprintf(number, sizeof number, "%02u", course_number);
  const std::string course_folder = "/course" + std::string(number) + "/";
  HOLE_INFO info;
  if (!CbLoadHole(numbers[0], &info)) {
    CbFreeHole(&info);
    done->failed = 1;
    done->error = "cannot load the hole of design " + hole.design->name;
    return;
  }
  CP_GRID grid;
  CP_CAMERAS cameras;
  std::vector<CP_PHOTO> photos;
  bool hit = false;
  u32 failed = 0;
  CP_PLACE_OPTIONS options = CpPlaceOptions(target.quick);
  options.budget = budget;
  bool ok = CpSampleGround(info.ground_surface, CP_GRID_STEP, CP_FINE_STEP, &grid);
  if (!ok) done->error = "cannot sample the ground of design " + hole.design->name;
  if (ok && !CpPhotographDesign(hole, info, grid, options, target.quick, &cameras, &photos, &failed,
                                &hit, &done->report, &done->notes, &done->error)) {
    // A full build goes on past a rest position without a photo or a design over its budget,
    // naming the fault; a photo that fails its checks ends any build.
    ok = !target.quick && !photos.empty() && failed == 0;
    done->notes += "verdant-data: " + std::string(ok ? "warning: " : "") + done->error + "\n";
    done->fault = 1;
  }
  CpFreeDepthBuffers(&cameras);
  CbFreeHole(&info);
  if (!ok) {
    done->failed = 1;
    return;
  }
  for (size_t k = 0; k < photos.size() && ok; ++k) {
    const struct {
      const char* extension;
      const std::string* bytes;
    } files[] = {
        {".JPG", &photos[k].jpeg}, {".SKY", &photos[k].sky}, {".ZB", &photos[k].zb_packed}};
    for (const auto& f : files) {
      auto place = [&](const std::string& base, u8 h) {
        char name[32];
        std::snprintf(name, sizeof name, "HOLE%02u/%02u%04u", h, h, static_cast<u32>(k + 1));
        return base + course_folder + name + f.extension;
      };
      const std::string original = place(target.disc + "/VERDANT", numbers[0]);
      if (!DemoWriteFile(original, *f.bytes)) ok = false;
      for (u8 h : numbers)
        for (const std::string& base : {target.disc + "/VERDANT", target.program}) {
          const std::string other = place(base, h);
          if (other != original && !CbLinkTo(original, other, *f.bytes)) ok = false;
        }
    }
  }
  if (!ok) {
    done->failed = 1;
    done->error = "cannot write the photos of design " + hole.design->name;
    return;
  }
  done->photos = static_cast<u32>(photos.size());
  done->ordinary = cameras.ordinary;
  if (hit) done->from_cache = done->photos;
  if (!review.empty()) {
    std::vector<const DEMO_PICTURE*> pictures;
    for (const CP_PHOTO& p : photos) pictures.push_back(&p.render.picture);
    if (!CpWriteContactSheet(review + "/course" + number + "_" + hole.design->name + "_photos.png",
                             pictures)) {
      done->failed = 1;
      done->error = "cannot write the contact sheet of design " + hole.design->name;
    }
  }
}
}  // namespace

std::vector<CAMERA_VIEW> CpProvisionalCameras(const CB_HOLE& hole, bool quick) {
  std::vector<CAMERA_VIEW> tees, along, green;
  const f64 pin_x = hole.positions[CB_PIN][0], pin_z = hole.positions[CB_PIN][1];
  // Behind each tee box (championship first), looking along the line of play.
  for (u32 t = CB_TEE_SETS; t-- > 0;) {
    const f64 s = hole.tee_s[t];
    const f64 h = CpLineHeading(hole, s);
    const f64 x = hole.positions[t][0] - CP_BEHIND_TEE * std::sin(h);
    const f64 z = hole.positions[t][1] + CP_BEHIND_TEE * std::cos(h);
    const auto& look = CpLineAt(hole, std::min(s + CP_TEE_LOOK, hole.pin_s));
    tees.push_back(CpCameraAt(x, z, CpHeadingTo(x, z, look.first, look.second), CP_TEE_PITCH));
  }
  // Every 40 m along the line, looking toward the pin.
  for (f64 s = hole.tee_s[0] + CP_ALONG_EVERY; s < hole.pin_s - CP_ALONG_SHORT;
       s += CP_ALONG_EVERY) {
    const auto& p = CpLineAt(hole, s);
    along.push_back(CpCameraAt(p.first, p.second, CpHeadingTo(p.first, p.second, pin_x, pin_z),
                               CP_ALONG_PITCH));
  }
  // Round the green, looking at the pin.
  const f64 in = CpLineHeading(hole, hole.pin_s - 10);
  for (f64 side : cp_green_sides) {
    const f64 a = in + 3.14159265358979 + side * CP_DEGREE;  // from the pin toward the camera
    const f64 x = pin_x + CP_GREEN_RING * std::sin(a), z = pin_z - CP_GREEN_RING * std::cos(a);
    green.push_back(CpCameraAt(x, z, CpHeadingTo(x, z, pin_x, pin_z), CP_GREEN_PITCH));
  }
  std::vector<CAMERA_VIEW> all;
  if (quick) {
    // Two tees, two along the line, the green's four.
    all.assign(tees.begin(), tees.begin() + std::min<size_t>(2, tees.size()));
    all.insert(all.end(), along.begin(), along.begin() + std::min<size_t>(2, along.size()));
    all.insert(all.end(), green.begin(), green.end());
    if (all.size() > CP_QUICK_PHOTOS) all.resize(CP_QUICK_PHOTOS);
    return all;
  }
  all = tees;
  all.insert(all.end(), along.begin(), along.end());
  all.insert(all.end(), green.begin(), green.end());
  return all;
}

bool CpWriteContactSheet(const std::string& path, const std::vector<const DEMO_PICTURE*>& photos) {
  const u32 tw = CP_WIDTH / CP_THUMB_SHRINK, th = CP_HEIGHT / CP_THUMB_SHRINK;
  const u32 columns =
      std::min<u32>(CP_SHEET_COLUMNS, static_cast<u32>(std::max<size_t>(1, photos.size())));
  const u32 rows = static_cast<u32>((photos.size() + columns - 1) / columns);
  DEMO_PICTURE sheet = DemoMakePicture(
      static_cast<u16>(columns * (tw + CP_SHEET_GAP) + CP_SHEET_GAP),
      static_cast<u16>(std::max<u32>(1, rows) * (th + CP_SHEET_GAP) + CP_SHEET_GAP), 40, 40, 40);
  for (size_t k = 0; k < photos.size(); ++k) {
    const i32 x0 = static_cast<i32>(CP_SHEET_GAP + (k % columns) * (tw + CP_SHEET_GAP));
    const i32 y0 = static_cast<i32>(CP_SHEET_GAP + (k / columns) * (th + CP_SHEET_GAP));
    // A whole photo or its thumbnail.
    const u32 shrink = photos[k]->width == tw ? 1 : CP_THUMB_SHRINK;
    const u32 stride = photos[k]->width;
    for (u32 y = 0; y < th; ++y)
      for (u32 x = 0; x < tw; ++x) {
        u32 sum[3] = {0, 0, 0};
        for (u32 dy = 0; dy < shrink; ++dy)
          for (u32 dx = 0; dx < shrink; ++dx) {
            const u8* p = &photos[k]->rgba[((y * shrink + dy) * stride + x * shrink + dx) * 4];
            for (int c = 0; c < 3; ++c) sum[c] += p[c];
          }
        const u32 n = shrink * shrink;
        DemoSetPixel(&sheet, x0 + static_cast<i32>(x), y0 + static_cast<i32>(y),
                     static_cast<u8>(sum[0] / n), static_cast<u8>(sum[1] / n),
                     static_cast<u8>(sum[2] / n));
      }
    CpDrawNumber(&sheet, x0 + 4, y0 + 4, static_cast<u32>(k + 1));
  }
  std::vector<u8> rgb;
  CpToPng(sheet, &rgb);
  return PltWritePng(path.c_str(), sheet.width, sheet.height, rgb);
}

bool CpWriteCoursePhotos(const DEMO_TARGET& target, const CB_COURSE& course, CB_BUILT* built,
                         const std::string& review, std::string* error) {
  using CLOCK = std::chrono::steady_clock;
  const CLOCK::time_point t0 = CLOCK::now();
  char number[16];
  std::snprintf(number, sizeof number, "%02u", course.number);
  // The designs some hole plays, each with the holes that play it.
  std::vector<CB_HOLE*> designs;
  std::vector<std::vector<u8>> numbers;
  for (auto& entry : built->designs) {
    std::vector<u8> holes;
    for (u8 h = 1; h <= built->holes.size(); ++h)
      if (built->holes[h - 1] == &entry.second) holes.push_back(h);
    if (holes.empty()) continue;
    designs.push_back(&entry.second);
    numbers.push_back(holes);
  }
  // Each design in a copy of the process of its own, on one core, so that every core works on
  // the course; what each says and gives back is taken in the designs' order. The copies take
  // the designs of the largest box first, the longest work as a rule, so that none starts last
  // and holds up the end.
  const u32 jobs = PltDataJobs();
  const bool parted = designs.size() > 1 && jobs > 1;
  auto box_area = [&](u32 i) {
    const f64* box = designs[i]->oob_box;
    return (box[2] - box[0]) * (box[3] - box[1]);
  };
  std::vector<u32> order(designs.size());
  std::iota(order.begin(), order.end(), 0u);
  std::stable_sort(order.begin(), order.end(),
                   [&](u32 a, u32 b) { return box_area(a) > box_area(b); });
  std::vector<std::string> taken, results(designs.size());
  if (!PltForEachInCopies(
          static_cast<u32>(designs.size()), jobs,
          [&](u32 k) {
            const u32 i = order[k];
            if (parted) PltSetDataJobs(1);
            CP_DESIGN_DONE done;
            CpDesignPhotos(target, course.number, *designs[i], numbers[i], built->photo_budget,
                           review, &done);
            return CpPackDone(done);
          },
          &taken)) {
    *error = "the course's photos were not all made";
    return false;
  }
  for (size_t k = 0; k < order.size() && k < taken.size(); ++k)
    results[order[k]] = std::move(taken[k]);
  u32 faults = 0, photo_count = 0, from_cache = 0;
  for (size_t i = 0; i < designs.size(); ++i) {
    CP_DESIGN_DONE done;
    if (!CpUnpackDone(results[i], &done)) {
      *error = "the photos of design " + designs[i]->design->name + " were not made";
      return false;
    }
    std::fputs(done.report.c_str(), stdout);
    std::fflush(stdout);
    std::fputs(done.notes.c_str(), stderr);
    if (done.failed) {
      *error = done.error;
      return false;
    }
    faults += done.fault;
    photo_count += done.photos;
    from_cache += done.from_cache;
    designs[i]->photo_count = done.ordinary;
    designs[i]->flight_views = static_cast<u16>(done.photos - done.ordinary);
  }
  std::printf(
      "Course %u: %u photos (%u from the cache) placed, rendered, checked, proved and "
      "written in %.1f s\n",
      course.number, photo_count, from_cache,
      std::chrono::duration<f64>(CLOCK::now() - t0).count());
  // The hole files again, with their photo numbers.
  if (faults)
    std::fprintf(stderr, "verdant-data: warning: %u designs fail the proof or their budget\n",
                 faults);
  return CbWriteHoles(target, course, built->holes, error);
}
