// The lesson screens (see lessonscreens.h).
#include "screens/lessons/lessonscreens.h"

#include <cstdio>

#include "audio/sound.h"
#include "core/error.h"
#include "core/maths.h"
#include "core/options.h"
#include "core/paths.h"
#include "core/settings.h"
#include "game/game.h"
#include "game/player.h"
#include "game/profile.h"
#include "game/roundflow.h"
#include "gfx/font.h"
#include "gfx/screen.h"
#include "gfx/toolkit/button.h"
#include "gfx/toolkit/controls.h"
#include "gfx/toolkit/mainloop.h"
#include "gfx/toolkit/slider.h"
#include "gfx/toolkit/textbitmap.h"
#include "gfx/toolkit/timer.h"
#include "gfx/toolkit/typewriter.h"
#include "gfx/toolkit/window.h"
#include "gfx/toolkit/windowids.h"
#include "screens/framework.h"
#include "screens/install.h"
#include "screens/lessons/feedback.h"
#include "screens/lessons/lessonmode.h"
#include "screens/lessons/media.h"
#include "screens/lessons/swingmeters.h"
#include "screens/lessons/scripts.h"
#include "screens/setupwindows.h"
#include "swing/animation.h"
#include "video/clip.h"
#include "video/named.h"

namespace {
// The ids here are passed on as plain numbers: LES_CLS_ values name a window class, LES_TEXT_
// values a game text. LES_CHANNELS bounds the loop that clears typewriter channels 0 to 4, so
// LES_INTRO_CHANNEL has to stay below it.
enum : u16 {
  LES_CLS_ARROW = 132,
  LES_CLS_BUTTON = 131,
  LES_CLS_BACK = 133,
  LES_CLS_TEXT_BUTTON = 127,
  LES_CLS_NAV = 128,
  LES_CLS_SPOT = 129,
  LES_CLS_ROW = 130,
  LES_CLS_SCROLL = 54,
  LES_CLS_POWER_BAR = 113,
  LES_CLS_INTRO_VIDEO = 52,
  LES_CLS_INTRO = 57,
  LES_CLS_MENU = 197,
  LES_CLS_PLAIN_PICTURE = 2,
  LES_CLS_PICTURE = 28,
  LES_CLS_LABEL = 30,
  LES_CLS_VIDEO = 31,
  LES_CLS_TYPEWRITER = 134,
  LES_WID_PLAY = 204,
  LES_SPOT_STYLE = 4,
  LES_SPOT_FILL = 18,
  LES_SPOT_HOT = 20,
  LES_ROW_COLOUR = 28,
  LES_ROW_BACKGROUND = 63,
  LES_SCROLL_VERTICAL = 4,
  LES_CMD_ARROW_UP = 14,
  LES_CMD_ARROW_DOWN = 15,
  LES_CMD_TRACK_FIRST = 16,
  LES_CMD_TRACK_LAST = 18,
  LES_TEXT_PRACTICE = 115,
  LES_TEXT_COURSE_LESSON = 264,
  LES_TEXT_SWING_LESSON = 185,
  LES_TEXT_SKILL = 34,
  LES_TEXT_FEET = 266,
  LES_TITLE_FLAGS = 0x1800,
  LES_EMPTY_FLAGS = 0x800,
  LES_ROW_FLAGS = 0x801,
  LES_INTRO_CHANNEL = 4,
  LES_CHANNELS = 5,
  LES_PAINT_BACK_PAGE = 2,
};
// 12.5 frames a second is one frame every 80 milliseconds.
const f32 LES_INTRO_FPS = 12.5f;
// Lesson started by each hot spot of the menu, in spot order. The numbers are three apart because
// the three choice buttons add 0 to 2 to the lesson number: 8 spots by 3 gives the 24 lessons,
// from 5 to 26 + 2 = 28.
const u16 les_spot_lessons[LES_SPOTS] = {5, 8, 11, 14, 17, 20, 23, 26};

// How a row of the lesson screens' tables gets its content.
enum LES_KIND : u8 {
  LES_PLAIN,     // nothing more
  LES_PICTURE,   // `name` from the data folder, `keyed`
  LES_VIDBACK,   // the picture behind the videos, from the lessons folder
  LES_TEXT,      // game text `text`
  LES_EMPTY,     // an empty text
  LES_NAV_TEXT,  // a picture button's caption, refreshed
  LES_X_TEXT,    // an X-button's caption, refreshed
  LES_BUTTON,    // a push button's caption, refreshed
  LES_SPOT,      // a hot spot's rectangle
};
// One window of a lesson screen. Positions are screen positions even for a child: the lesson panel
// starts at y 368 and its buttons stand at y 459, on a screen 480 high. A parent is looked up by
// id when the row is made, so its own row must have been made before.
struct LES_ROW {
  u16 wid, class_id, style;
  i16 x, y;
  u16 w, h;
  u16 parent;  // a wid; 0 the table's top window
  LES_KIND kind;
  const char* name;
  u16 keyed, font, text, flags;
  u8 colour, background;  // both 0: the text keeps the toolkit's colours
};

// Makes one window and fills it according to its kind. The first switch finishes the kinds that
// need no font; the others go on to the text part. The row's font stays selected on return, and
// LesMakeRows puts font 0 back after the last row. A nonzero status from a toolkit call ends the
// row there.
u16 LesMakeRow(u16 top, const LES_ROW& r) {
  const u16 parent = r.parent ? LesHandleOf(r.parent) : top;
  u16 window = 0;
  if (u16 status = WinCreateWindow(&window, r.wid, r.class_id, r.style, r.x, r.y, r.w, r.h, parent,
                                   0))
    return status;
  switch (r.kind) {
    case LES_PLAIN: return 0;
    case LES_PICTURE: return WinSetBitmapFromFile(window, PTH_DEFAULT, r.name, r.keyed);
    case LES_VIDBACK:
      // With the lessons installed the picture comes from the lessons folder under its bare name;
      // otherwise from the disc, where the folder is part of the name: VIDBACK.P24 becomes
      // LESSONS\VIDBACK.P24.
      if (CfgIsLessonsInstalled()) return WinSetBitmapFromFile(window, PTH_LESSONS, r.name, 0);
      {
        char name[40];
        std::snprintf(name, sizeof name, "LESSONS\\%s", r.name);
        return WinSetBitmapFromFile(window, PTH_CD, name, 0);
      }
    case LES_SPOT: return WinSetRectStyle(window, LES_SPOT_STYLE, LES_SPOT_FILL, 0);
    default: break;
  }
  // The text calls below take no font argument, so the row's font has to be selected before them.
  FntSelectFont(r.font);
  u16 status = 0;
  switch (r.kind) {
    case LES_TEXT: status = WinSetText(window, r.text, r.flags); break;
    case LES_EMPTY: status = WinSetTextString(window, "", r.flags); break;
    case LES_NAV_TEXT: status = WinSetNavButtonText(window, r.text, r.flags); break;
    case LES_X_TEXT: status = WinSetXButtonText(window, r.text, r.flags); break;
    // LES_BUTTON is the one kind still left for this default. A new text kind needs a case of its
    // own above, or it would get a push button's caption.
    default: status = WinSetButtonText(window, r.text, r.flags); break;
  }
  if (status) return status;
  // A pair with one zero is still applied; 0 and 0 together, as in the row of LES_WID_NEXT, leaves
  // the colours alone.
  if (r.colour || r.background) WinSetTextColours(window, r.colour, r.background);
  // A button of a size of its own rather than its skin's.
  if (r.kind == LES_BUTTON && r.w && r.h) WinSetSize(window, r.w, r.h);
  // The caption was set after the button was created, so the button is told to refresh itself with
  // it, and after its size has been settled.
  if (r.kind == LES_NAV_TEXT || r.kind == LES_X_TEXT || r.kind == LES_BUTTON)
    WinSendMessage(window, MSG_COMMAND, CMD_REFRESH, 1);
  return 0;
}

// Makes a whole table in order, so that parents come before children. The array is taken by
// reference to let its length be deduced. The first failing row stops the table and its status is
// returned.
template <size_t N>
u16 LesMakeRows(u16 top, const LES_ROW (&rows)[N]) {
  for (const LES_ROW& r : rows)
    if (u16 status = LesMakeRow(top, r)) return status;
  FntSelectFont(0);
  return 0;
}

// A row for hot spot n. Its id is counted from LES_WID_FIRST_SPOT, and LesButtonCommand takes the
// same difference as the index into les_spot_lessons. All spots are 41 by 21 pixels.
constexpr LES_ROW LesSpot(u16 n, i16 x, i16 y) {
  return {static_cast<u16>(LES_WID_FIRST_SPOT + n), LES_CLS_SPOT, 0, x, y, 41, 21, 0, LES_SPOT,
          nullptr, 0, 0, 0, 0, 0, 0};
}
// The two text buttons are made without WSTYLE_ENABLED, and LesTextButtonProc ignores the pointer
// and clicks until they have it. The spots must keep the order of les_spot_lessons.
const LES_ROW les_menu_rows[] = {
    {LES_WID_MENU_HEADING, LES_CLS_LABEL, 0, 67, 10, 0, 0, 0, LES_TEXT, nullptr, 0, 11, 115,
     0x1800, 32, 28},
    {LES_WID_SWING_LESSON, LES_CLS_TEXT_BUTTON, 0, 95, 63, 120, 17, 0, LES_TEXT, nullptr, 0, 6,
     268, 0x1901, 32, 47},
    {LES_WID_PLAYER_BUTTON, LES_CLS_TEXT_BUTTON, 0, 95, 83, 120, 17, 0, LES_TEXT, nullptr, 0, 6,
     270, 0x1901, 32, 47},
    {LES_WID_MENU_BACK, LES_CLS_BACK, WSTYLE_ENABLED, 502, 436, 0, 0, 0, LES_NAV_TEXT, nullptr, 0,
     6, 187, 0x1208, 32, 47},
    LesSpot(0, 162, 333),
    LesSpot(1, 393, 144),
    LesSpot(2, 528, 269),
    LesSpot(3, 464, 277),
    LesSpot(4, 532, 299),
    LesSpot(5, 410, 317),
    LesSpot(6, 447, 128),
    LesSpot(7, 475, 82),
};

// LES_WID_SMALL_PANEL comes before the two hand buttons because they are its children. Two hidden
// video windows share the place 253, 170; the one of class LES_CLS_INTRO_VIDEO is driven by
// LesIntroCommand.
const LES_ROW les_intro_rows[] = {
    {LES_WID_INTRO_TEXT, LES_CLS_TYPEWRITER, WSTYLE_HIDDEN, 221, 414, 196, 56, 0, LES_PLAIN,
     nullptr, 0, 0, 0, 0, 0, 0},
    {LES_WID_HEADING, LES_CLS_LABEL, 0, 50, 111, 540, 0, 0, LES_TEXT, nullptr, 0, 10, 268, 0x1a00,
     61, 57},
    {LES_WID_INTRO_QUIT, LES_CLS_BUTTON, WSTYLE_ENABLED, 285, 360, 0, 0, 0, LES_BUTTON, nullptr, 0,
     6, 188, 0x1218, 32, 33},
    {LES_WID_SMALL_PANEL, LES_CLS_PICTURE, 0, 212, 368, 0, 0, 0, LES_PICTURE, "SMALLPAN.TGA", 0, 0,
     0, 0, 0, 0},
    {LES_WID_RIGHT_HANDED, LES_CLS_BUTTON, WSTYLE_ENABLED, 230, 454, 0, 0, LES_WID_SMALL_PANEL,
     LES_BUTTON, nullptr, 0, 6, 29, 0x1218, 32, 33},
    {LES_WID_LEFT_HANDED, LES_CLS_BUTTON, WSTYLE_ENABLED, 341, 454, 0, 0, LES_WID_SMALL_PANEL,
     LES_BUTTON, nullptr, 0, 6, 28, 0x1218, 32, 33},
    {LES_WID_VIDEO_TEXT, LES_CLS_TYPEWRITER, WSTYLE_HIDDEN, 221, 384, 196, 56, 0, LES_PLAIN,
     nullptr, 0, 0, 0, 0, 0, 0},
    {LES_WID_VIDEO, LES_CLS_VIDEO, WSTYLE_HIDDEN, 253, 170, 0, 0, 0, LES_VIDBACK, "VIDBACK.P24", 0,
     0, 0, 0, 0, 0},
    {LES_WID_INTRO_VIDEO, LES_CLS_INTRO_VIDEO, WSTYLE_HIDDEN, 253, 170, 0, 0, 0, LES_VIDBACK,
     "VIDBACK.P24", 0, 0, 0, 0, 0, 0},
};

// A keyed picture of the gauges, on the lesson panel (x 0: the gauge centre).
constexpr LES_ROW LesGauge(u16 wid, i16 x, i16 y, const char* name, u16 class_id = LES_CLS_PICTURE) {
  // The gauges are created hidden and as children of LES_WID_PANEL, so the panel must exist first.
  // The class can be replaced for the power bar, which has a procedure of its own.
  return {wid, class_id, WSTYLE_HIDDEN, x, y, 0, 0, LES_WID_PANEL, LES_PICTURE, name, 1, 0, 0, 0,
          0, 0};
}
// A marker and not a column: LesMakeGauges replaces it, so a gauge picture can't be placed at x 0
// through this table.
const i16 LES_AT_CENTRE = 0;
// Two gauges, the demonstration's from LES_WID_PLAY_PLATE on and the player's from
// LES_WID_FEED_PLATE on. The second stands 35 pixels lower: plates at 387 and 422, balls at 389
// and 424, arrows at 372 and 407. Windows 1252 and 1257 are one pixel off this, at 421.
const LES_ROW les_gauge_rows[] = {
    LesGauge(LES_WID_PLAY_PLATE, 176, 387, "PLAYPAN.TGA"),
    LesGauge(LES_WID_DEMO_BALL, LES_AT_CENTRE, 389, "BALL1.TGA"),
    LesGauge(1240, LES_AT_CENTRE, 387, "MOUSE1.TGA"),
    LesGauge(1241, LES_AT_CENTRE, 387, "MOUSE1B.TGA"),
    LesGauge(1242, LES_AT_CENTRE, 387, "MOUSE1D.TGA"),
    LesGauge(1245, LES_AT_CENTRE, 387, "MOUSE2.TGA"),
    LesGauge(1246, LES_AT_CENTRE, 387, "MOUSE3B.TGA"),
    LesGauge(1247, LES_AT_CENTRE, 387, "MOUSE3D.TGA"),
    LesGauge(LES_WID_DEMO_ARROW, LES_AT_CENTRE, 372, "ARROW.TGA"),
    LesGauge(LES_WID_FEED_PLATE, 178, 422, "FEEDPAN.TGA"),
    LesGauge(LES_WID_POWER_BAR, 188, 430, "HISTOGRM.TGA", LES_CLS_POWER_BAR),
    LesGauge(LES_WID_PLAYER_BALL, LES_AT_CENTRE, 424, "BALL2.TGA"),
    LesGauge(1250, LES_AT_CENTRE, 422, "MOUSE1.TGA"),
    LesGauge(1251, LES_AT_CENTRE, 422, "MOUSE2B.TGA"),
    LesGauge(1252, LES_AT_CENTRE, 421, "MOUSE2D.TGA"),
    LesGauge(1255, LES_AT_CENTRE, 422, "MOUSE2.TGA"),
    LesGauge(1256, LES_AT_CENTRE, 422, "MOUSE4B.TGA"),
    LesGauge(1257, LES_AT_CENTRE, 421, "MOUSE4D.TGA"),
    LesGauge(LES_WID_PLAYER_ARROW, LES_AT_CENTRE, 407, "ARROW.TGA"),
};

// LES_WID_PANEL must stay the first row, as later rows, the gauges and the buttons look it up as
// their parent. The small panel and the video text belong to the game screen instead, which is why
// LesDestroyLessonPanel removes them separately.
const LES_ROW les_panel_rows[] = {
    {LES_WID_PANEL, LES_CLS_PICTURE, WSTYLE_HIDDEN, 10, 368, 0, 0, 0, LES_PICTURE, "PANEL.TGA", 1,
     0, 0, 0, 0, 0},
    {LES_WID_SMALL_PANEL, LES_CLS_PICTURE, WSTYLE_HIDDEN, 212, 368, 0, 0, 0, LES_PICTURE,
     "SMALLPAN.TGA", 0, 0, 0, 0, 0, 0},
    {LES_WID_VIDEO_TEXT, LES_CLS_TYPEWRITER, WSTYLE_HIDDEN, 221, 384, 196, 56, 0, LES_PLAIN,
     nullptr, 0, 0, 0, 0, 0, 0},
    {LES_WID_LINES, LES_CLS_TYPEWRITER, WSTYLE_HIDDEN, 24, 374, 143, 56, LES_WID_PANEL, LES_PLAIN,
     nullptr, 0, 0, 0, 0, 0, 0},
    {LES_WID_FEEDBACK, LES_CLS_TYPEWRITER, WSTYLE_HIDDEN, 24, 418, 143, 56, LES_WID_PANEL,
     LES_PLAIN, nullptr, 0, 0, 0, 0, 0, 0},
    {LES_WID_LOGO, LES_CLS_PICTURE, WSTYLE_HIDDEN, 468, 376, 0, 0, LES_WID_PANEL, LES_PICTURE,
     "VDX_LOGO.TGA", 1, 0, 0, 0, 0, 0},
};
// Made after the panel they belong to. Some buttons take nearly the same place, such as
// LES_WID_PREVIOUS at 180 and LES_WID_PREVIOUS_SECTION at 181, and these two have the same action
// in LesButtonCommand.
const LES_ROW les_panel_buttons[] = {
    {LES_WID_NEXT, LES_CLS_BACK, WSTYLE_ENABLED, 391, 459, 0, 0, LES_WID_PANEL, LES_NAV_TEXT,
     nullptr, 0, 6, 267, 0x1220, 0, 0},
    {LES_WID_RESTART_SECTION, LES_CLS_BACK, 0, 221, 459, 0, 0, LES_WID_PANEL, LES_NAV_TEXT, nullptr,
     0, 6, 267, 0x1228, 0, 0},
    {LES_WID_PREVIOUS, LES_CLS_BACK, 0, 180, 459, 0, 0, LES_WID_PANEL, LES_NAV_TEXT, nullptr, 0, 6,
     267, 0x1230, 0, 0},
    {LES_WID_QUIT, LES_CLS_NAV, 0, 521, 458, 0, 0, LES_WID_PANEL, LES_X_TEXT, nullptr, 0, 6, 188,
     0x1a18, 32, 47},
    {LES_WID_SWING, LES_CLS_ARROW, 0, 263, 456, 0, 0, LES_WID_PANEL, LES_X_TEXT, nullptr, 0, 8, 189,
     0x1238, 32, 33},
    {LES_WID_VIDEO, LES_CLS_VIDEO, WSTYLE_HIDDEN, 253, 170, 0, 0, LES_WID_PANEL, LES_VIDBACK,
     "VIDBACK.P24", 0, 0, 0, 0, 0, 0},
    {LES_WID_NEXT_SECTION, LES_CLS_BACK, 0, 360, 459, 0, 0, LES_WID_PANEL, LES_NAV_TEXT, nullptr, 0,
     6, 186, 0x1210, 32, 47},
    {LES_WID_PREVIOUS_SECTION, LES_CLS_BACK, 0, 181, 459, 0, 0, LES_WID_PANEL, LES_NAV_TEXT,
     nullptr, 0, 6, 187, 0x1208, 32, 47},
};

// These ids have to run on from LES_WID_FIRST_CHOICE, since LesButtonCommand turns the difference
// into a lesson and LesDestroyLessonChoiceButtons counts from it. The width and height are not
// zero, so LesMakeRow sets the size 70 by 20.
const LES_ROW les_choice_rows[] = {
    {1287, LES_CLS_BUTTON, WSTYLE_HIDDEN, 160, 417, 70, 20, 0, LES_BUTTON, nullptr, 0, 6, 289,
     0x1218, 32, 33},
    {1288, LES_CLS_BUTTON, WSTYLE_HIDDEN, 160, 436, 70, 20, 0, LES_BUTTON, nullptr, 0, 6, 290,
     0x1218, 32, 33},
    {1289, LES_CLS_BUTTON, WSTYLE_HIDDEN, 160, 455, 70, 20, 0, LES_BUTTON, nullptr, 0, 6, 291,
     0x1218, 32, 33},
};

// 1 while the player list's windows exist. The player button uses it to decide between opening and
// closing.
u16 les_list_open = 0;
// The tick count at which the intro's clip began; the frame due is worked out from it.
u32 les_intro_start = 0;

// Destroys the window of an id, or does nothing when there is none, so callers need not know
// whether a window was built.
void LesDestroy(u16 wid) {
  u16 window = LesHandleOf(wid);
  if (window) WinDestroyWindow(&window);
}

// Any message other than MSG_MOUSEENTER gives the normal colour back. The colour shows after the
// redraw.
void LesHighlight(u16 window, u16 message) {
  WinSetTextColour(window, message == MSG_MOUSEENTER ? u8{MNU_COLOUR_HOT} : u8{MNU_COLOUR_TEXT});
  WinRedrawWindow(window);
}

// The level is added to LES_TEXT_SKILL to find its text: level 2 gives text 36.
u16 LesSkillLevel() { return PlrGetAttribute(5, 0); }
// The list index of the file in the first row. Without a scroll bar it is 0, so this must be read
// before LesClosePlayerList destroys the bar.
u16 LesSliderValue() {
  return WinIsWindowIDInUse(LES_WID_SCROLL) ? static_cast<u16>(WinGetSliderValue(LesHandleOf(LES_WID_SCROLL)))
                                            : u16{0};
}

// The gauges' windows at the gauge centre's column.
u16 LesMakeGauges() {
  const i16 centre = static_cast<i16>(LesGetGaugeCentre());
  // Each row is copied because the centre depends on the picture side (240 or 392): the table
  // keeps its marker for the next time the panel is built. The top window passed below is 0, since
  // the gauge rows name their parent.
  for (LES_ROW r : les_gauge_rows) {
    if (r.x == LES_AT_CENTRE) r.x = centre;
    if (u16 status = LesMakeRow(0, r)) return status;
  }
  return 0;
}

// The intro's clip: its start, frame by frame on a 0 ms timer, and the end.
i16 LesIntroCommand(u16 window, u16 code, u32 lparam) {
  switch (code) {
    case LES_CMD_INTRO_START: {
      AnmFreeSwing();
      // Lines left in the typewriter channels are removed before the intro's text is loaded into
      // channel 4.
      for (u8 channel = 0; channel < LES_CHANNELS; ++channel) TypClearChannel(channel);
      VidSetFrameRate(LES_INTRO_FPS);
      // Cleared before playing, because the frame command sets it to 1 when the frames have run
      // out.
      VidSetFinished(0);
      char path[400];
      LesLessonsFile("intro.qvf", path, sizeof path);
      VidLoadClip(path);
      const u32 frames = VidGetFrameCount();
      LesLoadLessonText(LES_INTRO_CHANNEL, LesGetCurrentRow()->name);
      // The length is kept here and handed to LesPlayLessonSpeech further down, once the first
      // frame is on the screen.
      LesSetLineSpeechLength(LesLoadLessonSpeech(TypGetSectionSound(), LesLineSpeechBlock()));
      VidLockBuffer();
      VidTouchData();
      MEMHANDLE pixels = 0;
      if (u16 status = WinGetBitmapPixels(window, &pixels)) ErrFatal(status);
      // Frame 0 is put into the bitmap and painted before the window is shown, so the window
      // appears with the clip's picture rather than the background it was made with.
      VidShowFrame(pixels, 0, window);
      WinSendMessage(window, MSG_PAINT, 0, 0);
      // With page flipping there is a second page, which needs the same picture or the two would
      // alternate.
      if (GamIsPageFlipping()) WinSendMessage(window, MSG_PAINT, LES_PAINT_BACK_PAGE, 0);
      ScrSetCursor(CUR_ARROW);
      WinSendMessage(window, MSG_SHOW, 0, 0);
      WinRedrawAll();
      // The parameter carries the frame count in its upper 16 bits and a first frame, here 0, in
      // its lower 16. A clip of 100 frames gives 0x00640000. A count above 65535 would not fit.
      WinSetTimer(0, window, MSG_COMMAND, LES_CMD_INTRO_FRAME, frames << 16);
      LesPlayLessonSpeech(LesGetLineSpeechLength(), LesLineSpeechBlock());
      // Taken after the loading and after the speech is started, so that loading time does not
      // count as playing time and picture and speech begin together.
      les_intro_start = TimGetTicks();
      return 1;
    }
    case LES_CMD_INTRO_FRAME: {
      // The timer is set again with the same parameter before the work is done, so the kill at the
      // clip's end below also removes this one.
      WinSetTimer(0, window, MSG_COMMAND, LES_CMD_INTRO_FRAME, lparam);
      TypStepChannel(LES_INTRO_CHANNEL, LesLineSpeechBlock());
      const u32 ticks = VidGetFrameTicks();
      const u32 count = lparam >> 16;
      // Frames elapsed since the start plus the first frame. At 80 ticks a frame, 250 ticks after
      // the start give 250 / 80 = 3. Frames are chosen by the clock, so a late call asks for the
      // due frame directly and keeps up with the speech. A frame time of 0 avoids the division and
      // leaves the first frame due.
      const u32 due = (ticks ? (TimGetTicks() - les_intro_start) / ticks : 0) + (lparam & 0xFFFF);
      // Several calls can fall within one frame's time; the picture is decoded once and later
      // calls just step the text.
      if (VidGetCurrentFrame() < due) {
        MEMHANDLE pixels = 0;
        WinGetBitmapPixels(window, &pixels);
        // Frames count from 0, so in a clip of 100 frames number 99 is the last one decoded, and a
        // due frame of 100 marks the clip as finished.
        if (due < count)
          VidDecodeFrameToWindow(pixels, static_cast<u16>(due), window);
        else
          VidSetFinished(1);
      }
      WinRedrawWindow(window);
      if (!VidIsPlaying()) {
        // The timers go first: a frame command arriving after the close would work on a clip that
        // is no longer open.
        WinKillTimers(window, MSG_COMMAND);
        WinSendMessage(window, MSG_COMMAND, LES_CMD_CLOSE_CLIP, 0);
        WinSendMessage(window, MSG_COMMAND, LES_CMD_TO_HAND, 0);
      }
      return 1;
    }
    case LES_CMD_CLOSE_CLIP: VidCloseClip(); return 1;
    case LES_CMD_TO_HAND:
      // From here on LesIntroKeyProc passes 0 to LesEndIntroVideo, so a key press can't start the
      // choice of hand a second time.
      LesSetIntroLock(1);
      LesShowHandednessChoice();
      // The row is made current before the film of the hand choice is started. The cursor is
      // hidden meanwhile and comes back centred on the small panel, which holds the two hand
      // buttons.
      LesSetCurrentRow(&LES_HANDED_ROW);
      ScrHideCursor();
      LesPlayLessonVideo("handed.qvf", 0);
      LesSetPanelMode(LES_PANEL_LESSON);
      WinCentrePointer(LES_WID_SMALL_PANEL);
      ScrSetCursor(CUR_ARROW);
      ScrShowCursor();
      return 1;
    default: return 1;
  }
}

// The intro's clip ended early: its timers killed, closed, and on to the choice of hand.
void LesEndIntroVideo(u16 send_end) {
  SndStopSpeech();
  const u16 video = LesHandleOf(LES_WID_INTRO_VIDEO);
  WinKillTimers(video, MSG_COMMAND);
  // With send_end 0 just the speech and the timers are stopped and the clip is left as it is. The
  // quit button uses this and closes the clip itself, because the choice of hand must not appear
  // when the lesson is left.
  if (!send_end) return;
  WinSendMessage(video, MSG_COMMAND, LES_CMD_CLOSE_CLIP, 0);
  WinSendMessage(video, MSG_COMMAND, LES_CMD_TO_HAND, 0);
}
}  // namespace

