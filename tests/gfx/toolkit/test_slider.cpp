// Slider bars: building the parts, the steps of continuous and stepped sliders, the thumb's
// place, values and value tables, step counts, tracks no longer than the thumb, the parts'
// messages, a scripted drag of the thumb, and the fatal misuses. Also a test screen of every
// control of the module and its neighbours, written as a PNG for review.
#include <cstring>

#include "core/error.h"
#include "gfx/draw.h"
#include "gfx/toolkit/controls.h"
#include "gfx/toolkit/slider.h"
#include "gfx/toolkit/textbitmap.h"
#include "platform/surface.h"
#include "toolkit_fixture.h"
#include "tools/kit/formats/demo.h"
#include "tools/kit/pictures/pictures.h"

namespace toolkit_test {
namespace {
typedef std::vector<std::string> LINES;

// Style 0 art: arrows 16 x 16, the horizontal track tile 8 x 16, the vertical one 16 x 8; the
// thumbs written here are 20 long and 16 thick.
class SliderTest : public ToolkitTest {
 protected:
  void SetUp() override {
    ToolkitTest::SetUp();
    for (const char* name : {"SLDMKHZ1.TGA", "SLDMKHZ2.TGA"})
      WriteFile(std::string("DATA/") + name,
                DemoEncodeTga(DemoMakePicture(20, 16, 200, 180, 40), {false, false, false}));
    for (const char* name : {"SLDMKVT1.TGA", "SLDMKVT2.TGA"})
      WriteFile(std::string("DATA/") + name,
                DemoEncodeTga(DemoMakePicture(16, 20, 200, 180, 40), {false, false, false}));
  }

