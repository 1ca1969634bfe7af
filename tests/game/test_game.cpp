// The game's start-up and shutdown: the class registration in its order, the ball drawing
// blocks, the failing steps, the game screen's picture and the photo cache at shutdown; the
// game-flow accessors and what the floors below reach of them.
#include <map>
#include <string>
#include <vector>

#include "core/display.h"
#include "core/error.h"
#include "core/memory.h"
#include "core/port.h"
#include "core/settings.h"
#include "course/scene/ballview.h"
#include "course/scene/flag.h"
#include "course/scene/photo.h"
#include "course/scene/placement.h"
#include "course/scene/plan.h"
#include "course/scene/shadow.h"
#include "game/aftershot.h"
#include "game/drop.h"
#include "game/game.h"
#include "game/halloffame.h"
#include "game/handicap.h"
#include "game/leaderboard.h"
#include "game/options.h"
#include "game/playerpanels.h"
#include "game/playwindow.h"
#include "game/quickstart.h"
#include "game/scorecard.h"
#include "game/shotview.h"
#include "game/show.h"
#include "game/startup_seam.h"
#include "game/windows.h"
#include "gfx/screen.h"
#include "gfx/toolkit/feedback.h"
#include "gfx/toolkit/textbitmap.h"
#include "gfx/toolkit/window.h"
#include "gfx/toolkit/windowids.h"
#include "platform/surface.h"
#include "screens/aimpanel.h"
#include "screens/framework.h"
#include "screens/gamescreen.h"
#include "screens/intro.h"
#include "screens/ingameboxes.h"
#include "screens/matchoptions.h"
#include "screens/playercreate.h"
#include "screens/playermenu.h"
#include "screens/playoptions.h"
#include "screens/questionboxes.h"
#include "screens/savescreen.h"
#include "screens/swingtest.h"
#include "screens/sysoptions.h"
#include "support.h"
#include "swing/lie.h"
#include "swing/mouse.h"
#include "swing/wind.h"
#include "video/presentation.h"

