// The play options screen (see playoptions.h).
#include "screens/playoptions.h"

#include <cstdio>

#include "core/cdrom.h"
#include "core/error.h"
#include "core/paths.h"
#include "course/course.h"
#include "course/scene/loader.h"
#include "game/distance.h"
#include "game/game.h"
#include "game/options.h"
#include "game/player.h"
#include "game/playwindow.h"
#include "game/quickstart.h"
#include "game/roundflow.h"
#include "game/shot.h"
#include "game/show.h"
#include "gfx/font.h"
#include "gfx/screen.h"
#include "gfx/toolkit/button.h"
#include "gfx/toolkit/controls.h"
#include "gfx/toolkit/mainloop.h"
#include "gfx/toolkit/slider.h"
#include "gfx/toolkit/textbitmap.h"
#include "gfx/toolkit/window.h"
#include "screens/framework.h"
#include "screens/playermenu.h"
#include "screens/gamescreen.h"
#include "screens/matchoptions.h"
#include "swing/mouse.h"
#include "swing/wind.h"

namespace {
// Builds the play options screen from small tables and keeps the stored game options in step with
// its controls. During building each control takes its start value from its option; later a change
// to a tee row, spinner or check box is written back to the option, and the text that depends on
// it is renewed. Playing for handicaps sets both spinners to 0 and locks them, and a recorded
// opponent in the match locks most of the settings. The forward button sets up the players, makes
// sure of the course disc, then builds the game screen and starts the hole, in that order.
enum : u16 {
  MNU_CLS_PLAYOPTIONS = 191,
  MNU_CLS_PLAYNEXTBACK = 158,
  MNU_CLS_TEESLIST = 159,
  MNU_CLS_SAVEQUICKSTART = 160,
  MNU_CLS_MULLIGANSSPIN = 161,
  MNU_CLS_GIMMIESSPIN = 162,
  MNU_CLS_WEATHER_SLIDER = 62,
  MNU_CLS_PLAYFORHCP = 221,
  MNU_CLS_USEHCP = 222,
  MNU_TEE_ROWS = 5,
  MNU_FIFTH_TEE = 4,
  MNU_VALUE_FLAGS = 0xA01,
  MNU_FACT_FLAGS = 0x801,
  MNU_ROW_FLAGS = 0x1801,
  MNU_FONT_TEXTS = 8,
  MNU_FONT_BUTTONS = 6,
  MNU_SLIDER_HEIGHT = 16,
  MNU_SPIN_HEIGHT = 23,
  // A spinner is a vertical slider without a thumb, which leaves its two arrows; MnuSpinnerProc
  // ignores other slider commands.
  MNU_SPIN_FLAGS = SLD_VERTICAL | SLD_NO_THUMB,
  MNU_WEATHER_MAX = 100,
  MNU_QUICKSTART_WAIT_MS = 200,
  MNU_BEEP = 3,
  MNU_DISC_BUTTON_TEXT = 4,
  MNU_NEXT_FREE = 0,
};
// MNU_SHOWN is style 0: visible but not enabled. The two lock functions below use it for settings
// that can be seen but not changed.
const u32 MNU_SHOWN = 0, MNU_ENABLED = WSTYLE_ENABLED, MNU_HIDDEN = WSTYLE_HIDDEN;
const u8 MNU_PANEL_FILL = 52, MNU_LABEL = 47, MNU_ROW = 62, MNU_OPTION_LABEL = 61,
         MNU_HEADING = 31, MNU_QUICKSTART_LABEL = 50, MNU_FACT = 53;

u16 MnuHandle(u16 wid) { return WinGetWinHandleFromWindowID(wid); }
// One recorded opponent in the match is enough to lock the controls built with this style.
u32 MnuLock() { return PlrAnyRecordedPlayer() ? MNU_SHOWN : MNU_ENABLED; }
// The spinners have a second reason to be locked: while playing for handicaps their values are
// held at 0.
u32 MnuHandicapLock() { return GopGetOption(GOP_PLAY_FOR_HANDICAPS) == 1 ? MNU_SHOWN : MnuLock(); }

// A text window of the screen's tables, a game text in the current font.
struct MNU_TEXT_ROW {
  u16 wid;
  i16 x, y;
  u16 w, h, text, flags;
  u8 colour, background;
};
u16 MnuMakeTexts(u16 parent, const MNU_TEXT_ROW* rows, size_t count) {
  for (size_t n = 0; n < count; ++n) {
    const MNU_TEXT_ROW& r = rows[n];
    if (u16 status = MnuMakeText(parent, r.wid, CLS_TEXT, MNU_SHOWN, r.x, r.y, r.w, r.h, r.text,
                                 r.flags, r.colour, r.background))
      return status;
  }
  return 0;
}
// The two ends of each weather slider, by its row.
const MNU_TEXT_ROW mnu_weather_ends[] = {
    {904, 78, 132, 83, 19, 128, 0x1C01, MNU_COLOUR_TEXT, MNU_LABEL},
    {905, 302, 132, 83, 19, 129, MNU_ROW_FLAGS, MNU_COLOUR_TEXT, MNU_LABEL},
    {906, 78, 153, 83, 19, 130, 0x1C01, MNU_COLOUR_TEXT, MNU_LABEL},
    {907, 302, 153, 83, 19, 131, MNU_ROW_FLAGS, MNU_COLOUR_TEXT, MNU_LABEL},
    {908, 78, 174, 83, 19, 132, 0x1C01, MNU_COLOUR_TEXT, MNU_LABEL},
    {909, 302, 174, 83, 19, 133, MNU_ROW_FLAGS, MNU_COLOUR_TEXT, MNU_LABEL},
};
// The weather sliders: wid, row, option and steps (0: continuous 0 to 100).
struct MNU_WEATHER_SLIDER {
  u16 wid;
  i16 y;
  u16 option, steps;
};
// The order matters: slider n takes rows 2n and 2n + 1 of mnu_weather_ends as its two captions.
const MNU_WEATHER_SLIDER mnu_weather_sliders[] = {
    {MNU_WID_WIND_SPEED, 133, GOP_WIND_SPEED, 0},
    {MNU_WID_WIND_VARIABILITY, 154, GOP_WIND_VARIABILITY, 0},
    {MNU_WID_DRYNESS, 175, GOP_WEATHER_DRYNESS, 4},
};
// The course facts' labels, their values 970 to 972 beside them.
const u16 mnu_fact_labels[] = {168, 192, 384};

// A stepped slider whose values are the game option's allowed ones, set from the option.
u16 MnuMakeOptionSlider(u16 slider, u16 flags, u16 steps, u16 option) {
  if (u16 status = WinCreateSliderBar(slider, flags, steps, 0)) return status;
  // Room for eight values. The sliders made here have 4, 5 or 7 steps; one with more than 8 needs
  // a larger array.
  i32 values[8] = {};
  GopFillValueList(values, 0, option);
  // The bar was created at position 0; this gives each step its value and moves the bar to the one
  // that matches the option.
  return MnuSetSliderValues(slider, values, steps, GopGetOption(option));
}

u16 MnuMakeWeatherPanel(u16 top) {
  u16 panel = 0;
  // The lock sits on the panel. The sliders inside are always built enabled, so they depend on
  // their parent to be locked.
  if (u16 status = MnuMakeRect(top, MNU_NEXT_FREE, MnuLock(), 74, 128, 315, 69, RECT_FRAMED,
                               MNU_PANEL_FILL, 0, &panel))
    return status;
  for (const MNU_WEATHER_SLIDER& s : mnu_weather_sliders) {
    // The slider's two ends, then the slider.
    const size_t row = static_cast<size_t>(&s - mnu_weather_sliders);
    if (u16 status = MnuMakeTexts(panel, &mnu_weather_ends[2 * row], 2)) return status;
    u16 slider = 0;
    if (u16 status = WinCreateWindow(&slider, s.wid, MNU_CLS_WEATHER_SLIDER, MNU_ENABLED, 161, s.y,
                                     141, MNU_SLIDER_HEIGHT, panel, 4))
      return status;
    // A stepped slider takes its values from the option's own list and skips the continuous set-up
    // below.
    if (s.steps) {
      if (u16 status = MnuMakeOptionSlider(slider, 0, s.steps, s.option)) return status;
      continue;
    }
    if (u16 status = WinCreateSliderBar(slider, 0, 0, 0)) return status;
    // The last argument picks the end: 0 for the lower limit, 1 for the upper. Both are set before
    // the value, so the option lands on the 0 to 100 scale.
    WinSetSliderLimit(slider, 0, 0);
    WinSetSliderLimit(slider, MNU_WEATHER_MAX, 1);
    WinSetSliderValue(slider, GopGetOption(s.option));
  }
  return 0;
}

u16 MnuMakeTeeRows(u16 top) {
  u16 group = 0;
  // As with the weather panel, the lock is on the group and not on the rows. The group is 80 high,
  // enough for four rows of 20.
  if (u16 status = WinCreateWindow(&group, WinAllocWindowID(), CLS_GROUP, MnuLock(), 202, 204, 99,
                                   80, top, MNU_TEE_ROWS))
    return status;
  // Row t lies at 204 + 20t with text 104 + t. The fifth, at y 284, falls below the group's height
  // and starts hidden.
  for (u16 t = 0; t < MNU_TEE_ROWS; ++t)
    if (u16 status = MnuMakeText(group, static_cast<u16>(MNU_WID_FIRST_TEE_ROW + t),
                                 MNU_CLS_TEESLIST, t == MNU_FIFTH_TEE ? MNU_HIDDEN : MNU_ENABLED,
                                 202, static_cast<i16>(204 + 20 * t), 99, 19,
                                 static_cast<u16>(104 + t), MNU_ROW_FLAGS, MNU_COLOUR_TEXT, MNU_ROW))
      return status;
  return 0;
}

// A spinner (mulligans or gimmes) with its label and value window.
struct MNU_SPINNER {
  u16 label_text;
  i16 y;
  u16 wid, class_id, steps, option, value_wid;
};
// The builder, the arrow handler and the handicap check box all walk this table, so a new spinner
// reaches all three. MnuShowSpinnerValue needs its own case for it.
const MNU_SPINNER mnu_spinners[] = {
    {110, 230, MNU_WID_MULLIGANS_SPIN, MNU_CLS_MULLIGANSSPIN, 7, GOP_MULLIGANS, MNU_WID_MULLIGANS},
    {112, 257, MNU_WID_GIMMIES_SPIN, MNU_CLS_GIMMIESSPIN, 5, GOP_GIMMIES, MNU_WID_GIMMIES},
};

void MnuShowSpinnerValue(u16 option, u16 value) {
  // Any option other than the mulligans is shown as a gimme distance.
  if (option == GOP_MULLIGANS)
    MnuShowMulligans(value);
  else
    MnuShowGimmies(value);
}

u16 MnuMakeSpinners(u16 top) {
  for (const MNU_SPINNER& s : mnu_spinners) {
    if (u16 status = MnuMakeText(top, MNU_NEXT_FREE, CLS_TEXT, MNU_SHOWN, 320, s.y, 145, 19,
                                 s.label_text, MNU_ROW_FLAGS, MNU_COLOUR_TEXT, MNU_OPTION_LABEL))
      return status;
    u16 slider = 0;
    if (u16 status = WinCreateWindow(&slider, s.wid, s.class_id, MnuHandicapLock(), 510,
                                     static_cast<i16>(s.y - 2), 0, MNU_SPIN_HEIGHT, top, 4))
      return status;
    if (u16 status = MnuMakeOptionSlider(slider, MNU_SPIN_FLAGS, s.steps, s.option)) return status;
    u16 value = 0;
    if (u16 status = WinCreateWindow(&value, s.value_wid, CLS_TEXT, MNU_SHOWN, 465, s.y, 45, 19,
                                     top, 0))
      return status;
    // The window starts blank with the same flags that MnuWriteValue uses later, so new text keeps
    // its layout.
    if (u16 status = WinSetTextString(value, "", MNU_VALUE_FLAGS)) return status;
    WinSetTextColours(value, MNU_COLOUR_SELECTED, MNU_ROW);
    // Done last, because the value window is found by its id and must exist. The number is read
    // from the slider, so the text agrees with the step it really stands on.
    MnuShowSpinnerValue(s.option, static_cast<u16>(WinGetSliderValue(slider)));
  }
  return 0;
}

// A check box on its frame (22 x 19 at x 465), at y.
u16 MnuMakeBox(u16 parent, u16 wid, u16 class_id, i16 y, u16 option) {
  if (u16 status =
          MnuMakeRect(parent, MNU_NEXT_FREE, MNU_SHOWN, 465, y, 22, 19, RECT_FILLED, MNU_COLOUR_BOX_FILL, 0))
    return status;
  u16 box = 0;
  // The box sits 5 pixels in and 3 down from the corner of its frame.
  if (u16 status = WinCreateWindow(&box, wid, class_id, MNU_ENABLED, 470, static_cast<i16>(y + 3),
                                   0, 0, parent, 0))
    return status;
  if (u16 status = WinSetRadioLook(box, 0)) return status;
  // Only an option of exactly 1 ticks the box; other values leave it empty.
  WinSendMessage(box, MSG_COMMAND, CMD_SETSTATE, GopGetOption(option) == 1 ? 1 : 0);
  return 0;
}

u16 MnuMakeHandicapRows(u16 top) {
  u16 row = 0;
  if (u16 status = MnuMakeText(top, MNU_WID_PLAY_FOR_HCP_ROW, CLS_TEXT, MNU_ENABLED, 320, 204, 167,
                               19, 385, MNU_ROW_FLAGS, MNU_COLOUR_TEXT, MNU_OPTION_LABEL, &row))
    return status;
  // This box is a child of its label's row, whose handle came back through the last argument; the
  // other box hangs directly on the screen.
  if (u16 status = MnuMakeBox(row, MNU_WID_PLAY_FOR_HCP, MNU_CLS_PLAYFORHCP, 204,
                              GOP_PLAY_FOR_HANDICAPS))
    return status;
  if (u16 status = MnuMakeText(top, MNU_NEXT_FREE, CLS_TEXT, MNU_SHOWN, 320, 285, 145, 19, 207,
                               MNU_ROW_FLAGS, MNU_COLOUR_TEXT, MNU_OPTION_LABEL))
    return status;
  return MnuMakeBox(top, MNU_WID_USE_HCP, MNU_CLS_USEHCP, 285, GOP_USE_HANDICAPS);
}

u16 MnuMakeButtons(u16 top) {
  if (u16 status = MnuMakeText(top, 990, CLS_TEXT, MNU_SHOWN, 61, 327, 184, 19, 113, MNU_ROW_FLAGS,
                               MNU_COLOUR_TEXT, MNU_QUICKSTART_LABEL))
    return status;
  // Saving a quickstart is locked while the match holds a recorded opponent.
  if (u16 status = MnuMakeButton(top, MNU_WID_SAVE_QUICKSTART, MNU_CLS_SAVEQUICKSTART, MnuLock(),
                                 245, 327, 206, 0x1210, MNU_COLOUR_TEXT, MNU_COLOUR_PRESSED,
                                 WinSetButtonText))
    return status;
  // This font is still selected on return, so the course facts, which are built next, use it as
  // well.
  FntSelectFont(MNU_FONT_BUTTONS);
  if (u16 status = MnuMakeButton(top, MNU_WID_PLAY_NEXT, MNU_CLS_PLAYNEXTBACK, MNU_ENABLED, 456,
                                 329, 205, 0x1210, MNU_COLOUR_TEXT, MNU_LABEL, WinSetNavButtonText))
    return status;
  return MnuMakeButton(top, MNU_WID_PLAY_BACK, MNU_CLS_PLAYNEXTBACK, MNU_ENABLED, 357, 329, 187,
                       0x1208, MNU_COLOUR_TEXT, MNU_LABEL, WinSetNavButtonText);
}

u16 MnuMakeCourseFacts(u16 top) {
  for (u16 n = 0; n < std::size(mnu_fact_labels); ++n) {
    // The three rows lie 18 apart, at y 132, 150 and 168.
    const i16 y = static_cast<i16>(132 + 18 * n);
    if (u16 status = MnuMakeText(top, MNU_NEXT_FREE, CLS_TEXT, MNU_SHOWN, 401, y, 86, 17,
                                 mnu_fact_labels[n], MNU_ROW_FLAGS, MNU_COLOUR_TEXT, MNU_PANEL_FILL))
      return status;
    // The values start blank under consecutive ids, and MnuShowCourseFacts finds them by those
    // ids.
    if (u16 status = MnuMakeLiteral(top, static_cast<u16>(MNU_WID_FIRST_COURSE_FACT + n), CLS_TEXT,
                                    MNU_SHOWN, 487, y, 44, 17, "", MNU_FACT_FLAGS, MNU_COLOUR_TEXT,
                                    MNU_FACT))
      return status;
  }
  return 0;
}

void MnuTeeChosen(u16 window) {
  // The row's distance from the first tee row is the tee number, 0 to 4.
  const u16 tees = static_cast<u16>(WinGetWindowID(window) - MNU_WID_FIRST_TEE_ROW);
  GopSetOption(GOP_TEES, tees);
  // The course facts depend on the tees. If their windows don't exist, only the option is stored.
  if (WinIsWindowIDInUse(MNU_WID_FIRST_COURSE_FACT)) MnuShowCourseFacts(tees);
}

void MnuSetSpinner(u16 wid, u16 option, u16 value) {
  // The value lives in three places, the option, the slider and the text, and all three are
  // changed together here.
  GopSetOption(option, value);
  WinSetSliderValue(MnuHandle(wid), value);
  MnuShowSpinnerValue(option, value);
}

void MnuPlayForHandicapsWritten(u16 box) {
  const bool ticked = WinGetRadioState(box) != 0;
  GopSetOption(GOP_PLAY_FOR_HANDICAPS, ticked ? 1 : 0);
  if (ticked) {
    for (const MNU_SPINNER& s : mnu_spinners) {
      // The spinner goes to 0 before it is disabled, so the locked value on the screen is also the
      // one in the options.
      MnuSetSpinner(s.wid, s.option, 0);
      WinSendMessageByID(s.wid, MSG_DISABLE, 1, 0);
    }
    WinRedrawAll();
  } else if (!PlrAnyRecordedPlayer()) {
    // Clearing the box only unlocks the spinners: they stay at 0, and their earlier values are not
    // brought back. With a recorded opponent they stay locked, as MnuLock built them.
    for (const MNU_SPINNER& s : mnu_spinners) WinSendMessageByID(s.wid, MSG_ENABLE, 1, 0);
  }
}
void MnuUseHandicapsWritten(u16 box) {
  // Stored as 0 or 1, the form MnuMakeBox tests for when the screen is built again.
  GopSetOption(GOP_USE_HANDICAPS, WinGetRadioState(box) ? 1 : 0);
}

// Every player of the match on the course, then the round's first hole in play: MNU_SWITCH_STAY
// while the hole's disc is asked for, else the game screen built and the hole started.
u16 MnuStartRound() {
  WndApplyOptions();
  WinResetPreviousPointerWindow();
  // The slots are closed up before slot 0 is selected, so that a gap at the front can't make an
  // empty slot the first player.
  PlrCompactSlots();
  if (u16 status = PlrSelect(0, 1)) ErrFatal(status);
  // Gives every player the mulligans, gimmes and course now chosen, and leaves slot 0 selected.
  MnuSetupPlayersForRound();
  const u16 hole = GamFirstHoleInPlay(0);
  CrsSetCurrentHole(static_cast<u8>(hole));
  // Without the right disc nothing of the round is built: the player is asked for it and this
  // screen stays. The next click runs the steps above once more, so they have to bear repeating.
  if (!CdrSelectCourse(CrsGetCurrentCourse(), hole)) {
    // The button is still in its pointed-at state from the click; the leave message ends that
    // before the question appears.
    WinSendMessageByID(MNU_WID_PLAY_NEXT, MSG_MOUSELEAVE, 0, 0);
    CdrPromptForDisc(CrsGetInfo(CRSINFO_DISC, hole, TEE_WOM), MnuHandle(MNU_WID_PLAYOPTIONS),
                     MNU_DISC_BUTTON_TEXT);
    return MNU_SWITCH_STAY;
  }
  // The screen comes first, then the round, then the hole. From here on a failure is fatal, with
  // no way back to the options.
  if (i16 status = PnlBuildGameScreen()) ErrFatal(static_cast<u16>(status));
  if (u16 status = GamPrepareRound()) ErrFatal(status);
  if (u16 status = GamStartHole()) ErrFatal(status);
  return 0;
}
u16 MnuPlayToMatchOptions() {
  if (u16 status = MnuBuildMatchOptions()) ErrFatal(status);
  return 0;
}

}  // namespace