  // A slider window of class 14 at its final place, then its parts; a continuous one gets the
  // range 0..65535, so that its value is its position.
  u16 MakeSlider(i16 x, i16 y, u16 w, u16 h, u16 flags, u16 steps = 0, u16 position = 0,
                 u16 class_id = CLS_SLIDERBAR) {
    u16 slider = 0;
    EXPECT_EQ(WinCreateWindow(&slider, WinAllocWindowID(), class_id, WSTYLE_ENABLED, x, y, w, h,
                              WIN_ROOT, 0),
              0);
    EXPECT_EQ(WinCreateSliderBar(slider, flags, steps, position), 0);
    if (steps == 0) {
      WinSetSliderLimit(slider, 0, 0);
      WinSetSliderLimit(slider, 65535, 1);
    }
    return slider;
  }
  // A stepped slider with its table filled.
  u16 MakeStepped(const std::vector<u32>& values, u16 flags = 0) {
    u16 slider = MakeSlider(100, 200, 232, 0, flags, static_cast<u16>(values.size()));
    u16 steps = 0;
    MEMHANDLE table = 0;
    EXPECT_EQ(WinGetSliderSteps(slider, &steps, &table), 0);
    EXPECT_EQ(steps, values.size());
    EXPECT_EQ(MemGetSizeofMemoryBlock(table), 4 * values.size());
    void* p = nullptr;
    EXPECT_EQ(MemGetPointerFromID(table, &p), 0);
    std::memcpy(p, values.data(), 4 * values.size());
    return slider;
  }
  // The position of a continuous slider (its value over the range 0..65535), set through a
  // step count of 0.
  static void SetPosition(u16 slider, u16 position) { WinSetSliderStepCount(slider, 0, position); }
  static std::vector<i32> Rect(u16 window) {
    i16 x, y;
    u16 w, h;
    WinGetRect(window, &x, &y, &w, &h);
    return {x, y, w, h};
  }
  static i32 ThumbX(u16 slider) { return Rect(WinGetSliderPart(slider, SLD_PART_THUMB))[0]; }
  static i32 ThumbY(u16 slider) { return Rect(WinGetSliderPart(slider, SLD_PART_THUMB))[1]; }
};

TEST_F(SliderTest, PartsSitAtTheEndsAndAlongTheTrackInChildListOrder) {
  // Horizontal: 232 wide, of height 0 (it takes the arrow's).
  u16 h = MakeSlider(100, 200, 232, 0, 0);
  EXPECT_EQ(Rect(h), (std::vector<i32>{100, 200, 232, 16}));
  const u16 first = WinGetSliderPart(h, 0), second = WinGetSliderPart(h, 1),
            track = WinGetSliderPart(h, 2), thumb = WinGetSliderPart(h, 3);
  EXPECT_EQ(Rect(first), (std::vector<i32>{100, 200, 16, 16}));
  EXPECT_EQ(Rect(second), (std::vector<i32>{316, 200, 16, 16}));
  EXPECT_EQ(Rect(track), (std::vector<i32>{116, 200, 200, 16}));
  EXPECT_EQ(Rect(thumb), (std::vector<i32>{116, 200, 20, 16}));
  for (u16 n = 0; n < 4; ++n) EXPECT_EQ(WinGetChild(h, n), WinGetSliderPart(h, n));
  EXPECT_EQ(WinGetClassID(thumb), CLS_SLIDERTHUMB);
  EXPECT_EQ(WinTestStyle(track, WSTYLE_ENABLED), 0) << "the track is never hit";
  EXPECT_EQ(WinTestStyle(thumb, WSTYLE_ENABLED), 1);
  EXPECT_EQ(WinIsSliderHorizontal(h), 1);

  // Vertical: the first arrow at the bottom, the thumb at the bottom of the track at 0.
  u16 v = MakeSlider(50, 100, 0, 232, SLD_VERTICAL);
  EXPECT_EQ(Rect(v), (std::vector<i32>{50, 100, 16, 232}));
  EXPECT_EQ(Rect(WinGetSliderPart(v, 0)), (std::vector<i32>{50, 316, 16, 16}));
  EXPECT_EQ(Rect(WinGetSliderPart(v, 1)), (std::vector<i32>{50, 100, 16, 16}));
  EXPECT_EQ(Rect(WinGetSliderPart(v, 2)), (std::vector<i32>{50, 116, 16, 200}));
  EXPECT_EQ(Rect(WinGetSliderPart(v, 3)), (std::vector<i32>{50, 296, 16, 20}));
  EXPECT_EQ(WinIsSliderHorizontal(v), 0);

  struct {
    u16 slider, part, direction, second;
  } arrows[] = {{h, 0, WIN_ARROW_LEFT, 0},
                {h, 1, WIN_ARROW_RIGHT, 1},
                {v, 0, WIN_ARROW_DOWN, 0},
                {v, 1, WIN_ARROW_UP, 1}};
  for (const auto& a : arrows) {
    const u16 arrow = WinGetSliderPart(a.slider, a.part);
    EXPECT_EQ(WinGetArrowDirection(arrow), a.direction);
    EXPECT_EQ(WinIsSecondArrow(arrow), a.second);
    EXPECT_EQ(WinGetSliderArrowState(arrow), SLD_ARROW_NORMAL);
  }

  // Without thumb; art styles 2 and 3 draw with the second set.
  u16 bare = MakeSlider(100, 300, 232, 0, SLD_NO_THUMB | 3);
  EXPECT_EQ(WinGetSliderPart(bare, 3), 0);
  EXPECT_EQ(WinGetChildCount(bare), 3);
  EXPECT_EQ(WinGetSliderStyle(bare), 3);
  EXPECT_EQ(Rect(WinGetSliderPart(bare, 0)), (std::vector<i32>{100, 300, 20, 20}));
  EXPECT_EQ(Rect(WinGetSliderPart(bare, 2)), (std::vector<i32>{120, 300, 192, 20}));
  char name[13];
  WinThumbName(2 | SLD_VERTICAL, name);
  EXPECT_STREQ(name, "SLDMKVT2.TGA");

  // Destroying the slider takes its parts and blocks with it.
  const u16 windows = WinGetChildCount(WIN_ROOT);
  WinDestroyWindow(&h);
  EXPECT_EQ(WinGetChildCount(WIN_ROOT), windows);
  EXPECT_EQ(WinGetWindowRecord(thumb)->handle, 0);
}

TEST_F(SliderTest, ContinuousStepsAreTwoAndTenPixelsOfTheTrack) {
  u16 slider = MakeSlider(100, 200, 232, 0, 0);  // a track of 200
  struct CASE {
    u16 from, code, changed, to;
  } cases[] = {
      {0, CMD_SLIDER_INC, 1, 655},           {0, CMD_SLIDER_PAGEINC, 1, 3276},
      {1000, CMD_SLIDER_DEC, 1, 345},        {1000, CMD_SLIDER_PAGEDEC, 1, 0},
      {65000, CMD_SLIDER_INC, 1, 65535},     {65535, CMD_SLIDER_INC, 0, 65535},
      {65535, CMD_SLIDER_PAGEDEC, 1, 62259}, {0, CMD_SLIDER_DEC, 0, 0},
      {0, CMD_SLIDER_PAGEDEC, 0, 0},         {500, CMD_SETSTATE, 0, 500},
  };
  for (const CASE& c : cases) {
    SetPosition(slider, c.from);
    EXPECT_EQ(WinSendMessage(slider, MSG_COMMAND, c.code, 0), c.changed)
        << c.from << " by " << c.code;
    EXPECT_EQ(WinGetSliderValue(slider), c.to) << c.from << " by " << c.code;
  }
  // The step itself answers 1 for a code that is no step.
  EXPECT_EQ(WinStepSlider(slider, CMD_SETSTATE), 1);
}

TEST_F(SliderTest, SteppedStepsAreOneAndAQuarterOfTheCount) {
  struct CASE {
    u16 steps, from, code, changed, to;
  } cases[] = {
      {5, 0, CMD_SLIDER_PAGEINC, 1, 1},    {12, 0, CMD_SLIDER_PAGEINC, 1, 3},
      {12, 10, CMD_SLIDER_PAGEINC, 1, 11}, {12, 2, CMD_SLIDER_PAGEDEC, 1, 0},
      {5, 4, CMD_SLIDER_INC, 0, 4},        {5, 3, CMD_SLIDER_INC, 1, 4},
      {5, 0, CMD_SLIDER_DEC, 0, 0},        {3, 2, CMD_SLIDER_PAGEDEC, 1, 1},
      {1, 0, CMD_SLIDER_PAGEINC, 0, 0},
  };
  for (const CASE& c : cases) {
    std::vector<u32> values;
    for (u32 i = 0; i < c.steps; ++i) values.push_back(100 + i);
    u16 slider = MakeStepped(values);
    WinSetSliderValue(slider, 100 + c.from);
    EXPECT_EQ(WinSendMessage(slider, MSG_COMMAND, c.code, 0), c.changed)
        << c.steps << " steps from " << c.from << " by " << c.code;
    EXPECT_EQ(WinGetSliderValue(slider), 100 + c.to)
        << c.steps << " steps from " << c.from << " by " << c.code;
    WinDestroyWindow(&slider);
  }
}

TEST_F(SliderTest, TheThumbShowsThePositionAlongItsTravel) {
  u16 h = MakeSlider(100, 200, 232, 0, 0);
  u16 v = MakeSlider(50, 100, 0, 232, SLD_VERTICAL);
  for (auto [position, offset] : {std::pair<u16, i32>{0, 0}, {32767, 88}, {65535, 180}}) {
    SetPosition(h, position);
    EXPECT_EQ(ThumbX(h), 116 + offset) << position;
    EXPECT_EQ(ThumbY(h), 200);
    SetPosition(v, position);
    EXPECT_EQ(ThumbY(v), 116 + 180 - offset) << position;
    EXPECT_EQ(ThumbX(v), 50);
  }
  // Stepped: its share of the steps; a slider of one step at the end.
  u16 three = MakeStepped({1, 2, 3});
  for (auto [value, offset] : {std::pair<u32, i32>{1, 0}, {2, 90}, {3, 180}}) {
    WinSetSliderValue(three, value);
    EXPECT_EQ(ThumbX(three), 116 + offset) << value;
  }
  u16 one = MakeStepped({7});
  WinSetSliderValue(one, 0);
  EXPECT_EQ(ThumbX(one), 116 + 180);
}

TEST_F(SliderTest, ValuesFromTheTableOrAsAPercentage) {
  struct CASE {
    std::vector<u32> table;
    u32 value;
    u32 shown;  // the table entry the value selects
  } cases[] = {
      {{10, 20, 30}, 25, 30},
      {{30, 20, 10}, 25, 20},
      {{10, 20, 30}, 5, 10},
      {{10, 20, 30}, 99, 30},
      {{30, 20, 10}, 5, 10},
      {{30, 20, 10}, 99, 30},
      {{7}, 99, 7},
      // Compared as signed numbers: -1 is below 10.
      {{0xFFFFFFFFu, 10, 20}, 5, 10},
  };
  for (const CASE& c : cases) {
    u16 slider = MakeStepped(c.table);
    WinSetSliderValue(slider, c.value);
    EXPECT_EQ(WinGetSliderValue(slider), c.shown) << c.value;
    WinDestroyWindow(&slider);
  }

  u16 slider = MakeSlider(100, 200, 232, 0, 0);
  for (auto [value, position] :
       {std::pair<u32, u32>{0, 0}, {1, 655}, {50, 32767}, {100, 65535}, {150, 65535}}) {
    WinSetSliderValue(slider, value);
    EXPECT_EQ(WinGetSliderValue(slider), position) << value;
  }
  WinSetSliderLimit(slider, 0, 0);
  WinSetSliderLimit(slider, 100, 1);
  SetPosition(slider, 32767);
  EXPECT_EQ(WinGetSliderValue(slider), 49u);
  WinSetSliderLimit(slider, 1000, 0);
  WinSetSliderLimit(slider, 1100, 1);
  EXPECT_EQ(WinGetSliderValue(slider), 1049u);

  // Percentages: of the scale, or of the steps (at most the last).
  WinSetSliderLimit(slider, 0, 0);
  WinSetSliderLimit(slider, 65535, 1);
  WinSetSliderPercent(slider, 60);
  EXPECT_EQ(WinGetSliderValue(slider), 39321u);
  WinSetSliderPercent(slider, 101);
  EXPECT_EQ(WinGetSliderValue(slider), 65535u);
  u16 three = MakeStepped({1, 2, 3});
  for (auto [percent, shown] :
       {std::pair<u32, u32>{0, 1}, {60, 2}, {66, 2}, {67, 3}, {100, 3}, {250, 3}}) {
    WinSetSliderPercent(three, percent);
    EXPECT_EQ(WinGetSliderValue(three), shown) << percent;
  }
}

TEST_F(SliderTest, ChangingTheStepCountKeepsThePositionInsideTheNewTable) {
  struct CASE {
    u16 old_steps, steps, position, stored;
  } cases[] = {
      {5, 4, 7, 3}, {5, 0, 7, 65535},  // stepped to continuous: the top of the scale
      {5, 4, 2, 2}, {0, 4, 2, 2},
      {0, 4, 7, 3},  // continuous to stepped: clamped too, so no read beyond the table
      {0, 0, 7, 7},
  };
  for (const CASE& c : cases) {
    u16 slider = c.old_steps ? MakeStepped(std::vector<u32>(c.old_steps, 9))
                             : MakeSlider(100, 200, 232, 0, 0);
    EXPECT_EQ(WinSetSliderStepCount(slider, c.steps, c.position), 0);
    if (c.steps) {
      u16 steps;
      MEMHANDLE table;
      WinGetSliderSteps(slider, &steps, &table);
      EXPECT_EQ(steps, c.steps);
      std::vector<u32> values(c.steps, 1);
      void* p = nullptr;
      ASSERT_EQ(MemGetPointerFromID(table, &p), 0);
      ASSERT_EQ(MemGetSizeofMemoryBlock(table), 4u * c.steps);
      std::memcpy(values.data(), p, 4u * c.steps);
      EXPECT_EQ(values, std::vector<u32>(c.steps, 0)) << "a new zero-filled table";
      const u32 marked = 1234;
      std::memcpy(static_cast<u8*>(p) + 4 * c.stored, &marked, 4);
      EXPECT_EQ(WinGetSliderValue(slider), 1234u) << c.old_steps << " to " << c.steps;
    } else {
      WinSetSliderLimit(slider, 0, 0);
      WinSetSliderLimit(slider, 65535, 1);
      EXPECT_EQ(WinGetSliderValue(slider), c.stored) << c.old_steps << " to " << c.steps;
    }
    WinDestroyWindow(&slider);
  }
}

TEST_F(SliderTest, ATrackNoLongerThanTheThumbNeitherDividesByZeroNorWraps) {
  // Tracks of 0, 10 (shorter than the thumb) and 20 pixels (its length).
  for (u16 track : {0, 10, 20}) {
    u16 slider = MakeSlider(100, 200, static_cast<u16>(32 + track), 0, 0);
    EXPECT_EQ(Rect(WinGetSliderPart(slider, 2))[2], track);
    SetPosition(slider, 65535);
    EXPECT_EQ(ThumbX(slider), 116) << "track " << track;
    for (u16 code : {CMD_SLIDER_DEC, CMD_SLIDER_INC, CMD_SLIDER_PAGEDEC, CMD_SLIDER_PAGEINC}) {
      SetPosition(slider, 30000);
      EXPECT_EQ(WinStepSlider(slider, code), track ? 1 : 0) << "track " << track << " " << code;
      EXPECT_EQ(WinGetSliderValue(slider) == 30000, track == 0) << "track " << track;
    }
    WinDestroyWindow(&slider);
  }
  // A slider shorter than its arrows: a track of length 0, not 65535 and more.
  u16 slider = MakeSlider(100, 200, 20, 0, 0);
  EXPECT_EQ(Rect(WinGetSliderPart(slider, 2))[2], 0);
  u16 v = MakeSlider(100, 200, 16, 16, SLD_VERTICAL);
  EXPECT_EQ(Rect(WinGetSliderPart(v, 2))[3], 0);
  SetPosition(v, 0);
  EXPECT_EQ(ThumbY(v), 216);
}

// A slider class of the screen's that records the commands its slider sends and gets.
std::vector<std::string>& Commands() {
  static std::vector<std::string> lines;
  return lines;
}
i16 ScreenSliderProc(u16 window, u16 message, u16 wparam, u32 lparam) {
  i16 result = WinSliderBarProc(window, message, wparam, lparam);
  if (message == MSG_COMMAND)
    Commands().push_back("command " + std::to_string(wparam) + " answer " + std::to_string(result));
  return result;
}
enum : u16 { kScreenSlider = 120 };

TEST_F(SliderTest, ArrowsStepAndShowTheirStatesAndTheTrackPagesTowardsTheClick) {
  WinRegisterClass(kScreenSlider, 2, ScreenSliderProc);
  u16 h = MakeSlider(100, 200, 232, 0, 0, 0, 0, kScreenSlider);
  const u16 first = WinGetSliderPart(h, 0), second = WinGetSliderPart(h, 1);
  Commands().clear();
  SetPosition(h, 1000);
  EXPECT_EQ(WinSendMessage(second, MSG_LBUTTONDOWN, 0, 0), 0);
  EXPECT_EQ(WinGetSliderArrowState(second), SLD_ARROW_PRESSED);
  EXPECT_EQ(WinSendMessage(second, MSG_CLICK, 0, 0), 1);
  EXPECT_EQ(WinGetSliderArrowState(second), SLD_ARROW_NORMAL);
  EXPECT_EQ(WinGetSliderValue(h), 1655u);
  EXPECT_EQ(WinSendMessage(first, MSG_CLICK, 0, 0), 1);
  EXPECT_EQ(WinGetSliderValue(h), 1000u);
  WinSendMessage(first, MSG_LBUTTONDOWN, 0, 0);
  EXPECT_EQ(WinSendMessage(first, MSG_MOUSELEAVE, 0, 0), 1);
  EXPECT_EQ(WinGetSliderArrowState(first), SLD_ARROW_NORMAL);
  EXPECT_EQ(Commands(), (LINES{"command 6 answer 0", "command 15 answer 1", "command 14 answer 1",
                               "command 6 answer 0"}));

  // A disabled arrow shows its disabled look when its state is set.
  WinSendMessage(first, MSG_DISABLE, 0, 0);
  EXPECT_EQ(WinGetSliderArrowState(first), SLD_ARROW_NORMAL);
  WinSendMessage(first, MSG_COMMAND, CMD_SETSTATE, SLD_ARROW_NORMAL);
  EXPECT_EQ(WinGetSliderArrowState(first), SLD_ARROW_DISABLED);

  // A click on the bare track lands on the slider: a page towards it.
  SetPosition(h, 32767);  // the thumb at 204..223
  Commands().clear();
  EXPECT_EQ(WinSendMessage(h, MSG_CLICK, 0, WinPackPoint(204, 205)), 1);
  EXPECT_EQ(WinGetSliderValue(h), 32767u + 3276);
  EXPECT_EQ(WinSendMessage(h, MSG_CLICK, 0, WinPackPoint(203, 205)), 1);
  EXPECT_EQ(WinGetSliderValue(h), 32767u);
  EXPECT_EQ(Commands(), (LINES{"command 17 answer 1", "command 16 answer 1"}));

  // Vertical: above the thumb is up.
  u16 v = MakeSlider(50, 100, 0, 232, SLD_VERTICAL);
  EXPECT_EQ(WinSendMessage(v, MSG_CLICK, 0, WinPackPoint(55, 295)), 1);
  EXPECT_EQ(WinGetSliderValue(v), 3276u);
  EXPECT_EQ(WinSendMessage(v, MSG_CLICK, 0, WinPackPoint(55, ThumbY(v))), 1);
  EXPECT_EQ(WinGetSliderValue(v), 0u);

  // Without thumb the track does nothing.
  u16 bare = MakeSlider(100, 300, 232, 0, SLD_NO_THUMB);
  SetPosition(bare, 500);
  EXPECT_EQ(WinSendMessage(bare, MSG_CLICK, 0, WinPackPoint(300, 305)), 0);
  EXPECT_EQ(WinGetSliderValue(bare), 500u);

  // Style messages change the slider's own bit only.
  WinSendMessage(h, MSG_HIDE, 1, 0);
  EXPECT_EQ(WinIsShown(h), 0);
  EXPECT_EQ(WinIsShown(second), 1);
}

TEST_F(SliderTest, PartsPaintWholeTilesAndTheArrowFrameOfTheirState) {
  u16 slider = MakeSlider(100, 200, 32 + 20, 0, SLD_NO_THUMB);  // a track of 2.5 tiles
  ScrFillRect(0, 0, 0, 0, 640, 480);
  WinSendMessage(slider, MSG_PAINT, 0, 0);
  // The tile's groove runs along the middle rows: painted under whole tiles only.
  auto painted = [](i16 x, i16 y) {
    u16 p = 0, background = 0;
    ScrGrabRect(&p, x, y, 1, 1);
    ScrGrabRect(&background, 0, 0, 1, 1);
    return p != background;
  };
  const IMAGE_DESC* tile = WinGetTrackTile(0, 0);
  ASSERT_EQ(tile->width, 8);
  i16 groove = -1;
  for (i16 y = 200; y < 216 && groove < 0; ++y)
    if (painted(116, y)) groove = y;
  ASSERT_GE(groove, 0);
  for (i16 x = 116; x < 136; ++x) EXPECT_EQ(painted(x, groove), x < 132) << x;

  // The arrows: frame `state` of their strip.
  const BITMAP_INFO* strip = WinGetArrowStrip(0, WIN_ARROW_RIGHT);
  const u16 second = WinGetSliderPart(slider, 1);
  std::vector<u16> frames[3], shown(256);
  void* p = nullptr;
  ASSERT_EQ(MemGetPointerFromID(strip->pixels, &p), 0);
  for (u16 state = 0; state < 3; ++state) {
    ScrFillRect(0, 0, 0, 0, 640, 480);
    ScrDrawImageKeyed(static_cast<const u16*>(p) + state * 256, 400, 400, 16, 16);
    frames[state].resize(256);
    ScrGrabRect(frames[state].data(), 400, 400, 16, 16);
    WinSendMessage(second, MSG_COMMAND, CMD_SETSTATE, state);
    WinSendMessage(second, MSG_PAINT, 0, 0);
    ScrGrabRect(shown.data(), 136, 200, 16, 16);
    EXPECT_EQ(shown, frames[state]) << "state " << state;
  }
  EXPECT_NE(frames[0], frames[1]);
  EXPECT_NE(frames[1], frames[2]);
}

TEST_F(SliderTest, MisusesAreFatal) {
  u16 continuous = MakeSlider(100, 200, 232, 0, 0);
  u16 stepped = MakeStepped({1, 2});
  u16 plain = Make(30, 0, 0, 10, 10);
  EXPECT_EQ(FatalText([=] {
              u16 steps;
              MEMHANDLE table;
              WinGetSliderSteps(continuous, &steps, &table);
            }),
            "Error bad_window_handle");
  EXPECT_EQ(FatalText([=] { WinSetSliderLimit(stepped, 1, 0); }), "Error bad_window_handle");
  EXPECT_EQ(FatalText([=] { WinGetSliderValue(plain); }), "Error bad_window_handle");
  EXPECT_EQ(FatalText([=] { WinSetSliderValue(plain, 1); }), "Error bad_window_handle");
  EXPECT_EQ(FatalText([=] { WinCreateSliderBar(plain, 0, 0, 0); }), "Error bad_window_handle");
  EXPECT_EQ(FatalText([=] {
              u16 steps;
              MEMHANDLE table;
              WinGetSliderSteps(WinGetSliderPart(stepped, 0), &steps, &table);
            }),
            "Error bad_window_handle");
  EXPECT_EQ(FatalText([this] { MakeSlider(0, 0, 40, 20, SLD_VERTICAL); }),
            "The slider bar definition probably contradicts the creation");
}

// The thumb of the drag test records where the pointer and the thumb are at each held
// message, and the drop.
i16 RecordingThumbProc(u16 window, u16 message, u16 wparam, u32 lparam) {
  i16 result = WinSliderThumbProc(window, message, wparam, lparam);
  WIN_POINT at;
  WinGetPosition(window, &at);
  std::string line;
  if (message == MSG_LBUTTONDOWN) line = "down";
  if (message == MSG_LBUTTONHELD) line = "held";
  if (message == MSG_CLICK) line = "drop";
  if (!line.empty()) {
    line += At(lparam) + " thumb " + std::to_string(at.x) + "," + std::to_string(at.y);
    if (Commands().empty() || Commands().back() != line) Commands().push_back(line);
  }
  return result;
}

TEST_F(SliderTest, AScriptedDragConfinesThePointerToTheTravelAndSetsTheValueAtTheDrop) {
  WinRegisterClass(kScreenSlider, 2, ScreenSliderProc);
  WinRegisterClass(CLS_SLIDERTHUMB, 4, RecordingThumbProc);
  // The pointer starts at (320, 240), 4 pixels into the thumb; the drag goes to both ends of
  // the travel, then part of the way back, and the button comes up there.
  struct CASE {
    i16 x, y;
    u16 w, h, flags;
    const char* back;
    LINES lines;
    u32 value;
  } cases[] = {
      // The track runs from 316 to 515 on rows 232..247.
      {300,
       232,
       232,
       0,
       0,
       "400 move 90 0\n",
       {"down at 320,240 thumb 316,232", "held at 320,240 thumb 316,232",
        "held at 500,247 thumb 496,232", "held at 320,232 thumb 316,232",
        "held at 410,232 thumb 406,232", "command 18 answer 0", "drop at 410,232 thumb 404,232"},
       49},  // half way: position 32767
      // The track runs from 56 to 255 in columns 312..327; the thumb starts at its bottom and
      // the top is the far end, 70 % of the travel 54 pixels below it.
      {312,
       40,
       0,
       232,
       SLD_VERTICAL,
       "400 move 0 54\n",
       {"down at 320,240 thumb 312,236", "held at 320,240 thumb 312,236",
        "held at 327,240 thumb 312,236", "held at 312,60 thumb 312,56",
        "held at 312,114 thumb 312,110", "command 18 answer 0", "drop at 312,114 thumb 312,112"},
       69},  // position 45874
  };
  for (const CASE& c : cases) {
    u16 slider = MakeSlider(c.x, c.y, c.w, c.h, c.flags, 0, 0, kScreenSlider);
    WinSetSliderLimit(slider, 0, 100);
    WinSetSliderLimit(slider, 100, 1);
    InpSetMousePosition(320, 240);
    Commands().clear();
    RunMainLoop(std::string("100 button 1 down\n"
                            "200 move 1000 1000\n"     // the far right or the bottom
                            "300 move -2000 -2000\n")  // the far left or the top
                + c.back +
                "500 button 1 up\n"
                "600 move 1000 1000\n"  // free again: the whole screen
                "700 quit\n");
    EXPECT_EQ(Commands(), c.lines) << "flags " << c.flags;
    EXPECT_EQ(WinGetSliderValue(slider), c.value) << "flags " << c.flags;
    EXPECT_EQ(WinGetDraggedThumb(), 0);
    EXPECT_EQ(ScrIsCursorShown(), 1);
    u16 buttons;
    i16 x, y;
    InpReadMouse(&buttons, &x, &y);
    EXPECT_EQ(x, 640);
    EXPECT_EQ(y, 480);
    WinDestroyWindow(&slider);
    WinResetMainLoopModule();
  }
}

TEST_F(SliderTest, DroppingAStepSliderSnapsTheThumbToTheStep) {
  WinRegisterClass(kScreenSlider, 2, ScreenSliderProc);
  u16 slider = MakeStepped({0, 1, 2});
  const u16 thumb = WinGetSliderPart(slider, 3);
  WinSetSliderValue(slider, 0);
  // Grab the thumb at its left edge and drop it at 60 % of its travel (108 of 180).
  WinSendMessage(thumb, MSG_LBUTTONDOWN, 0, WinPackPoint(116, 205));
  EXPECT_EQ(ScrIsCursorShown(), 0);
  EXPECT_EQ(WinSendMessage(slider, MSG_LBUTTONHELD, thumb, WinPackPoint(116 + 108, 205)), 0);
  EXPECT_EQ(ThumbX(slider), 116 + 108);
  // Another slider made during the drag takes no part in it.
  u16 other = MakeSlider(100, 400, 232, 0, 0);
  EXPECT_EQ(WinSendMessage(other, MSG_LBUTTONHELD, 0, WinPackPoint(300, 405)), 1);
  EXPECT_EQ(WinGetDraggedThumb(), thumb);
  EXPECT_EQ(WinSendMessage(slider, MSG_CLICK, thumb, WinPackPoint(116 + 108, 205)), 0);
  EXPECT_EQ(WinGetSliderValue(slider), 1u);
  EXPECT_EQ(ThumbX(slider), 116 + 90) << "snapped to 50 %";
  EXPECT_EQ(WinGetDraggedThumb(), 0);

  // Without a drag, held and click on the slider go nowhere and to the track.
  EXPECT_EQ(WinSendMessage(slider, MSG_LBUTTONHELD, 0, 0), 1);
  EXPECT_EQ(WinSendMessage(thumb, MSG_CLICK, 0, 0), 0);
  EXPECT_EQ(WinGetSliderValue(slider), 1u);

  // A track with no travel: the drop keeps the position and still gives everything back.
  u16 stub = MakeSlider(100, 300, 52, 0, 0, 0, 0, kScreenSlider);
  SetPosition(stub, 1234);
  const u16 stub_thumb = WinGetSliderPart(stub, 3);
  Commands().clear();
  WinSendMessage(stub_thumb, MSG_LBUTTONDOWN, 0, WinPackPoint(120, 305));
  WinSendMessage(stub_thumb, MSG_CLICK, 0, WinPackPoint(120, 305));
  EXPECT_EQ(WinGetSliderValue(stub), 1234u);
  EXPECT_EQ(ScrIsCursorShown(), 1);
  EXPECT_EQ(Commands(), LINES{"command 18 answer 0"});
}
TEST_F(SliderTest, ATestScreenOfSlidersRadioButtonsRectanglesAndAField) {
  auto rect = [this](u16 parent, i16 x, i16 y, u16 w, u16 h, u16 style, u8 fill, u8 frame) {
    u16 r = Make(WinAllocWindowID(), x, y, w, h, parent, 0, CLS_RECT, 12);
    WinSetRectStyle(r, style, fill, frame);
    return r;
  };
  // The backdrop: a bevelled panel on a dark ground.
  u16 ground = rect(WIN_ROOT, 0, 0, 640, 480, RECT_FILLED, 13, 0);
  u16 panel = rect(ground, 20, 20, 600, 440, RECT_BEVELLED, 9, 52);

  // Sliders: continuous at a third and at the top, stepped (five steps, at step 3), the
  // second art style, a vertical one at its bottom and one at 75 %.
  u16 a = MakeSlider(60, 60, 300, 0, 0);
  WinSetSliderLimit(a, 0, 0);
  WinSetSliderLimit(a, 100, 1);
  WinSetSliderValue(a, 33);
  u16 b = MakeSlider(60, 90, 300, 0, 1);
  WinSetSliderValue(b, 100);
  u16 c = MakeSlider(60, 120, 300, 0, 0, 5);
  u16 steps;
  MEMHANDLE table;
  WinGetSliderSteps(c, &steps, &table);
  void* p = nullptr;
  ASSERT_EQ(MemGetPointerFromID(table, &p), 0);
  const u32 values[5] = {10, 20, 30, 40, 50};
  std::memcpy(p, values, sizeof values);
  WinSetSliderValue(c, 40);
  MakeSlider(400, 60, 0, 200, SLD_VERTICAL);
  u16 v2 = MakeSlider(440, 60, 0, 200, SLD_VERTICAL | 1);
  WinSetSliderValue(v2, 75);
  // A disabled arrow.
  WinSendMessage(WinGetSliderPart(b, 0), MSG_DISABLE, 0, 0);
  WinSendMessage(WinGetSliderPart(b, 0), MSG_COMMAND, CMD_SETSTATE, SLD_ARROW_NORMAL);
  WinSendMessage(WinGetSliderPart(b, 1), MSG_COMMAND, CMD_SETSTATE, SLD_ARROW_PRESSED);

  // Radio buttons: the seven looks, off above and on below, in a group.
  u16 group = Make(WinAllocWindowID(), 60, 170, 300, 80, panel, WSTYLE_ENABLED, CLS_GROUP, 7);
  for (u16 look = 0; look < 7; ++look) {
    for (u16 on = 0; on < 2; ++on) {
      u16 radio = Make(WinAllocWindowID(), static_cast<i16>(60 + 44 * look),
                       static_cast<i16>(170 + 40 * on), 0, 0, on ? panel : group, WSTYLE_ENABLED,
                       CLS_RADIOBUTTON, 0);
      WinSetRadioLook(radio, look);
      if (on) WinSendMessage(radio, MSG_CLICK, 0, 0);
    }
  }

  // Rectangles: filled and framed, frames of 1 and 4 pixels, bevelled, and a highlight
  // frame around the field.
  rect(panel, 60, 270, 80, 50, RECT_FILLED | RECT_FRAMED, 10, 1);
  rect(panel, 160, 270, 80, 50, RECT_FRAMED, 20, 0);
  rect(panel, 260, 270, 80, 50, RECT_FRAMED, 11, 4);
  rect(panel, 360, 270, 80, 50, RECT_FILLED | RECT_BEVELLED, 6, 48);
  rect(panel, 460, 270, 80, 50, RECT_BEVELLED, 25, 3);

  // A text field being edited, the caret after "Ardley", framed.
  u16 backing = rect(panel, 60, 350, 400, 40, RECT_FILLED, 4, 0);
  u16 frame = rect(panel, 0, 0, 1, 1, RECT_FRAMED, 1, 0);
  u16 field = Make(WinAllocWindowID(), 70, 358, 300, 24, backing, WSTYLE_ENABLED, CLS_TEXTENTRY, 0);
  ASSERT_EQ(WinSetTextString(field, "Ardl", TXT_TIGHT | TXT_FILLED), 0);
  WinSetTextColours(field, 1, 18);
  WinSetTextColour3(field, 20);
  WinSendMessage(frame, MSG_COMMAND, CMD_FRAME_WINDOW, field);
  WinSendMessage(field, MSG_CLICK, 0, 0);
  WinSendMessage(field, MSG_KEY, 'e', 0);
  WinSendMessage(field, MSG_KEY, 'y', 0);

  WinRedrawAll();
  ASSERT_TRUE(PltDumpFrame("toolkit_controls.png"));  // in the test's working folder
  char text[16];
  WinGetText(field, text, sizeof text);
  EXPECT_STREQ(text, "Ardley");
  EXPECT_EQ(WinGetEditCaret(), 6);
  EXPECT_EQ(WinGetSliderValue(a), 32u);  // 33 % is position 21626
  EXPECT_EQ(WinGetSliderValue(c), 40u);
}
}  // namespace
}  // namespace toolkit_test