namespace {
// The two marks go into the same list as real class ids, so they take the top of the u16 range,
// far above the ids in kClasses. NO_FAILURE is compared with a call index instead; a start asks
// for at most six blocks here, so 0xFFFF is not reached.
enum : u16 { LESSONS_MARK = 0xFFFF, INSTALL_MARK = 0xFFFE, NO_FAILURE = 0xFFFF };

struct REGISTRATION {
  u16 id, data_bytes;
  WINPROC procedure;
};
// Classes and marks share this one list in call order, which lets a test tell where the nested
// routines ran among the registrations.
std::vector<REGISTRATION> registrations;
std::vector<u32> allocated, freed;  // block sizes, in call order
// Free is handed a handle and no size, so Allocate notes each block's size here for Free to look
// up.
std::map<MEMHANDLE, u32> block_sizes;
std::vector<std::string> cache_calls;
u16 page_flipping = 0, folders_status = 0, flag_status = 0, sprite_status = 0;
// Counted from 0 and compared with the length of allocated before the request is added: 2 refuses
// the third request.
u16 failing_allocation = NO_FAILURE;  // the index of the allocation that fails

// The call is noted and then passed on, so the toolkit really holds the class and
// WinGetClassProcedure can be asked about it afterwards.
void RecordClass(u16 id, u16 data_bytes, WINPROC procedure) {
  registrations.push_back({id, data_bytes, procedure});
  WinRegisterClass(id, data_bytes, procedure);
}
u16 Allocate(u32 size, MEMHANDLE* handle, void** pointer, u8 id, u8 flags) {
  // The refused size is recorded as well. That shows the test which request was turned down, and
  // it moves the length past failing_allocation, so a later request would succeed. The handle and
  // pointer are left untouched.
  if (allocated.size() == failing_allocation) {
    allocated.push_back(size);
    return EC_NOT_ENOUGH_MEMORY;
  }
  allocated.push_back(size);
  const u16 status = MemAllocateMemory(size, handle, pointer, id, flags);
  // This has to follow the real allocation, because the handle used as the key is only filled in
  // by that call.
  block_sizes[*handle] = size;
  return status;
}
void Free(MEMHANDLE* handle) {
  // The size is looked up before the block goes, while the handle still names it. A handle that
  // did not come through Allocate would be listed with size 0, since the map creates a missing
  // entry, and would so fail the comparison with the expected list.
  freed.push_back(block_sizes[*handle]);
  MemFreeMemory(handle);
}
void ForgetImage(MEMHANDLE image) {
  // The handle's number becomes part of the text, so the shutdown test can check which image was
  // forgotten as well as the order of the two cache calls.
  cache_calls.push_back("forget " + std::to_string(image));
  PhoForgetImage(image);
}
void FreeCache() {
  cache_calls.push_back("free cache");
  PhoFreeCache();
}

// The entries are matched to the structure by position, so their order must follow its fields.
// Page flipping and the save folders are answered purely from the variables above. The flag and
// ball sprite steps run the real loaders when their status is 0, and a nonzero status is returned
// in place of the loader, which then does not run. The lambdas capture nothing, as the variables
// are at namespace level, so they convert to plain function pointers.
const GAM_STARTUP_SERVICES kRecordingServices = {
    RecordClass,
    [] { return page_flipping; },
    [] { return folders_status; },
    [] { return flag_status ? flag_status : FlgInit(); },
    [] { return sprite_status ? sprite_status : BspLoadBallSprite(); },
    Allocate,
    Free,
    ForgetImage,
    FreeCache};
// The last two hooks leave a mark in the registration list instead of doing any work; the first
// two stay unset.
const GAM_SCREEN_HOOKS kMarkingHooks = {nullptr, nullptr,
                                        [] {
                                          registrations.push_back({LESSONS_MARK, 0, nullptr});
                                        },
                                        [] {
                                          registrations.push_back({INSTALL_MARK, 0, nullptr});
                                        }};

// Used only for its address, which the tests compare with the procedure a class ended up with.
i16 RecordingProc(u16, u16, u16, u32) { return 7; }

// Brings up the main window, display, settings, memory manager and screen, then puts the recording
// services in place of the game's own. Each test calls the game's start-up routines itself, so
// what it finds in the lists is its own doing.
class GameStartTest : public StartupTest {
 protected:
  void SetUp() override {
    StartupTest::SetUp();
    WriteScreenData();
    WriteToolkitData();
    ASSERT_EQ(PrtCreateMainWindow(nullptr), 1u);
    ASSERT_EQ(DspInit(1, 0), 1u);
    CfgLoadSettings();
    ASSERT_EQ(MemInit(17301504, 33554432), 0);
    ASSERT_EQ(ScrInit(), 0);
    // The recorders are namespace variables and outlive a fixture, so without this a test would
    // see the calls and the chosen failures of the one before it.
    registrations.clear();
    allocated.clear();
    freed.clear();
    block_sizes.clear();
    cache_calls.clear();
    page_flipping = folders_status = flag_status = sprite_status = 0;
    failing_allocation = NO_FAILURE;
    GamSetStartupServices(&kRecordingServices);
  }
  // Leaves out the two marks, so that entry i lines up with row i of kClasses even past the place
  // where the marks were pushed.
  std::vector<REGISTRATION> ClassRegistrations() const {
    std::vector<REGISTRATION> classes;
    for (const REGISTRATION& r : registrations)
      if (r.id != LESSONS_MARK && r.id != INSTALL_MARK) classes.push_back(r);
    return classes;
  }
};

// The registration list: class id and per-window data bytes, in order.
const struct {
  // The position of a row is part of the expectation: the first row, {27, 0}, says that class 27
  // is registered first and has no data bytes of its own per window.
  u16 id, data_bytes;
} kClasses[] = {
    {27, 0},  {28, 4},  {30, 2},  {33, 4},  {34, 4},  {35, 4},  {36, 4},  {37, 4},  {38, 4},
    {39, 4},  {199, 4}, {201, 4}, {40, 4},  {41, 4},  {187, 4}, {194, 4}, {186, 4}, {188, 4},
    {189, 4}, {190, 4}, {191, 4}, {192, 4}, {193, 4}, {195, 4}, {196, 4}, {197, 4}, {198, 4},
    {230, 4}, {83, 4},  {81, 4},  {82, 4},  {44, 4},  {50, 4},  {45, 4},  {84, 4},  {87, 4},
    {231, 4}, {85, 0},  {46, 4},  {47, 4},  {55, 4},  {56, 4},  {49, 4},  {89, 4},  {135, 2},
    {136, 4}, {224, 2}, {225, 2}, {48, 4},  {51, 4},  {88, 4},  {228, 4}, {204, 4}, {29, 4},
    {200, 4}, {62, 2},  {63, 2},  {64, 4},  {145, 4}, {146, 4}, {147, 2}, {148, 2}, {149, 4},
    {150, 4}, {151, 0}, {166, 2}, {179, 2}, {223, 4}, {167, 4}, {168, 4}, {177, 2}, {173, 4},
    {170, 2}, {169, 4}, {174, 4}, {175, 4}, {176, 4}, {152, 4}, {153, 2}, {154, 2}, {155, 4},
    {156, 2}, {157, 2}, {226, 2}, {163, 4}, {164, 4}, {165, 4}, {158, 4}, {159, 2}, {160, 4},
    {161, 2}, {162, 2}, {221, 2}, {222, 2}, {65, 2},  {66, 0},  {67, 2},  {68, 2},  {220, 2},
    {69, 2},  {70, 2},  {71, 2},  {73, 2},  {72, 2},  {141, 4}, {142, 2}, {143, 2}, {144, 4},
    {172, 4}, {202, 4}, {180, 4}, {203, 4}, {206, 4}, {208, 2}, {209, 0}, {205, 4}, {184, 2},
    {185, 2}, {181, 2}, {182, 2}, {183, 2}, {219, 4}, {58, 4},  {86, 2},  {213, 4}, {214, 2},
    {215, 4}, {216, 4}, {217, 4}, {218, 2}, {171, 4}, {31, 4},  {53, 4},  {59, 4},  {60, 4},
};
// The classes whose procedures exist; every other one gets its pending procedure.
const std::map<u16, WINPROC> kBuiltProcedures = {
    {30, GamLabelWindowProc},      {81, GamFlagTimerWindowProc},  {88, WinFeedbackBarProc},
    {68, WinSwatchProc},           {29, QcbWindowProc},           {200, QcbReplayButtonProc},
    {171, ShdWindowProc},          {53, WndIndicatorProc},        {59, DrpStepButtonProc},
    {60, DrpWindowProc},           {82, GamViewWindowProc},       {27, GamGolferWindowProc},
    {31, GamVideoWindowProc},      {50, GamViewPanelButtonProc},  {86, GamChipToggleProc},
    {135, GamInfoTextProc},        {40, GamQuitButtonProc},       {41, GamConfirmQuitButtonProc},
    {28, GamPictureWindowProc},    {44, GamPlayWindowProc},       {85, PnlClubButtonProc},
    {172, SccContinueButtonProc},  {206, LdbDoneButtonProc},      {45, GamOptionsBoxProc},
    {46, GamMulliganButtonProc},   {47, GamPickUpButtonProc},     {48, GamNextShotButtonProc},
    {49, GamSaveShotButtonProc},   {51, GamContinueButtonProc},   {55, GamPenaltyButtonProc},
    {56, GamDropButtonProc},       {89, GamScorecardButtonProc},  {194, PnlGameScreenProc},
    {83, PnlAimMarkerProc},        {33, GamQuickStartButtonProc}, {34, GamPracticeButtonProc},
    {35, GamPlayButtonProc},       {36, GamMenuInfoButtonProc},   {37, GamOptionsButtonProc},
    {38, GamHallOfFameButtonProc}, {39, GamSavedGamesButtonProc}, {199, QckDefaultsAnswerProc},
    {62, GopWeatherSliderProc},    {63, GamCourseInfoProc},       {64, GamCourseSelectNavProc},
    {145, GamPlayerMenuNavProc},   {186, MnuTopWindowProc},       {187, MnuTopWindowProc},
    {188, MnuTopWindowProc},       {189, MnuTopWindowProc},       {190, MnuTopWindowProc},
    {191, MnuTopWindowProc},       {192, MnuTopWindowProc},       {193, MnuTopWindowProc},
    {195, MnuTopWindowProc},       {196, MnuTopWindowProc},       {197, MnuTopWindowProc},
    {198, MnuTopWindowProc},       {169, SccSaveGameButtonProc},  {174, SccSaveRoundButtonProc},
    {180, SccNextHoleButtonProc},  {202, SccQuitButtonProc},      {203, SccEndRoundButtonProc},
    {205, LdbSaveRoundButtonProc}, {208, LdbViewToggleProc},      {209, LdbRowPanelProc},
    {201, HcpNextPlayerButtonProc}, {84, PnlToggleViewProc},      {228, PnlAltViewGolferProc},
    {231, PnlRecordSymbolProc},    {87, PnlHandicapStrokesOkProc}, {136, PnlCloseHoleYesProc},
    {204, PnlQuitConfirmYesProc},   {230, PnlAimPanelProc},       {141, PnlStanceToggleProc},
    {142, PnlBallPositionProc},     {143, PnlTeeHeightProc},      {144, PnlStanceFeetProc},
    {224, PnlPlanViewOptionProc},   {225, PnlGreenGridOptionProc},
    {146, PlrNewPlayerButtonProc}, {147, PlrEditModeButtonProc},  {148, PlrDeleteModeButtonProc},
    {149, PlrEditDoneButtonProc},  {150, PlrSwingTestButtonProc}, {151, PlrClubBagButtonProc},
    {179, PlrDistanceSliderProc},
    {152, MnuMatchNextBackProc},   {153, MnuHoleSelectListProc},  {154, MnuMatchTypeListProc},
    {155, MnuRandomHolesButtonProc}, {156, MnuHoleToggleProc},    {157, MnuRandomiseHolesProc},
    {65, MnuHoleCountSpinProc},    {226, MnuHoleCountPanelProc},  {158, MnuPlayNextBackProc},
    {159, MnuTeesListProc},        {160, MnuSaveQuickstartButtonProc}, {161, MnuSpinnerProc},
    {162, MnuSpinnerProc},         {221, MnuPlayForHandicapsProc}, {222, MnuUseHandicapsProc},
    {170, MnuSavedGameItemProc},   {173, MnuLoadGameNextBackProc}, {175, MnuSaveGameButtonProc},
    {176, MnuSaveScreenBackProc},  {58, IntIntroWindowProc},
    {177, MnuPlayerListModeProc},  {183, MnuPlayerRowProc},       {181, MnuSavedPlayerListProc},
    {182, MnuSavedRoundListProc},  {184, MnuPlayerFileScrollProc}, {185, MnuSavedRoundScrollProc},
    {219, MnuAnimatedButtonProc},  {167, MnuDeletePlayerConfirmProc},
    {168, MnuDeleteRoundConfirmProc}, {66, MnuHandedPictureProc}, {67, MnuShirtColourButtonProc},
    {69, MnuGolferSexButtonProc},  {70, MnuHandedButtonProc},    {71, MnuPlayerToggle4Proc},
    {72, MnuSkillLevelButtonProc}, {73, MnuPlayerToggle3Proc},   {166, MnuGolferListProc},
    {220, MnuPlayerNameEditProc},  {223, MnuSkillHandicapYesProc},
    {163, PnlSwingTestExitProc},   {164, PnlSwingTestSwingProc},  {165, PnlSwingTestPowerProc},
    {213, MnuSysOptionsTabProc},   {214, MnuSysOptionToggleProc}, {215, MnuSysOptionsDoneProc},
    {216, MnuCalibrateMouseButtonProc}, {217, MnuSoundTestButtonProc},
    {218, MnuVolumeSliderProc},
};

TEST_F(GameStartTest, RegistersTheListInOrderWithTheNestedRoutinesAfterThe123rd) {
  ASSERT_EQ(WinStartup(), 0);
  // The toolkit and its root window are up before the classes are registered, and the hooks are
  // set before that call so that it finds them.
  WinCreateRootWindow(GAM_ROOT_CHILD_SLOTS);
  GamSetScreenHooks(&kMarkingHooks);
  GamRegisterClasses();

  const u16 count = sizeof kClasses / sizeof kClasses[0];
  // Pins the length of the table itself, so a row lost or added by mistake is reported here rather
  // than as a run of shifted mismatches.
  ASSERT_EQ(count, 135);
  ASSERT_EQ(registrations.size(), count + 2u);
  // The first 123 classes take entries 0 to 122, ending with class 58. The marks are entries 123
  // and 124, and the remaining 12 classes, from 86 on, take 125 to 136, which makes 137 in all.
  EXPECT_EQ(registrations[123].id, LESSONS_MARK);
  EXPECT_EQ(registrations[124].id, INSTALL_MARK);
  const std::vector<REGISTRATION> classes = ClassRegistrations();
  std::map<u16, int> seen;
  for (u16 i = 0; i < count; ++i) {
    SCOPED_TRACE("row " + std::to_string(i) + ", class " + std::to_string(kClasses[i].id));
    EXPECT_EQ(classes[i].id, kClasses[i].id);
    EXPECT_EQ(classes[i].data_bytes, kClasses[i].data_bytes);
    const auto built = kBuiltProcedures.find(kClasses[i].id);
    // A class without an entry in kBuiltProcedures must carry the pending procedure made for its
    // own id, so building a new procedure means adding it to that map.
    EXPECT_EQ(classes[i].procedure, built != kBuiltProcedures.end()
                                        ? built->second
                                        : GamPendingClassProc(kClasses[i].id));
    // The count is raised as it is checked, so a second appearance of an id gives 2 and fails on
    // that row.
    EXPECT_EQ(++seen[kClasses[i].id], 1) << "registered twice";
  }
  // The nested routines' classes are their own: the plan view's and the hall of fame's among
  // them.
  EXPECT_EQ(seen.count(CLS_PLANVIEW), 0u);
  // The class is known to the toolkit though RecordClass did not see it: the recorded list is
  // fully accounted for by the 135 rows and two marks.
  EXPECT_EQ(WinGetClassProcedure(CLS_PLANVIEW), PlnWindowProc);
  const REGISTRATION hall_of_fame[] = {
      {HOF_CLS_BUTTON, 4, HofNavButtonProc},
      {HOF_CLS_PICTURE_BUTTON, 4, HofScrollButtonProc},
      {HOF_CLS_LIST_ROW, 2, HofListRowProc},
      {HOF_CLS_SHOT_SCROLL, 2, HofShotScrollProc},
      {HOF_CLS_PLAYER_SCROLL, 2, HofPlayerScrollProc},
      {HOF_CLS_DELETE_YES, 4, HofDeleteShotButtonProc},
  };
  // The same pair of checks for each class: absent from the recorded list, yet registered with the
  // expected procedure and data size.
  for (const REGISTRATION& r : hall_of_fame) {
    EXPECT_EQ(seen.count(r.id), 0u) << r.id;
    EXPECT_EQ(WinGetClassProcedure(r.id), r.procedure) << r.id;
    EXPECT_EQ(WinGetClass(r.id)->data_bytes, r.data_bytes) << r.id;
  }
  // What the lower floors' windows rely on before any of them is made.
  for (auto [id, bytes] :
       {std::pair<u16, u16>{CLS_LABEL, 2}, {CLS_SWATCH, 2}, {CLS_FEEDBACKBAR, 4}})
    EXPECT_EQ(WinGetClass(id)->data_bytes, bytes) << id;
}

TEST_F(GameStartTest, AScreenClassTakesTheProcedureInstalledForItAndThePendingOneUnset) {
  const struct {
    u16 id;
    // 187, 230 and 58 take an installed procedure. 30 and 46 are in the registration list but are
    // refused, and 42 and 999 are not in the list at all.
    u16 accepted;
  } cases[] = {{187, 1}, {230, 1}, {58, 1}, {30, 0}, {46, 0}, {42, 0}, {999, 0}};
  // Installing comes before registration, since GamRegisterClasses is what hands the chosen
  // procedure to the toolkit.
  for (const auto& c : cases)
    EXPECT_EQ(GamSetScreenClassProc(c.id, RecordingProc), c.accepted) << c.id;
  ASSERT_EQ(WinStartup(), 0);
  WinCreateRootWindow(GAM_ROOT_CHILD_SLOTS);
  GamRegisterClasses();
  for (const auto& c : cases) {
    // Skips 999 alone; the toolkit is not asked about an id that high.
    if (c.id > 512) continue;
    EXPECT_EQ(WinGetClassProcedure(c.id) == RecordingProc, c.accepted == 1) << c.id;
  }
  // A null procedure withdraws the installed one. Registering again then replaces what the toolkit
  // held, so class 187 goes back to its pending procedure.
  GamSetScreenClassProc(187, nullptr);
  GamRegisterClasses();
  EXPECT_EQ(WinGetClassProcedure(187), GamPendingClassProc(187));
}

// One start and shutdown: the answers the services give, the status expected from GamInit, and the
// block sizes expected in call order.
struct START_CASE {
  const char* name;
  u16 page_flipping, folders_status, flag_status, sprite_status;
  bool game_screen;  // window 200 with a picture at shutdown
  u16 status;
  std::vector<u32> allocated, freed;
};
// Flipping pages adds a second pair of 72 and 2 to the four blocks.
const std::vector<u32> kFourBlocks = {36, 36, 72, 2}, kSixBlocks = {36, 36, 72, 2, 72, 2};
// Blocks are not freed in the order they were asked for: with flipping pages 36, 36, 72, 2, 72, 2
// comes back as 36, 36, 72, 72, 2, 2. In the failing cases the step's own error is returned and
// both lists stay empty, because those steps come before the first block.
const START_CASE kStartCases[] = {
    {"OnePage", 0, 0, 0, 0, false, 0, kFourBlocks, {36, 36, 72, 2}},
    {"FlippingPages", 1, 0, 0, 0, false, 0, kSixBlocks, {36, 36, 72, 72, 2, 2}},
    {"WithTheGameScreen", 0, 0, 0, 0, true, 0, kFourBlocks, {36, 36, 72, 2}},
    {"NoSaveFolders", 0, EC_SAVE_DIRS, 0, 0, false, EC_SAVE_DIRS, {}, {}},
    {"NoFlag", 0, 0, EC_FONT_LOAD, 0, false, EC_FONT_LOAD, {}, {}},
    {"NoBallSprite", 0, 0, 0, EC_BAD_SPRITE_FRAME, false, EC_BAD_SPRITE_FRAME, {}, {}},
};

class GameStartCaseTest : public GameStartTest, public ::testing::WithParamInterface<START_CASE> {};

TEST_P(GameStartCaseTest, StartsAndShutsDownOnce) {
  const START_CASE& c = GetParam();
  page_flipping = c.page_flipping;
  folders_status = c.folders_status;
  flag_status = c.flag_status;
  sprite_status = c.sprite_status;
  // A speed other than the 10 expected below, so that reading 10 proves the start changed it.
  CfgSetCDROMSpeed(4);

  const u32 services_before = ServiceStreamCount();
  EXPECT_EQ(GamInit(), c.status);
  EXPECT_EQ(allocated, c.allocated);
  if (c.status == 0) {
    // Around the intro, after the photo cache, the CD-ROM speed and the temporary files.
    EXPECT_GE(ServiceStreamCount() - services_before, 5u);
    EXPECT_EQ(MemCountBlocks(GAM_BALL_DRAWING_ID), c.allocated.size());
    EXPECT_EQ(GamIsPageFlipping(), c.page_flipping);
    EXPECT_EQ(CfgGetCDROMSpeed(), 10u);
  }
  MEMHANDLE screen_pixels = 0;
  // The handle of the picture is read now because the window is gone after the shutdown. Without a
  // game screen it stays 0, and the shutdown is still expected to make the call, as "forget 0".
  if (c.game_screen) {
    u16 screen = 0;
    ASSERT_EQ(WinCreateWindow(&screen, WID_GAMESCREEN, 194, 0, 0, 0, 640, 480, WIN_ROOT, 2), 0);
    WinSetBitmapFromFile(screen, 0, "FLAGTOP.P24", 0);
    ASSERT_EQ(WinGetBitmapPixels(screen, &screen_pixels), 0);
    ASSERT_NE(screen_pixels, 0);
  }

  GamShutdown();
  EXPECT_EQ(freed, c.freed);
  if (c.status == 0) {
    EXPECT_EQ(MemCountBlocks(GAM_BALL_DRAWING_ID), 0);
    EXPECT_EQ(WinGetWindowProcedure(WIN_ROOT), nullptr) << "the root is destroyed";
    // The game screen's picture is forgotten by the cache before the cache goes.
    EXPECT_EQ(cache_calls,
              (std::vector<std::string>{"forget " + std::to_string(screen_pixels), "free cache"}));
  } else {
    // After a failed start the shutdown must not touch the photo cache.
    EXPECT_TRUE(cache_calls.empty());
  }
  // Once only.
  GamShutdown();
  // The lists must be just as the first shutdown left them: a repeated free or cache call would
  // lengthen one of them.
  EXPECT_EQ(freed, c.freed);
  EXPECT_EQ(cache_calls.size(), c.status == 0 ? 2u : 0u);
}
INSTANTIATE_TEST_SUITE_P(Steps, GameStartCaseTest, ::testing::ValuesIn(kStartCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A refused ball block ends the program with the memory manager's error; no block after it is
// asked for.
TEST_F(GameStartTest, ARefusedBallBlockIsFatal) {
  // With flipping pages six blocks would be wanted, so stopping at the third leaves three requests
  // that must not appear.
  page_flipping = 1;
  failing_allocation = 2;
  // rfind with position 0 matches only at the start of the text, so whatever follows these words
  // is left open.
  EXPECT_EQ(FatalText([] { GamInit(); }).rfind("Insufficient_memory to run the game", 0), 0u);
  // The last 72 is the refused request itself, which Allocate records before returning the error.
  EXPECT_EQ(allocated, (std::vector<u32>{36, 36, 72}));
}

TEST_F(GameStartTest, ShutdownBeforeAStartDoesNothingButClearTheScreen) {
  // A nonzero screen is set first, so the 0 read after the shutdown is its work and not a starting
  // value.
  MnuSetCurrentScreen(WID_GAMESCREEN);
  GamShutdown();
  EXPECT_EQ(MnuGetCurrentScreen(), 0);
  EXPECT_TRUE(freed.empty());
  EXPECT_TRUE(cache_calls.empty());
}

TEST_F(GameStartTest, FlowAccessorsAndWhatTheFloorsBelowReach) {
  for (u16 mode : {0, 1, 2, 3}) {
    // Cleared on each round, so the 1 read below must come from setting the mode, whichever mode
    // it is.
    GamSetAnnounceFlag(0);
    GamSetAfterShotMode(mode);
    EXPECT_EQ(GamIsNextShotMode(), mode == 1) << mode;
    EXPECT_EQ(GamGetAnnounceFlag(), 1) << mode;
  }
  for (u16 dragging : {0, 1}) {
    // The cursor starts hidden, so it shows afterwards only if ending the drag brought it back.
    // That happens when a drag was under way; with none, it stays hidden.
    ScrHideCursor();
    GamSetAimDragging(dragging);
    GamEndAimDragging();
    EXPECT_EQ(GamIsAimDragging(), 0);
    EXPECT_EQ(ScrIsCursorShown(), dragging) << dragging;
  }
  // Slot 3 is the last one. The write to slot 4 is dropped, and reading its round gives 0 rather
  // than the 9 passed in.
  GamSetMatchPlayer(3, GAM_PLAYER_RECORDED, 12);
  GamSetMatchPlayer(4, GAM_PLAYER_HUMAN, 9);  // past the table: nothing
  EXPECT_EQ(GamGetMatchPlayerKind(3), GAM_PLAYER_RECORDED);
  EXPECT_EQ(GamGetMatchPlayerRound(3), 12);
  EXPECT_EQ(GamGetMatchPlayerRound(4), 0);

  // The fixture installed the game's hooks as the process entry does.
  GamSetAimMarkerX(123);
  GopSetOption(GOP_WIND_SPEED, 42);
  // The values are set on the game's side and read back through the swing code, which reaches them
  // by the hooks; two different numbers show that the two paths are not crossed.
  EXPECT_EQ(MouAimMarkerX(), 123);
  EXPECT_EQ(MouShotGameOption(GOP_WIND_SPEED), 42);
}
}  // namespace