// Ties the class ids used in the tables to their procedures. It has to run before the windows of
// these classes are made, as LesMakeRow creates them by class id.
void LesRegisterClasses() {
  struct LES_CLASS {
    u16 id, bytes;
    WINPROC procedure;
  };
  static const LES_CLASS classes[] = {
      {LES_CLS_ARROW, 4, LesArrowButtonProc},
      {LES_CLS_BUTTON, 4, LesButtonProc},
      {LES_CLS_BACK, 4, LesBackButtonProc},
      {LES_CLS_TEXT_BUTTON, 4, LesTextButtonProc},
      {LES_CLS_NAV, 4, LesNavButtonProc},
      {LES_CLS_SPOT, 2, LesCourseLessonSpotProc},
      {LES_CLS_ROW, 2, LesPlayerListRowProc},
      {LES_CLS_SCROLL, 2, LesPlayerListScrollProc},
      {LES_CLS_POWER_BAR, 4, LesPowerBarProc},
      {LES_CLS_INTRO_VIDEO, 4, LesIntroVideoProc},
      {LES_CLS_INTRO, 4, LesIntroKeyProc},
  };
  for (const LES_CLASS& c : classes) WinRegisterClass(c.id, c.bytes, c.procedure);
  TypRegisterPanelClass();
}

