// The play window and the shot cycle (see playwindow.h).
#include "game/playwindow.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/error.h"
#include "core/maths.h"
#include "core/memory.h"
#include "core/options.h"
#include "core/paths.h"
#include "core/seam.h"
#include "core/settings.h"
#include "core/soundhook.h"
#include "course/course.h"
#include "course/scene/flag.h"
#include "course/scene/loader.h"
#include "course/scene/photo.h"
#include "course/scene/photochoice.h"
#include "course/scene/plan.h"
#include "course/solids.h"
#include "course/viewtable.h"
#include "game/aftershot.h"
#include "game/commentary/facts.h"
#include "game/cycle_seam.h"
#include "game/distance.h"
#include "game/drop.h"
#include "game/game.h"
#include "game/halloffame.h"
#include "game/music.h"
#include "game/options.h"
#include "game/player.h"
#include "game/scoring.h"
#include "game/shot.h"
#include "game/shotfiles.h"
#include "game/shotview.h"
#include "game/windows.h"
#include "gfx/font.h"
#include "gfx/screen.h"
#include "gfx/toolkit/button.h"
#include "gfx/toolkit/feedback.h"
#include "gfx/toolkit/mainloop.h"
#include "gfx/toolkit/msgbox.h"
#include "gfx/toolkit/textbitmap.h"
#include "gfx/toolkit/timer.h"
#include "gfx/toolkit/window.h"
#include "gfx/toolkit/windowids.h"
#include "screens/lessons/feedback.h"
#include "screens/lessons/lessonmode.h"
#include "screens/lessons/scripts.h"
#include "screens/framework.h"
#include "screens/ingameboxes.h"
#include "screens/questionboxes.h"
#include "swing/animation.h"
#include "swing/mouse.h"
#include "swing/shot.h"
#include "swing/wind.h"
#include "video/hole_clip.h"
#include "video/presentation.h"

namespace {
// The windows of the play screen the cycle shows, hides and fills.
constexpr u16 WID_SURNAME = 202;
constexpr u16 WID_VIEWTOGGLE_SHADOW = 215;
constexpr u16 WID_HOLEPANEL = 224;
constexpr u16 WID_HOLENUMBER = 225;
constexpr u16 WID_PAR = 226;
constexpr u16 WID_SCORE = 227;
constexpr u16 WID_FIRSTNAME = 228;
constexpr u16 WID_POINTER_LEFT = 220;  // the game screen's windows with a pointer of their own
constexpr u16 WID_POINTER_RIGHT = 222;
constexpr u16 WID_DISTANCE = 265;
constexpr u16 WID_SHOTNUMBER = 271;
constexpr u16 WID_LIEPICTURE = 277;
constexpr u16 WID_HEIGHTPANEL = 284;
constexpr u16 WID_HEIGHTSIGN = 285;
constexpr u16 WID_HEIGHT = 287;
constexpr u16 WID_QCB = 290;
constexpr u16 WID_TOGGLEVIEWPIC = 338;
constexpr u16 WID_DROPBACK = 346;
constexpr u16 WID_BACKTOPREVIOUS = 347;
constexpr u16 WID_CHIPBAR = 350;
constexpr u16 WID_PLAYWINDOW = GAM_WID_PLAYWINDOW;
enum : u16 {
  GAM_MSG_RBUTTONHELD = 72,
  GAM_PLAYER_ATTR_CHIP_MODE = 13,
  GAM_COLOUR_CHIP_CLUB = 14,  // the club name's colour in chip mode, and otherwise
  GAM_COLOUR_CLUB = 20,
  GAM_TEXT_PAR = 168,
  GAM_TEXT_LEVEL = 171,
  GAM_TEXT_HOLES_UP = 426,
  GAM_TEXT_HOLES_DOWN = 427,
  GAM_TEXT_ALL_SQUARE = 428,
  GAM_FONT_NAME = 9,
  GAM_STYLE_HEIGHT = 20,
  GAM_STYLE_GREEN = 4,
  GAM_STYLE_YARDS = 8,
  GAM_STYLE_SHORT_YARDS = 1,
};

// Set to 1 by GamStartHole and left so until GamSetStartHoleFlag or the module reset changes it.
u16 gam_start_hole = 0;
// This and the next flag are one-time requests, made by GamStartHole and used up by
// GamSetupPlayScreen. The presentation goes first; the match-play box then waits for the following
// set-up.
u16 gam_presentation_wanted = 0;
u16 gam_match_play_box = 0;
// The video window's rectangle, read at each hole start and handed out by GamGetVideoWindowRect.
i16 gam_video_x = 0, gam_video_y = 0;
u16 gam_video_width = 0, gam_video_height = 0;

u16 GamHandle(u16 wid) { return WinGetWinHandleFromWindowID(wid); }
void GamSend(u16 wid, u16 message, u16 wparam = 0, u32 lparam = 0) {
  WinSendMessageByID(wid, message, wparam, lparam);
}
void GamShow(u16 wid, u16 children = 0) { GamSend(wid, MSG_SHOW, children); }
void GamHide(u16 wid, u16 children = 0) { GamSend(wid, MSG_HIDE, children); }
void GamEnable(u16 wid, u16 children = 0) { GamSend(wid, MSG_ENABLE, children); }
void GamDisable(u16 wid, u16 children = 0) { GamSend(wid, MSG_DISABLE, children); }
void GamClick(u16 wid) { GamSend(wid, MSG_CLICK); }
void GamSetText(u16 wid, const char* text) { WinSetTextString(GamHandle(wid), text, 0x800); }
void GamCheck(u16 status) {
  if (status != 0) ErrFatal(status);
}
// Measuring works on the current font, so the caller's font is put back before returning.
u16 GamTextWidth(const char* text, u16 font) {
  const u16 previous = FntGetCurrentFont();
  FntSelectFont(font);
  u16 width = 0, height = 0;
  FntMeasureText(text, &width, &height);
  FntSelectFont(previous);
  return width;
}
bool GamInLessonOrPractice() { return LesIsLessonActive() || LesIsPracticeActive(); }
bool GamOnGreen() { return PlrLieMaterial(PlrGetBallLie()) == PLR_MAT_GREEN; }
// Delivers a click to the play window after the delay, which GamPlayWindowProc turns into a shot.
// This is how a recorded player's shots start without anyone pressing the button.
void GamPostToPlayWindow(u32 delay) {
  WinSetTimer(delay, GamHandle(WID_PLAYWINDOW), MSG_CLICK, 0, 0);
}
void GamKillScreenTimers(u16 message) { WinKillTimers(GamHandle(WID_GAMESCREEN), message); }

// Selects the current club's button in its group and makes that club current.
void GamSelectClubButton() {
  const u16 wid = static_cast<u16>(WID_FIRST_CLUB_BUTTON + PlrClubIndexInBag());
  const u16 button = GamHandle(wid);
  // The group is the button's parent window, so the selection is sent there with the button's
  // handle as its argument.
  WinSendMessage(WinGetParent(button), MSG_COMMAND, CMD_GROUP_SELECT, button);
  GamChooseClubFromBag(0, wid);
}

// The swing mode: the replay of a loaded record only where one was loaded for this shot (a
// recorded player's swing, a lesson's demonstration, a saved shot), the live swing otherwise.
i16 GamSwingMode() {
  // Opcodes 0 and 1 count as a demonstration; GamPlayShot uses the same pair to switch the
  // announce flag off.
  const bool demonstration = LesIsLessonActive() && LesGetCurrentOpcode() <= 1;
  return PlrIsRecorded() || GamIsSavedShotReplay() || demonstration ? MOU_MODE_REPLAY
                                                                    : MOU_MODE_LIVE;
}

const GAM_CYCLE_SERVICES gam_real_services = {GamShowShotResult, GamReplayRecordedShot,
                                              GamReplayAfterDrop, GamPanelCommand,
                                              PnlShowHandicapStrokesBox};
// The cycle makes these calls through this copy, so GamSetCycleServices can replace them and the
// module reset can put the real table back.
GAM_CYCLE_SERVICES gam_services = gam_real_services;

// The lie table: ground codes 1 to 12 by material, then the ground codes of objects.
struct GAM_LIE_ROW {
  u16 text, frame;
};
// Indexed by material 0 to 12; row 0 also serves any higher material.
const GAM_LIE_ROW gam_lie_by_material[13] = {
    {41, 0}, {49, 7}, {50, 10}, {51, 9}, {52, 0}, {53, 4}, {54, 5},
    {55, 6}, {56, 8}, {57, 2},  {58, 2}, {59, 2}, {60, 2},
};
const u16 gam_lie_text_by_ground[6] = {48, 42, 43, 44, 45, 47};  // ground codes 13..18
}  // namespace

