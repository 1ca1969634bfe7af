// The game screen (see gamescreen.h).
#include "screens/gamescreen.h"

#include <cstdio>
#include <cstring>

#include "core/error.h"
#include "core/options.h"
#include "core/paths.h"
#include "course/scene/flag.h"
#include "course/scene/photo.h"
#include "course/scene/plan.h"
#include "course/scene/shadow.h"
#include "course/views.h"
#include "course/zbuffer.h"
#include "game/aftershot.h"
#include "game/drop.h"
#include "game/game.h"
#include "game/player.h"
#include "game/playwindow.h"
#include "game/roundflow.h"
#include "gfx/font.h"
#include "gfx/toolkit/button.h"
#include "gfx/toolkit/controls.h"
#include "gfx/toolkit/feedback.h"
#include "gfx/toolkit/mainloop.h"
#include "gfx/toolkit/msgbox.h"
#include "gfx/toolkit/textbitmap.h"
#include "gfx/toolkit/timer.h"
#include "gfx/toolkit/typewriter.h"
#include "gfx/toolkit/window.h"
#include "gfx/toolkit/windowids.h"
#include "screens/ingameboxes.h"
#include "screens/lessons/lessonmode.h"
#include "screens/questionboxes.h"
#include "screens/swingtest.h"
#include "swing/altview.h"
#include "video/presentation.h"