i16 MnuPlayNextBackProc(u16 window, u16 message, u16 wparam, u32 lparam) {
  if (message != MSG_CLICK) return WinNavButtonProc(window, message, wparam, lparam);
  // The first pair starts the round and has no separate show function. The second builds the match
  // options and names the function that shows them.
  return MnuSwitchScreen(window, WinNavButtonProc, wparam, lparam, {MnuStartRound, nullptr},
                         {MnuPlayToMatchOptions, GamShowMatchOptionsScreen});
}
i16 MnuTeesListProc(u16 window, u16 message, u16 wparam, u32 lparam) {
  return MnuListRowProc(window, message, wparam, lparam, MNU_COLOUR_TEXT, MnuTeeChosen);
}
i16 MnuSaveQuickstartButtonProc(u16 window, u16 message, u16 wparam, u32 lparam) {
  const i16 result = WinButtonProc(window, message, wparam, lparam);
  if (message != MSG_CLICK) return result;
  ScrSetCursor(CUR_HOURGLASS);
  // Puts the hourglass on the screen now, since nothing else is drawn before the wait and the
  // save.
  ScrUpdate();
  // The hourglass stays for at least 200 ms, however quickly the file is written.
  MouWaitMilliseconds(MNU_QUICKSTART_WAIT_MS);
  // The file is written through a temporary: a failure leaves the old one as it was.
  if (QckSaveQuickstart() != 0) GamBeep(MNU_BEEP);
  // Reached after a failed save as well, so the hourglass doesn't stay behind.
  ScrSetCursor(CUR_ARROW);
  return result;
}
// Mulligans and gimmes: an arrow step sets the option from the slider.
i16 MnuSpinnerProc(u16 window, u16 message, u16 wparam, u32 lparam) {
  if (message != MSG_COMMAND) return WinSliderBarProc(window, message, wparam, lparam);
  if (wparam != CMD_SLIDER_DEC && wparam != CMD_SLIDER_INC) return 0;
  // The slider moves first; the value read below is the new one.
  const i16 result = WinSliderBarProc(window, message, wparam, lparam);
  const u16 wid = WinGetWindowID(window);
  // Both spinner classes share this procedure, so the window's id tells which option and value
  // window belong to it.
  for (const MNU_SPINNER& s : mnu_spinners)
    if (s.wid == wid) {
      const u16 value = static_cast<u16>(WinGetSliderValue(window));
      GopSetOption(s.option, value);
      MnuShowSpinnerValue(s.option, value);
      WinRedrawWindow(MnuHandle(s.value_wid));
    }
  return result;
}
i16 MnuPlayForHandicapsProc(u16 window, u16 message, u16 wparam, u32 lparam) {
  return MnuCheckBoxProc(window, message, wparam, lparam, MnuPlayForHandicapsWritten);
}
i16 MnuUseHandicapsProc(u16 window, u16 message, u16 wparam, u32 lparam) {
  return MnuCheckBoxProc(window, message, wparam, lparam, MnuUseHandicapsWritten);
}

