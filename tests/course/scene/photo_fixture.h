// A hole's photos for the photo and sky tests, in both pixel layouts: a database, JPEG photos
// made by the kit, sky masks of a wavy horizon and small depth buffers, packed on the disc
// ("DISC\") or loose for "-j" ("LOOSE\"); the memory, the prefetch list and the clouds set up.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "core/files.h"
#include "core/maths.h"
#include "core/memory.h"
#include "core/paths.h"
#include "core/prefetch.h"
#include "core/settings.h"
#include "course/course.h"
#include "course/ground.h"
#include "course/photodb.h"
#include "course/scene/loader.h"
#include "course/scene/photo.h"
#include "course/sky.h"
#include "course/views.h"
#include "gfx/image.h"
#include "gfx/screen_fixture.h"
#include "gfx/toolkit/timer.h"
#include "platform/clock.h"
#include "platform/sysinfo.h"
#include "tools/kit/course/files.h"
#include "tools/kit/course/hole_photos.h"
#include "tools/kit/formats/demo.h"
#include "tools/kit/pictures/pictures.h"

// The sky mask's run code of a picture's sky bits (a row after another, 640 a row): the head
// with the last row holding sky plus 1, then runs, a row's last run to its end, and a zero.
inline std::string SkyCode(const std::vector<u8>& sky) {
  i32 last = -1;
  for (i32 y = 0; y < 480; ++y)
    for (i32 x = 0; x < 640; ++x)
      if (sky[y * 640 + x]) last = y;
  std::string out(16, '\0');
  const i32 rows = std::min(last + 1, 479);
  out[2] = static_cast<char>(rows & 0xFF);
  out[3] = static_cast<char>(rows >> 8);
  for (i32 y = 0; y <= rows && y < 480; ++y) {
    for (i32 x = 0; x < 640;) {
      const u8 value = sky[y * 640 + x];
      i32 n = 0;
      while (x + n < 640 && sky[y * 640 + x + n] == value) ++n;
      if (x + n == 640) {
        out += static_cast<char>(value ? 0x20 : 0x80);
      } else if (n < 32) {
        out += static_cast<char>((value ? 0x40 : 0xA0) | n);
      } else {
        out += static_cast<char>((value ? 0x60 : 0xC0) | n >> 8);
        out += static_cast<char>(n & 0xFF);
      }
      x += n;
    }
  }
  out += '\0';
  return out;
}

// Sky above a wavy horizon near row `horizon`.
inline std::vector<u8> WavySky(i32 horizon) {
  std::vector<u8> sky(640 * 480, 0);
  for (i32 y = 0; y < 480; ++y)
    for (i32 x = 0; x < 640; ++x) sky[y * 640 + x] = y < horizon + (x / 7) % 23 - (x / 61) % 9;
  return sky;
}

inline CAMERA_VIEW FixtureCamera(i32 x, i32 z) {
  CAMERA_VIEW c{};
  c.eye_x = x;
  c.eye_y = 2 * 65536;
  c.eye_z = z;
  c.sin_heading = 0;
  c.cos_heading = 16384;
  c.sin_pitch = 0;
  c.cos_pitch = 16384;
  c.scale_x = c.scale_y = 764;
  return c;
}

// The quick demo installation's drives mapped and its settings read, hole starts showing the
// players' photo 1.
inline void MapQuickInstallation() {
  const std::string root = VERDANT_DEMO_DATA;
  ASSERT_TRUE(DemoMapDrives({root + "/verdant", root + "/cd", true}));
  CfgLoadSettings();
  static const CRS_HOOKS hooks = {nullptr,
                                  nullptr,
                                  nullptr,
                                  nullptr,
                                  [](u16* out) -> u16 {
                                    *out = 1;
                                    return 0;
                                  },
                                  nullptr};
  CrsSetHooks(&hooks);
}
// Hole 1 of course 1 of an installation whose drives are mapped, through the program's calls,
// packed or loose for "-j": its tee photo.
inline void LoadInstalledHoleOne(bool packed, BITMAP_INFO* photo) {
  SysCourseDataSwitch = packed ? 1 : 0;
  PhoFreeCache();
  PhoInitCache();
  PthSetPath(PTH_CD, "D:\\VERDANT\\");
  CrsSetCurrentCourse(1);
  CrsSetCurrentHole(1);
  *photo = BITMAP_INFO{};
  ASSERT_EQ(CrsLoadCurrentHole(photo), 0);
  ASSERT_NE(photo->pixels, 0u);
}

class PhotoTest : public LayoutTest {
 protected:
  void SetUp() override {
    LayoutTest::SetUp();
    PltSetPhysicalMemory(64u << 20);
    ASSERT_EQ(MemInit(17301504, 33554432), 0);
    PltClockSetVirtual(5000, 0);
    PreInit();
    TerBuildSplineTable();
    CamSetViewport(640, 480, 0, 0, 0);
    Places();
    CldInit();
    PhoInitCache();
  }
  void TearDown() override {
    PhoFreeCache();
    CldFree();
    PreShutdown();
    MemFreeMemory(&database_);
    SysCourseDataSwitch = 1;
    LayoutTest::TearDown();
  }