namespace {
// How a row of a window table fills its window once it is made.
enum PNL_CONTENT : u8 {
  PNL_PLAIN,    // nothing more
  PNL_PICTURE,  // a picture file, keyed or not
  PNL_TEXT,     // a game text with TXT_BY_ID in the flags; else the literal, or game text `text`
  PNL_BUTTON,   // an extra button's caption
  PNL_TOGGLE,   // a labelled toggle's label
  PNL_RADIO,    // a radio button of look `text`
  PNL_CALL,     // no window: a sub-builder at this point of the order
};
// The two "keep" marks are 0xFFFF because 0 is a real choice for both: font 0 is selected
// elsewhere in this file, and 0 is a valid packed pair of colours.
enum : u16 { PNL_KEEP_FONT = 0xFFFF, PNL_KEEP_COLOURS = 0xFFFF };
const u32 PNL_SHOWN = 0, PNL_HIDDEN = WSTYLE_HIDDEN, PNL_ENABLED = WSTYLE_ENABLED,
          PNL_HIDDEN_ENABLED = WSTYLE_HIDDEN | WSTYLE_ENABLED;

enum : u16 {
  PNL_KEY_ESCAPE = 27,
  PNL_KEY_DOT = 46,
  PNL_KEY_UP = 200,
  PNL_KEY_LEFT = 203,
  PNL_KEY_RIGHT = 205,
  PNL_KEY_DOWN = 208,
  PNL_KEY_F4 = 190,
  PNL_WID_HIDESTANCE = 327,
  PNL_WID_CHIPBAR = 350,
  PNL_WID_TOGGLEVIEW = 338,
};

// One row describes one window, and a table of rows is a build script that PnlCreateRows runs from
// top to bottom. The defaults let a helper set just the fields its content kind needs; a PNL_CALL
// row uses nothing but content and call.
struct PNL_ROW {
  u16 wid = 0;  // 0: the next free one
  u16 class_id = 0;
  u32 style = PNL_SHOWN;
  i16 x = 0, y = 0;
  u16 width = 0, height = 0;  // 0 x 0: the size of the picture or text
  u16 parent = 0;             // its wid; 0: the builder's parent
  u16 child_slots = 0;
  PNL_CONTENT content = PNL_PLAIN;
  const char* file = nullptr;  // the picture, or the literal text
  u16 keyed = 0;
  u16 font = PNL_KEEP_FONT, text = 0, flags = 0;
  u16 colours = PNL_KEEP_COLOURS;  // text colour in the high byte, background in the low
  i16 (*call)(u16 parent) = nullptr;
};

// The pair is packed into one u16: text 20 on background 29 gives 20 * 256 + 29 = 5149, or 0x141D.
// PnlCreateRows takes it apart again with a shift and a mask.
constexpr u16 PnlColours(u8 text, u8 background) {
  return static_cast<u16>(text << 8 | background);
}
// The braces fill the first nine fields of PNL_ROW by position and leave the rest at their
// defaults. Reordering those fields means changing this line too.
constexpr PNL_ROW PnlPlain(u16 wid, u16 class_id, u32 style, i16 x, i16 y, u16 parent,
                           u16 child_slots, u16 width = 0, u16 height = 0) {
  return {wid, class_id, style, x, y, width, height, parent, child_slots};
}
constexpr PNL_ROW PnlPicture(u16 wid, u16 class_id, u32 style, i16 x, i16 y, u16 parent,
                             u16 child_slots, const char* file, u16 keyed) {
  PNL_ROW row = PnlPlain(wid, class_id, style, x, y, parent, child_slots);
  row.content = PNL_PICTURE;
  row.file = file;
  row.keyed = keyed;
  return row;
}
// A text, button caption, toggle label or radio look.
constexpr PNL_ROW PnlControl(PNL_CONTENT content, u16 wid, u16 class_id, u32 style, i16 x, i16 y,
                             u16 parent, u16 child_slots, u16 font, u16 text, u16 flags,
                             u16 colours) {
  PNL_ROW row = PnlPlain(wid, class_id, style, x, y, parent, child_slots);
  row.content = content;
  row.font = font;
  row.text = text;
  row.flags = flags;
  row.colours = colours;
  return row;
}
constexpr PNL_ROW PnlText(u16 wid, u16 class_id, u32 style, i16 x, i16 y, u16 parent, u16 font,
                          u16 text, const char* literal, u16 flags, u16 colours, u16 width = 0,
                          u16 height = 0) {
  // Goes through PnlControl with no child slots, then adds what that helper lacks: the literal and
  // a fixed size.
  PNL_ROW row =
      PnlControl(PNL_TEXT, wid, class_id, style, x, y, parent, 0, font, text, flags, colours);
  // The file field doubles as the literal. A null literal makes PnlFillWindow fall back on the
  // game text numbered `text`.
  row.file = literal;
  row.width = width;
  row.height = height;
  return row;
}
// A labelled toggle of the after-shot bar: its label in font 8.
constexpr PNL_ROW PnlToggle(u16 wid, u16 class_id, u32 style, i16 y, u16 text, u16 flags, u8 colour,
                            u8 background) {
  // The two child slots belong to the toggle's parts; slot 1 holds the label, which is where
  // PnlCreateRows puts the colours. A parent of 0 puts the toggle on whatever window the builder
  // passes.
  return PnlControl(PNL_TOGGLE, wid, class_id, style, 248, y, 0, 2, 8, text, flags,
                    PnlColours(colour, background));
}
constexpr PNL_ROW PnlCall(i16 (*call)(u16 parent)) {
  PNL_ROW row;
  row.content = PNL_CALL;
  row.call = call;
  return row;
}

// The name's last four characters, in capitals only, decide which loader is used: "HGHT0001.QGB"
// is a strip, while "FLAGTOP.P24" is a plain bitmap. The length test keeps file + n - 4 inside the
// string, and a bare extension is not a strip.
bool PnlIsStrip(const char* file) {
  const size_t n = std::strlen(file);
  return n > 4 &&
         (std::strcmp(file + n - 4, ".QGB") == 0 || std::strcmp(file + n - 4, ".ANM") == 0);
}

u16 PnlFillWindow(u16 window, const PNL_ROW& row) {
  switch (row.content) {
    case PNL_PICTURE:
      // The two loaders are not interchangeable by window class: the same class can hold a strip
      // or a single picture, so the file name is what chooses.
      return PnlIsStrip(row.file)
                 ? WinSetAnimBitmapFromFile(window, PTH_DEFAULT, row.file, row.keyed)
                 : WinSetBitmapFromFile(window, PTH_DEFAULT, row.file, row.keyed);
    case PNL_TEXT:
      // The flag wins over the literal: with TXT_BY_ID set, row.file is ignored. Without it, the
      // fallback fetches the string by number first and sets it as if it were a literal.
      if (row.flags & TXT_BY_ID) return WinSetText(window, row.text, row.flags);
      return WinSetTextString(window, row.file ? row.file : WinGetTextByID(row.text), row.flags);
    case PNL_BUTTON: return WinSetXButtonText(window, row.text, row.flags);
    case PNL_TOGGLE: return WinSetSecondChildText(window, row.text, row.flags);
    case PNL_RADIO: return WinSetRadioLook(window, row.text);
    default: return 0;
  }
}

// Makes the rows' windows in order: 0 or the first toolkit status.
i16 PnlCreateRows(const PNL_ROW* rows, size_t count, u16 parent) {
  // It stops at the first failure and removes nothing: windows made by earlier rows stay under
  // their parent.
  for (const PNL_ROW* row = rows; row != rows + count; ++row) {
    // Handled before the font and the id, so a call row neither changes the font by itself nor
    // uses up a free window id.
    if (row->content == PNL_CALL) {
      if (i16 status = row->call(parent)) return status;
      continue;
    }
    // The font is global and stays selected for the following rows. In pnl_hole_panels the label
    // 270 selects font 8, and the shot number and the distance 265 rely on it through
    // PNL_KEEP_FONT, so moving a row can change the font of its neighbours.
    if (row->font != PNL_KEEP_FONT) FntSelectFont(row->font);
    const u16 wid = row->wid ? row->wid : WinAllocWindowID();
    // The parent's wid is turned into a handle at this moment, so a parent's row has to come
    // before the rows of its children.
    const u16 owner = row->parent ? WinGetWinHandleFromWindowID(row->parent) : parent;
    u16 window = 0;
    if (u16 status = WinCreateWindow(&window, wid, row->class_id, row->style, row->x, row->y,
                                     row->width, row->height, owner, row->child_slots))
      return static_cast<i16>(status);
    if (u16 status = PnlFillWindow(window, *row)) return static_cast<i16>(status);
    // The colours are set after the filling and unpacked from the pair: 0x141D gives text 20 on
    // background 29.
    if (row->colours != PNL_KEEP_COLOURS) {
      // A labelled toggle's colours are its label's.
      const u16 text = row->content == PNL_TOGGLE ? WinGetChildSlot(window, 1) : window;
      WinSetTextColours(text, static_cast<u8>(row->colours >> 8),
                        static_cast<u8>(row->colours & 0xFF));
    }
  }
  return 0;
}
// Deduces the row count from the array, so a table can grow without a count to maintain. Single
// rows go to the three-argument form with a count of 1.
template <size_t N>
i16 PnlCreateRows(const PNL_ROW (&rows)[N], u16 parent) {
  return PnlCreateRows(rows, N, parent);
}

struct PNL_RECT {
  i16 x, y;
  u16 width, height;
};
PNL_RECT PnlRectOf(u16 wid) {
  // Zeroed first, so the fields have defined values whatever the toolkit writes into them.
  PNL_RECT r{};
  WinGetRectFromWindowID(wid, &r.x, &r.y, &r.width, &r.height);
  return r;
}
u16 PnlHandle(u16 wid) { return WinGetWinHandleFromWindowID(wid); }
// A message to an id not in use is dropped silently, which lets callers address windows that are
// only sometimes built.
void PnlSend(u16 wid, u16 message, u16 wparam = 0) {
  if (WinIsWindowIDInUse(wid)) WinSendMessageByID(wid, message, wparam, 0);
}
// A window that does not exist counts as not showing, so callers need no separate test for it.
bool PnlShowing(u16 wid) {
  return WinIsWindowIDInUse(wid) && !WinTestStyleByID(wid, WSTYLE_HIDDEN);
}

// The shot number follows its label's right edge.
i16 PnlCreateShotNumber(u16 parent) {
  // Reads the label's rectangle after its text has sized it, so this call has to follow the row of
  // window 270. A label at 222 that comes out 40 wide puts the number at 262.
  const PNL_RECT label = PnlRectOf(270);
  const PNL_ROW row = PnlText(271, CLS_LABEL, PNL_SHOWN, static_cast<i16>(label.x + label.width),
                              28, 269, PNL_KEEP_FONT, 0, " 1", TXT_TIGHT, PnlColours(20, 29));
  return PnlCreateRows(&row, 1, parent);
}

// Children are given in the same coordinates as their parents, not as offsets: the number 225 at
// (19, 20) lies in the panel 224 placed at (11, 8). Moving a panel therefore means changing each
// of its children's rows as well.
const PNL_ROW pnl_hole_panels[] = {
    PnlPicture(224, CLS_BITMAP, PNL_SHOWN, 11, 8, 0, 1, "HOLENR.TGA", 1),
    PnlText(225, CLS_LABEL, PNL_SHOWN, 19, 20, 224, 10, 0, "18", 0xC00, PnlColours(20, 29), 20, 18),
    PnlPicture(WID_NAMEPANEL, CLS_BITMAP, PNL_SHOWN, 40, 7, 0, 4, "NAME_SM.TGA", 1),
    PnlText(227, CLS_LABEL, PNL_SHOWN, 279, 9, WID_NAMEPANEL, 10, 171, nullptr, TXT_TIGHT,
            PnlColours(32, 30)),
    PnlText(228, CLS_LABEL, PNL_SHOWN, 83, 8, WID_NAMEPANEL, 9, 0, "First", TXT_TIGHT,
            PnlColours(1, 28)),
    PnlText(202, CLS_LABEL, PNL_SHOWN, 121, 8, WID_NAMEPANEL, 11, 0, "SURNAME", TXT_TIGHT,
            PnlColours(32, 28)),
    PnlText(226, CLS_LABEL, PNL_SHOWN, 43, 22, WID_NAMEPANEL, 7, 0, "PAR 6", TXT_TIGHT,
            PnlColours(20, 31)),
    PnlPicture(WID_INFOPANEL, CLS_BITMAP, PNL_SHOWN, 213, 27, 0, 4, "BLUEPAN.TGA", 1),
    PnlText(270, CLS_LABEL, PNL_SHOWN, 222, 28, WID_INFOPANEL, 8, 169, nullptr, 0x1800,
            PnlColours(31, 29)),
    PnlCall(PnlCreateShotNumber),
    PnlText(265, CLS_LABEL, PNL_SHOWN, 320, 28, WID_INFOPANEL, PNL_KEEP_FONT, 0, "500 Yds",
            TXT_TIGHT, PnlColours(20, 29)),
};

// The strip and the text both name 284 as their parent, so the panel's row stays first.
const PNL_ROW pnl_height_panel[] = {
    PnlPicture(284, CLS_BITMAP, PNL_SHOWN, 510, 451, 0, 3, "HGT_PAN.TGA", 1),
    PnlPicture(285, CLS_BITMAP, PNL_SHOWN, 517, 453, 284, 0, "HGHT0001.QGB", 1),
    PnlText(287, CLS_TEXT, PNL_SHOWN, 548, 455, 284, 7, 0, "0.00", 0xC00, PnlColours(31, 34), 36,
            18),
};

// The chip bar's label takes the next free wid.
const PNL_ROW pnl_chip_bar[] = {
    PnlPicture(PNL_WID_CHIPBAR, CLS_PICTURE, PNL_HIDDEN, 460, 302, 0, 5, "CHIPBAR.QGB", 0),
    PnlText(0, CLS_TEXT, PNL_SHOWN, 483, 307, PNL_WID_CHIPBAR, 6, 250, nullptr, 0x1800,
            PnlColours(32, 18)),
    PnlControl(PNL_RADIO, WID_CHIPTOGGLE, 86, PNL_ENABLED, 580, 308, PNL_WID_CHIPBAR, 0,
               PNL_KEEP_FONT, 0, 0, PNL_KEEP_COLOURS),
    PnlPicture(326, 141, PNL_SHOWN, 618, 306, PNL_WID_CHIPBAR, 0, "SHOWSTNC.QGB", 1),
    PnlPicture(PNL_WID_HIDESTANCE, 141, PNL_HIDDEN, 618, 306, PNL_WID_CHIPBAR, 0, "HIDESTNC.QGB",
               1),
};

i16 PnlCreateRecordSymbol(u16 parent) {
  // Without a recorded player the build succeeds but no symbol window exists, so code that
  // addresses WID_RECSYMBOL has to allow for its absence.
  if (!PlrAnyRecordedPlayer()) return 0;
  const PNL_ROW row =
      PnlPicture(WID_RECSYMBOL, PNL_CLS_RECSYMBOL, PNL_HIDDEN, 2, 2, 0, 0, "RECSYMB.QGB", 1);
  return PnlCreateRows(&row, 1, parent);
}

// The options button: its two texts side by side, the second as high as the first, and the
// button sized to both.
i16 PnlCreateOptionsButton(u16 parent) {
  // Created 0 x 0, because its size depends on two texts not yet made; the two child slots are for
  // those texts.
  const PNL_ROW button = PnlPlain(WID_OPTIONSBOX, 45, PNL_ENABLED, 14, 452, 0, 2);
  const PNL_ROW first = PnlText(248, CLS_LABEL, PNL_SHOWN, 14, 452, WID_OPTIONSBOX, 10, 172,
                                nullptr, 0x1901, PnlColours(31, 34));
  if (i16 status = PnlCreateRows(&button, 1, parent)) return status;
  if (i16 status = PnlCreateRows(&first, 1, parent)) return status;
  // With a first text of 60 x 16 and a second of 50 x 14, the second starts at 14 + 60 = 74, is
  // stretched to 50 x 16, and the button becomes 110 x 16. Each measurement needs its text already
  // set, so the windows are created one by one instead of from a single table.
  const PNL_RECT left = PnlRectOf(248);
  const PNL_ROW second = PnlText(249, CLS_LABEL, PNL_SHOWN, static_cast<i16>(14 + left.width), 452,
                                 WID_OPTIONSBOX, 7, 12, nullptr, 0x1901, PnlColours(32, 35));
  if (i16 status = PnlCreateRows(&second, 1, parent)) return status;
  const PNL_RECT text = PnlRectOf(249);
  // Only the height changes here; the width stays as the text made it.
  WinSetSize(PnlHandle(249), text.width, left.height);
  WinSetSize(PnlHandle(WID_OPTIONSBOX), static_cast<u16>(left.width + text.width), left.height);
  return 0;
}

// These small functions give other builders the signature a PNL_CALL row needs. Most ignore the
// parent and find their window by id, so their place in the table matters.
i16 PnlCreateFeedbackBar(u16 parent) { return WinCreateFeedbackBar(parent); }
// Needs the golfer sprite's handle, so its row follows that of WID_GOLFERSPRITE.
i16 PnlCreateShadow(u16) { return ShdCreateWindow(PnlHandle(WID_GOLFERSPRITE)); }
i16 PnlCreateDropPanel(u16) { return DrpCreateDropPanel(); }
// Sends the refresh by id, so it has to come after the toggle button's own row.
i16 PnlRefreshToggleView(u16) {
  WinSendMessageByID(PNL_WID_TOGGLEVIEW, MSG_COMMAND, CMD_REFRESH, 1);
  return 0;
}
i16 PnlCreateChipBar(u16 parent) { return PnlCreateRows(pnl_chip_bar, parent); }
i16 PnlCreateStanceBox(u16 parent) { return PnlBuildStanceBox(parent); }
// The lessons register the typewriter panel's class; until they exist the screen does.
i16 PnlRegisterTypePanel(u16) {
  // A class id of 0 marks an unregistered class; the test avoids registering it a second time.
  // This call precedes the WID_QCBTEXT row, which creates a window of that class.
  if (WinGetClass(CLS_TYPEPANEL)->id == 0) TypRegisterPanelClass();
  return 0;
}
// View 2 shows the video window's inner area.
i16 PnlSetVideoViewport(u16) {
  // The window's size comes from its picture, so this runs after the WID_VIDEO row. The inset
  // comes off both sides: with an inset of 5, a window 200 wide at x 360 would give a viewport 190
  // wide starting at 365.
  const PNL_RECT video = PnlRectOf(WID_VIDEO);
  CamSetViewport(static_cast<i16>(video.width - 2 * PNL_VIDEO_INSET),
                 static_cast<i16>(video.height - 2 * PNL_VIDEO_INSET),
                 static_cast<i16>(video.x + PNL_VIDEO_INSET),
                 static_cast<i16>(video.y + PNL_VIDEO_INSET), PNL_VIDEO_VIEW);
  return 0;
}

// The order of the rows is a dependency list as well as a layout. Parents come before children,
// the typewriter class before its window, and the shadow, toggle refresh and video viewport after
// the windows they read. Before moving a row, check the calls and the inherited fonts that follow
// it.
const PNL_ROW pnl_game_screen[] = {
    PnlPlain(WID_FLAG, CLS_FLAG, PNL_HIDDEN, 320, 108, 0, 2),
    PnlPicture(WID_POLE, CLS_PICTURE, PNL_HIDDEN, 320, 108, WID_FLAG, 0, "FLAGPOLE.TGA", 1),
    PnlPicture(WID_FLAGTIMER, CLS_FLAGTIMER, PNL_HIDDEN, 320, 80, WID_FLAG, 0, "FLAGTOP.P24", 1),
    PnlPicture(WID_FLAGLEFT, CLS_PICTURE, PNL_HIDDEN, 20, 160, 0, 0, "FLAGLEFT.P24", 1),
    PnlPicture(WID_FLAGRIGHT, CLS_PICTURE, PNL_HIDDEN, 590, 160, 0, 0, "FLAGRGHT.P24", 1),
    PnlPlain(WID_GOLFERSPRITE, 27, PNL_SHOWN, 0, 0, 0, 1),
    PnlPicture(WID_SHOTVIEW, CLS_SHOTVIEW, PNL_HIDDEN, 0, 0, 0, 0, "GOLFBALL.TGA", 1),
    PnlPlain(WID_PLANVIEW, CLS_PLANVIEW, PNL_HIDDEN, 520, 100, 0, 0),
    PnlPicture(WID_QCB, CLS_QCB, PNL_HIDDEN, 250, 50, 0, 1, "QCBEDGE.TGA", 1),
    PnlCall(PnlRegisterTypePanel),
    PnlPlain(WID_QCBTEXT, CLS_TYPEPANEL, PNL_HIDDEN, 262, 264, WID_QCB, 0, 236, 56),
    PnlPicture(WID_AIMMARKER, CLS_AIMMARKER, PNL_HIDDEN, 0, 0, 0, 0, "AIM.ANM", 1),
    PnlCall(PnlBuildHolePanels),
    PnlCall(PnlCreateRecordSymbol),
    PnlCall(PnlBuildHeightPanel),
    PnlPicture(277, CLS_BITMAP, PNL_SHOWN, 83, 452, 0, 1, "LIES0001.QGB", 1),
    PnlText(WID_LIETEXT, CLS_LABEL, PNL_SHOWN, 86, 455, 277, 7, 51, nullptr, 0x1900,
            PnlColours(20, 6)),
    PnlControl(PNL_BUTTON, WID_VIEWPANELBUTTON, CLS_VIEWPANELBUTTON, PNL_HIDDEN, 248, 440, 0, 0, 8,
               23, 0x1208, PnlColours(32, 33)),
    PnlControl(PNL_BUTTON, GAM_WID_PLAYWINDOW, 44, PNL_ENABLED, 248, 440, 0, 0, 8, 189, 0x1238,
               PnlColours(32, 33)),
    PnlCall(PnlCreateFeedbackBar),
    PnlCall(PnlCreateOptionsButton),
    PnlCall(PnlCreateShadow),
    PnlPicture(WID_WIND, 53, PNL_SHOWN, 524, 7, 0, 3, "WINDPAN.TGA", 1),
    PnlText(210, CLS_LABEL, PNL_SHOWN, 547, 11, WID_WIND, 8, 0, " ", TXT_TIGHT, PnlColours(29, 28)),
    PnlText(211, CLS_LABEL, PNL_SHOWN, 519, 11, WID_WIND, 8, 0, " ", TXT_TIGHT, PnlColours(29, 28)),
    PnlPicture(209, CLS_BITMAP, PNL_SHOWN, 585, 11, WID_WIND, 0, "WIND0001.QGB", 1),
    PnlPicture(PNL_WID_TOGGLEVIEW, CLS_PICTURE, PNL_ENABLED, 439, 451, 0, 1, "TOGLVIEW.TGA", 1),
    PnlCall(PnlRefreshToggleView),
    PnlText(WID_TOGGLEVIEWNUMBER, CLS_LABEL, PNL_SHOWN, 475, 453, PNL_WID_TOGGLEVIEW, 6, 0, "1",
            TXT_TIGHT, PnlColours(32, 33)),
    PnlCall(PnlCreateDropPanel),
    PnlPicture(215, CLS_BITMAP, PNL_SHOWN, 603, 471, 0, 0, "CBVDSHAD.TGA", 1),
    PnlPicture(WID_VIEWTOGGLE, PNL_CLS_TOGGLEVIEW, PNL_ENABLED, 594, 441, 0, 2, "CBVD0001.QGB", 1),
    PnlText(WID_CLUBNAME, CLS_TEXT, PNL_SHOWN, 596, 448, WID_VIEWTOGGLE, 7, 0, " 1W ", TXT_TIGHT,
            PnlColours(20, 6)),
    PnlCall(PnlCreateChipBar),
    PnlPicture(WID_CLUBBAG, CLS_BITMAP, PNL_HIDDEN, 460, 325, 0, 17, "CLBBAG.TGA", 0),
    PnlCall(PnlCreateStanceBox),
    PnlPlain(WID_AIMPANEL, 230, PNL_HIDDEN_ENABLED, 0, 60, 0, 0, 640, 360),
    PnlPicture(WID_VIDEO, 31, PNL_HIDDEN, 360, 24, 0, 0, "VIDEDGE.P24", 0),
    PnlCall(PnlSetVideoViewport),
};

// The mulligan button: enabled while the player has one, its label warning of the last.
PNL_ROW PnlMulliganRow() {
  // Read when the bar is built, so the row reflects the count at that moment.
  const u8 left = PlrGetMulligansLeft();
  // Two or more give colour 32 and exactly one gives 25. With none left the colour is 12, and the
  // button is created shown but not enabled.
  const u8 colour = left > 1 ? 32 : left == 1 ? 25 : 12;
  return PnlToggle(258, 46, left ? PNL_ENABLED : PNL_SHOWN, 201, 20, 0x3808, colour, 31);
}

// The continue button: to the scorecard when the hole's match-play outcome is known.
PNL_ROW PnlContinueRow(u32 mode, u32 kind) {
  // The replay bar puts the button at y 257, the other kinds at 332.
  const i16 y = kind == PNL_BAR_REPLAY ? 257 : 332;
  // Three separate bits of the mode. If more than one were set, won would be taken before halved,
  // and lost is what remains when neither is set.
  const u32 outcome = mode & (PNL_BAR_WON | PNL_BAR_HALVED | PNL_BAR_LOST);
  // Without an outcome this is the plain button of class 51. It keeps the current font, which is
  // font 8 from the toggle rows created before it in PnlBuildAfterShotBar.
  if (!outcome)
    return PnlControl(PNL_BUTTON, GAM_WID_CONTINUE, 51, PNL_ENABLED, 272, y, 0, 0, PNL_KEEP_FONT, 4,
                      0x1210, PnlColours(32, 33));
  const u16 text = outcome & PNL_BAR_WON ? 273 : outcome & PNL_BAR_HALVED ? 274 : 275;
  return PnlControl(PNL_BUTTON, GAM_WID_CONTINUE, 89, PNL_ENABLED, 262, y, 0, 0, 6, text, 0x1238,
                    PnlColours(32, 33));
}

// The record symbol's strip length, read once, and the tick of its last step.
struct PNL_RECORD_SYMBOL {
  // 0 means the length has not been read yet; PnlRecordSymbolProc fills it on first use.
  u16 frames;
  u32 tick;
};
PNL_RECORD_SYMBOL pnl_record{};

void PnlShowFrame(u16 window, u16 frame) {
  WinSetAnimFrame(window, frame);
  WinRedrawWindow(window);
}
}  // namespace

