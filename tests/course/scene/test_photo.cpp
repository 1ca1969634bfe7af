// The photo database and cache: slot reuse, grid twins, the grid decision, unknown photos and
// photos of the wrong size; the background load under the virtual clock against a waited load,
// packed and loose, its cancellation, a full prefetch list and a load evicted while it runs.
#include <functional>
#include <string>
#include <vector>

#include "core/error.h"
#include "core/files.h"
#include "core/maths.h"
#include "core/options.h"
#include "course/scene/loader.h"
#include "gfx/image.h"
#include "gfx/jpeg.h"
#include "photo_fixture.h"

namespace {
const u32 TICKS_PER_MS = 1193;

u16 Idle(u16, u32, u16) { return 0; }

struct Loaded {
  std::vector<u16> picture;
  std::vector<u8> depth;
};

class PhotoCacheTest : public PhotoTest {
 protected:
  // The photo made current with wait 1: its picture and depth buffer as cached.
  Loaded LoadWaiting(u16 photo) {
    MEMHANDLE image = 0;
    const PHOTO_KEY key = Key(photo);
    EXPECT_EQ(PhoMakeCurrent(&key, &image, 1), 0);
    return Cached(key);
  }
  Loaded Cached(PHOTO_KEY key) {
    const i16 slot = PhoFindSlot(key);
    if (slot < 0) return {};
    return {Bytes(PhoGetSlot(static_cast<u16>(slot))->image),
            Bytes<u8>(PhoGetSlot(static_cast<u16>(slot))->depth)};
  }
  // The photo loaded in the background with steps of `step_ms` on a clock that moves 1 ms a
  // read: the steps taken; each ends before its deadline.
  u32 LoadInSteps(u16 photo, u32 step_ms) {
    PltClockSetVirtual(TimGetTicks() / TICKS_PER_MS + 1, 1);
    MEMHANDLE image = 0;
    const PHOTO_KEY key = Key(photo);
    EXPECT_EQ(PhoMakeCurrent(&key, &image, 0), 0);
    const u16 item = PhoPrefetchHandle();
    EXPECT_NE(item, 0);
    u32 steps = 0;
    while (PreGetItemState(item) == PRE_ACTIVE && steps < 100000) {
      const u32 deadline = TimGetTicks() + step_ms * TICKS_PER_MS;
      PreService(deadline);
      EXPECT_LE(static_cast<i32>(TimGetTicks() - deadline), static_cast<i32>(TICKS_PER_MS) + 2)
          << "step " << steps;
      ++steps;
    }
    PreRemoveItem(item);
    PltClockSetVirtual(TimGetTicks() / TICKS_PER_MS + 1, 0);
    return steps;
  }
};

TEST_P(PhotoCacheTest, SlotsAreReusedByLeastRecentUse) {
  struct Case {
    u32 physical, minimum;
    u16 slots;
  } cases[] = {{64u << 20, 17301504, 5}, {10u << 20, 8912896, 2}};
  WritePhotos(MakePhotos(6));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.slots);
    Remake(c.physical, c.minimum);
    ASSERT_EQ(PhoGetSlotCount(), c.slots);
    LoadDatabase(true);
    std::vector<i16> slots;
    for (u16 p = 1; p <= c.slots + 1; ++p) {
      Later();
      LoadWaiting(p);
      slots.push_back(PhoFindSlot(Key(p)));
    }
    EXPECT_EQ(slots.back(), slots.front());
    EXPECT_EQ(PhoFindSlot(Key(1)), -1);
    EXPECT_EQ(PhoFindSlot(Key(2)), 1);
    // A touched photo is kept: photo 2 used again, so photo 3 goes next.
    Later();
    LoadWaiting(2);
    Later();
    LoadWaiting(1);
    EXPECT_EQ(PhoFindSlot(Key(1)), c.slots == 2 ? 0 : 2);
    EXPECT_NE(PhoFindSlot(Key(2)), -1);
  }
}

