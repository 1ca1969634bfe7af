// The game floor's services in the hooks of the floors below (see install.h).
#include "game/install.h"

#include "core/error.h"
#include "course/provider.h"
#include "course/scene/divot.h"
#include "course/scene/flag.h"
#include "course/scene/greengrid.h"
#include "course/scene/overlay.h"
#include "course/scene/plan.h"
#include "course/scene/shadow.h"
#include "course/sky.h"
#include "game/aftershot.h"
#include "game/commentary/commentary.h"
#include "game/commentary/facts.h"
#include "game/game.h"
#include "game/music.h"
#include "game/options.h"
#include "game/player.h"
#include "game/playwindow.h"
#include "game/scoring.h"
#include "game/shot.h"
#include "game/shotview.h"
#include "gfx/toolkit/feedback.h"
#include "gfx/toolkit/windowids.h"
#include "screens/aimpanel.h"
#include "screens/framework.h"
#include "screens/gamescreen.h"
#include "screens/ingameboxes.h"
#include "screens/install.h"
#include "screens/intro.h"
#include "screens/lessons/lessonmode.h"
#include "screens/lessons/lessonscreens.h"
#include "screens/matchoptions.h"
#include "screens/playermenu.h"
#include "screens/playoptions.h"
#include "screens/questionboxes.h"
#include "screens/savescreen.h"
#include "screens/swingtest.h"
#include "screens/sysoptions.h"
#include "swing/catalogue.h"
#include "swing/distances.h"
#include "swing/impact.h"
#include "swing/lie.h"
#include "swing/mouse.h"
#include "swing/objecthits.h"
#include "swing/shot.h"
#include "video/presentation.h"

namespace {
u16 GamGolferSpan(PRV_GOLFER_SPAN* out, u16 mode) {
  PLR_GOLFER_SPAN span;
  // On an error the status is passed on and out is left unwritten.
  if (u16 status = PlrGolferSpanForView(&span, mode)) return status;
  *out = {span.x, span.y, span.scale};
  return 0;
}
void GamBall(i32 out[3]) { PlrGetBallPositionOrZero(out); }
// The player provider's form takes one argument, so the second is fixed at 0 here. The swing and
// feedback hooks take PlrGetAttribute itself.
u16 GamAttribute(u16 attribute) { return PlrGetAttribute(attribute, 0); }
// Narrows the marker's x to the type of the swing's hook. The plan's table below uses
// GamGetAimMarkerX directly, so both read the marker through the same function.
i16 GamSwingAimMarkerX() { return static_cast<i16>(GamGetAimMarkerX()); }
// The cloud cover is the value of this weather option, passed on without scaling.
u16 GamCloudCover() { return GopGetOption(GOP_WEATHER_DRYNESS); }
// The shot clock offset modulo 2^32: the launch's update time as the physics keeps it.
void GamLaunchClockOffset(u32 time) { GamSetShotClockOffset(static_cast<i32>(time)); }
// The wait after a shot runs frames of the shot view that restart nothing.
void GamEffectsShotFrame(u32) { GamShotViewFrame(0); }
// The presentation's end asks for the pre-shot talk as a shot's preparation does.
void GamPresentationPreShotComment() { CmtPreShotComment(GAM_LONGEST_SPEECH_MS); }
// The commentary's hooks of the physics, whose forms are the physics' own.
void GamSpeakPending(u32 longest_ms) { CmtSpeakPending(longest_ms); }
void GamSolidsFact(u16 fact, i32 value) { CmtSetVariable(fact, value); }
// Turns the out parameter of PlrGetStanceWord into the return value the provider's table asks for.
u16 GamShotStanceWord() {
  u16 stance;
  PlrGetStanceWord(&stance);
  return stance;
}
}  // namespace