// ---- the lessons menu ----

u16 LesBuildLessonsMenu() {
  // Builds the menu hidden and shows it at the end, when its rows and the install button are
  // there. A failure returns its status and the menu is not shown.
  u16 top = 0;
  if (u16 status = MnuBuildTopWindow(&top, LES_WID_MENU, LES_CLS_MENU, MNU_STYLE_HIDDEN,
                                     "PRACBACK.TGA", 24))
    return status;
  if (u16 status = LesMakeRows(top, les_menu_rows)) return status;
  if (u16 status = InsShowLessonsInstallButton()) return status;
  LesShowLessonsMenu();
  return 0;
}

void LesShowLessonsMenu() {
  const u16 current = MnuGetCurrentScreen();
  // The current screen's id may outlast its window, so the window is checked for. The menu itself
  // is left out, or it would be hidden just before being shown.
  if (current && current != LES_WID_MENU && WinIsWindowIDInUse(current)) {
    LesSendByID(current, MSG_HIDE, 1, 0);
    LesSendByID(current, MSG_DISABLE, 1, 0);
  }
  LesSendByID(LES_WID_MENU, MSG_ENABLE, 1, 0);
  LesSendByID(LES_WID_MENU, MSG_SHOW, 1, 0);
  LesSendByID(LES_WID_MENU_BACK, MSG_COMMAND, CMD_REFRESH, 1);
  // Without player files there is nothing to list. This follows the enabling of the menu, so that
  // the button ends up disabled.
  if (PlrGetFileCount() == 0) LesSendByID(LES_WID_PLAYER_BUTTON, MSG_DISABLE, 0, 0);
  MnuSetCurrentScreen(LES_WID_MENU);
  WinRedrawAll();
}

