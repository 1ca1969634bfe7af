// The game floor's services in the hooks of the floors below (see install.h).
#include "game/install.h"

#include "core/error.h"
#include "course/divot.h"
#include "course/flag.h"
#include "course/greengrid.h"
#include "course/overlay.h"
#include "course/photochoice.h"
#include "course/placement.h"
#include "course/plan.h"
#include "course/shadow.h"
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
#include "swing/animation.h"
#include "swing/catalogue.h"
#include "swing/distances.h"
#include "swing/impact.h"
#include "swing/lie.h"
#include "swing/mouse.h"
#include "video/presentation.h"

namespace {
u16 GamAnimationSpan(ANM_GOLFER_SPAN* out, u16 mode) {
  PLR_GOLFER_SPAN span;
  if (u16 status = PlrGolferSpanForView(&span, mode)) return status;
  *out = {span.x, span.y, span.scale};
  return 0;
}
void GamAnimationBall(i32 out[3]) { PlrGetBallPositionOrZero(out); }
u16 GamSwingAttribute(u16 attribute) { return PlrGetAttribute(attribute, 0); }
i16 GamSwingAimMarkerX() { return static_cast<i16>(GamGetAimMarkerX()); }
void GamSwingFact(u16 id, i32 value) { CmtSetVariable(id, value); }
void GamPlanBall(i32 out[3]) { PlrGetBallPositionOrZero(out); }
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
  static const ANM_PLAYER_HOOKS animation = {GamAnimationSpan, PlrIsLeftHanded, GamAnimationBall,
                                             PlrGetStanceSwing};
  AnmSetPlayerHooks(&animation);
  static const ANM_SHOT_HOOKS stills = {PlrGetClub, PlrGetAttribute};
  AnmSetShotHooks(&stills);
  static const MOU_PLAYER_HOOKS swing = {GamSwingAttribute, PlrIsRecorded,    PlrIsLeftHanded,
                                         PlrGetClub,        GamShotViewFrame, GamSwingAimMarkerX,
                                         GamSwingFact};
  MouSetPlayerHooks(&swing);
  static const MOU_SHOT_HOOKS shot = {PlrGetBallLie, GamShotStanceWord, GopGetOption,
                                      CmtAddToCounter};
  MouSetShotHooks(&shot);
  static const PLR_LESSON_HOOKS lesson = {LesIsLessonActive, nullptr};
  PlrSetLessonHooks(&lesson);
  // The aim angle has no player service yet: the choice measures it in view 0.
  static const PHO_PLAYER_HOOKS photo = {
      PlrGetBallPosition, PlrSetBallPosition,  PlrGetBallLie, PlrGetPhotoNumber,
      PlrIsLeftHanded,    PlrGolferSpanAtBall, nullptr};
  PhoSetPlayerHooks(&photo);
  static const TER_PLACEMENT_HOOKS placement = {PlrIsLeftHanded, CmtSetVariable};
  TerSetPlacementHooks(&placement);
  static const SHD_HOOKS shadow = {GamAnimationBall,  PlrIsLeftHanded, nullptr,
                                   LesIsLessonActive, nullptr,         GamPictureWindowProc};
  ShdSetHooks(&shadow);
  static const FLG_HOOKS flag = {CmtSetVariable, PlrGetBallLie};
  FlgSetHooks(&flag);
  static const PLN_HOOKS plan = {GamPlanBall,
                                 PlrGetBallLie,
                                 GamGetAimMarkerX,
                                 GamSetAimMarkerX,
                                 GamSetAimDragging,
                                 GamGetRightClickMode,
                                 GamSetRightClickMode,
                                 GamGetRightClickToggle,
                                 GamSetRightClickToggle,
                                 GamIsOptionsBoxOpen,
                                 PlrGetClub,
                                 PlrUpdateStanceAndAim,
                                 GamLoadSwingPreview,
                                 GamRenderBallViews,
                                 GamRedrawShotScene};
  PlnSetHooks(&plan);
  GrdSetRefreshHook(GamRefreshPlayControls);
  static const OVL_HOOKS overlays = {GamRenderShotView, GamDrawSavedImages, GamPaceShotFrame,
                                     LesGetPanelRect};
  OvlSetHooks(&overlays);
  static const DIV_HOOKS divots = {PlrGetStanceSwing, PlrIsLeftHanded, GamEffectsShotFrame,
                                   nullptr};
  DivSetHooks(&divots);
  // The commentary's state and the ambient control have no service yet.
  static const QCB_HOOKS presentation = {GamIsSavedShotReplay,
                                         nullptr,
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
  static const CLD_HOOKS clouds = {LesIsLessonActive, GamCloudCover};
  CldSetHooks(&clouds);
  GamSetScreenClassProc(PNL_CLS_CLUB_BUTTON, PnlClubButtonProc);
  GamSetScreenClassProc(CLS_AIMMARKER, PnlAimMarkerProc);
}