namespace {
// Bits 8 to 14 of the lie are the ground code and the low byte is the material; bit 15 is ignored.
// 0x0608 is ground 6 on material 8: row 8 gives text 56 and frame 8, and the ground then changes
// the frame to 3. 0x0E00 is ground 14, which gives text 42 and frame 12 whatever the material.
void GamLieDisplay(u16 lie, u16* text, u16* frame) {
  const u16 ground = lie >> 8 & 0x7F;
  const u16 material = lie & 0xFF;
  // Ground codes from 12 up override the material. Code 12 and codes above 18 have no entry in the
  // text table and take text 46.
  if (ground >= 12) {
    *frame = 12;
    *text = ground >= 13 && ground <= 18 ? gam_lie_text_by_ground[ground - 13] : 46;
    return;
  }
  const GAM_LIE_ROW row = material <= 12 ? gam_lie_by_material[material] : gam_lie_by_material[0];
  *text = row.text;
  *frame = row.frame;
  // On material 8 these two grounds have pictures of their own; the text stays that of the
  // material.
  if (material == 8 && ground == 6) *frame = 3;
  if (material == 8 && ground == 7) *frame = 1;
}
}  // namespace

u16 GamLieText(u16 lie) {
  u16 text = 0, frame = 0;
  GamLieDisplay(lie, &text, &frame);
  return text;
}

// The picture is set before the text; if the picture fails, its status is returned and the text is
// not touched.
u16 GamShowLie(u16 text_window, u16 lie) {
  u16 text = 0, frame = 0;
  GamLieDisplay(lie, &text, &frame);
  if (u16 status = WinSetAnimFrameByID(WID_LIEPICTURE, frame)) return status;
  return WinSetText(GamHandle(text_window), text, TXT_BY_ID | 0x900);
}

// Places the marker's top 12 above the pin and clamps it, so a pin near or beyond the edge of the
// picture still gives a position within the two limits.
i16 GamAimMarkerTop(i16 pin_y) {
  return static_cast<i16>(
      std::clamp<i32>(pin_y - 12, GAM_AIM_MARKER_TOP_MIN, GAM_AIM_MARKER_TOP_MAX));
}