namespace {
// A value window's new text; a failure is fatal.
u16 MnuWriteValue(u16 wid, const char* text) {
  const u16 window = MnuHandle(wid);
  if (u16 status = WinSetTextString(window, text, MNU_VALUE_FLAGS)) ErrFatal(status);
  return window;
}
}  // namespace

u16 MnuShowMulligans(u16 count) {
  // Room enough: a u16 has at most five digits, plus the closing zero.
  char text[8];
  // This count is a marker, not a number, and is shown as a single sign. Other counts take at
  // least two places, so 5 is written with a space before it.
  if (count == MNU_UNLIMITED_MULLIGANS)
    std::snprintf(text, sizeof text, "%c", MNU_UNLIMITED_GLYPH);
  else
    std::snprintf(text, sizeof text, "%2u", count);
  return MnuWriteValue(MNU_WID_MULLIGANS, text);
}

u16 MnuShowGimmies(u16 centimetres) {
  char text[32];
  // Turns centimetres into metres with 16 fraction bits: 150 becomes 1.5 * 65536 = 98304. Even the
  // largest u16 stays well within an i32.
  GamFormatDistance(text, static_cast<i32>(centimetres / 100.0 * 65536), GAM_DISTANCE_NO_UNIT);
  return MnuWriteValue(MNU_WID_GIMMIES, text);
}