// Creates the scroll bar and the empty rows as children of the menu, then lets LesFillPlayerList
// supply the names. The list counts as open after its windows have been made; the player button
// treats a nonzero status as fatal.
u16 LesOpenPlayerList() {
  const u16 menu = LesHandleOf(LES_WID_MENU);
  const u16 count = PlrGetFileCount();
  // The number of places the first row can take. If LES_LIST_ROWS were 6, nine files would give 9
  // - 5 = 4 places, with first files 0 to 3, the last showing files 3 to 8. When all files fit
  // there is one place.
  const u16 steps = count <= LES_LIST_ROWS ? u16{1} : static_cast<u16>(count - (LES_LIST_ROWS - 1));
  u16 scroll = 0;
  if (u16 status = WinCreateWindow(&scroll, LES_WID_SCROLL, LES_CLS_SCROLL, WSTYLE_ENABLED, 198,
                                   110, 17, 117, menu, 4))
    return status;
  if (u16 status = WinCreateSliderBar(scroll, LES_SCROLL_VERTICAL, steps, static_cast<u16>(steps - 1)))
    return status;
  MnuSetStepValues(scroll, static_cast<i32>(steps) - 1, -1);
  FntSelectFont(6);
  for (u16 i = 0; i < LES_LIST_ROWS; ++i) {
    u16 row = 0;
    // Rows are 20 pixels apart and 17 high, which leaves a gap of 3. Their ids run on from
    // LES_WID_FIRST_ROW, from which a clicked row gets its number.
    if (u16 status = WinCreateWindow(&row, static_cast<u16>(LES_WID_FIRST_ROW + i), LES_CLS_ROW, 0,
                                     73, static_cast<i16>(110 + 20 * i), 121, 17, menu, 0))
      return status;
    if (u16 status = WinSetTextString(row, "", LES_ROW_FLAGS)) return status;
    WinSetFont(row, 6);
    WinSetTextColours(row, LES_ROW_COLOUR, LES_ROW_BACKGROUND);
  }
  FntSelectFont(0);
  les_list_open = 1;
  LesFillPlayerList();
  return 0;
}