void GamShowInfoPanels() {
  for (u16 wid : {WID_NAMEPANEL, WID_HOLEPANEL, WID_INFOPANEL}) GamShow(wid, 1);
}
void GamHideInfoPanels() {
  for (u16 wid : {WID_NAMEPANEL, WID_HOLEPANEL, WID_INFOPANEL}) GamHide(wid, 1);
}
// Hiding and disabling keep the user from interfering with a recorded player's shot, which is
// started by the click GamPostToPlayWindow sends.
void GamLockPlayForRecorded() {
  for (u16 wid : {WID_PLAYWINDOW, WID_OPTIONSBOX, WID_TOGGLEVIEWPIC}) {
    GamHide(wid);
    GamDisable(wid);
  }
}
void GamShowHoleNumber(u16 hole) {
  char text[8];
  std::snprintf(text, sizeof text, "%u", hole);
  GamCheck(WinSetTextString(GamHandle(WID_HOLENUMBER), text, 0xC00));
}

// The clean state from which GamSetupPlayScreen starts: it calls this first, then brings back what
// the coming shot needs.
void GamHidePlayControls() {
  DrpHidePanel();
  GamHide(WID_PLAYWINDOW);
  GamDisable(WID_PLAYWINDOW);
  GamHide(WID_WIND, 1);
  GamHide(WID_OPTIONSBOX);
  GamDisable(WID_OPTIONSBOX);
  GamHide(WID_VIEWTOGGLE);
  GamDisable(WID_VIEWTOGGLE, 1);
  GamHide(WID_VIEWTOGGLE_SHADOW);
  GamHide(WID_HEIGHTPANEL);
  GamDisable(WID_AIMPANEL);
  GamDisable(WID_TOGGLEVIEWPIC);
  GamHide(WID_TOGGLEVIEWPIC);
  GamHide(WID_AIMMARKER);
}

void GamRefreshPlayControls() {
  if (!WinIsWindowIDInUse(WID_PLAYWINDOW)) return;  // no play screen to refresh
  GamRebuildClubBox();
  for (u16 wid : {WID_PLAYWINDOW, WID_INFOPANEL, WID_CHIPBAR, WID_NAMEPANEL, WID_HOLEPANEL,
                  WID_VIEWTOGGLE_SHADOW, WID_TOGGLEVIEWPIC})
    GamSend(wid, MSG_COMMAND, CMD_REFRESH, 1);
  // Practice leaves the wind display alone here, just as GamPreShotView does.
  if (!LesIsPracticeActive()) GamSend(WID_WIND, MSG_COMMAND, CMD_REFRESH, 1);
}

// Builds the club box anew instead of updating it, so the current club's button, the stance box
// and the club name have to be set again afterwards. A build error is returned before those steps.
u16 GamRebuildClubBox() {
  if (WinIsWindowIDInUse(WID_CLUBBOX)) {
    u16 box = GamHandle(WID_CLUBBOX);
    WinDestroyWindow(&box);
  }
  if (i16 status = PnlBuildClubBox(GamHandle(WID_CLUBBAG))) return static_cast<u16>(status);
  GamSend(static_cast<u16>(WID_FIRST_CLUB_BUTTON + PlrClubIndexInBag()), MSG_SELECT);
  PnlRefreshStanceBox();
  PlrShowClubName();
  return 0;
}

// Chip mode is on when player attribute 13 is 1. The toggle's state and the club name's colour
// both come from that one test, so they cannot disagree.
void GamUpdateChipIndicator() {
  const bool chip = PlrGetAttribute(GAM_PLAYER_ATTR_CHIP_MODE, 0) == 1;
  GamSend(WID_CHIPTOGGLE, MSG_COMMAND, CMD_SETSTATE, chip ? 1 : 0);
  WinSetTextColour(GamHandle(WID_CLUBNAME), chip ? GAM_COLOUR_CHIP_CLUB : GAM_COLOUR_CLUB);
}

// In match type 1 the score counts holes: 2 prints " 2" with the holes-up text, -2 the same number
// with the holes-down text, and 0 the all-square text. Otherwise 3 prints as "+3", -2 as "-2" and
// 0 as the level text.
void GamShowScoreLine() {
  char text[48];
  const i16 score = PlrCurrentSlot()->running_score;
  if (GopGetOption(GOP_MATCH_TYPE) == 1 && score != 0)
    std::snprintf(text, sizeof text, "%2d %s", score > 0 ? score : -score,
                  WinGetTextByID(score > 0 ? GAM_TEXT_HOLES_UP : GAM_TEXT_HOLES_DOWN));
  else if (GopGetOption(GOP_MATCH_TYPE) == 1)
    std::snprintf(text, sizeof text, "%s", WinGetTextByID(GAM_TEXT_ALL_SQUARE));
  else if (score != 0)
    std::snprintf(text, sizeof text, score > 0 ? "+%-3d" : "%-3d", score);
  else
    std::snprintf(text, sizeof text, "%s", WinGetTextByID(GAM_TEXT_LEVEL));
  GamSetText(WID_SCORE, text);
}

