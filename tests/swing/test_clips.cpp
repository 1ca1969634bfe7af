// Swing clips loaded in the background: the reading and the building item serviced in slices
// against the one-shot build of the same clip, the time test of the frame stages on the virtual
// clock, the switch to the built clip, and cancelling and misuse leaving nothing open or held.
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/display.h"
#include "core/files.h"
#include "core/maths.h"
#include "core/memory.h"
#include "core/options.h"
#include "core/port.h"
#include "core/prefetch.h"
#include "course/provider.h"
#include "course/views.h"
#include "platform/clock.h"
#include "platform/surface.h"
#include "support.h"
#include "swing/animation.h"
#include "swing/catalogue.h"
#include "swing/clips.h"
#include "swing/rle.h"

namespace {
const u32 PUTT = 2, MISS_CLIP = 3;  // the quick set: DR000, IR000, PT000, then PT000's clips

std::string QuickSetFile(const std::string& name) {
  std::ifstream in(std::string(VERDANT_DEMO_DATA) + "/verdant/SWINGS/MPLR0001/" + name,
                   std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

struct PLAYER {
  u16 left, scale;
  f64 slope;
};
PLAYER player{0, 100, 0};
u16 Span(ANM_GOLFER_SPAN* out, u16) {
  *out = {320, 400, player.scale};
  return 0;
}
u16 Left() { return player.left; }
f64 Feet(const i32*, i32* depth, const SWING_IDENTITY*, u16) {
  *depth = -10 * 65536;
  return player.slope;
}

// A do-nothing item of another owner.
u16 OtherOwner(u16, u32, u16) { return 0; }

struct BUILT {
  u16 w, h, x, y;
  std::vector<std::vector<u16>> frames;
};

class ClipTest : public StartupTest {
 protected:
  void SetUp() override {
    StartupTest::SetUp();
    LoadSettings({"[Directories]", "SwingDataPath=C:\\SWINGS", "[Installed]", "Swings=M01"});
    for (const char* name : {"SWING.BIN", "PT000.S16", "PT000B1.S16", "PT000.SHD", "PT000B1.SHD"})
      WriteFile(std::string("SWINGS/MPLR0001/") + name, QuickSetFile(name));
    ASSERT_EQ(SwgLoadSwingInfo(1), 0);
    player = {0, 100, 0};
    UsePlayer();
    ASSERT_EQ(PrtCreateMainWindow(nullptr), 1u);
    PreInit();
    PltClockSetVirtual(1000, 0);
  }
  static void UsePlayer() {
    PrvEditPlayerProvider([](PRV_PLAYER_PROVIDER& p) {
      p.golfer_span = Span;
      p.is_left_handed = Left;
      p.ball_position = nullptr;
      p.stance_swing = nullptr;
    });
    AnmSetFeetPlacer(Feet);
  }
  static BUILT Current() {
    BUILT b;
    AnmGetFrameSize(&b.w, &b.h);
    AnmGetScreenPos(&b.x, &b.y);
    u16 frames = AnmGetSwingLength();
    for (u16 f = 0; f < frames; ++f) {
      u32 size = 0, used = 0;
      const u8* code = AnmGetFrameCode(f, &size);
      std::vector<u16> pixels(static_cast<size_t>(b.w) * b.h, DspColourKey);
      EXPECT_EQ(RleDecodeSprite(pixels.data(), static_cast<i16>(b.w), static_cast<i16>(b.h),
                                static_cast<i16>(b.w), code, code + size, &used),
                0);
      b.frames.push_back(pixels);
    }
    return b;
  }
  // Services the list in slices of `ms` milliseconds until the item is finished; the steps. (A
  // read that starts a new stretch of 8 KB needs 10.5 ms.)
  static u32 ServiceUntilFinished(u16 slot, u32 ms) {
    u32 steps = 0;
    while (PreGetItemState(slot) == PRE_ACTIVE && steps < 100000) {
      PreService(TimGetTicks() + static_cast<u32>(ms * 1193.0465));
      ++steps;
    }
    EXPECT_EQ(PreGetItemState(slot), PRE_FINISHED);
    return steps;
  }
  // Both items of the clip in the shot cycle's order, serviced in slices; the steps taken.
  static u32 LoadInBackground(u32 clip, u32 ms) {
    EXPECT_EQ(AnmPrefetchSwing(clip), 0);
    u16 slot = AnmGetPrefetchSlot();
    EXPECT_NE(slot, 0);
    u32 steps = ServiceUntilFinished(slot, ms);
    PreRemoveItem(slot);
    EXPECT_EQ(AnmPrefetchSwingBuild(clip), 0);
    slot = AnmGetPrefetchSlot();
    EXPECT_NE(slot, 0);
    steps += ServiceUntilFinished(slot, ms);
    PreRemoveItem(slot);
    return steps;
  }
  // Steps the module's item (its callback straight) until it reaches the stage.
  static void StepToStage(u16 slot, u16 stage) {
    const PREFETCH_SLOT* s = PreGetSlot(slot);
    ASSERT_NE(s, nullptr);
    for (int i = 0; i < 100 && AnmGetPrefetchStage() != stage; ++i)
      s->callback(PRE_OP_STEP, TimGetTicks() + 1193046u * 5, slot);
    ASSERT_EQ(AnmGetPrefetchStage(), stage);
  }
  static void OpenCounts(i16 out[2]) { FilGetOpenCounts(&out[0], &out[1]); }
};

TEST_F(ClipTest, TheBackgroundBuildGivesTheOneShotFramesAndKeepsTheBallRowShift) {
  OptSetOption(OPT_SLOPE_TILT, 1);
  OptSetOption(OPT_SHADOWS, 1);
  S16_HEADER film;
  const std::string clip_file = QuickSetFile("PT000B1.S16");
  ASSERT_GT(clip_file.size(), S16_HEADER_SIZE);
  RleParseHeader(reinterpret_cast<const u8*>(clip_file.data()), &film);
  const struct {
    u16 left, scale;
    f64 slope;
    u32 slice_ms;
  } cases[] = {{0, 100, 0, 16},   {1, 100, 0, 30},     {0, 70, 0, 18},
               {1, 130, 0.1, 25}, {0, 100, -0.15, 20}, {1, 80, 0.2, 40}};
  // Every read of the clock takes a millisecond: a slice holds some reads and frames.
  PltClockSetVirtual(1000, 1);
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "left " << c.left << " scale " << c.scale << " slope " << c.slope);
    player = {c.left, c.scale, c.slope};
    ASSERT_EQ(AnmLoadSwing(PUTT), 0);
    ASSERT_EQ(AnmLoadSwing(MISS_CLIP), 0);
    const BUILT one_shot = Current();
    ASSERT_EQ(AnmLoadSwing(PUTT), 0);
    const u32 steps = LoadInBackground(MISS_CLIP, c.slice_ms);
    EXPECT_GT(steps, 20u);  // many slices, not one
    i16 px, py;
    AnmGetPendingScreenPos(&px, &py);
    EXPECT_EQ(AnmGetRebuildFlag(), 0);
    AnmRefreshGolferMatte();
    const BUILT background = Current();
    EXPECT_EQ(AnmGetLoadedSwing(), MISS_CLIP);
    EXPECT_EQ(AnmIsExtraClipLoaded(), 1);
    EXPECT_EQ(background.w, one_shot.w);
    EXPECT_EQ(background.h, one_shot.h);
    ASSERT_EQ(background.frames.size(), one_shot.frames.size());
    for (size_t f = 0; f < one_shot.frames.size(); ++f)
      ASSERT_EQ(background.frames[f], one_shot.frames[f]) << "frame " << f;
    EXPECT_EQ(background.x, static_cast<u16>(px));
    EXPECT_EQ(background.y, static_cast<u16>(py));
    EXPECT_EQ(px, static_cast<i16>(one_shot.x));
    // The one-shot build shifts the ball row by k x (Sh x ball y / H) x 256 / W, the background
    // build by k x Sh x 256 / W.
    i32 shift = 0;
    if (c.slope != 0) {
      const i32 w = film.width, out_w = film.width * c.scale / 100;
      i32 sh = static_cast<i16>(out_w * (c.left ? c.slope : -c.slope));
      i32 k = w - film.ball_x;
      if (sh < 0) sh = -sh, k = film.ball_x;
      shift = ((k * sh * 256 / w + 128) >> 8) -
              ((k * (sh * film.ball_y / film.height) * 256 / w + 128) >> 8);
      EXPECT_GT(shift, 0);
    }
    EXPECT_EQ(py, static_cast<i16>(one_shot.y) - shift);
    // The clip's shadow is queued under the clip's name.
    bool shadow = false;
    for (u16 s = 1; s <= PRE_SLOTS; ++s)
      if (PreGetItemState(s) && std::strstr(PreGetSlot(s)->name, "PT000B1.SHD")) shadow = true;
    EXPECT_TRUE(shadow);
    for (u16 s = 1; s <= PRE_SLOTS; ++s) PreRemoveItem(s);
  }
}

TEST_F(ClipTest, AFilmWhoseBallLiesOnItsLastRowKeepsTheOneShotPlace) {
  OptSetOption(OPT_SLOPE_TILT, 1);
  // The clip with its ball moved to the last row: the two shifts agree.
  std::string clip = QuickSetFile("PT000B1.S16");
  ASSERT_GT(clip.size(), S16_HEADER_SIZE);
  S16_HEADER film;
  RleParseHeader(reinterpret_cast<const u8*>(clip.data()), &film);
  clip[20] = static_cast<char>(film.height & 0xFF);
  clip[21] = static_cast<char>(film.height >> 8);
  WriteFile("SWINGS/MPLR0001/PT000B1.S16", clip);
  for (u16 left : {0, 1}) {
    player = {left, 90, 0.12};
    ASSERT_EQ(AnmLoadSwing(PUTT), 0);
    ASSERT_EQ(AnmLoadSwing(MISS_CLIP), 0);
    const BUILT one_shot = Current();
    ASSERT_EQ(AnmLoadSwing(PUTT), 0);
    LoadInBackground(MISS_CLIP, 20);
    AnmRefreshGolferMatte();
    const BUILT background = Current();
    EXPECT_EQ(background.x, one_shot.x);
    EXPECT_EQ(background.y, one_shot.y);
    for (u16 s = 1; s <= PRE_SLOTS; ++s) PreRemoveItem(s);
  }
}

// The frame stage's time test: one frame when what is left after the first frame is not more
// than 1.1 times its cost, more when it is; the first frame whatever the deadline, also across
// the tick clock's wrap.
TEST_F(ClipTest, AFrameStepMakesItsFirstFrameAndMoreOnlyWhileTimeIsLeft) {
  const u32 step_ms = 10;
  // The clock's milliseconds at which the tick clock wraps.
  PltClockSetVirtual(1000000, 0);
  const u32 base_ms = 1000000 - static_cast<u32>(TimGetTicks() / 1193.0465 + 0.5);
  const u32 wrap_ms = base_ms + static_cast<u32>(4294967296.0 / 1193.0465);
  struct Case {
    const char* what;
    u32 clock_ms;     // the virtual clock at the step
    i64 after_first;  // deadline - the time after the first frame, in tenths of its cost...
    i64 plus_ticks;   // ... plus these ticks
    u32 frames;       // made by the step; 0: all that are left
    u32 clock_step_ms;
  } cases[] = {
      {"exactly 1.1 costs left", 5000, 10, 0, 1, step_ms},
      {"one tick more", 5000, 10, 1, 2, step_ms},
      {"past the deadline", 5000, -30, 0, 1, step_ms},
      {"no time passing, the deadline ahead", 5000, 0, 500000, 0, 0},
      {"no time passing, at the deadline", 5000, 0, 0, 1, 0},
      {"the deadline beyond the wrap", wrap_ms - 2, 0, 2000000, 0, 0},
      {"past a deadline before the wrap", wrap_ms + 2, 0, -2000000, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PltClockSetVirtual(1000, 0);
    ASSERT_EQ(AnmLoadSwing(PUTT), 0);
    ASSERT_EQ(AnmPrefetchSwing(MISS_CLIP), 0);
    u16 slot = AnmGetPrefetchSlot();
    PreWaitForItem(slot);
    PreRemoveItem(slot);
    ASSERT_EQ(AnmPrefetchSwingBuild(MISS_CLIP), 0);
    slot = AnmGetPrefetchSlot();
    ASSERT_NO_FATAL_FAILURE(StepToStage(slot, 10));
    // The ticks the step will read: at the clock, then one read later.
    PltClockSetVirtual(c.clock_ms, 0);
    const u32 noted = TimGetTicks();
    PltClockSetVirtual(c.clock_ms + c.clock_step_ms, 0);
    const u32 after_first = TimGetTicks();
    const i64 cost = static_cast<i64>(after_first - noted) * 11 / 10;
    const u32 deadline =
        static_cast<u32>(static_cast<i64>(after_first) + cost * c.after_first / 10 + c.plus_ticks);
    PltClockSetVirtual(c.clock_ms, c.clock_step_ms);
    PreGetSlot(slot)->callback(PRE_OP_STEP, deadline, slot);
    PltClockSetVirtual(c.clock_ms, 0);
    S16_HEADER film;
    const std::string clip = QuickSetFile("PT000B1.S16");
    RleParseHeader(reinterpret_cast<const u8*>(clip.data()), &film);
    EXPECT_EQ(AnmGetPrefetchFrame(), c.frames ? c.frames : u32{film.frame_count});
    AnmCancelPrefetch(slot);
  }
}

TEST_F(ClipTest, CancellingEitherItemClosesTheFileAndFreesWhatItHeld) {
  OptSetOption(OPT_SLOPE_TILT, 1);
  // (item, the stage at which it is cancelled, slope): the reading item when finished and while
  // reading; the building item while reading the index, with its buffers and in its frames.
  const struct {
    bool building;
    u16 stage;
    f64 slope;
  } cases[] = {{false, 2, 0}, {false, 1, 0}, {true, 1, 0},
               {true, 5, 0},  {true, 10, 0}, {true, 9, 0.1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << (c.building ? "building" : "reading") << " at stage " << c.stage);
    player.slope = c.slope;
    ASSERT_EQ(AnmLoadSwing(PUTT), 0);
    const u32 loaded_free = MemGetFreeMemory();
    i16 open[2], now[2];
    OpenCounts(open);
    ASSERT_EQ(AnmPrefetchSwing(MISS_CLIP), 0);
    u16 slot = AnmGetPrefetchSlot();
    if (c.building) {
      PreWaitForItem(slot);
      PreRemoveItem(slot);
      ASSERT_EQ(AnmPrefetchSwingBuild(MISS_CLIP), 0);
      slot = AnmGetPrefetchSlot();
    }
    if (c.stage == 2 && !c.building) {
      PreWaitForItem(slot);
    } else if (c.stage > 1 || c.building) {
      ASSERT_NO_FATAL_FAILURE(StepToStage(slot, c.stage));
    }
    AnmSetRebuildFlag(0);
    AnmCancelPrefetch(slot);
    EXPECT_EQ(PreGetItemCount(), 0);
    EXPECT_EQ(AnmGetPrefetchSlot(), 0);
    EXPECT_EQ(AnmIsPrefetchFileOpen(), 0);
    EXPECT_EQ(AnmGetRebuildFlag(), 1);
    OpenCounts(now);
    EXPECT_EQ(now[0], open[0]);
    EXPECT_EQ(now[1], open[1]);
    if (!c.building) {
      EXPECT_EQ(MemGetFreeMemory(), loaded_free);
    }
    // The swing read again holds what it held before.
    ASSERT_EQ(AnmLoadSwing(PUTT), 0);
    EXPECT_EQ(MemGetFreeMemory(), loaded_free);
  }
}

TEST_F(ClipTest, AFullListQueuesNothingAndTheRefreshChangesNothing) {
  ASSERT_EQ(AnmLoadSwing(PUTT), 0);
  const BUILT before = Current();
  const u32 loaded_free = MemGetFreeMemory();
  i16 open[2], now[2];
  OpenCounts(open);
  u16 others[PRE_SLOTS];
  for (u16& s : others) ASSERT_EQ(PreAddItem("OTHER", 'D', 255, OtherOwner, &s), 0);
  AnmSetRebuildFlag(0);
  EXPECT_EQ(AnmPrefetchSwing(MISS_CLIP), 0);
  EXPECT_EQ(AnmGetPrefetchSlot(), 0);
  EXPECT_EQ(AnmGetRebuildFlag(), 1);
  EXPECT_EQ(AnmPrefetchSwingBuild(MISS_CLIP), 0);
  EXPECT_EQ(AnmGetPrefetchSlot(), 0);
  AnmCancelPrefetch(AnmGetPrefetchSlot());
  EXPECT_EQ(PreGetItemCount(), PRE_SLOTS);
  OpenCounts(now);
  EXPECT_EQ(now[0], open[0]);
  EXPECT_EQ(MemGetFreeMemory(), loaded_free);
  AnmRefreshGolferMatte();
  const BUILT after = Current();
  EXPECT_EQ(after.w, before.w);
  EXPECT_EQ(after.h, before.h);
  EXPECT_EQ(after.x, before.x);
  EXPECT_EQ(after.y, before.y);
  EXPECT_EQ(after.frames, before.frames);
  EXPECT_EQ(AnmGetLoadedSwing(), PUTT);
  for (u16 s : others) PreRemoveItem(s);

  // A reading item finished, then a refused building item: the file is closed all the same.
  ASSERT_EQ(AnmPrefetchSwing(MISS_CLIP), 0);
  const u16 slot = AnmGetPrefetchSlot();
  PreWaitForItem(slot);
  PreRemoveItem(slot);
  EXPECT_EQ(AnmIsPrefetchFileOpen(), 1);
  for (u16& s : others) ASSERT_EQ(PreAddItem("OTHER", 'D', 255, OtherOwner, &s), 0);
  EXPECT_EQ(AnmPrefetchSwingBuild(MISS_CLIP), 0);
  EXPECT_EQ(AnmIsPrefetchFileOpen(), 0);
  OpenCounts(now);
  EXPECT_EQ(now[0], open[0]);
  EXPECT_EQ(MemGetFreeMemory(), loaded_free);
  for (u16 s : others) PreRemoveItem(s);
}

TEST_F(ClipTest, ABuildingItemWithoutItsReadingFinishesAtOnceAndTheSwingStillDraws) {
  DspRelease();
  PltSetPixelLayout(16);
  ASSERT_EQ(DspInit(1, 0), 1u);
  ASSERT_EQ(AnmLoadSwing(PUTT), 0);
  const BUILT before = Current();
  const u32 loaded_free = MemGetFreeMemory();
  EXPECT_EQ(AnmPrefetchSwingBuild(MISS_CLIP), 0);
  EXPECT_EQ(AnmGetPrefetchSlot(), 0);
  ASSERT_EQ(PreGetItemCount(), 1);
  EXPECT_EQ(PreGetItemState(1), PRE_FINISHED);
  PreRemoveItem(1);
  EXPECT_EQ(MemGetFreeMemory(), loaded_free);
  AnmRefreshGolferMatte();
  const BUILT after = Current();
  EXPECT_EQ(after.frames, before.frames);
  EXPECT_EQ(AnmGetLoadedSwing(), PUTT);
  MEMHANDLE background = 0;
  void* p = nullptr;
  ASSERT_EQ(MemAllocateMemory(640 * 480 * 2, &background, &p, MID_SWING, 0), 0);
  std::memset(p, 0, 640 * 480 * 2);
  AnmSetBackgroundImage(background);
  u16 frame = 99;
  EXPECT_EQ(AnmDrawFrameAtTime(0, &frame), 0);
  EXPECT_EQ(frame, 0);
  MemFreeMemory(&background);
}
}  // namespace