// Puts the names into the rows, starting at the slider's value. It is called when the list opens
// and again after scrolling; the windows are reused and only their text and state change.
void LesFillPlayerList() {
  const u16 count = PlrGetFileCount();
  const u16 first = LesSliderValue();
  FntSelectFont(6);
  for (u16 i = 0; i < LES_LIST_ROWS; ++i) {
    const u16 wid = static_cast<u16>(LES_WID_FIRST_ROW + i);
    // With fewer files than rows, the rows left over are hidden and disabled, so they can't be
    // clicked for a file that doesn't exist.
    if (i >= count) {
      LesSendByID(wid, MSG_HIDE, 0, 0);
      LesSendByID(wid, MSG_DISABLE, 0, 0);
      continue;
    }
    char name[PLR_NAME_BYTES];
    // The list place is first turned into a file number; the two need not be equal.
    PlrReadNameFromFile(PlrGetListedFileNumber(static_cast<u16>(first + i)), name);
    WinSetTextString(LesHandleOf(wid), name, LES_ROW_FLAGS);
    LesSendByID(wid, MSG_SHOW, 0, 0);
    LesSendByID(wid, MSG_ENABLE, 0, 0);
  }
  FntSelectFont(0);
  // The bar appears when there are more files than rows. Otherwise it stays created but hidden.
  const bool bar = count > LES_LIST_ROWS;
  LesSendByID(LES_WID_SCROLL, bar ? MSG_SHOW : MSG_HIDE, 1, 0);
  LesSendByID(LES_WID_SCROLL, bar ? MSG_ENABLE : MSG_DISABLE, 1, 0);
  WinRedrawAll();
}