void GamFillPlayerPanel() {
  // The first name, then the surname in capitals after it and a blank (the first name measured
  // in font 9), the pair centred in the name panel.
  char first[PLR_NAME_BYTES + 1], surname[PLR_NAME_BYTES];
  PlrGetNameText(first, 1);
  PlrGetNameText(surname, 2);
  for (char* c = surname; *c; ++c) *c = static_cast<char>(FntUpperCase(static_cast<u8>(*c)));
  const u16 first_window = GamHandle(WID_FIRSTNAME), surname_window = GamHandle(WID_SURNAME);
  WinSetTextString(first_window, first, 0);
  WinSetTextString(surname_window, surname, 0);
  // Added after the window has been given its text, so that the gap before the surname counts in
  // the measured width. The extra byte in the array makes room for it.
  std::strcat(first, " ");
  const u16 first_width = GamTextWidth(first, GAM_FONT_NAME);
  const u16 surname_width = GamTextWidth(surname, WinGetFont(surname_window));
  i16 panel_x = 0, panel_y = 0;
  u16 panel_width = 0, panel_height = 0;
  WinGetRectFromWindowID(WID_NAMEPANEL, &panel_x, &panel_y, &panel_width, &panel_height);
  WIN_POINT at{}, surname_at{};
  WinGetPosition(first_window, &at);
  WinGetPosition(surname_window, &surname_at);
  // With the panel at x 100 and 200 wide, and names 50 and 70 wide, the first name starts at 100 +
  // (200 - 50 - 70) / 2 = 140 and the surname at 190. The y values read above are kept. Names
  // wider than the panel give a negative offset and stick out on both sides.
  at.x = static_cast<i16>(panel_x + (panel_width - first_width - surname_width) / 2);
  surname_at.x = static_cast<i16>(at.x + first_width);
  WinSetPosition(first_window, &at);
  WinSetPosition(surname_window, &surname_at);

  char text[48];
  GamFormatDistance(text, PlrGetDistanceToPin(), GamOnGreen() ? GAM_STYLE_GREEN : GAM_STYLE_YARDS);
  GamSetText(WID_DISTANCE, text);
  std::snprintf(text, sizeof text, "%2u", PlrGetShotNumber());
  GamSetText(WID_SHOTNUMBER, text);
  const u16 par = CrsGetInfo(CRSINFO_HOLE_PAR, PlrGetHoleNumber(), PlrGetTeeSet());
  std::snprintf(text, sizeof text, "%s %1u", WinGetTextByID(GAM_TEXT_PAR), par);
  GamSetText(WID_PAR, text);
  GamShowScoreLine();
}

// What is shown is the ball's height relative to the pin, not a distance along the ground. The
// sign picture uses frame 2 above the pin, 1 level with it and 0 below.
void GamShowDistanceToPin() {
  GamShow(WID_HEIGHTPANEL, 1);
  i32 ball[3];
  const i32 height = CrsHeightAbovePin(PlrGetBallPositionOrZero(ball));
  WinSetAnimFrameByID(WID_HEIGHTSIGN, height > 0 ? 2 : height < 0 ? 0 : 1);
  char text[GAM_DISTANCE_TEXT_BYTES];
  GamFormatDistance(text, height, GAM_STYLE_HEIGHT);
  GamSetText(WID_HEIGHT, text);
}

// Writes the same distance window as GamFillPlayerPanel, but off the green in the short yards
// style, and then rebuilds the club box.
void GamShowLieDistance() {
  char text[GAM_DISTANCE_TEXT_BYTES];
  GamFormatDistance(text, PlrGetDistanceToPin(),
                    GamOnGreen() ? GAM_STYLE_GREEN : GAM_STYLE_SHORT_YARDS);
  GamSetText(WID_DISTANCE, text);
  GamRebuildClubBox();
}

// The window's own picture becomes the golfer's background before the swing for the current club
// is loaded. GamPrepareShot and the MSG_GS_GOLFERSWING handler keep the same order.
void GamSetGolferSprite(u16 window) {
  MEMHANDLE pixels = 0;
  WinGetBitmapPixels(GamHandle(window), &pixels);
  AnmSetBackgroundImage(pixels);
  u16 swing = 0;
  PlrUpdateStanceAndAim(PlrGetClub(), &swing);
  GamCheck(AnmLoadSwing(swing));
}

// Loads the preview clip and sets a timer that sends MSG_GS_GOLFERSWING with the same swing
// number, at which GamPictureWindowProc loads the ordinary swing. An earlier timer is killed
// first, so after several quick changes only the last swing is loaded.
void GamLoadSwingPreview(u16 swing) {
  if (!WinIsWindowIDInUse(WID_GAMESCREEN)) return;  // no play screen to show it on
  FlgClearGolferMask();
  const u16 screen = GamHandle(WID_GAMESCREEN);
  GamCheck(AnmLoadSwingForWindow(static_cast<u8>(swing), WinGetClassWord(screen, 0)));
  WinKillTimers(screen, MSG_GS_GOLFERSWING);
  WinSetTimer(GAM_SWING_PREVIEW_MS, screen, MSG_GS_GOLFERSWING, swing, 0);
}

u16 GamLoadPlanImage() {
  // The course's general folder lies under the course data path or the CD path; the picture is
  // named from that path.
  char folder[CFG_PATH_SIZE + 32], name[CFG_PATH_SIZE + 48];
  CrsGeneralFolder(-1, folder, sizeof folder);
  u16 path = PTH_COURSE_DATA;
  std::string prefix = PthGetPath(path);
  // If the folder does not begin with the course data path, the CD path is tried. If that does not
  // match either, the folder is used whole, still under the CD path number.
  if (std::strncmp(folder, prefix.c_str(), prefix.size()) != 0) {
    path = PTH_CD;
    prefix = PthGetPath(path);
  }
  const char* below =
      std::strncmp(folder, prefix.c_str(), prefix.size()) == 0 ? folder + prefix.size() : folder;
  // For hole 7 the file part is PLAN07.P24. No separator is added, so the folder text must already
  // end in one.
  std::snprintf(name, sizeof name, "%s%s%02u.P24", below, "PLAN", CrsGetCurrentHole());
  const u16 plan = GamHandle(WID_PLANVIEW);
  WinSetSize(plan, 0, 0);
  return WinSetBitmapFromFile(plan, path, name, 1);
}