i16 PnlBuildGameScreen() {
  u16 screen = 0;
  // The screen starts hidden, so its windows can be built without showing half-finished.
  if (u16 status = WinCreateWindow(&screen, WID_GAMESCREEN, CLS_GAMESCREEN, PNL_HIDDEN, 0, 0, 640,
                                   480, WIN_ROOT, 32))
    return static_cast<i16>(status);
  // The status is held until the font is back at 0, so a failed build does not leave a panel's
  // font selected.
  const i16 status = PnlCreateRows(pnl_game_screen, screen);
  FntSelectFont(0);
  return status;
}

// This and the next function have the signature of PNL_CALL, so the game-screen table can run them
// as rows while other code may build the panels separately.
i16 PnlBuildHolePanels(u16 parent) { return PnlCreateRows(pnl_hole_panels, parent); }
i16 PnlBuildHeightPanel(u16 parent) { return PnlCreateRows(pnl_height_panel, parent); }

i16 PnlBuildInfoPanel(u16 parent) {
  char shot[8];
  // Pads to two characters, so shot 3 becomes " 3" and shot 12 stays "12"; the buffer size bounds
  // longer numbers.
  std::snprintf(shot, sizeof shot, "%2u", PlrGetShotNumber());
  // The table is local because one row holds the shot text just formatted. Rows from 274 on name
  // no font and inherit font 8 from row 273.
  const PNL_ROW rows[] = {
      PnlPicture(272, CLS_BITMAP, PNL_SHOWN, 276, 115, 0, 0, "INFOPAN2.TGA", 0),
      PnlText(289, CLS_LABEL, PNL_HIDDEN, 344, 115, 0, 7, 180, nullptr, 0x1900, PnlColours(6, 30)),
      PnlText(273, CLS_LABEL, PNL_HIDDEN, 406, 115, 0, 8, 0, shot, 0x900, PnlColours(42, 44)),
      PnlPicture(292, CLS_BITMAP, PNL_SHOWN, 276, 145, 0, 0, "INFOPAN2.TGA", 0),
      PnlText(274, CLS_LABEL, PNL_HIDDEN, 221, 108, 0, PNL_KEEP_FONT, 170, nullptr, 0x1801,
              PnlColours(45, 46), 47, 18),
      PnlText(275, CLS_LABEL, PNL_HIDDEN, 268, 108, 0, PNL_KEEP_FONT, 0, " 333 yds", 0xC01,
              PnlColours(20, 45), 66, 18),
      PnlText(291, CLS_LABEL, PNL_HIDDEN, 221, 138, 0, PNL_KEEP_FONT, 182, nullptr, 0x1801,
              PnlColours(45, 46), 47, 18),
      PnlText(268, CLS_LABEL, PNL_HIDDEN, 268, 138, 0, PNL_KEEP_FONT, 0, " 333 yds", 0xC01,
              PnlColours(20, 45), 66, 18),
      PnlText(294, CLS_LABEL, PNL_HIDDEN, 344, 145, 0, PNL_KEEP_FONT, 51, nullptr, 0x1900,
              PnlColours(6, 30)),
      PnlText(276, CLS_LABEL, PNL_HIDDEN, 301, 178, 0, PNL_KEEP_FONT, 41, nullptr, 0x1900,
              PNL_KEEP_COLOURS),
  };
  if (i16 status = PnlCreateRows(rows, parent)) return status;
  // Row 276 keeps its colours in the table because only the text colour is to change; a packed
  // pair would set the background too.
  WinSetTextColour(PnlHandle(276), 18);
  return 0;
}

