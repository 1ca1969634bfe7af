// The course photos: one photo of the fixture design rendered with its sky mask, depth buffer
// and JPEG, its depth buffer alone, the reference of a plain z-buffered fill of the same
// triangles, the fixture's cameras placed and proved, and the whole quick installation written
// into a temporary folder.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/settings.h"
#include "course/course.h"
#include "course/ground.h"
#include "course/scene/loader.h"
#include "tools/harness/process.h"
#include "tools/kit/course/builder.h"
#include "tools/kit/course/photo.h"
#include "tools/kit/course/photo_place.h"

namespace {
// The quick course written into a temporary folder and its fixture hole loaded and sampled,
// with its cameras placed; false (the benchmark skipped) on a fault.
struct BENCH_FIXTURE {
  std::string folder;
  CB_COURSE course;
  CB_BUILT built;
  HOLE_INFO info{};
  CP_GRID grid;
  CP_CAMERAS cameras;
};
bool BenchLoadFixture(benchmark::State& state, const char* name, BENCH_FIXTURE* f,
                      bool place = true) {
  f->folder = (std::filesystem::temp_directory_path() / name).string();
  std::filesystem::remove_all(f->folder);
  DemoResetProcess(f->folder.c_str());
  std::string error;
  const DEMO_TARGET target{f->folder + "/verdant", f->folder + "/cd", true};
  if (!CbParseCourse(CbCourseOneText(), &f->course, &error) ||
      !CbBuildCourse(f->course, CB_BUILD{}, true, &f->built, &error) ||
      !CbWriteHoles(target, f->course, f->built.holes, &error) || !DemoMapDrives(target)) {
    state.SkipWithError(error.c_str());
    return false;
  }
  CfgLoadSettings();
  CrsSetCurrentCourse(f->course.number);
  if (!CbLoadHole(1, &f->info) || !CpSampleGround(f->info.ground_surface, 2.0, 0.5, &f->grid)) {
    state.SkipWithError("the fixture does not load");
    return false;
  }
  if (!place) {
    f->cameras.views = CpProvisionalCameras(f->built.designs.begin()->second, true);
    f->cameras.ordinary = static_cast<u16>(f->cameras.views.size());
    return true;
  }
  if (!CpPlaceCameras(f->built.designs.begin()->second, f->grid, CpPlaceOptions(true), &f->cameras,
                      &error)) {
    state.SkipWithError(error.c_str());
    return false;
  }
  return true;
}
void BenchFreeFixture(BENCH_FIXTURE* f) {
  CbFreeHole(&f->info);
  std::filesystem::remove_all(f->folder);
}

void BenchCoursePhotoOne(benchmark::State& state) {
  BENCH_FIXTURE f;
  if (!BenchLoadFixture(state, "verdant-bench-photo", &f, false)) return;
  std::string error;
  for (auto _ : state) {
    CP_PHOTO photo;
    if (!CpMakePhoto(f.cameras.views[0], f.grid, CP_LOOK{0.0}, &photo, &error))
      state.SkipWithError(error.c_str());
    benchmark::DoNotOptimize(photo.jpeg.data());
  }
  BenchFreeFixture(&f);
}
BENCHMARK(BenchCoursePhotoOne)->Unit(benchmark::kMillisecond);

// The depth buffer of the same photo alone.
void BenchCourseDepthBuffer(benchmark::State& state) {
  BENCH_FIXTURE f;
  if (!BenchLoadFixture(state, "verdant-bench-depth", &f, false)) return;
  for (auto _ : state) {
    const DEMO_ZB zb = CpDepthBuffer(f.cameras.views[0], f.grid);
    benchmark::DoNotOptimize(zb.columns.data());
  }
  BenchFreeFixture(&f);
}
BENCHMARK(BenchCourseDepthBuffer)->Unit(benchmark::kMillisecond);

// The reference for the photo's figures on this machine: the same triangles the renderer
// rasterises (two a cell of the sampled ground's map and fine layers, the map's cells under the
// fine layer left out), each projected from the same camera and filled into a plain 640 x 480
// depth buffer at the pixels' middles, nearest first, with no culling but of those behind it.
void BenchCourseZBufferReference(benchmark::State& state) {
  BENCH_FIXTURE f;
  if (!BenchLoadFixture(state, "verdant-bench-zbuffer", &f, false)) return;
  const CAMERA_VIEW& c = f.cameras.views[0];
  const f64 eye[3] = {c.eye_x / 65536.0, c.eye_y / 65536.0, c.eye_z / 65536.0};
  const f64 sh = c.sin_heading / 16384.0, ch = c.cos_heading / 16384.0;
  const f64 sp = c.sin_pitch / 16384.0, cp = c.cos_pitch / 16384.0;
  const f64 forward[3] = {sh * cp, sp, -ch * cp}, right[3] = {ch, 0, sh};
  const f64 down[3] = {sh * sp, -cp, -ch * sp};
  std::vector<f32> depth(640 * 480);
  u64 triangles = 0;
  for (auto _ : state) {
    std::fill(depth.begin(), depth.end(), 1e30f);
    triangles = 0;
    struct P {
      f32 x, y, z;
    };
    auto project = [&](f64 x, f64 y, f64 z) {
      const f64 d[3] = {x - eye[0], y - eye[1], z - eye[2]};
      const f64 depth_of = d[0] * forward[0] + d[1] * forward[1] + d[2] * forward[2];
      const f64 u = d[0] * right[0] + d[2] * right[2];
      const f64 w = d[0] * down[0] + d[1] * down[1] + d[2] * down[2];
      return P{static_cast<f32>(320 + u / depth_of * c.scale_x),
               static_cast<f32>(240 + w / depth_of * c.scale_y), static_cast<f32>(depth_of)};
    };
    auto fill = [&](const P& a, const P& b, const P& q) {
      ++triangles;
      if (a.z < 0.3f || b.z < 0.3f || q.z < 0.3f) return;
      const f32 area = (b.x - a.x) * (q.y - a.y) - (b.y - a.y) * (q.x - a.x);
      if (area == 0) return;
      const i32 x0 = std::max(0, static_cast<i32>(std::floor(std::min({a.x, b.x, q.x}))));
      const i32 x1 = std::min(639, static_cast<i32>(std::ceil(std::max({a.x, b.x, q.x}))));
      const i32 y0 = std::max(0, static_cast<i32>(std::floor(std::min({a.y, b.y, q.y}))));
      const i32 y1 = std::min(479, static_cast<i32>(std::ceil(std::max({a.y, b.y, q.y}))));
      for (i32 y = y0; y <= y1; ++y)
        for (i32 x = x0; x <= x1; ++x) {
          const f32 px = x + 0.5f, py = y + 0.5f;
          const f32 e0 = ((q.x - b.x) * (py - b.y) - (q.y - b.y) * (px - b.x)) / area;
          const f32 e1 = ((a.x - q.x) * (py - q.y) - (a.y - q.y) * (px - q.x)) / area;
          const f32 e2 = 1 - e0 - e1;
          if (e0 < 0 || e1 < 0 || e2 < 0) continue;
          const f32 z = 1 / (e0 / a.z + e1 / b.z + e2 / q.z);
          f32& kept = depth[static_cast<size_t>(y) * 640 + x];
          if (z < kept) kept = z;
        }
    };
    for (const CP_LAYER* g : {&f.grid.map, &f.grid.fine}) {
      const bool map = g == &f.grid.map;
      std::vector<P> above(g->columns), below(g->columns);
      auto row = [&](u32 j, std::vector<P>* out) {
        for (u32 i = 0; i < g->columns; ++i)
          (*out)[i] =
              project(g->min_x + i * g->step, g->heights[static_cast<size_t>(j) * g->columns + i],
                      g->min_z + j * g->step);
      };
      row(0, &above);
      for (u32 j = 0; j + 1 < g->rows; ++j) {
        row(j + 1, &below);
        for (u32 i = 0; i + 1 < g->columns; ++i) {
          const f64 x = g->min_x + i * g->step, z = g->min_z + j * g->step;
          if (map && x >= f.grid.fine.min_x && x + g->step <= f.grid.fine.max_x &&
              z >= f.grid.fine.min_z && z + g->step <= f.grid.fine.max_z)
            continue;
          fill(above[i], above[i + 1], below[i]);
          fill(above[i + 1], below[i + 1], below[i]);
        }
        above.swap(below);
      }
    }
    benchmark::DoNotOptimize(depth.data());
  }
  state.counters["triangles"] = static_cast<f64>(triangles);
  BenchFreeFixture(&f);
}
BENCHMARK(BenchCourseZBufferReference)->Unit(benchmark::kMillisecond);

// The fixture's cameras placed (the greedy cover and its re-check rounds), and the proof of
// them with the segment test.
void BenchCoursePlaceFixture(benchmark::State& state) {
  BENCH_FIXTURE f;
  if (!BenchLoadFixture(state, "verdant-bench-place", &f)) return;
  const CB_HOLE& hole = f.built.designs.begin()->second;
  std::string error;
  for (auto _ : state) {
    CP_CAMERAS cameras;
    if (!CpPlaceCameras(hole, f.grid, CpPlaceOptions(true), &cameras, &error))
      state.SkipWithError(error.c_str());
    CP_PROOF proof;
    CpProveDesign(hole, f.grid, cameras, 1.0, &proof);
    benchmark::DoNotOptimize(proof.samples);
  }
  BenchFreeFixture(&f);
}
BENCHMARK(BenchCoursePlaceFixture)->Unit(benchmark::kSecond)->Iterations(1);

// The data tool itself, as the tests run it.
void BenchCourseQuickInstallation(benchmark::State& state) {
  const std::string folder =
      (std::filesystem::temp_directory_path() / "verdant-bench-quick").string();
  const std::string command = std::string(VERDANT_DATA_TOOL) + " --quick " + folder + " >/dev/null";
  for (auto _ : state) {
    std::filesystem::remove_all(folder);
    if (std::system(command.c_str()) != 0) state.SkipWithError("the data tool failed");
  }
  std::filesystem::remove_all(folder);
}
BENCHMARK(BenchCourseQuickInstallation)->Unit(benchmark::kSecond)->Iterations(1);
}  // namespace