// Makes the scene ready for a swing. A nonzero new_shot resets the aim and picks a club; 0 keeps
// the player's choices, as after a click that led to no swing. The photo becomes both the game
// screen's picture and the golfer's background. A failure to set the photo is returned, while a
// failure to load the swing goes to ErrFatal.
u16 GamPrepareShot(u16 new_shot, BITMAP_INFO* start_photo) {
  FlgSetMode(0);
  // Repeated between the steps below so that sound is served throughout a long preparation.
  SndPoll();
  if (new_shot) {
    GamSetAimMarkerX(PhoDefaultAimX());
    PlrAutoSelectClub();
    LesPrepareShot();
    GamRebuildClubBox();
    GamSelectClubButton();
  } else {
    GamUpdateChipIndicator();
    PnlRefreshStanceBox();
  }
  SndPoll();
  GamSetShotRefreshPeriod(TimGetRetracePeriod());
  if (u16 status = WinSetBitmapInfo(GamHandle(WID_GAMESCREEN), start_photo)) return status;
  SndPoll();
  GamFillPlayerPanel();
  SolSelectForCurrentPhoto();
  FlgShowIfVisible();
  SolBuildViewObjectTable(0);
  SndPoll();
  u16 swing = 0;
  PlrUpdateStanceAndAim(PlrGetClub(), &swing);
  AnmSetBackgroundImage(start_photo->pixels);
  if (new_shot)
    GamCheck(AnmLoadSwing(swing));
  else if (AnmIsExtraClipLoaded())
    GamLoadSwingPreview(swing);
  SndPoll();
  AnmBuildGolferOcclusion(0);
  PlrShowClubName();
  i16 pin[2];
  CrsPinScreenPoint(pin);
  // The marker's left edge lies 12 left of the aim point, so an aim x of 320 puts it at 308;
  // GamAimMarkerTop takes the same 12 off the pin's y.
  GamSend(WID_AIMMARKER, MSG_MOVE, 0,
          WinPackPoint(static_cast<i16>(GamGetAimMarkerX() - 12), GamAimMarkerTop(pin[1])));
  FlgPlace();
  SndPoll();
  // Lessons and practice do not go through GamSetupPlayScreen, so the hole-start requests it
  // handles are not looked at there.
  if (GamInLessonOrPractice()) {
    LesPrepareNextShot();
    WinRedrawAll();
  } else {
    GamSetupPlayScreen();
  }
  SndPoll();
  PhyPreShotFacts(static_cast<i16>(GamGetAimMarkerX()));
  CmtPreShotComment(GAM_LONGEST_SPEECH_MS);
  GamRedrawShotScene();
  return 0;
}

// Hides the controls, then shows and enables those that suit the player, the lie and the options,
// so later steps may undo earlier ones and their order matters. It ends in GamEnterPlayScreen,
// unless a presentation or the handicap box is started instead; then it returns without entering
// play.
void GamSetupPlayScreen() {
  GamHidePlayControls();
  const u16 current = MnuGetCurrentScreen();
  // The main menu goes together with its child windows, any other screen by itself. During a
  // lesson a screen other than the main menu is left in place.
  if (current == WID_MAINMENU) {
    GamDisable(current, 1);
    GamHide(current, 1);
  } else if (current != 0 && !LesIsLessonActive()) {
    GamDisable(current);
    GamHide(current);
  }
  GamEnable(WID_GAMESCREEN);
  GamShow(WID_GAMESCREEN);
  GamDisable(WID_VIEWPANELBUTTON);
  GamHide(WID_VIEWPANELBUTTON);

  GamShow(WID_LIEPICTURE, 1);
  GamShow(WID_WIND, 1);
  GamShowInfoPanels();
  for (u16 wid : {WID_PLAYWINDOW, WID_OPTIONSBOX}) {
    GamShow(wid);
    GamEnable(wid);
  }
  GamSetOptionsBoxOpen(0);
  GamRefreshPlayControls();
  GamShow(WID_VIEWTOGGLE, 1);
  GamShow(WID_VIEWTOGGLE_SHADOW);
  for (u16 wid : {WID_CLUBBAG, WID_CHIPBAR}) {
    GamHide(wid);
    GamDisable(wid);
  }
  GamShow(WID_CLUBBOX);
  GamHide(WID_STANCEBOX);
  GamDisable(WID_STANCEBOX);
  GamEnable(WID_AIMPANEL);

  // A nonzero choice is the view number printed on the toggle picture; 0 takes the toggle away.
  if (const u8 choice = PhoReselectForCurrentPlayer()) {
    char text[8];
    std::snprintf(text, sizeof text, "%d", choice);
    GamSetText(WID_TOGGLEVIEWNUMBER, text);
    GamEnable(WID_TOGGLEVIEWPIC, 1);
    GamShow(WID_TOGGLEVIEWPIC, 1);
  } else {
    GamDisable(WID_TOGGLEVIEWPIC);
    GamHide(WID_TOGGLEVIEWPIC);
  }

  GamShowDistanceToPin();
  GamShow(WID_GOLFERSPRITE);
  // The lock must come after the play window and options box were enabled above, or it would be
  // undone. In a match without recorded players the symbol is not touched.
  if (PlrAnyRecordedPlayer()) {
    if (PlrIsRecorded()) {
      GamLockPlayForRecorded();
      GamShow(WID_RECSYMBOL);
      GamSend(WID_RECSYMBOL, MSG_COMMAND, CMD_SETSTATE, 0);
    } else {
      GamHide(WID_RECSYMBOL);
    }
  }

  if (OptGetOption(OPT_PLAN_VIEW) == 1)
    GamShow(WID_PLANVIEW);
  else
    GamHide(WID_PLANVIEW);
  GamShowLie(WID_LIETEXT, PlrGetBallLie());
  // On the green the view toggle stays visible but cannot be used.
  if (GamOnGreen())
    GamDisable(WID_VIEWTOGGLE);
  else
    GamEnable(WID_VIEWTOGGLE);
  GamShow(WID_SHOTVIEW);
  MnuSetCurrentScreen(WID_GAMESCREEN);
  FlgPlace();

  // On a recorded player's turn both requests stay pending until a set-up for a live player.
  if ((gam_presentation_wanted || gam_match_play_box) && !PlrIsRecorded()) {
    if (gam_presentation_wanted) {
      gam_presentation_wanted = 0;
      // Returning here leaves gam_match_play_box set, so the handicap box gets its turn at the
      // next set-up.
      GamSend(WID_QCB, MSG_COMMAND, QCB_CMD_RESTART, 0);
      return;
    }
    gam_match_play_box = 0;
    // A nonzero result means the box has taken over, so play is not entered from here.
    if (gam_services.show_handicap_box()) return;
  }
  GamEnterPlayScreen();
}