i16 PnlBuildAfterShotBar(u16 parent_wid, u32 mode) {
  // The outcome bits share the mode word with the bar's kind. They are masked off here for the
  // comparisons, while the full mode still goes to PnlContinueRow.
  const u32 kind = mode & ~u32{PNL_BAR_KIND_CLEAR};
  FntSelectFont(8);
  const PNL_ROW bar[] = {
      PnlPicture(WID_AFTERSHOTBAR, CLS_BITMAP, PNL_HIDDEN, 205, 96, parent_wid, 11,
                 kind == PNL_BAR_IN_PLAY ? "AFTERBK.QGB" : "AFTERBKU.QGB", 1),
      PnlPicture(252, CLS_BITMAP, PNL_SHOWN, 205, 84, WID_AFTERSHOTBAR, 0, "TOPSTRP.TGA", 0),
  };
  // The builder's parent can be 0 because both rows name theirs: the first the caller's window,
  // the second the bar made just before it.
  if (i16 status = PnlCreateRows(bar, 0)) return status;
  const u16 parent = PnlHandle(WID_AFTERSHOTBAR);
  if (i16 status = PnlBuildInfoPanel(parent)) return status;
  // These two toggles appear on every kind of bar; the rows after them depend on the kind.
  const PNL_ROW both[] = {PnlToggle(256, 48, PNL_ENABLED, 221, 19, 0x3808, 32, 31),
                          PnlMulliganRow()};
  if (i16 status = PnlCreateRows(both, parent)) return status;
  // An out-of-play bar gets two choices of its own and returns here, so it has no continue button.
  if (kind == PNL_BAR_OUT_OF_PLAY) {
    const PNL_ROW out_of_play[] = {PnlToggle(295, 55, PNL_ENABLED, 241, 183, 0x3808, 32, 31),
                                   PnlToggle(296, 56, PNL_ENABLED, 181, 184, 0x3808, 32, 31)};
    return PnlCreateRows(out_of_play, parent);
  }
  // Toggle 260 is created shown but not enabled, in colour 12, the same look as the mulligan
  // toggle when none are left. The continue button comes last and inherits the toggles' font.
  const PNL_ROW others[] = {
      PnlToggle(254, 49, PNL_ENABLED, 264, 18, 0x3810, 32, 47),
      PnlToggle(260, 47, PNL_SHOWN, 181, 22, 0x3808, 12, 31),
      PnlContinueRow(mode, kind),
  };
  return PnlCreateRows(others, parent);
}