TEST_P(PhotoCacheTest, AGridKeyIsCopiedFromItsCachedTwinWithoutReadingFiles) {
  // A green behind the cameras, so that the grid leaves the copy as its twin.
  for (DEMO_FILE f : DemoPracticeGroundFiles()) {
    f.name.replace(4, 2, "01");
    if (f.name == "HOLE01.BRD")
      f.bytes = DemoEncodeAreaList(
          6, 12,
          {{1, 12, {{-5 * 65536, 100 * 65536}, {5 * 65536, 100 * 65536}, {0, 110 * 65536}}, {}}});
    WriteFile("DISC/course01/GENERAL/" + f.name, f.bytes);
  }
  HOLE_INFO hole{};
  ASSERT_NE(TerLoadGroundData(1, &hole), 0);
  const std::vector<DEMO_HOLE_PHOTO> photos = MakePhotos(2);
  WritePhotos(photos);
  LoadDatabase(true);
  const Loaded plain = LoadWaiting(2);
  // Any read of the files now fails.
  WriteFile("DISC/course01/HOLE01/HOLE01.CMP", "garbage");
  const PHOTO_KEY grid = Key(2) | PHO_GRID_FLAG;
  MEMHANDLE image = 0;
  ASSERT_EQ(PhoMakeCurrent(&grid, &image, 0), 0);
  EXPECT_EQ(PhoPrefetchHandle(), 0);
  const Loaded copy = Cached(grid);
  EXPECT_EQ(copy.picture, plain.picture);
  EXPECT_EQ(copy.depth, plain.depth);
  EXPECT_NE(image, PhoGetSlot(static_cast<u16>(PhoFindSlot(Key(2))))->image);
  // The grid's camera is in view 0 at once.
  EXPECT_EQ(CamGetView(0)->eye_z, photos[1].camera.eye_z);
  MemFreeMemory(&hole.ground_surface);
  MemFreeMemory(&hole.area_list);
}

TEST_P(PhotoCacheTest, TheGridFlagFollowsTheOptionAndTheDistanceToThePin) {
  // The practice ground's areas as hole 1's, with a green round (0, -225 m); the pin 60 m
  // short of it.
  for (DEMO_FILE f : DemoPracticeGroundFiles()) {
    f.name.replace(4, 2, "01");
    WriteFile("DISC/course01/GENERAL/" + f.name, f.bytes);
  }
  HOLE_INFO hole{};
  ASSERT_NE(TerLoadGroundData(1, &hole), 0);
  const i32 pin[3] = {0, 0, -165 * 65536};
  std::vector<DEMO_HOLE_PHOTO> photos = MakePhotos(4, 1);
  photos[0].camera = FixtureCamera(40 * 65536, pin[2]);
  photos[1].camera = FixtureCamera(0, pin[2] + 42 * 65536);
  photos[2].camera = FixtureCamera(-41 * 65536, pin[2]);
  photos[3].camera = FixtureCamera(0, -225 * 65536);
  WritePhotos(photos);
  LoadDatabase(true);
  CrsSetPinPosition(pin);
  struct Case {
    u16 option, photo;
    bool grid;
  } cases[] = {{0, 1, false}, {0, 2, false}, {0, 4, false}, {1, 1, true},
               {1, 2, false}, {1, 3, true},  {1, 4, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "option " << c.option << " photo " << c.photo);
    OptSetOption(OPT_GREEN_GRID, c.option);
    PHOTO_KEY key = Key(c.photo) | (c.grid ? 0u : u32{PHO_GRID_FLAG});
    PhoDecideGrid(&key);
    EXPECT_EQ((key & PHO_GRID_FLAG) != 0, c.grid);
    EXPECT_EQ(key & ~PHO_GRID_FLAG, Key(c.photo));
  }
  MemFreeMemory(&hole.ground_surface);
  MemFreeMemory(&hole.area_list);
}