// The last step before the player can act: shows the marker and flag, centres the pointer on the
// play window, starts the ambient sound and sets the timers that keep the scene going.
void GamEnterPlayScreen() {
  GamShow(WID_AIMMARKER);
  if (FlgGetVisibleWord())
    GamShow(WID_FLAG);
  else
    FlgPlace();
  GamShow(WID_SHOTVIEW);
  WinCentrePointer(WID_PLAYWINDOW);

  // The flag's waving is held during the full redraw and released straight after it.
  FlgSetWaveHold(1);
  GamStartAmbient();
  WinRedrawAll();
  FlgSetWaveHold(0);

  const u16 screen = GamHandle(WID_GAMESCREEN);
  // In after-shot mode 1 the marker goes at once. Otherwise it stays for GAM_AIM_MARKER_HIDE_MS,
  // after which MSG_GS_SENDSELF carries MSG_HIDE to the marker's own window.
  if (GamGetAfterShotMode() == 1)
    GamHide(WID_AIMMARKER);
  else
    WinSetTimer(GAM_AIM_MARKER_HIDE_MS, GamHandle(WID_AIMMARKER), MSG_GS_SENDSELF, MSG_HIDE, 0);

  FlgShowIfVisible();
  // With the announce flag at 0, as GamPlayShot sets it for recorded swings, the wait and redraw
  // happen here before returning. Otherwise a timer does the redraw and the function goes on at
  // once.
  if (GamGetAnnounceFlag() == 0) {
    MouWaitMilliseconds(GAM_SCENE_REDRAW_WAIT_MS);
    WinSendMessage(screen, MSG_GS_REDRAWSCENE, 0, 0);
  } else {
    WinSetTimer(GAM_SCENE_REDRAW_MS, screen, MSG_GS_REDRAWSCENE, 0, 0);
  }

  WinSetTimer(GAM_FLAG_TIMER_START_MS, GamHandle(WID_FLAGTIMER), MSG_COMMAND, CMD_SETSTATE, 0);
  GamSend(WID_WIND, MSG_COMMAND, CMD_SETSTATE, 0);
}

void GamPreShotView() {
  const u16 screen = GamHandle(WID_GAMESCREEN);
  // Disabling and hiding take the child windows along, while enabling and showing concern the
  // screen alone. The panels therefore stay away during the swing, apart from those shown again
  // one by one below.
  WinSendMessage(screen, MSG_DISABLE, 1, 0);
  WinSendMessage(screen, MSG_ENABLE, 0, 0);
  WinSendMessage(screen, MSG_HIDE, 1, 0);
  WinSendMessage(screen, MSG_SHOW, 0, 0);
  GamShow(WID_GOLFERSPRITE);
  if (!LesIsPracticeActive()) GamShow(WID_WIND, 1);
  const bool feedback = WinGetFeedbackMode() != 0;
  if (feedback) GamShow(WID_FEEDBACKBAR, 1);
  if (PlrIsRecorded()) GamShow(WID_RECSYMBOL);
  FlgShowIfVisible();
  ScrHideCursor();
  AnmBuildGolferOcclusion(feedback ? 1 : 0);
  WinPaintAndFlip(1);
  // Page flipping uses two pages, so a second paint puts the same picture on the other one too.
  if (GamIsPageFlipping()) WinPaintAndFlip(1);
}

// Replays a recorded entry that has no swing by clicking the controls a player would use. For
// SHT_NO_RECORD it does nothing, so no further shot is started.
void GamReplayNoSwingShot(u16 shot_type) {
  if (shot_type == SHT_PREVIOUS) {
    GamClick(WID_OPTIONSBOX);
    GamClick(WID_BACKTOPREVIOUS);
    GamPostToPlayWindow(GAM_CLICK_AFTER_BACK_TO_PREVIOUS_MS);
  } else if (shot_type == SHT_DROPBACK) {
    GamClick(WID_OPTIONSBOX);
    GamClick(WID_DROPBACK);
    // The drop steps are asked for under the number after the current shot: on shot 3, 4 is
    // passed. They are replayed after the drop-back click and before the confirming one.
    DrpReplaySteps(SvrGetDropBackSteps(), static_cast<u16>(PlrGetShotNumber() + 1));
    GamClick(WID_DROPCONFIRM);
  }
}