i16 PnlGameScreenProc(u16 window, u16 message, u16 wparam, u32 lparam) {
  switch (message) {
    case MSG_DESTROY: {
      MEMHANDLE photo = 0;
      // The pixel handle has to be read before the base procedure handles the destroy, since the
      // window cannot be asked for it afterwards. The photo code then forgets that image, and the
      // depth buffers and the photo cache are released last.
      WinGetBitmapPixels(window, &photo);
      GamPictureWindowProc(window, message, wparam, lparam);
      PhoForgetImage(photo);
      ZbfFreeAll();
      PhoFreeCache();
      return 0;
    }
    // Only keys leave this switch; the one below goes by key code.
    case MSG_KEY: break;
    default: return GamPictureWindowProc(window, message, wparam, lparam);
  }
  switch (wparam) {
    case PNL_KEY_ESCAPE:
      // Done on each Escape, before deciding what else the key does, so flag timers stop even if
      // the press has no other effect.
      if (WinIsWindowIDInUse(WID_FLAGTIMER)) WinKillTimers(PnlHandle(WID_FLAGTIMER), WIN_ANY);
      // The first state that applies takes the key: practice, lesson or swing test goes back; a
      // running presentation stops; a saved-shot replay or a recorded player swallows the key; a
      // visible drop panel gets it; an open message box closes. Only when none applies is the
      // player asked about quitting, so a second Escape closes that question rather than asking
      // again.
      if (LesIsPracticeActive() || LesIsLessonActive() || PnlIsSwingTestUp()) {
        GamGoBack();
      } else if (QcbIsRunning()) {
        WinSendMessageByID(WID_QCB, MSG_COMMAND, QCB_CMD_STOP, 0);
      } else if (GamIsSavedShotReplay() || PlrIsRecorded()) {
      } else if (PnlShowing(DRP_WID_CANCEL)) {
        WinSendMessageByID(DRP_WID_CANCEL, MSG_KEY, wparam, lparam);
      } else if (WinIsMessageBoxOpen()) {
        WinCloseMessageBox();
      } else if (i16 status = PnlAskQuitRound(window, PNL_CLS_QUIT_YES)) {
        ErrFatal(static_cast<u16>(status));
      }
      return 0;
    case PNL_KEY_UP:
    case PNL_KEY_LEFT:
    case PNL_KEY_RIGHT:
    case PNL_KEY_DOWN:
      // The arrows are passed on through the drop panel's cancel window while it shows; otherwise
      // they are swallowed and do not reach the picture window.
      if (PnlShowing(DRP_WID_CANCEL)) WinSendMessageByID(DRP_WID_CANCEL, MSG_KEY, wparam, lparam);
      return 0;
    case PNL_KEY_DOT:
    // Returning 0 here keeps these two keys from the default procedure.
    case PNL_KEY_F4: return 0;
    default: return GamPictureWindowProc(window, message, wparam, lparam);
  }
}