TEST_P(PhotoCacheTest, UnknownPhotosAndPhotosOfAnotherSizeAreFatal) {
  std::vector<DEMO_HOLE_PHOTO> photos = MakePhotos(2);
  ASSERT_TRUE(DemoEncodeJpeg(DemoMakePhoto(320, 240, 4), 80, &photos[1].jpeg));
  WritePhotos(photos);
  struct Case {
    bool database;
    u16 photo;
    bool load;
    const char* text;
  } cases[] = {
      {true, 2, true, "Error initialising JPEG decompression"},
      {true, 7, false, "Unable to find photo offset from photo number!"},
      {false, 1, false, "Photo database not loaded, or memory corrupted!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Restart();
    if (c.database) LoadDatabase(true);
    const std::string text = FatalText([&] {
      if (c.load)
        LoadWaiting(c.photo);
      else
        PhoRecordIndex(c.photo);
    });
    EXPECT_NE(text.find(c.text), std::string::npos) << text;
  }
  Restart();
}

TEST_P(PhotoCacheTest, ABackgroundLoadInShortStepsGivesWhatAWaitedLoadGives) {
  WritePhotos(MakePhotos(2));
  for (bool packed : {true, false}) {
    SCOPED_TRACE(packed ? "packed" : "loose");
    LoadDatabase(packed);
    const Loaded waited = LoadWaiting(2);
    ASSERT_EQ(waited.picture.size(), 640u * 480u);
    ASSERT_FALSE(waited.depth.empty());
    PhoFreeCache();
    PhoInitCache();
    LoadDatabase(packed);
    const u32 steps = LoadInSteps(2, 14);  // a read of a new 8 KB stretch needs 10.5 ms
    EXPECT_GT(steps, 20u);
    const Loaded stepped = Cached(Key(2));
    EXPECT_TRUE(stepped.picture == waited.picture);
    EXPECT_EQ(stepped.depth, waited.depth);
    EXPECT_EQ(OpenCounts(), "0/0");
    EXPECT_EQ(PreGetItemCount(), 0);
    PhoFreeCache();
    PhoInitCache();
  }
}

TEST_P(PhotoCacheTest, TwentyPhotoChangesLeaveNoItemAndNoFileOpen) {
  WritePhotos(MakePhotos(6));
  LoadDatabase(true);
  for (u16 i = 0; i < 20; ++i) {
    const PHOTO_KEY key = Key(static_cast<u16>(i * 7 % 6 + 1));
    MEMHANDLE image = 0;
    ASSERT_EQ(PhoMakeCurrent(&key, &image, i % 2), 0);
    if (const u16 item = PhoPrefetchHandle()) {
      PreWaitForItem(item);
      PreRemoveItem(item);
    }
    ASSERT_NE(image, 0u);
    EXPECT_EQ(PhoSlotImage(&key, nullptr), image);
  }
  EXPECT_EQ(PreGetItemCount(), 0);
  EXPECT_EQ(OpenCounts(), "0/0");
}

TEST_P(PhotoCacheTest, ACancelledLoadClosesItsFileAndIsNotCached) {
  WritePhotos(MakePhotos(2));
  JpgBuildGammaTable(150);
  const std::vector<u8> gamma(JpgGetGammaTable(), JpgGetGammaTable() + 256);
  LoadDatabase(true);
  const Loaded expected = LoadWaiting(1);
  PhoFreeCache();
  PhoInitCache();
  LoadDatabase(true);
  PltClockSetVirtual(TimGetTicks() / TICKS_PER_MS + 1, 1);
  // Cancel points by phase, told apart by the blocks each phase adds: the strip decode's
  // buffer, the sky mask read and then painted in, the depth buffer read. A point is the first
  // step at which its block exists, plus some steps.
  const u16 ids[] = {MID_PEGG, MID_MAT2, MID_RDJPEG, MID_PHOTO, MID_DRMDATA};
  u32 before[5];
  for (int i = 0; i < 5; ++i) before[i] = MemCountBlocks(ids[i]);
  auto added = [&](int i) { return MemCountBlocks(ids[i]) > before[i]; };
  const struct {
    const char* phase;
    std::function<bool()> reached;
    u32 more_steps;
  } points[] = {
      {"start", [] { return true; }, 0},
      {"reading the picture", [] { return true; }, 3},
      {"decoding", [&] { return added(0); }, 2},
      {"reading the sky mask", [&] { return added(1); }, 0},
      {"painting the sky", [&] { return added(1); }, 4},
      {"reading the depth buffer", [&] { return added(3); }, 0},
  };
  for (const auto& point : points) {
    SCOPED_TRACE(point.phase);
    const PHOTO_KEY key = Key(1);
    MEMHANDLE image = 0;
    ASSERT_EQ(PhoMakeCurrent(&key, &image, 0), 0);
    const u16 item = PhoPrefetchHandle();
    u32 steps = 0;
    auto step = [&] {
      ++steps;
      PreService(TimGetTicks() + 40 * TICKS_PER_MS);
      return PreGetItemState(item) == PRE_ACTIVE && steps < 100000;
    };
    while (!point.reached() && step()) {
    }
    for (u32 s = 0; s < point.more_steps && step(); ++s) {
    }
    ASSERT_EQ(PreGetItemState(item), PRE_ACTIVE) << "the load ended before the cancel point";
    PreRemoveItem(item);
    EXPECT_FALSE(PhoLoadRunning());
    EXPECT_EQ(PhoFindSlot(key), -1);
    EXPECT_EQ(OpenCounts(), "0/0");
    EXPECT_EQ(PreGetItemCount(), 0);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(MemCountBlocks(ids[i]), before[i]) << ids[i];
  }
  PltClockSetVirtual(TimGetTicks() / TICKS_PER_MS + 1, 0);
  // The abandoned decodes left the decoder's settings alone.
  EXPECT_EQ(std::vector<u8>(JpgGetGammaTable(), JpgGetGammaTable() + 256), gamma);
  EXPECT_TRUE(LoadWaiting(1).picture == expected.picture);
}

TEST_P(PhotoCacheTest, AFullPrefetchListStillLoadsThePhoto) {
  WritePhotos(MakePhotos(2));
  LoadDatabase(true);
  const Loaded expected = LoadWaiting(1);
  PhoFreeCache();
  PhoInitCache();
  LoadDatabase(true);
  u16 ids[PRE_SLOTS];
  for (u16& id : ids) ASSERT_EQ(PreAddItem("OTHER", 'D', 5, Idle, &id), 0);
  const PHOTO_KEY key = Key(1);
  MEMHANDLE image = 0;
  ASSERT_EQ(PhoMakeCurrent(&key, &image, 0), 0);
  EXPECT_EQ(PhoPrefetchHandle(), 0);
  EXPECT_FALSE(PhoLoadRunning());
  EXPECT_TRUE(Cached(key).picture == expected.picture);
  EXPECT_EQ(Cached(key).depth, expected.depth);
  for (u16 id : ids) PreRemoveItem(id);
}

TEST_P(PhotoCacheTest, ARunningLoadEndsBeforeItsSlotIsTaken) {
  WritePhotos(MakePhotos(4, 2));
  Remake(10u << 20, 8912896);
  ASSERT_EQ(PhoGetSlotCount(), 2);
  LoadDatabase(true);
  const Loaded first = LoadWaiting(1);
  Later();
  const Loaded second = LoadWaiting(2);
  Later();
  PltClockSetVirtual(TimGetTicks() / TICKS_PER_MS + 1, 1);
  // Photo 3 (photo 1's picture) loads in the background into photo 1's slot; photo 2 is used
  // again, so photo 4 takes the slot photo 3 is being decoded into.
  MEMHANDLE image = 0;
  PHOTO_KEY key = Key(3);
  ASSERT_EQ(PhoMakeCurrent(&key, &image, 0), 0);
  const u16 item = PhoPrefetchHandle();
  PreService(TimGetTicks() + 6 * TICKS_PER_MS);
  ASSERT_EQ(PreGetItemState(item), PRE_ACTIVE);
  Later();
  key = Key(2);
  ASSERT_EQ(PhoMakeCurrent(&key, &image, 0), 0);
  Later();
  key = Key(4);
  ASSERT_EQ(PhoMakeCurrent(&key, &image, 0), 0);
  EXPECT_NE(PreGetItemState(item), PRE_ACTIVE);  // the first load ran to its end
  PreRemoveItem(item);
  const u16 second_item = PhoPrefetchHandle();
  PreWaitForItem(second_item);
  PreRemoveItem(second_item);
  EXPECT_EQ(PhoFindSlot(Key(3)), -1);
  EXPECT_TRUE(Cached(Key(4)).picture == second.picture);
  EXPECT_TRUE(Cached(Key(2)).picture == second.picture);
  key = Key(3);
  ASSERT_EQ(PhoMakeCurrent(&key, &image, 1), 0);
  EXPECT_TRUE(Cached(Key(3)).picture == first.picture);
  EXPECT_EQ(PreGetItemCount(), 0);
  PltClockSetVirtual(TimGetTicks() / TICKS_PER_MS + 1, 0);
}

}  // namespace