// Also called when the list is closed: LesDestroy passes over windows that do not exist.
void LesClosePlayerList() {
  LesDestroy(LES_WID_SCROLL);
  for (u16 i = 0; i < LES_LIST_ROWS; ++i) LesDestroy(static_cast<u16>(LES_WID_FIRST_ROW + i));
  LesSendByID(LES_WID_PLAYER_BUTTON, MSG_ENABLE, 0, 0);
  les_list_open = 0;
  WinRedrawAll();
}

u16 LesIsPlayerListOpen() { return les_list_open; }

// ---- the intro screen, the panel and practice's windows ----

u16 LesBuildLessonIntroScreen() {
  u16 top = 0;
  if (u16 status = MnuBuildTopWindow(&top, LES_WID_INTRO, LES_CLS_INTRO, MNU_STYLE_HIDDEN,
                                     "INTROBG.TGA", 10))
    return status;
  if (u16 status = LesMakeRows(top, les_intro_rows)) return status;
  TypClearChannel(0);
  return 0;
}

// The order matters: the first table makes LES_WID_PANEL, the parent of the gauges and the
// buttons. The header plates at the top of the view come last and can also be built without the
// panel through LesBuildCourseLessonPanel.
u16 LesBuildLessonPanel() {
  const u16 game = LesHandleOf(WID_GAMESCREEN);
  if (u16 status = LesMakeRows(game, les_panel_rows)) return status;
  if (u16 status = LesMakeGauges()) return status;
  if (u16 status = LesMakeRows(game, les_panel_buttons)) return status;
  return LesBuildCourseLessonPanel();
}

u16 LesBuildCourseLessonPanel() {
  // Built on each call rather than kept as a constant, because the title depends on the kind of
  // lesson and the skill text on the player. The plates come before the labels they carry.
  const LES_ROW rows[] = {
      {LES_WID_HOLE_NUMBER, LES_CLS_PLAIN_PICTURE, 0, 11, 8, 0, 0, 0, LES_PICTURE, "HOLENR.TGA", 1,
       0, 0, 0, 0, 0},
      {LES_WID_NAME_PLATE, LES_CLS_PLAIN_PICTURE, 0, 40, 7, 0, 0, 0, LES_PICTURE, "NAME_SM.TGA", 1,
       0, 0, 0, 0, 0},
      {LES_WID_HEADER_TITLE, LES_CLS_LABEL, 0, 42, 7, 0, 0, LES_WID_NAME_PLATE, LES_TEXT, nullptr,
       0, 9,
       static_cast<u16>(LesIsSwingLessonActive() ? LES_TEXT_SWING_LESSON : LES_TEXT_COURSE_LESSON),
       0x1800, 1, 28},
      {LES_WID_HEADER_SECTION, LES_CLS_LABEL, 0, 201, 7, 0, 0, LES_WID_NAME_PLATE, LES_EMPTY,
       nullptr, 0, 10, 0, LES_EMPTY_FLAGS, 32, 28},
      {LES_WID_DISTANCE_PLATE, LES_CLS_PLAIN_PICTURE, 0, 213, 27, 0, 0, 0, LES_PICTURE,
       "BLUEPAN.TGA", 1, 0, 0, 0, 0, 0},
      {LES_WID_DISTANCE_LABEL, LES_CLS_LABEL, 0, 222, 28, 0, 0, LES_WID_DISTANCE_PLATE, LES_TEXT,
       nullptr, 0, 8, 170, 0x1800, 31, 29},
      {LES_WID_DISTANCE, LES_CLS_LABEL, 0, 290, 28, 0, 0, LES_WID_DISTANCE_PLATE, LES_EMPTY,
       nullptr, 0, 8, 0, LES_EMPTY_FLAGS, 20, 29},
      {LES_WID_SKILL, LES_CLS_LABEL, 0, 151, 25, 0, 0, LES_WID_DISTANCE_PLATE, LES_TEXT, nullptr, 0,
       12, static_cast<u16>(LES_TEXT_SKILL + LesSkillLevel()), 0x1800, 1, 28},
  };
  return LesMakeRows(LesHandleOf(WID_GAMESCREEN), rows);
}

// The buttons are made hidden, in the game screen and not in the lesson panel, so they are
// destroyed by a function of their own.
u16 LesBuildLessonChoiceButtons() {
  return LesMakeRows(LesHandleOf(WID_GAMESCREEN), les_choice_rows);
}