i16 PnlToggleViewProc(u16 window, u16 message, u16 wparam, u32 lparam) {
  if (message != MSG_CLICK) return WinBitmapProc(window, message, wparam, lparam);
  // There is no separate state variable: whether the club bag is hidden tells which of the two
  // panels is up.
  if (WinTestStyleByID(WID_CLUBBAG, WSTYLE_HIDDEN)) {
    // Back to the club panel.
    for (u16 wid : {WID_CLUBBAG, WID_CLUBBOX}) {
      PnlSend(wid, MSG_SHOW);
      PnlSend(wid, MSG_ENABLE);
    }
    // The chip bar is shown and enabled first and its hide-stance picture put away afterwards. In
    // the opposite order, showing the bar with 1 could bring that picture back.
    PnlSend(PNL_WID_CHIPBAR, MSG_SHOW, 1);
    PnlSend(PNL_WID_CHIPBAR, MSG_ENABLE, 1);
    PnlSend(PNL_WID_HIDESTANCE, MSG_DISABLE);
    PnlSend(PNL_WID_HIDESTANCE, MSG_HIDE);
    // The plan view stays up if it was showing, and is placed again now that the club panel has
    // returned.
    if (PnlShowing(WID_PLANVIEW)) PlnPlaceWindow();
  } else {
    // To the view panel.
    for (u16 wid : {WID_CLUBBAG, u16{PNL_WID_CHIPBAR}, WID_STANCEBOX}) {
      PnlSend(wid, MSG_HIDE);
      PnlSend(wid, MSG_DISABLE);
    }
    // The plan view belongs to the view panel but comes up only if the player's option asks for
    // it.
    if (OptGetOption(OPT_PLAN_VIEW)) {
      PnlSend(WID_PLANVIEW, MSG_SHOW);
      PnlSend(WID_PLANVIEW, MSG_ENABLE);
    }
  }
  WinRedrawAll();
  return 0;
}