namespace {
u16 TeePhoto(u16* out) {
  *out = 1;
  return 0;
}

// Hole 1 of the quick installation through the program, from the pack and with "-j" from the
// loose files: the tee photo with its painted sky, the same picture either way.
TEST_P(PhotoCacheTest, TheInstallationsFirstHoleShowsItsTeePhoto) {
  const std::string root = VERDANT_DEMO_DATA;
  const DEMO_TARGET target{root + "/verdant", root + "/cd", true};
  ASSERT_TRUE(DemoMapDrives(target));
  CfgLoadSettings();
  static const CRS_HOOKS hooks = {nullptr, nullptr, nullptr, nullptr, TeePhoto, nullptr};
  CrsSetHooks(&hooks);
  OptSetOption(OPT_GREEN_GRID, 0);
  std::vector<u16> pictures[2];
  for (int packed = 1; packed >= 0; --packed) {
    SCOPED_TRACE(packed ? "packed" : "loose");
    BITMAP_INFO photo{};
    ASSERT_NO_FATAL_FAILURE(LoadInstalledHoleOne(packed != 0, &photo));
    EXPECT_EQ(photo.width, 640);
    EXPECT_EQ(photo.height, 480);
    PHOTO_KEY key = 0;
    PhoGetCurrentKey(&key);
    EXPECT_EQ(key, Key(1));
    pictures[packed] = Bytes(photo.pixels);
    CrsFreeHoleData();
  }
  EXPECT_EQ(pictures[0].size(), 640u * 480u);
  EXPECT_TRUE(pictures[0] == pictures[1]);
  MemFreeMemory(&database_);
}
INSTANTIATE_TEST_SUITE_P(Layouts, PhotoCacheTest, testing::Values(15u, 16u));
}  // namespace