// Brings the header up to date with the state: section title, kind of lesson, distance and skill.
// The font is selected before each text, as sizes differ: 10, 9, 8 and 12. The header's windows
// must have been built.
u16 LesShowLessonTitles() {
  const u16 title = LesHandleOf(LES_WID_HEADER_TITLE);
  FntSelectFont(10);
  // The section window holds its own copy of the title: it was made with raw text.
  if (u16 status = WinSetTextString(LesHandleOf(LES_WID_HEADER_SECTION),
                                    WinGetTextByID(LesColumnTitle(LesGetFeedbackColumn())),
                                    LES_EMPTY_FLAGS))
    return status;
  // Practice is asked for first, then a course lesson; the swing lesson is what remains.
  const u16 mode = LesIsPracticeActive()       ? u16{LES_TEXT_PRACTICE}
                   : LesIsCourseLessonActive() ? u16{LES_TEXT_COURSE_LESSON}
                                               : u16{LES_TEXT_SWING_LESSON};
  FntSelectFont(9);
  if (u16 status = WinSetText(title, mode, LES_TITLE_FLAGS)) return status;
  // The same place as the title's row in LesBuildCourseLessonPanel; the two have to be changed
  // together.
  WinSendMessage(title, MSG_MOVE, 0, WinPackPoint(42, 7));
  char distance[48];
  // The distance starts at zero in the chosen unit. The word for feet comes from the game texts,
  // the metre sign is fixed.
  if (OptGetOption(OPT_IMPERIAL_UNITS) == 1)
    std::snprintf(distance, sizeof distance, "0 %s", WinGetTextByID(LES_TEXT_FEET));
  else
    std::snprintf(distance, sizeof distance, "0 m");
  FntSelectFont(8);
  if (u16 status = WinSetTextString(LesHandleOf(LES_WID_DISTANCE), distance, LES_EMPTY_FLAGS))
    return status;
  FntSelectFont(12);
  // The status is kept so that font 0 is back in place before it is returned.
  const u16 status = WinSetText(LesHandleOf(LES_WID_SKILL),
                                static_cast<u16>(LES_TEXT_SKILL + LesSkillLevel()), LES_TITLE_FLAGS);
  FntSelectFont(0);
  return status;
}

// The gauges, buttons and text windows are not destroyed one by one: they are children of
// LES_WID_PANEL and are expected to go with it. The small panel and the video text have other
// parents.
void LesDestroyLessonPanel() {
  LesDestroy(LES_WID_PANEL);
  LesDestroyCourseLessonPanel();
  LesDestroy(LES_WID_SMALL_PANEL);
  LesDestroy(LES_WID_VIDEO_TEXT);
}

void LesDestroyCourseLessonPanel() {
  // Just the three plates are named; the title, section, distance and skill labels are their
  // children.
  for (u16 wid : {LES_WID_HOLE_NUMBER, LES_WID_NAME_PLATE, LES_WID_DISTANCE_PLATE}) LesDestroy(wid);
}

void LesDestroyLessonChoiceButtons() {
  for (u16 n = 0; n < 3; ++n) LesDestroy(static_cast<u16>(LES_WID_FIRST_CHOICE + n));
}

// ---- the buttons' actions ----

u16 LesButtonCommand(u16 window, u16 message) {
  if (message != MSG_CLICK) return 0;
  const u16 wid = WinGetWindowID(window);
  if (wid >= LES_WID_FIRST_SPOT && wid < LES_WID_FIRST_SPOT + LES_SPOTS) {
    LesStartPracticeFromMenu(les_spot_lessons[wid - LES_WID_FIRST_SPOT], wid);
    return 0;
  }
  if (wid >= LES_WID_FIRST_CHOICE && wid < LES_WID_FIRST_CHOICE + 3) {
    // The first, second and third button add 0, 1 and 2: with lesson number 8 the second one
    // starts lesson 9.
    LesStartCourseLesson(static_cast<u16>(LesGetLessonNumber() + wid - LES_WID_FIRST_CHOICE));
    return 0;
  }
  switch (wid) {
    case LES_WID_SWING_LESSON:
      LesClosePlayerList();
      // The menu goes when the intro screen is up. With a result of 0 it is kept, so the user
      // still has a screen to return to.
      if (LesStartLessonMode() == 1) LesDestroy(LES_WID_MENU);
      break;
    case LES_WID_PLAYER_BUTTON:
      if (les_list_open)
        LesClosePlayerList();
      else
        MnuFatalUnlessZero(LesOpenPlayerList());
      break;
    case LES_WID_MENU_BACK:
      // The list's windows are children of the menu. Closing it first also resets les_list_open,
      // which would otherwise still say open when the menu is built again.
      LesClosePlayerList();
      GamGoToMainMenu();
      WinResetPreviousPointerWindow();
      LesDestroy(LES_WID_MENU);
      break;
    case LES_WID_RIGHT_HANDED: LesStartSwingLesson(0); break;
    case LES_WID_LEFT_HANDED: LesStartSwingLesson(1); break;
    case LES_WID_INTRO_QUIT:
      LesEndIntroVideo(0);
      // LesEndIntroVideo(0) has stopped the timers, so the clip can be closed here without a frame
      // command following.
      LesSendByID(LES_WID_INTRO_VIDEO, MSG_COMMAND, LES_CMD_CLOSE_CLIP, 0);
      LesExitLesson();
      LesDestroy(LES_WID_INTRO);
      break;
    case LES_WID_NEXT: LesAdvanceRow(); break;
    case LES_WID_RESTART_SECTION:
      SndStopSpeech();
      // The count includes the current section: one step restarts it, two steps go to the one
      // before.
      LesStepBackSections(1);
      break;
    case LES_WID_PREVIOUS:
    case LES_WID_PREVIOUS_SECTION:
      SndStopSpeech();
      LesStepBackSections(2);
      break;
    case LES_WID_QUIT:
      WinResetPreviousPointerWindow();
      LesDestroyLessonPanel();
      LesExitLesson();
      break;
    // The swing itself is started by passing the click on to window LES_WID_PLAY; nothing happens
    // when that window does not exist. Old feedback is cleared and the deadline set beforehand, so
    // that both are ready when the swing begins.
    case LES_WID_SWING:
      ScrHideCursor();
      LesClearPendingFeedback();
      LesSetSwingDeadline();
      LesSendByID(LES_WID_PLAY, MSG_CLICK, 0, 0);
      break;
    case LES_WID_NEXT_SECTION:
      SndStopSpeech();
      LesSkipToNextSection();
      break;
    default: break;
  }
  return 0;
}

// ---- the class procedures ----
// A click runs the base procedure first, then the action; after the action the window may be
// gone (the lesson left, the screen destroyed), so nothing of it is touched.

i16 LesArrowButtonProc(u16 window, u16 message, u16 wparam, u32 lparam) {
  if (message != MSG_CLICK) return WinXButtonProc(window, message, wparam, lparam);
  WinXButtonProc(window, message, wparam, lparam);
  return static_cast<i16>(LesButtonCommand(window, message));
}

i16 LesButtonProc(u16 window, u16 message, u16 wparam, u32 lparam) {
  if (message != MSG_CLICK) return WinButtonProc(window, message, wparam, lparam);
  WinButtonProc(window, message, wparam, lparam);
  return static_cast<i16>(LesButtonCommand(window, message));
}

i16 LesBackButtonProc(u16 window, u16 message, u16 wparam, u32 lparam) {
  switch (message) {
    // The highlight takes the place of the base procedure's own handling of the pointer.
    case MSG_MOUSEENTER:
    case MSG_MOUSELEAVE: LesHighlight(window, message); return 0;
    case MSG_CLICK:
      WinNavButtonProc(window, message, wparam, lparam);
      return static_cast<i16>(LesButtonCommand(window, message));
    default: return WinNavButtonProc(window, message, wparam, lparam);
  }
}