// Loads the hole's scene, clips, plan and wind, then prepares the first shot. Some failures are
// returned to the caller, while those passed to GamCheck go to ErrFatal.
u16 GamStartHole() {
  gam_start_hole = 1;
  GamSetAfterShotMode(0);
  GamSetAnnounceFlag(1);
  SndPoll();
  BITMAP_INFO photo{};
  if (u16 status = CrsLoadCurrentHole(&photo)) return status;
  if (u16 status = WinGetRectFromWindowID(WID_VIDEO, &gam_video_x, &gam_video_y, &gam_video_width,
                                          &gam_video_height))
    return status;
  if (OptGetOption(OPT_VIDEO) == 1) {
    if (u16 status = VidLoadClipList()) return status;
    GamSend(WID_VIDEO, MSG_COMMAND, GAM_VIDEO_OPEN, 0);
  }
  GamCheck(GamLoadPlanImage());
  GamCheck(PlnLoadCamera());
  WndStartHole();
  if (u16 status = GamRebuildClubBox()) return status;
  // Both requests must be made before GamPrepareShot, whose call to GamSetupPlayScreen uses them.
  if (OptGetOption(OPT_HOLE_INTRO) == 1) gam_presentation_wanted = 1;
  if (GopGetOption(GOP_MATCH_TYPE) == 1) gam_match_play_box = 1;
  // A saved-shot replay passes 0, so the aim and club are not replaced by the automatic choices.
  GamCheck(GamPrepareShot(GamIsSavedShotReplay() ? 0 : 1, &photo));
  if (PlrIsRecorded()) GamPostToPlayWindow(GAM_CLICK_AFTER_HOLE_START_MS);
  return 0;
}

// With choose set, moves on to the next player's new shot, and returns 0 if PlrNextToPlay finds no
// slot. With 0, the same player's scene is rebuilt with aim and club kept. Returns 1 once the
// scene is ready.
u16 GamNextShot(u16 choose) {
  if (choose) {
    u16 slot = PLR_NO_SLOT;
    if (PlrNextToPlay(&slot) == PLR_NO_SLOT) return 0;
    PlrSelect(slot, 1);
  }
  BITMAP_INFO photo{};
  GamCheck(CrsReloadStartPhoto(&photo));
  GamCheck(GamPrepareShot(choose, &photo));
  // No click is posted without choose, because GamPlayShot calls this with 0 in the middle of a
  // recorded shot, and a click then would start another.
  if (PlrIsRecorded() && choose) GamPostToPlayWindow(GAM_CLICK_AFTER_NEXT_PLAYER_MS);
  return 1;
}

namespace {
// Runs one shot from the click to its outcome: recorded entries without a swing are diverted, the
// screen is cleared, the swing is performed, and the result goes to the handler for a saved shot,
// lesson, practice, recorded player or live player, tested in that order.
void GamPlayShot(u16 window, u16 wparam, u32 lparam) {
  SndPoll();
  u16 shot_type = 0;
  if (PlrIsRecorded()) {
    GamCheck(
        SvrReadShotEntry(PlrGetCurrentIndex(), PlrGetHoleNumber(), PlrGetShotNumber(), &shot_type));
    // Leaves before anything is hidden, since the replayed clicks work on the controls of the play
    // screen.
    if (shot_type == SHT_PREVIOUS || shot_type == SHT_DROPBACK || shot_type == SHT_NO_RECORD) {
      GamReplayNoSwingShot(shot_type);
      return;
    }
    GamSetAnnounceFlag(0);
  }

  WinXButtonProc(window, MSG_CLICK, wparam, lparam);
  GamHide(WID_SHOTVIEW);
  WinKillTimers(GamHandle(WID_QCB), MSG_COMMAND);
  if (PlrIsRecorded()) {
    GamKillScreenTimers(MSG_GS_COMMENTARY);
    GamNextShot(0);
  }

  i32 ball[3];
  // Read before the swing; the same array goes to PerformSwing and then to whichever handler shows
  // the outcome.
  PlrGetBallPositionOrZero(ball);
  // Any of these firing during the swing would redraw the scene, change the cursor, speak or
  // reload the golfer. They are killed after GamNextShot, which may have set some of them again.
  for (u16 message : {MSG_GS_GOLFERSWING, MSG_GS_CURSOR, MSG_GS_REDRAWSCENE, MSG_GS_COMMENTARY})
    GamKillScreenTimers(message);
  // Loads the proper swing now, because a preview clip may still be in place and the timer that
  // would have replaced it has just been killed.
  GamSetGolferSprite(WID_GAMESCREEN);
  GamSend(WID_FEEDBACKBAR, MSG_COMMAND, CMD_PUTT_SCALE, 0);
  if (GamIsOptionsBoxOpen()) GamClick(WID_OPTIONSBOX);

  const bool lesson = LesIsLessonActive() != 0, practice = LesIsPracticeActive() != 0;
  if (lesson)
    LesShowPanelAfterShot();
  else
    GamPreShotView();
  if (lesson || practice) {
    const u16 opcode = LesGetCurrentOpcode();
    GamSetAnnounceFlag(opcode == 0 || opcode == 1 ? 0 : 1);
    GamSetAfterShotMode(2);
    LesWaitForKeyIfPending();
  }

  // The condition is kept in a variable so that the unlock after the swing matches the lock before
  // it, whatever happens to the option meanwhile.
  const bool lock = OptGetOption(OPT_SHOT_ANALYSIS) == 0 && MemSelectMode() == 1;
  if (lock) AnmLockMemory(1);
  const i16 result = PerformSwing(ball, GamSwingMode());
  if (lock) AnmLockMemory(0);
  MouSetSwingActive(0);

  if (!lesson && !practice) {
    WinKillTimers(GamHandle(WID_FLAGTIMER), MSG_COMMAND);
    // No swing was made: the scene is rebuilt for the same player with aim and club kept, and the
    // function leaves before PlrSavePreviousState and the result handlers. A saved-shot replay
    // carries on to its result regardless.
    if (result == MOU_SWING_NONE && !GamIsSavedShotReplay()) {
      GamHide(WID_FEEDBACKBAR);
      GamNextShot(0);
      ScrShowCursor();
      return;
    }
  }

  PlrSavePreviousState();
  const u16 rest_lie = PhyGetRestLie();
  if (GamIsSavedShotReplay()) {
    GamCheck(HofShowReplayResult(ball, rest_lie));
  } else if (lesson) {
    LesAfterBallStops(ball);
    // The scene is rebuilt for the same player before the lesson is given the swing's result.
    GamNextShot(0);
    LesAfterShot(static_cast<u16>(result));
  } else if (practice) {
    LesAfterBallStops(ball);
    GamNextShot(0);
    gam_services.replay_after_drop();
  } else if (PlrIsRecorded()) {
    GamCheck(gam_services.replay_recorded_shot(ball, rest_lie, shot_type));
  } else {
    GamCheck(gam_services.show_shot_result(ball, rest_lie));
  }
  ScrShowCursor();
  SndPoll();
}
}  // namespace