// Hands the functions of the game and screens to the floors below, which therefore need not
// include their headers. The tables are static so that the addresses passed on stay valid after
// the return. Their entries are matched by position only: two functions of the same type in the
// wrong order would still compile, so check a change against the declaration of the struct.
void GamInstallHooks() {
  ErrSetBallPositionHook(PlrGetBallPositionOrZero);
  static const FBB_PROVIDER feedback = {PlrGetClub, PlrGetAttribute, PlrIsScratchOrBetter,
                                        ClbPuttScale};
  WinSetFeedbackProvider(&feedback);
  // The same function also serves the feedback table above, so shot feedback and swing ask one
  // source for a player's attributes.
  SwgSetAttributeHook(PlrGetAttribute);
  // The ball, lie, club, stance and golfer's span all come from the current player's state. The
  // last two entries go the other way and let the course's code report facts and counts to the
  // commentary.
  static const PRV_PLAYER_PROVIDER player = {GamBall,
                                             PlrSetBallPosition,
                                             PlrGetBallLie,
                                             PlrGetPhotoNumber,
                                             PlrGetClub,
                                             GamAttribute,
                                             PlrIsLeftHanded,
                                             PlrIsRecorded,
                                             PlrGetStanceSwing,
                                             GamShotStanceWord,
                                             PlrUpdateStanceAndAim,
                                             GamGolferSpan,
                                             PlrGolferSpanAtBall,
                                             PlrGetAimAngle,
                                             CmtSetVariable,
                                             CmtAddToCounter};
  PrvSetPlayerProvider(&player);
  // The swing gets GamShotViewFrame itself and chooses its argument, whereas the divots further
  // down get the wrapper that passes 0.
  static const MOU_SCREEN_HOOKS swing = {GamShotViewFrame, GamSwingAimMarkerX};
  MouSetScreenHooks(&swing);
  // The swing's shot code reads the game options through this one entry.
  static const MOU_SHOT_HOOKS shot = {GopGetOption};
  MouSetShotHooks(&shot);
  static const SHD_HOOKS shadow = {MnuGetReturnScreen, LesGetViewRectOrNone, GamPictureWindowProc};
  ShdSetHooks(&shadow);
  // The flag reports facts to the commentary and asks for the ball's lie.
  static const FLG_HOOKS flag = {CmtSetVariable, PlrGetBallLie};
  FlgSetHooks(&flag);
  // Mostly pairs that read and set the aim marker and the right-click state, so the plan changes
  // the game's own values and keeps no second copy through these hooks. The last three entries let
  // it ask the game for the swing preview and for redrawing the views.
  static const PLN_HOOKS plan = {
      GamGetAimMarkerX,     GamSetAimMarkerX,       GamSetAimDragging,      GamGetRightClickMode,
      GamSetRightClickMode, GamGetRightClickToggle, GamSetRightClickToggle, GamIsOptionsBoxOpen,
      GamLoadSwingPreview,  GamRenderBallViews,     GamRedrawShotScene};
  PlnSetHooks(&plan);
  // A single function and no table: the grid's only request to the game is to refresh the play
  // controls.
  GrdSetRefreshHook(GamRefreshPlayControls);
  static const OVL_HOOKS overlays = {GamPaceShotFrame, LesGetPanelRect};
  OvlSetHooks(&overlays);
  // Only the first hook is given; the second is left empty.
  static const DIV_HOOKS divots = {GamEffectsShotFrame, nullptr};
  DivSetHooks(&divots);
  // Lets a presentation see and set the commentary's speaking state, end an aim drag, close an
  // open options box and stop the ambient sound. Its request for the pre-shot talk goes through
  // the wrapper, which supplies the longest speech time.
  static const QCB_HOOKS presentation = {CmtIsActive,
                                         CmtGetSpeaking,
                                         CmtSetSpeaking,
                                         GamEndAimDragging,
                                         GamPresentationPreShotComment,
                                         GamIsOptionsBoxOpen,
                                         GamCloseOptionsBox,
                                         GamStopAmbient};
  QcbSetHooks(&presentation);
  // The impact reports flight events to the commentary and gives the launch time to the shot
  // clock.
  static const PHY_IMPACT_HOOKS impact = {CmtBallFlightEvent, GamLaunchClockOffset};
  PhySetImpactHooks(&impact);
  // The ball's position, its distance to the pin and the effects stay the physics' own.
  static const PHY_SHOT_HOOKS shot_commentary = {CmtClassifyLieForEvent,
                                                 CmtClassifyShot,
                                                 CmtOnBallEvent,
                                                 CmtFlagSection,
                                                 GamSpeakPending,
                                                 CmtIsActive,
                                                 nullptr,
                                                 nullptr,
                                                 nullptr};
  PhySetShotHooks(&shot_commentary);
  // The wrapper is needed because the solids' hook has its own parameter types.
  static const SOL_HOOKS solids = {GamSolidsFact};
  SolSetHooks(&solids);
  static const CLD_HOOKS clouds = {GamCloudCover};
  CldSetHooks(&clouds);
  // The first screen hook is left empty; the others build the intro and register the window
  // classes of the lessons and of the screens.
  static const GAM_SCREEN_HOOKS screens = {nullptr, IntBuildIntro, LesRegisterClasses,
                                           InsRegisterClasses};
  GamSetScreenHooks(&screens);
  // From here on no tables are passed: each module of the screens installs its own window
  // procedures. A new module of that kind needs its call added to this list.
  MnuInstallTopWindowProcs();
  MnuInstallPlayerMenuProcs();
  MnuInstallSystemOptionsProcs();
  PnlInstallSwingTestProcs();
  PnlInstallGameScreenProcs();
  PnlInstallBoxProcs();
  PnlInstallAimProcs();
  PnlInstallQuestionProcs();
  MnuInstallMatchOptionsProcs();
  MnuInstallPlayOptionsProcs();
  MnuInstallSaveScreenProcs();
  IntInstallIntroProcs();
}