i16 PnlAltViewGolferProc(u16 window, u16 message, u16 wparam, u32 lparam) {
  // With the alternative view up, this window is painted as a bitmap, and not at all while the
  // flag shows. A tick becomes an immediate paint if the window is visible, and other commands are
  // dropped. Without that view it is the reverse: only the tick among the commands reaches the
  // base procedure. Remaining messages pass through in both cases.
  if (AnmIsAltViewShown()) {
    if (message == MSG_PAINT) {
      if (PnlShowing(WID_FLAG)) return 0;
      return WinBitmapProc(window, message, wparam, lparam);
    }
    if (message == MSG_COMMAND) {
      if (wparam == PNL_CMD_ANIMATION_TICK && !WinTestStyle(window, WSTYLE_HIDDEN))
        WinSendMessage(window, MSG_PAINT, 0, 0);
      return 0;
    }
  } else if (message == MSG_COMMAND && wparam != PNL_CMD_ANIMATION_TICK) {
    return 0;
  }
  return WinBitmapProc(window, message, wparam, lparam);
}

i16 PnlRecordSymbolProc(u16 window, u16 message, u16 wparam, u32 lparam) {
  // The timer is stopped on hiding so that it cannot go on stepping an unseen symbol; the message
  // then continues to the base procedure below.
  if (message == MSG_HIDE) WinKillTimers(window, MSG_COMMAND);
  // Two commands drive the strip: CMD_SETSTATE sets a frame and keeps itself going by timer, while
  // the animation tick steps it from a clock value in lparam.
  if (message != MSG_COMMAND || (wparam != CMD_SETSTATE && wparam != PNL_CMD_ANIMATION_TICK))
    return WinBitmapProc(window, message, wparam, lparam);
  // The last argument selects the answer: 1 for the length of the strip, 0 further down for the
  // current frame.
  if (!pnl_record.frames) WinGetAnimFrame(window, &pnl_record.frames, 1);
  // A length of 0 is replaced by 1, because the remainders below would otherwise divide by zero.
  const u16 frames = pnl_record.frames ? pnl_record.frames : 1;
  if (wparam == CMD_SETSTATE) {
    // With 8 frames, a state of 7 shows frame 7 and schedules (7 + 1) % 8 = 0. A state of 10 wraps
    // to frame 2.
    const u16 frame = static_cast<u16>(lparam % frames);
    // The old timer goes before the new one is set, so that repeated commands do not leave several
    // chains running and speed the symbol up.
    WinKillTimers(window, MSG_COMMAND);
    WinSetTimer(PNL_RECORD_STEP_MS, window, MSG_COMMAND, CMD_SETSTATE, (frame + 1u) % frames);
    PnlShowFrame(window, frame);
    return 0;
  }
  u16 frame = 0;
  WinGetAnimFrame(window, &frame, 0);
  // A tick lower than the last one means the clock started again, so the strip restarts at frame 0
  // rather than waiting for the old value to be passed. The comparison also keeps the unsigned
  // subtraction from wrapping.
  if (lparam < pnl_record.tick)
    frame = 0;
  else if (lparam - pnl_record.tick > PNL_RECORD_STEP_TICKS)
    frame = static_cast<u16>((frame + 1u) % frames);
  else
    return 0;
  // Stored only when the frame was set. Ticks that come too soon return earlier, so the waiting
  // time adds up from the last step.
  pnl_record.tick = lparam;
  PnlShowFrame(window, frame);
  return 0;
}

void PnlInstallGameScreenProcs() {
  // Each class gets its own procedure, which handles a few messages and passes the others to
  // WinBitmapProc.
  GamSetScreenClassProc(PNL_CLS_TOGGLEVIEW, PnlToggleViewProc);
  GamSetScreenClassProc(ANM_CLS_ALTVIEWGOLFER, PnlAltViewGolferProc);
  GamSetScreenClassProc(PNL_CLS_RECSYMBOL, PnlRecordSymbolProc);
}

// Clears the cached strip length as well as the tick, so the next symbol window has its length
// read anew.
void PnlGameScreenResetModule() { pnl_record = PNL_RECORD_SYMBOL{}; }