i16 GamPlayWindowProc(u16 window, u16 message, u16 wparam, u32 lparam) {
  // A click goes to GamPlayShot alone, which passes it on to WinXButtonProc itself once it knows
  // the shot has a swing.
  if (message != MSG_CLICK) return WinXButtonProc(window, message, wparam, lparam);
  GamPlayShot(window, wparam, lparam);
  return 0;
}

// Handles the timer messages that need no knowledge of the particular window, and returns true
// when it has done so. The wparam is the payload: a cursor, a message to send back to the window,
// or a comment. Only the message sent back can make the result nonzero.
bool GamTimedSceneMessage(u16 window, u16 message, u16 wparam, i16* result) {
  *result = 0;
  switch (message) {
    case MSG_GS_CURSOR:
      ScrSetCursor(wparam);
      WinRedrawAll();
      return true;
    case MSG_GS_REDRAWSCENE:
      WinRedrawAll();
      GamRedrawShotScene();
      return true;
    case MSG_GS_SENDSELF: *result = WinSendMessage(window, wparam, 0, 0); return true;
    case MSG_GS_COMMENTARY: CmtSayOrQueue(wparam); return true;
    default: return false;
  }
}

i16 GamPictureWindowProc(u16 window, u16 message, u16 wparam, u32 lparam) {
  i16 result = 0;
  if (GamTimedSceneMessage(window, message, wparam, &result)) return result;
  switch (message) {
    case MSG_GS_GOLFERSWING:
      // The swing is not loaded during an aim drag or under a message box; the same message is
      // posted again, with the same swing, until both are over.
      if (GamIsAimDragging() || WinIsMessageBoxOpen()) {
        WinSetTimer(GAM_SWING_RETRY_MS, window, MSG_GS_GOLFERSWING, wparam, 0);
      } else {
        MEMHANDLE pixels = 0;
        WinGetBitmapPixels(window, &pixels);
        AnmSetBackgroundImage(pixels);
        GamCheck(AnmLoadSwing(wparam));
      }
      return 0;
    case MSG_COMMAND:
      if (wparam == CMD_SETSTATE) return 0;
      return WinBitmapProc(window, message, wparam, lparam);
    case MSG_PAINT: return WinBitmapProc(window, message, wparam, lparam);
    case MSG_LBUTTONDOWN:
    case MSG_LBUTTONHELD:
    case MSG_CLICK:
    case MSG_RBUTTONDOWN:
    case GAM_MSG_RBUTTONHELD:
    // Mouse buttons on the picture go through the service table, so a replacement given to
    // GamSetCycleServices can receive them.
    case MSG_RBUTTONUP: return gam_services.panel_command(window, message);
    case MSG_MOVE:
    case MSG_ENABLE:
    case MSG_DESTROY:
    case MSG_DISABLE:
    case MSG_HIDE:
    case MSG_SHOW:
    case MSG_KEY: return WinDefWindowProc(window, message, wparam, lparam);
    case MSG_MOUSEENTER: {
      const u16 wid = WinGetWindowID(window);
      const bool crosshair = ScrGetCursor() == CUR_CROSSHAIR;
      if (wid == WID_GAMESCREEN || wid == WID_AIMPANEL) {
        // A crosshair is left alone over the game screen and the aim panel.
        if (!crosshair) ScrSetCursor(CUR_ARROW);
      } else if (wid == WID_POINTER_LEFT || wid == WID_POINTER_RIGHT) {
        // A pending cursor change would replace the left or right pointer set next, so it is
        // cancelled first.
        if (crosshair) GamKillScreenTimers(MSG_GS_CURSOR);
        ScrSetCursor(wid == WID_POINTER_LEFT ? CUR_LEFT : CUR_RIGHT);
      }
      return 0;
    }
    case MSG_MOUSELEAVE: return WinGetWindowID(window) == WID_AIMPANEL ? 0 : 1;
    default: return 1;
  }
}

u16 GamIsStartHoleFlag() { return gam_start_hole; }
void GamSetStartHoleFlag(u16 flag) { gam_start_hole = flag; }
// Nonzero only while the request is pending; GamSetupPlayScreen clears it as it starts the
// presentation.
u16 GamIsPresentationWanted() { return gam_presentation_wanted; }
u16 GamIsMatchPlayBoxWanted() { return gam_match_play_box; }
void GamGetVideoWindowRect(i16* x, i16* y, u16* width, u16* height) {
  *x = gam_video_x;
  *y = gam_video_y;
  *width = gam_video_width;
  *height = gam_video_height;
}
void GamSetCycleServices(const GAM_CYCLE_SERVICES* services) {
  gam_services = SemWithReal(services, gam_real_services);
}

// Restores the flags, the video rectangle and the service table to their values at program start.
void GamPlayWindowResetModule() {
  gam_start_hole = gam_presentation_wanted = gam_match_play_box = 0;
  gam_video_x = gam_video_y = 0;
  gam_video_width = gam_video_height = 0;
  gam_services = gam_real_services;
}
