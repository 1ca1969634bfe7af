// The window classes the game registers at start-up, in their fixed order (see game.h).
#include "course/scene/shadow.h"
#include "game/aftershot.h"
#include "game/drop.h"
#include "game/game.h"
#include "game/playerpanels.h"
#include "game/playwindow.h"
#include "game/quickstart.h"
#include "game/handicap.h"
#include "game/leaderboard.h"
#include "game/scorecard.h"
#include "game/shotview.h"
#include "game/show.h"
#include "game/windows.h"
#include "gfx/toolkit/feedback.h"
#include "gfx/toolkit/textbitmap.h"
#include "screens/gamescreen.h"
#include "swing/wind.h"
#include "video/presentation.h"

namespace {
// Whose procedure a class has: built on the game floor, or the front end's (set through
// GamSetScreenClassProc, GamPendingClassProc while unset).
enum GAM_CLASS_OWNER : u8 { GAM_BUILT, GAM_SCREENS };

// One class as the table below states it. A GAM_SCREENS row has a null procedure, because its real
// one arrives at run time in gam_screen_procs; GamGetClassEntry brings the two together.
struct GAM_CLASS_ROW {
  u16 id, data_bytes;
  WINPROC procedure;  // the built one
  GAM_CLASS_OWNER owner;
};

// The row number is the class's place in the fixed order and also its index into gam_screen_procs,
// so it is not the class id: id 199 stands between 39 and 40. A class added here needs
// GAM_CLASS_COUNT raised with it. Too many rows fail to compile, but too few compile and leave
// rows of zeros at the end, which would be handed out as class 0.
const GAM_CLASS_ROW gam_classes[GAM_CLASS_COUNT] = {
    {27, 0, GamGolferWindowProc, GAM_BUILT},
    {28, 4, GamPictureWindowProc, GAM_BUILT},
    {30, 2, GamLabelWindowProc, GAM_BUILT},
    {33, 4, GamQuickStartButtonProc, GAM_BUILT},
    {34, 4, GamPracticeButtonProc, GAM_BUILT},
    {35, 4, GamPlayButtonProc, GAM_BUILT},
    {36, 4, GamMenuInfoButtonProc, GAM_BUILT},
    {37, 4, GamOptionsButtonProc, GAM_BUILT},
    {38, 4, GamHallOfFameButtonProc, GAM_BUILT},
    {39, 4, GamSavedGamesButtonProc, GAM_BUILT},
    {199, 4, QckDefaultsAnswerProc, GAM_BUILT},
    {201, 4, HcpNextPlayerButtonProc, GAM_BUILT},
    {40, 4, GamQuitButtonProc, GAM_BUILT},
    {41, 4, GamConfirmQuitButtonProc, GAM_BUILT},
    {187, 4, nullptr, GAM_SCREENS},  // MnuMainMenuScreenProc
    {194, 4, PnlGameScreenProc, GAM_BUILT},
    {186, 4, nullptr, GAM_SCREENS},  // MnuCourseSelectScreenProc
    {188, 4, nullptr, GAM_SCREENS},  // MnuPlayerMenuScreenProc
    {189, 4, nullptr, GAM_SCREENS},  // MnuPlayerCreateScreenProc
    {190, 4, nullptr, GAM_SCREENS},  // MnuMatchOptionsScreenProc
    {191, 4, nullptr, GAM_SCREENS},  // MnuPlayOptionsScreenProc
    {192, 4, nullptr, GAM_SCREENS},  // MnuScorecardScreenProc
    {193, 4, nullptr, GAM_SCREENS},  // MnuLeaderboardScreenProc
    {195, 4, nullptr, GAM_SCREENS},  // MnuSystemOptionsScreenProc
    {196, 4, nullptr, GAM_SCREENS},  // MnuHallOfFameScreenProc
    {197, 4, nullptr, GAM_SCREENS},  // MnuLessonsScreenProc
    {198, 4, nullptr, GAM_SCREENS},  // MnuSaveScreenProc
    {230, 4, nullptr, GAM_SCREENS},  // PnlAimPanelProc
    {83, 4, nullptr, GAM_SCREENS},   // PnlAimMarkerProc
    {81, 4, GamFlagTimerWindowProc, GAM_BUILT},
    {82, 4, GamViewWindowProc, GAM_BUILT},
    {44, 4, GamPlayWindowProc, GAM_BUILT},
    {50, 4, GamViewPanelButtonProc, GAM_BUILT},
    {45, 4, GamOptionsBoxProc, GAM_BUILT},
    {84, 4, nullptr, GAM_SCREENS},   // PnlToggleViewProc
    {87, 4, nullptr, GAM_SCREENS},   // PnlHandicapStrokesOkProc
    {231, 4, nullptr, GAM_SCREENS},  // PnlRecordSymbolProc
    {85, 0, nullptr, GAM_SCREENS},   // PnlClubButtonProc
    {46, 4, GamMulliganButtonProc, GAM_BUILT},
    {47, 4, GamPickUpButtonProc, GAM_BUILT},
    {55, 4, GamPenaltyButtonProc, GAM_BUILT},
    {56, 4, GamDropButtonProc, GAM_BUILT},
    {49, 4, GamSaveShotButtonProc, GAM_BUILT},
    {89, 4, GamScorecardButtonProc, GAM_BUILT},
    {135, 2, GamInfoTextProc, GAM_BUILT},
    {136, 4, nullptr, GAM_SCREENS},  // PnlCloseHoleYesProc
    {224, 2, nullptr, GAM_SCREENS},  // PnlPlanViewOptionProc
    {225, 2, nullptr, GAM_SCREENS},  // PnlGreenGridOptionProc
    {48, 4, GamNextShotButtonProc, GAM_BUILT},
    {51, 4, GamContinueButtonProc, GAM_BUILT},
    {88, 4, WinFeedbackBarProc, GAM_BUILT},
    {228, 4, nullptr, GAM_SCREENS},  // PnlAltViewGolferProc
    {204, 4, nullptr, GAM_SCREENS},  // PnlQuitConfirmYesProc
    {29, 4, QcbWindowProc, GAM_BUILT},
    {200, 4, QcbReplayButtonProc, GAM_BUILT},
    {62, 2, GopWeatherSliderProc, GAM_BUILT},
    {63, 2, GamCourseInfoProc, GAM_BUILT},
    {64, 4, GamCourseSelectNavProc, GAM_BUILT},
    {145, 4, GamPlayerMenuNavProc, GAM_BUILT},
    {146, 4, PlrNewPlayerButtonProc, GAM_BUILT},
    {147, 2, PlrEditModeButtonProc, GAM_BUILT},
    {148, 2, PlrDeleteModeButtonProc, GAM_BUILT},
    {149, 4, PlrEditDoneButtonProc, GAM_BUILT},
    {150, 4, PlrSwingTestButtonProc, GAM_BUILT},
    {151, 0, PlrClubBagButtonProc, GAM_BUILT},
    {166, 2, nullptr, GAM_SCREENS},  // MnuGolferListProc
    {179, 2, PlrDistanceSliderProc, GAM_BUILT},
    {223, 4, nullptr, GAM_SCREENS},  // MnuSkillHandicapYesProc
    {167, 4, nullptr, GAM_SCREENS},  // MnuDeletePlayerConfirmProc
    {168, 4, nullptr, GAM_SCREENS},  // MnuDeleteRoundConfirmProc
    {177, 2, nullptr, GAM_SCREENS},  // MnuPlayerListModeProc
    {173, 4, nullptr, GAM_SCREENS},  // MnuLoadGameNextBackProc
    {170, 2, nullptr, GAM_SCREENS},  // MnuSavedGameItemProc
    {169, 4, SccSaveGameButtonProc, GAM_BUILT},
    {174, 4, SccSaveRoundButtonProc, GAM_BUILT},
    {175, 4, nullptr, GAM_SCREENS},  // MnuSaveGameButtonProc
    {176, 4, nullptr, GAM_SCREENS},  // MnuSaveScreenBackProc
    {152, 4, nullptr, GAM_SCREENS},  // MnuMatchNextBackProc
    {153, 2, nullptr, GAM_SCREENS},  // MnuHoleSelectListProc
    {154, 2, nullptr, GAM_SCREENS},  // MnuMatchTypeListProc
    {155, 4, nullptr, GAM_SCREENS},  // MnuRandomHolesButtonProc
    {156, 2, nullptr, GAM_SCREENS},  // MnuHoleToggleProc
    {157, 2, nullptr, GAM_SCREENS},  // MnuRandomiseHolesProc
    {226, 2, nullptr, GAM_SCREENS},  // MnuHoleCountPanelProc
    {163, 4, nullptr, GAM_SCREENS},  // PnlSwingTestExitProc
    {164, 4, nullptr, GAM_SCREENS},  // PnlSwingTestSwingProc
    {165, 4, nullptr, GAM_SCREENS},  // PnlSwingTestPowerProc
    {158, 4, nullptr, GAM_SCREENS},  // MnuPlayNextBackProc
    {159, 2, nullptr, GAM_SCREENS},  // MnuTeesListProc
    {160, 4, nullptr, GAM_SCREENS},  // MnuSaveQuickstartButtonProc
    {161, 2, nullptr, GAM_SCREENS},  // MnuMulligansSpinProc
    {162, 2, nullptr, GAM_SCREENS},  // MnuGimmiesSpinProc
    {221, 2, nullptr, GAM_SCREENS},  // MnuPlayForHandicapsProc
    {222, 2, nullptr, GAM_SCREENS},  // MnuUseHandicapsProc
    {65, 2, nullptr, GAM_SCREENS},   // MnuHoleCountSpinProc
    {66, 0, nullptr, GAM_SCREENS},   // MnuHandedPictureProc
    {67, 2, nullptr, GAM_SCREENS},   // MnuShirtColourButtonProc
    {68, 2, WinSwatchProc, GAM_BUILT},
    {220, 2, nullptr, GAM_SCREENS},  // MnuPlayerNameEditProc
    {69, 2, nullptr, GAM_SCREENS},   // MnuGolferSexButtonProc
    {70, 2, nullptr, GAM_SCREENS},   // MnuHandedButtonProc
    {71, 2, nullptr, GAM_SCREENS},   // MnuPlayerToggle4Proc
    {73, 2, nullptr, GAM_SCREENS},   // MnuPlayerToggle3Proc
    {72, 2, nullptr, GAM_SCREENS},   // MnuSkillLevelButtonProc
    {141, 4, nullptr, GAM_SCREENS},  // PnlStanceToggleProc
    {142, 2, nullptr, GAM_SCREENS},  // PnlBallPositionProc
    {143, 2, nullptr, GAM_SCREENS},  // PnlTeeHeightProc
    {144, 4, nullptr, GAM_SCREENS},  // PnlStanceFeetProc
    {172, 4, SccContinueButtonProc, GAM_BUILT},
    {202, 4, SccQuitButtonProc, GAM_BUILT},
    {180, 4, SccNextHoleButtonProc, GAM_BUILT},
    {203, 4, SccEndRoundButtonProc, GAM_BUILT},
    {206, 4, LdbDoneButtonProc, GAM_BUILT},
    {208, 2, LdbViewToggleProc, GAM_BUILT},
    {209, 0, LdbRowPanelProc, GAM_BUILT},
    {205, 4, LdbSaveRoundButtonProc, GAM_BUILT},
    {184, 2, nullptr, GAM_SCREENS},  // MnuPlayerFileScrollProc
    {185, 2, nullptr, GAM_SCREENS},  // MnuSavedRoundScrollProc
    {181, 2, nullptr, GAM_SCREENS},  // MnuSavedPlayerListProc
    {182, 2, nullptr, GAM_SCREENS},  // MnuSavedRoundListProc
    {183, 2, nullptr, GAM_SCREENS},  // MnuPlayerRowProc
    {219, 4, nullptr, GAM_SCREENS},  // MnuAnimatedButtonProc
    {58, 4, nullptr, GAM_SCREENS},   // IntIntroWindowProc
    // The lessons, the hall of fame, the install screens and the plan view register here.
    {86, 2, GamChipToggleProc, GAM_BUILT},
    {213, 4, nullptr, GAM_SCREENS},  // MnuSysOptionsTabProc
    {214, 2, nullptr, GAM_SCREENS},  // MnuSysOptionToggleProc
    {215, 4, nullptr, GAM_SCREENS},  // MnuSysOptionsDoneProc
    {216, 4, nullptr, GAM_SCREENS},  // MnuCalibrateMouseButtonProc
    {217, 4, nullptr, GAM_SCREENS},  // MnuSoundTestButtonProc
    {218, 2, nullptr, GAM_SCREENS},  // MnuVolumeSliderProc
    {171, 4, ShdWindowProc, GAM_BUILT},
    {31, 4, GamVideoWindowProc, GAM_BUILT},
    {53, 4, WndIndicatorProc, GAM_BUILT},
    {DRP_CLASS_STEP, 4, DrpStepButtonProc, GAM_BUILT},
    {DRP_CLASS_BUTTON, 4, DrpWindowProc, GAM_BUILT},
};

// Runs parallel to gam_classes, one slot per row. As a static array it starts out all null, and
// null means that the front end has not set a procedure for that row. Slots of GAM_BUILT rows stay
// null, since GamSetScreenClassProc refuses them.
WINPROC gam_screen_procs[GAM_CLASS_COUNT];

// The base procedures of the screen classes whose own procedure builds on another; the rest
// take WinDefWindowProc.
struct GAM_BASE_CLASS {
  // Pairs a class id with the toolkit procedure that stands in for it. It is keyed by id and not
  // by row, so moving a class within gam_classes does not affect it.
  u16 id;
  WINPROC base;
};
// Class 58 is the only exception: until its own procedure is set it behaves as a bitmap window and
// not as a default one. A screen class whose procedure hands messages on to something other than
// WinDefWindowProc belongs here.
const GAM_BASE_CLASS gam_base_classes[] = {
    {58, WinBitmapProc},
};

// A plain search from the top, so the first row with the id wins. An unknown id gives
// GAM_CLASS_COUNT, one past the last row, and the caller must test for that before using the
// result as an index.
u16 GamFindRow(u16 class_id) {
  for (u16 row = 0; row < GAM_CLASS_COUNT; ++row)
    if (gam_classes[row].id == class_id) return row;
  return GAM_CLASS_COUNT;
}
}  // namespace

