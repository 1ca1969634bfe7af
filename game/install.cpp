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
#include "game/commentary/pending.h"
#include "game/game.h"
#include "game/options.h"
#include "game/player.h"
#include "game/playwindow.h"
#include "game/scoring.h"
#include "game/shot.h"
#include "game/shotview.h"
#include "gfx/toolkit/feedback.h"
#include "gfx/toolkit/windowids.h"
#include "screens/aimpanel_pending.h"
#include "screens/lessons/pending.h"
#include "screens/pending.h"
#include "swing/catalogue.h"
#include "swing/distances.h"
#include "swing/impact.h"
#include "swing/lie.h"
#include "swing/mouse.h"
#include "video/presentation.h"

namespace {
u16 GamGolferSpan(PRV_GOLFER_SPAN* out, u16 mode) {
  PLR_GOLFER_SPAN span;
  if (u16 status = PlrGolferSpanForView(&span, mode)) return status;
  *out = {span.x, span.y, span.scale};
  return 0;
}
void GamBall(i32 out[3]) { PlrGetBallPositionOrZero(out); }
u16 GamAttribute(u16 attribute) { return PlrGetAttribute(attribute, 0); }
i16 GamSwingAimMarkerX() { return static_cast<i16>(GamGetAimMarkerX()); }
u16 GamCloudCover() { return GopGetOption(GOP_WEATHER_DRYNESS); }
// The shot clock offset modulo 2^32: the launch's update time as the physics keeps it.
void GamLaunchClockOffset(u32 time) { GamSetShotClockOffset(static_cast<i32>(time)); }
// The wait after a shot runs frames of the shot view that restart nothing.
void GamEffectsShotFrame(u32) { GamShotViewFrame(0); }
// The presentation's end asks for the pre-shot talk as a shot's preparation does.
void GamPresentationPreShotComment() { CmtPreShotComment(GAM_LONGEST_SPEECH_MS); }
u16 GamShotStanceWord() {
  u16 stance;
  PlrGetStanceWord(&stance);
  return stance;
}
}  // namespace

void GamInstallHooks() {
  ErrSetBallPositionHook(PlrGetBallPositionOrZero);
  static const FBB_PROVIDER feedback = {PlrGetClub, PlrGetAttribute, PlrIsScratchOrBetter,
                                        ClbPuttScale};
  WinSetFeedbackProvider(&feedback);
  SwgSetAttributeHook(PlrGetAttribute);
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
  static const MOU_SCREEN_HOOKS swing = {GamShotViewFrame, GamSwingAimMarkerX};
  MouSetScreenHooks(&swing);
  static const MOU_SHOT_HOOKS shot = {GopGetOption};
  MouSetShotHooks(&shot);
  static const SHD_HOOKS shadow = {nullptr, nullptr, GamPictureWindowProc};
  ShdSetHooks(&shadow);
  static const FLG_HOOKS flag = {CmtSetVariable, PlrGetBallLie};
  FlgSetHooks(&flag);
  static const PLN_HOOKS plan = {
      GamGetAimMarkerX,     GamSetAimMarkerX,       GamSetAimDragging,      GamGetRightClickMode,
      GamSetRightClickMode, GamGetRightClickToggle, GamSetRightClickToggle, GamIsOptionsBoxOpen,
      GamLoadSwingPreview,  GamRenderBallViews,     GamRedrawShotScene};
  PlnSetHooks(&plan);
  GrdSetRefreshHook(GamRefreshPlayControls);
  static const OVL_HOOKS overlays = {GamPaceShotFrame, LesGetPanelRect};
  OvlSetHooks(&overlays);
  static const DIV_HOOKS divots = {GamEffectsShotFrame, nullptr};
  DivSetHooks(&divots);
  // The commentary's state and the ambient control have no service yet.
  static const QCB_HOOKS presentation = {nullptr,
                                         nullptr,
                                         nullptr,
                                         GamEndAimDragging,
                                         GamPresentationPreShotComment,
                                         GamIsOptionsBoxOpen,
                                         GamCloseOptionsBox,
                                         nullptr};
  QcbSetHooks(&presentation);
  // The commentary's flight flags have no service yet.
  static const PHY_IMPACT_HOOKS impact = {nullptr, GamLaunchClockOffset};
  PhySetImpactHooks(&impact);
  static const CLD_HOOKS clouds = {GamCloudCover};
  CldSetHooks(&clouds);
  GamSetScreenClassProc(PNL_CLS_CLUB_BUTTON, PnlClubButtonProc);
  GamSetScreenClassProc(CLS_AIMMARKER, PnlAimMarkerProc);
}