u16 MnuShowCourseFacts(u16 tees) {
  const u16 rating = CrsGetInfo(CRSINFO_RATING, 0, tees);
  char facts[3][16];
  std::snprintf(facts[0], sizeof facts[0], "%02u", CrsGetInfo(CRSINFO_PAR, 0, tees));
  // The rating is held in hundredths: 7205 gives 72 and 5, and the two-digit padding makes that
  // 72.05, not 72.5.
  std::snprintf(facts[1], sizeof facts[1], "%-u.%02u", rating / 100u, rating % 100u);
  std::snprintf(facts[2], sizeof facts[2], "%3u", CrsGetInfo(CRSINFO_SLOPE, 0, tees));
  // The order par, rating, slope must match the order of the labels, since text n goes to the nth
  // value window.
  for (u16 n = 0; n < 3; ++n)
    if (u16 status = WinSetTextString(MnuHandle(static_cast<u16>(MNU_WID_FIRST_COURSE_FACT + n)),
                                      facts[n], MNU_FACT_FLAGS))
      return status;
  return 0;
}

u16 MnuBuildPlayOptions() {
  u16 top = 0;
  if (u16 status = WinCreateWindow(&top, MNU_WID_PLAYOPTIONS, MNU_CLS_PLAYOPTIONS, WSTYLE_HIDDEN,
                                   0, 0, 640, 480, WIN_ROOT, 40))
    return status;
  if (u16 status = WinSetBitmapFromFile(top, PTH_DEFAULT, "PLAYOPT.TGA", 0)) return status;
  if (u16 status = MnuBuildMenuBar(top, 950, 952, 954, 432, 441)) return status;
  // Selected before the first text is made; the builders below use it until MnuMakeButtons changes
  // the font.
  FntSelectFont(MNU_FONT_TEXTS);
  if (u16 status = MnuMakeText(top, 903, CLS_TEXT, MNU_SHOWN, 80, 110, 0, 0, 125, 0x1800,
                               MNU_COLOUR_TEXT, MNU_HEADING))
    return status;
  if (u16 status = MnuMakeWeatherPanel(top)) return status;
  if (u16 status = MnuMakeText(top, 930, CLS_TEXT, MNU_SHOWN, 78, 204, 124, 19, 208, MNU_ROW_FLAGS,
                               MNU_COLOUR_TEXT, MNU_LABEL))
    return status;
  if (u16 status = MnuMakeTeeRows(top)) return status;
  if (u16 status = MnuMakeSpinners(top)) return status;
  if (u16 status = MnuMakeHandicapRows(top)) return status;
  if (u16 status = MnuMakeButtons(top)) return status;
  if (u16 status = MnuMakeCourseFacts(top)) return status;
  // The remainder is taken before the addition, so the id always falls on one of the five rows: an
  // option of 7 would select row 2.
  WinSendMessageByID(MNU_WID_FIRST_TEE_ROW + GopGetOption(GOP_TEES) % MNU_TEE_ROWS, MSG_SELECT, 0,
                     0);
  FntSelectFont(0);
  // Fills the blank fact windows from the stored tees, so the facts are right whatever the select
  // message did.
  return MnuShowCourseFacts(GopGetOption(GOP_TEES));
}

void MnuInstallPlayOptionsProcs() {
  // The two spinner classes get the same procedure, which tells them apart by window id.
  const struct {
    u16 class_id;
    WINPROC procedure;
  } procs[] = {{MNU_CLS_PLAYNEXTBACK, MnuPlayNextBackProc},
               {MNU_CLS_TEESLIST, MnuTeesListProc},
               {MNU_CLS_SAVEQUICKSTART, MnuSaveQuickstartButtonProc},
               {MNU_CLS_MULLIGANSSPIN, MnuSpinnerProc},
               {MNU_CLS_GIMMIESSPIN, MnuSpinnerProc},
               {MNU_CLS_PLAYFORHCP, MnuPlayForHandicapsProc},
               {MNU_CLS_USEHCP, MnuUseHandicapsProc}};
  for (const auto& p : procs) GamSetScreenClassProc(p.class_id, p.procedure);
}