// Looks only at the base table and never at the procedures that were set, so the answer for a
// class is the same before and after the front end fills it in: WinBitmapProc for 58,
// WinDefWindowProc for 187 or for an id not in the table.
WINPROC GamPendingClassProc(u16 class_id) {
  for (const GAM_BASE_CLASS& c : gam_base_classes)
    if (c.id == class_id) return c.base;
  return WinDefWindowProc;
}

// Picks the procedure in three steps: the built one, then the front end's for a GAM_SCREENS row,
// then the base if there is still none. Row 0, class 27, gives GamGolferWindowProc; class 187
// gives WinDefWindowProc until its own is set. The row is not checked and must be below
// GAM_CLASS_COUNT.
GAM_CLASS_ENTRY GamGetClassEntry(u16 row) {
  const GAM_CLASS_ROW& c = gam_classes[row];
  WINPROC procedure = c.procedure;
  if (c.owner == GAM_SCREENS && gam_screen_procs[row]) procedure = gam_screen_procs[row];
  if (!procedure) procedure = GamPendingClassProc(c.id);
  // The entry is a copy made at this moment. A procedure set later shows up only when the entry is
  // asked for again, so the front end has to set its own before the classes are read for
  // registration.
  return {c.id, c.data_bytes, procedure};
}

// Answers 1 when the procedure was stored and 0 when it was refused. Class 187 is accepted, while
// 45, which is built here, and an id not in the table are both refused. Passing null for an
// accepted class brings its base procedure back.
u16 GamSetScreenClassProc(u16 class_id, WINPROC procedure) {
  const u16 row = GamFindRow(class_id);
  // The test for a missing row has to come first, because GAM_CLASS_COUNT is not a valid index and
  // the owner would be read past the end of the table.
  if (row == GAM_CLASS_COUNT || gam_classes[row].owner != GAM_SCREENS) return 0;
  gam_screen_procs[row] = procedure;
  return 1;
}
// Clears every slot, so each screen class falls back to GamPendingClassProc the next time its
// entry is read. The built classes are not affected, as their procedures are in the constant
// table.
void GamResetClassHooks() {
  for (WINPROC& procedure : gam_screen_procs) procedure = nullptr;
}