  // Photos 1..count; distinct pictures for the first `distinct`, the rest repeat them.
  std::vector<DEMO_HOLE_PHOTO> MakePhotos(u16 count, u16 distinct = 2) {
    std::vector<DEMO_HOLE_PHOTO> photos;
    static std::vector<std::string> jpegs;
    while (jpegs.size() < distinct) {
      std::string jpeg;
      EXPECT_TRUE(
          DemoEncodeJpeg(DemoMakePhoto(640, 480, 11 + static_cast<u32>(jpegs.size())), 80, &jpeg));
      jpegs.push_back(jpeg);
    }
    for (u16 p = 1; p <= count; ++p) {
      DEMO_HOLE_PHOTO photo;
      photo.photo = p;
      photo.camera = FixtureCamera(0, p * 10 * 65536);
      photo.jpeg = jpegs[(p - 1) % distinct];
      photo.sky = SkyCode(WavySky(60 + 10 * ((p - 1) % distinct)));
      DEMO_ZB zb{photo.camera, 0, 0, 3, 0, 32000, 0.001f, {{{100.0f * p, 0.01f}}, {}, {}}};
      std::string error;
      EXPECT_TRUE(DemoEncodeZbPlain(zb, &photo.zb, &error)) << error;
      photos.push_back(photo);
    }
    return photos;
  }
  // The database and the photo files of hole 1 on the disc (packed) and loose for "-j".
  void WritePhotos(const std::vector<DEMO_HOLE_PHOTO>& photos) {
    std::vector<DEMO_PHOTO_RECORD> records;
    for (const DEMO_HOLE_PHOTO& p : photos)
      records.push_back(DEMO_PHOTO_RECORD{p.photo, static_cast<u16>(300 + p.photo), p.camera});
    const std::string database = DemoEncodePhotoDatabase(records);
    std::string index, data, error;
    ASSERT_TRUE(DemoPackHolePhotos(1, photos, &index, &data, &error)) << error;
    for (const char* root : {"DISC", "LOOSE"})
      WriteFile(std::string(root) + "/course01/GENERAL/HOLE01.DBF", database);
    WriteFile("DISC/course01/HOLE01/HOLE01.IND", index);
    WriteFile("DISC/course01/HOLE01/HOLE01.CMP", data);
    for (const DEMO_HOLE_PHOTO& p : photos) {
      char base[32];
      std::snprintf(base, sizeof base, "LOOSE/course01/HOLE01/01%04u", p.photo);
      WriteFile(std::string(base) + ".JPG", p.jpeg);
      WriteFile(std::string(base) + ".SKY", p.sky);
      WriteFile(std::string(base) + ".ZB", p.zb);
    }
  }
  void LoadDatabase(bool packed) {
    SysCourseDataSwitch = packed ? 1 : 0;
    MemFreeMemory(&database_);
    u16 count = 0;
    ASSERT_EQ(PhoLoadDatabase(1, &database_, &count), 0);
  }

  // Memory of another size (the cache's slot count follows it), and what lives in it anew.
  void Remake(u32 physical, u32 minimum) {
    PhoFreeCache();
    CldFree();
    PreShutdown();
    MemFreeMemory(&database_);
    MemRestore();
    PltSetPhysicalMemory(physical);
    ASSERT_EQ(MemInit(static_cast<i32>(minimum), 33554432), 0);
    PreInit();
    CldInit();
    PhoInitCache();
  }
  // Course 1, hole 1, on the disc at "DISC\\" and loose at "LOOSE\\".
  static void Places() {
    CfgClearCourseInstalled(1);
    CrsSetCourseNumber(1);
    CrsSetCurrentHole(1);
    PthSetPath(PTH_CD, "DISC\\");
    PthSetPath(PTH_COURSE_DATA, "LOOSE\\COURSE01\\");
    SysCourseDataSwitch = 1;
  }
  // After a fatal error (whose shutdown ended the memory manager and the prefetch list).
  void Restart() {
    PhoResetModule();
    PhoDatabaseResetModule();
    CldResetModule();
    PreResetModule();
    database_ = 0;
    if (!MemIsInitialised()) {
      MemResetModule();  // the blocks the fatal error left
      ASSERT_EQ(MemInit(17301504, 33554432), 0);
    }
    Places();
    PreInit();
    CldInit();
    PhoInitCache();
  }
  // Time passes on the clock the cache stamps its slots with.
  static void Later() {
    PltClockAdvance(10);
    WinAdvanceClock();
  }
  static PHOTO_KEY Key(u16 photo) { return PhoMakeKey(photo, 1, 1); }
  template <class T = u16>
  static std::vector<T> Bytes(MEMHANDLE block) {
    void* p = nullptr;
    if (!block || MemGetPointerFromID(block, &p) != 0) return {};
    const u32 size = MemGetSizeofMemoryBlock(block);
    return std::vector<T>(static_cast<T*>(p), static_cast<T*>(p) + size / sizeof(T));
  }
  std::string OpenCounts() {
    i16 handles, streams;
    FilGetOpenCounts(&handles, &streams);
    return std::to_string(handles) + "/" + std::to_string(streams);
  }

  MEMHANDLE database_ = 0;
};