i16 LesTextButtonProc(u16 window, u16 message, u16 wparam, u32 lparam) {
  // Read before the switch, while the window is sure to exist. A disabled button shows no
  // highlight and performs no action.
  const bool enabled = WinTestStyle(window, WSTYLE_ENABLED) != 0;
  switch (message) {
    case MSG_MOUSEENTER:
    case MSG_MOUSELEAVE:
      if (enabled) LesHighlight(window, message);
      return 0;
    case MSG_CLICK:
      if (!enabled) return 0;
      WinTextProc(window, message, wparam, lparam);
      // The toolkit is made to forget the window under the pointer before the action, which may
      // destroy this very window.
      WinResetPreviousPointerWindow();
      return static_cast<i16>(LesButtonCommand(window, message));
    default: return WinTextProc(window, message, wparam, lparam);
  }
}

i16 LesNavButtonProc(u16 window, u16 message, u16 wparam, u32 lparam) {
  switch (message) {
    case MSG_MOUSEENTER:
    case MSG_MOUSELEAVE: LesHighlight(window, message); return 0;
    case MSG_CLICK:
      // A click sent to the button while it is hidden skips the base procedure but still performs
      // the action.
      if (!WinTestStyle(window, WSTYLE_HIDDEN)) WinXButtonProc(window, message, wparam, lparam);
      return static_cast<i16>(LesButtonCommand(window, message));
    default: return WinXButtonProc(window, message, wparam, lparam);
  }
}

i16 LesCourseLessonSpotProc(u16 window, u16 message, u16 wparam, u32 lparam) {
  switch (message) {
    // Enabling bypasses WinRectProc and goes to the default procedure.
    case MSG_ENABLE: return WinDefWindowProc(window, message, wparam, lparam);
    case MSG_MOUSEENTER:
    case MSG_MOUSELEAVE:
      WinSetRectStyle(window, LES_SPOT_STYLE, message == MSG_MOUSEENTER ? u8{LES_SPOT_HOT}
                                                                        : u8{LES_SPOT_FILL}, 0);
      WinRedrawWindow(window);
      return 0;
    case MSG_CLICK:
      ScrSetCursor(CUR_HOURGLASS);
      // The screen is updated at once to make the hourglass visible, because starting practice
      // runs to its end before the next message is handled.
      ScrUpdate();
      LesButtonCommand(window, message);
      ScrSetCursor(CUR_ARROW);
      return 0;
    default: return WinRectProc(window, message, wparam, lparam);
  }
}

i16 LesPlayerListRowProc(u16 window, u16 message, u16 wparam, u32 lparam) {
  switch (message) {
    case MSG_PAINT: return WinTextProc(window, message, wparam, lparam);
    case MSG_MOUSEENTER:
    case MSG_MOUSELEAVE:
      WinSetTextColour(window, message == MSG_MOUSEENTER ? u8{MNU_COLOUR_HOT} : u8{LES_ROW_COLOUR});
      WinRedrawWindow(window);
      return 0;
    case MSG_HIDE:
      // Timers of a row are stopped when it is hidden, before the default procedure hides it.
      WinKillTimers(window, MSG_COMMAND);
      return WinDefWindowProc(window, message, wparam, lparam);
    // These messages are swallowed, so a row reacts to a completed click and not to the button
    // being pressed or held.
    case MSG_CREATE:
    case MSG_LBUTTONDOWN:
    case MSG_LBUTTONHELD:
    case MSG_RBUTTONUP:
    case MSG_COMMAND: return 1;
    case MSG_CLICK:
      // Row position plus slider value gives the place in the list: the third row (2) with the
      // slider at 3 chooses index 5. The slider is read before the list is closed, as its value
      // would then be 0.
      LesChoosePlayer(static_cast<u16>(WinGetWindowID(window) - LES_WID_FIRST_ROW + LesSliderValue()));
      WinResetPreviousPointerWindow();
      LesClosePlayerList();
      return 0;
    default: return WinDefWindowProc(window, message, wparam, lparam);
  }
}

// Lets the slider do its work and refills the names when the first file may have changed. Commands
// other than the arrows and the tracking ones are dropped.
i16 LesPlayerListScrollProc(u16 window, u16 message, u16 wparam, u32 lparam) {
  if (message != MSG_COMMAND) return WinSliderBarProc(window, message, wparam, lparam);
  if (wparam == LES_CMD_ARROW_UP || wparam == LES_CMD_ARROW_DOWN) {
    // An arrow at the end of the range changes nothing; comparing the values saves reading the
    // names from the files again.
    const u32 before = WinGetSliderValue(window);
    const i16 result = WinSliderBarProc(window, message, wparam, lparam);
    if (WinGetSliderValue(window) != before) LesFillPlayerList();
    return result;
  }
  // Tracking commands 16 to 18 refill the list without a comparison.
  if (wparam >= LES_CMD_TRACK_FIRST && wparam <= LES_CMD_TRACK_LAST) {
    const i16 result = WinSliderBarProc(window, message, wparam, lparam);
    LesFillPlayerList();
    return result;
  }
  return 0;
}

i16 LesIntroVideoProc(u16 window, u16 message, u16 wparam, u32 lparam) {
  switch (message) {
    case MSG_PAINT: return WinBitmapProc(window, message, wparam, lparam);
    case MSG_ENABLE:
    case MSG_DISABLE:
    case MSG_HIDE:
    case MSG_SHOW:
    case MSG_DESTROY: return WinDefWindowProc(window, message, wparam, lparam);
    // A key sent to the video window itself ends the clip whatever the intro lock says. Timers,
    // close and choice of hand come in the same order as at the clip's natural end.
    case MSG_KEY:
      SndStopSpeech();
      WinKillTimers(window, MSG_COMMAND);
      WinSendMessage(window, MSG_COMMAND, LES_CMD_CLOSE_CLIP, 0);
      WinSendMessage(window, MSG_COMMAND, LES_CMD_TO_HAND, 0);
      return 1;
    case MSG_COMMAND: return LesIntroCommand(window, wparam, lparam);
    default: return 1;
  }
}

// Procedure of the intro's top window. Before the lock a key skips the clip and goes on to the
// choice of hand; after it a key stops the speech and the video window's timers and nothing more.
i16 LesIntroKeyProc(u16 window, u16 message, u16 wparam, u32 lparam) {
  if (message != MSG_KEY) return WinBitmapProc(window, message, wparam, lparam);
  LesEndIntroVideo(!LesIsIntroLocked());
  return 1;
}

// Resets the two variables without touching windows, so an open list has to be closed through
// LesClosePlayerList.
void LesScreensResetModule() {
  les_list_open = 0;
  les_intro_start = 0;
}
