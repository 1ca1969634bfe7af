// Pending game screen (see gamescreen_pending.h).
#include "screens/gamescreen_pending.h"

#include <cstdio>
#include <cstring>
#include "core/bytes.h"
#include "core/display.h"
#include "core/memory.h"
#include "core/paths.h"
#include "course/scene/flag.h"
#include "course/scene/photo.h"
#include "course/scene/plan.h"
#include "course/scene/shadow.h"
#include "course/views.h"
#include "course/zbuffer.h"
#include "game/drop.h"
#include "game/player.h"
#include "gfx/draw.h"
#include "gfx/font.h"
#include "gfx/toolkit/button.h"
#include "gfx/toolkit/controls.h"
#include "gfx/toolkit/feedback.h"
#include "gfx/toolkit/slider.h"
#include "gfx/toolkit/textbitmap.h"
#include "gfx/toolkit/typewriter.h"
#include "gfx/toolkit/window.h"
#include "gfx/toolkit/windowids.h"
#include "video/presentation.h"

namespace {
// How a row of a window table fills its window once it is made.
enum PNL_CONTENT : u8 {
  PNL_PLAIN,    // nothing more
  PNL_PICTURE,  // file: from the installation where it holds the picture, else a stand-in
  PNL_TEXT,     // a game text with TXT_BY_ID in the flags; else the literal, or game text `text`
  PNL_BUTTON,   // an extra button's caption
  PNL_TOGGLE,   // a labelled toggle's label
  PNL_RADIO,    // a radio button of look `text`
  PNL_CALL,     // no window: a sub-builder at this point of the order
};
// Both values mean "leave it alone". The selected font is toolkit-wide state that outlives a row,
// so a row with PNL_KEEP_FONT uses the font an earlier row selected, and moving such a row can
// change its font. PNL_KEEP_COLOURS equals the packed pair 255 on 255, so a row cannot ask for
// that pair.
enum : u16 { PNL_KEEP_FONT = 0xFFFF, PNL_KEEP_COLOURS = 0xFFFF };
const u32 PNL_SHOWN = 0, PNL_HIDDEN = WSTYLE_HIDDEN, PNL_ENABLED = WSTYLE_ENABLED,
          PNL_HIDDEN_ENABLED = WSTYLE_HIDDEN | WSTYLE_ENABLED;

// One line of a window table, read by PnlCreateRows. PnlPlain fills the first nine members by
// position, so their order here must match its initialiser list; the other helpers start from its
// result and set the remaining members by name.
struct PNL_ROW {
  u16 wid = 0;  // 0: the next free one
  u16 class_id = 0;
  u32 style = PNL_SHOWN;
  i16 x = 0, y = 0;
  u16 width = 0, height = 0;  // 0 x 0: the size of the picture or text
  // Looked up by wid when the row is reached, so the parent's row must stand earlier in the table
  // or belong to a builder that has already run.
  u16 parent = 0;             // its wid; 0: the builder's parent
  u16 child_slots = 0;
  PNL_CONTENT content = PNL_PLAIN;
  // Two uses by content: PnlFillWindow compares it with the installed names for a picture and
  // takes it as the words to show for a text.
  const char* file = nullptr;  // the picture, or the literal text
  u16 keyed = 0;
  u16 stand_in_width = 0, stand_in_height = 0;
  u16 font = PNL_KEEP_FONT, text = 0, flags = 0;
  u16 colours = PNL_KEEP_COLOURS;  // text colour in the high byte, background in the low
  // Receives the parent handle given to PnlCreateRows, not the window of the row before it, and
  // stops the table when it returns non-zero.
  i16 (*call)(u16 parent) = nullptr;
};

// Packs two palette entries into one field, which PnlCreateRows splits again: text 20 on
// background 29 gives 20 * 256 + 29 = 5149.
constexpr u16 PnlColours(u8 text, u8 background) {
  return static_cast<u16>(text << 8 | background);
}
// The base of the other row helpers. A width and height left at 0 let the picture or text decide
// the window's size.
constexpr PNL_ROW PnlPlain(u16 wid, u16 class_id, u32 style, i16 x, i16 y, u16 parent,
                           u16 child_slots, u16 width = 0, u16 height = 0) {
  return {wid, class_id, style, x, y, width, height, parent, child_slots};
}
// A picture, with the size of the stand-in it shows while the installation lacks it.
constexpr PNL_ROW PnlPicture(u16 wid, u16 class_id, u32 style, i16 x, i16 y, u16 parent,
                             u16 child_slots, const char* file, u16 keyed, u16 stand_in_width,
                             u16 stand_in_height) {
  PNL_ROW row = PnlPlain(wid, class_id, style, x, y, parent, child_slots);
  row.content = PNL_PICTURE;
  row.file = file;
  row.keyed = keyed;
  row.stand_in_width = stand_in_width;
  row.stand_in_height = stand_in_height;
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
// Without TXT_BY_ID in the flags a non-null literal wins over the text number; with a null literal
// the number is looked up. With TXT_BY_ID the literal is ignored.
constexpr PNL_ROW PnlText(u16 wid, u16 class_id, u32 style, i16 x, i16 y, u16 parent, u16 font,
                          u16 text, const char* literal, u16 flags, u16 colours, u16 width = 0,
                          u16 height = 0) {
  PNL_ROW row =
      PnlControl(PNL_TEXT, wid, class_id, style, x, y, parent, 0, font, text, flags, colours);
  row.file = literal;
  row.width = width;
  row.height = height;
  return row;
}
// Places a step between two rows, for work that needs the windows above it or must precede those
// below it. The other members keep their defaults and are not read.
constexpr PNL_ROW PnlCall(i16 (*call)(u16 parent)) {
  PNL_ROW row;
  row.content = PNL_CALL;
  row.call = call;
  return row;
}

// The pictures the installation holds; every other one is a stand-in until it does.
const char* const pnl_installed_pictures[] = {
    "FLAGPOLE.TGA", "FLAGTOP.P24",  "FLAGLEFT.P24", "FLAGRGHT.P24", "WINDPAN.TGA",
    "WIND0001.QGB", "GOLFBALL.TGA", "VIDEDGE.P24",  "QCBEDGE.TGA",
};
// Palette entries, not pixel values; PnlSetStandInPicture converts them to the screen's 16-bit
// layout.
enum : u8 { PNL_STAND_IN_FILL = 52, PNL_STAND_IN_FRAME = 0 };

bool PnlIsInstalled(const char* file) {
  for (const char* name : pnl_installed_pictures)
    if (std::strcmp(name, file) == 0) return true;
  return false;
}
// Decides which loader an installed picture gets. The length test comes first so that file + n - 4
// cannot point before the start of a short name; a bare ".QGB" does not count as a strip.
bool PnlIsStrip(const char* file) {
  const size_t n = std::strlen(file);
  return n > 4 &&
         (std::strcmp(file + n - 4, ".QGB") == 0 || std::strcmp(file + n - 4, ".ANM") == 0);
}

// Gives a newly made window its content and passes on the toolkit's status, 0 for success. The
// window must already exist, because each call here works on its handle.
u16 PnlFillWindow(u16 window, const PNL_ROW& row) {
  switch (row.content) {
    case PNL_PICTURE:
      if (!PnlIsInstalled(row.file))
        return PnlSetStandInPicture(window, row.stand_in_width, row.stand_in_height);
      return PnlIsStrip(row.file)
                 ? WinSetAnimBitmapFromFile(window, PTH_DEFAULT, row.file, row.keyed)
                 : WinSetBitmapFromFile(window, PTH_DEFAULT, row.file, row.keyed);
    case PNL_TEXT:
      // Hands over the text's number itself, whereas the next line hands over characters, looked
      // up first when the row has no literal.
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
  for (const PNL_ROW* row = rows; row != rows + count; ++row) {
    if (row->content == PNL_CALL) {
      // The sub-builder may select other fonts, and the rows after it inherit whichever it
      // selected last.
      if (i16 status = row->call(parent)) return status;
      continue;
    }
    // The font must be current before the window is filled, since a text with no size of its own
    // is measured in it.
    if (row->font != PNL_KEEP_FONT) FntSelectFont(row->font);
    const u16 wid = row->wid ? row->wid : WinAllocWindowID();
    // Positions are on the parent's own scale, not offsets from its corner: 285 stands at 517, 453
    // inside 284, which starts at 510, 451 and is only 76 wide.
    const u16 owner = row->parent ? WinGetWinHandleFromWindowID(row->parent) : parent;
    u16 window = 0;
    if (u16 status = WinCreateWindow(&window, wid, row->class_id, row->style, row->x, row->y,
                                     row->width, row->height, owner, row->child_slots))
      return static_cast<i16>(status);
    // A window whose content fails stays in the tree, as do those made before it; the caller gets
    // the status and no later row is made.
    if (u16 status = PnlFillWindow(window, *row)) return static_cast<i16>(status);
    if (row->colours != PNL_KEEP_COLOURS) {
      // A labelled toggle's colours are its label's.
      const u16 text = row->content == PNL_TOGGLE ? WinGetChildSlot(window, 1) : window;
      WinSetTextColours(text, static_cast<u8>(row->colours >> 8),
                        static_cast<u8>(row->colours & 0xFF));
    }
  }
  return 0;
}
// Takes the row count from the array's type, so adding a row to a table needs no other change.
// Single rows use the pointer form with a count of 1.
template <size_t N>
i16 PnlCreateRows(const PNL_ROW (&rows)[N], u16 parent) {
  return PnlCreateRows(rows, N, parent);
}

struct PNL_RECT {
  i16 x, y;
  u16 width, height;
};
PNL_RECT PnlRectOf(u16 wid) {
  PNL_RECT r{};
  WinGetRectFromWindowID(wid, &r.x, &r.y, &r.width, &r.height);
  return r;
}

// The shot number follows its label's right edge.
i16 PnlCreateShotNumber(u16 parent) {
  // Window 270 must already have its text, because its width depends on the words in the current
  // language. If it starts at 222 and is 60 wide, the number starts at 282.
  const PNL_RECT label = PnlRectOf(270);
  const PNL_ROW row = PnlText(271, CLS_LABEL, PNL_SHOWN, static_cast<i16>(label.x + label.width),
                              28, 269, PNL_KEEP_FONT, 0, " 1", TXT_TIGHT, PnlColours(20, 29));
  return PnlCreateRows(&row, 1, parent);
}

// The shot number's call has to follow 270, whose rectangle it reads. Windows 271 and 265 keep
// font 8, which 270 selected, so a row with another font put between them would change both.
const PNL_ROW pnl_hole_panels[] = {
    PnlPicture(224, CLS_BITMAP, PNL_SHOWN, 11, 8, 0, 1, "HOLENR.TGA", 1, 28, 34),
    PnlText(225, CLS_LABEL, PNL_SHOWN, 19, 20, 224, 10, 0, "18", 0xC00, PnlColours(20, 29), 20, 18),
    PnlPicture(201, CLS_BITMAP, PNL_SHOWN, 40, 7, 0, 4, "NAME_SM.TGA", 1, 300, 20),
    PnlText(227, CLS_LABEL, PNL_SHOWN, 279, 9, 201, 10, 171, nullptr, TXT_TIGHT,
            PnlColours(32, 30)),
    PnlText(228, CLS_LABEL, PNL_SHOWN, 83, 8, 201, 9, 0, "First", TXT_TIGHT, PnlColours(1, 28)),
    PnlText(202, CLS_LABEL, PNL_SHOWN, 121, 8, 201, 11, 0, "SURNAME", TXT_TIGHT,
            PnlColours(32, 28)),
    PnlText(226, CLS_LABEL, PNL_SHOWN, 43, 22, 201, 7, 0, "PAR 6", TXT_TIGHT, PnlColours(20, 31)),
    PnlPicture(269, CLS_BITMAP, PNL_SHOWN, 213, 27, 0, 4, "BLUEPAN.TGA", 1, 170, 20),
    PnlText(270, CLS_LABEL, PNL_SHOWN, 222, 28, 269, 8, 169, nullptr, 0x1800, PnlColours(31, 29)),
    PnlCall(PnlCreateShotNumber),
    PnlText(265, CLS_LABEL, PNL_SHOWN, 320, 28, 269, PNL_KEEP_FONT, 0, "500 Yds", TXT_TIGHT,
            PnlColours(20, 29)),
};

const PNL_ROW pnl_height_panel[] = {
    PnlPicture(284, CLS_BITMAP, PNL_SHOWN, 510, 451, 0, 3, "HGT_PAN.TGA", 1, 76, 24),
    PnlPicture(285, CLS_BITMAP, PNL_SHOWN, 517, 453, 284, 0, "HGHT0001.QGB", 1, 14, 20),
    PnlText(287, CLS_TEXT, PNL_SHOWN, 548, 455, 284, 7, 0, "0.00", 0xC00, PnlColours(31, 34), 36,
            18),
};

// The parts name their parent as 216, so WID_STANCEBOX must keep that value. The smoked panels 333
// and 335 come before the sliders 352 and 336 that lie on them, and the sliders get their steps
// only in PnlBuildStanceBox.
const PNL_ROW pnl_stance_box[] = {
    PnlPicture(WID_STANCEBOX, CLS_PICTURE, PNL_HIDDEN, 460, 238, 0, 6, "STNCBOX.TGA", 0, 176, 62),
    PnlPicture(328, CLS_PICTURE, PNL_SHOWN, 470, 246, 216, 0, "STANCE.TGA", 1, 90, 50),
    PnlPicture(333, CLS_PICTURE, PNL_SHOWN, 565, 244, 216, 0, "STNCSMBK.TGA", 1, 20, 59),
    PnlPlain(352, 142, PNL_ENABLED, 567, 246, 216, 4, 0, 55),
    PnlPicture(335, CLS_PICTURE, PNL_SHOWN, 589, 244, 216, 0, "STNCSMBK.TGA", 1, 20, 59),
    PnlPlain(336, 143, PNL_ENABLED, 591, 246, 216, 4, 0, 55),
    PnlPicture(337, CLS_BITMAP, PNL_SHOWN, 590, 267, 216, 0, "TEES.QGB", 1, 18, 20),
    PnlPicture(329, 144, PNL_HIDDEN, 480, 263, 216, 0, "STNCOPEN.QGB", 1, 14, 14),
    PnlPicture(330, 144, PNL_HIDDEN, 529, 256, 216, 0, "STNCCLOS.QGB", 1, 14, 14),
    PnlPicture(331, CLS_BITMAP, PNL_SHOWN, 492, 256, 216, 0, "FOOTLEFT.QGB", 1, 12, 24),
    PnlPicture(332, CLS_BITMAP, PNL_SHOWN, 494, 281, 216, 0, "FOOTRGHT.TGA", 1, 12, 14),
};

// A stepped slider of the stance box: its parts, its values first, first + step, ...
void PnlMakeStanceSlider(u16 wid, u16 flags, u16 steps, u16 position, i32 first, i32 step) {
  // The toolkit makes the step table along with the bar, so the bar is created first, its table is
  // then overwritten with the real values, and the thumb is placed last.
  const u16 slider = WinGetWinHandleFromWindowID(wid);
  WinCreateSliderBar(slider, flags, steps, position);
  u16 count = 0;
  MEMHANDLE table = 0;
  WinGetSliderSteps(slider, &count, &table);
  void* p = nullptr;
  // Entries are four bytes each and their number comes from the toolkit, not from the steps
  // argument. With first -16 and step 4, entry 0 is -16, entry 4 is 0 and entry 8 is 16; negative
  // values are stored as their 32-bit pattern. If the table cannot be reached, its entries are
  // left as they were.
  if (MemGetPointerFromID(table, &p) == 0)
    for (u16 n = 0; n < count; ++n)
      BytPutU32(static_cast<u8*>(p) + 4 * n, static_cast<u32>(first + step * n));
  WinPlaceSliderThumb(slider);
}

// The chip bar's label takes the next free wid.
const PNL_ROW pnl_chip_bar[] = {
    PnlPicture(350, CLS_PICTURE, PNL_HIDDEN, 460, 302, 0, 5, "CHIPBAR.QGB", 0, 176, 22),
    PnlText(0, CLS_TEXT, PNL_SHOWN, 483, 307, 350, 6, 250, nullptr, 0x1800, PnlColours(32, 18)),
    PnlControl(PNL_RADIO, 325, 86, PNL_ENABLED, 580, 308, 350, 0, PNL_KEEP_FONT, 0, 0,
               PNL_KEEP_COLOURS),
    PnlPicture(326, 141, PNL_SHOWN, 618, 306, 350, 0, "SHOWSTNC.QGB", 1, 16, 16),
    PnlPicture(327, 141, PNL_HIDDEN, 618, 306, 350, 0, "HIDESTNC.QGB", 1, 16, 16),
};

// Succeeds without making a window when no player is recorded, so code that uses 321 has to allow
// for its absence.
i16 PnlCreateRecordSymbol(u16 parent) {
  if (!PlrAnyRecordedPlayer()) return 0;
  const PNL_ROW row = PnlPicture(321, 231, PNL_HIDDEN, 2, 2, 0, 0, "RECSYMB.QGB", 1, 12, 12);
  return PnlCreateRows(&row, 1, parent);
}

// The options button: its two texts side by side, the second as high as the first, and the
// button sized to both.
i16 PnlCreateOptionsButton(u16 parent) {
  // Made in three steps because each needs measurements from the one before. With a first text 50
  // wide and 16 high and a second 30 wide, 249 starts at x 64 and is set to 30 x 16, and the
  // button becomes 80 x 16.
  const PNL_ROW button = PnlPlain(206, 45, PNL_ENABLED, 14, 452, 0, 2);
  const PNL_ROW first = PnlText(248, CLS_LABEL, PNL_SHOWN, 14, 452, 206, 10, 172, nullptr, 0x1901,
                                PnlColours(31, 34));
  if (i16 status = PnlCreateRows(&button, 1, parent)) return status;
  if (i16 status = PnlCreateRows(&first, 1, parent)) return status;
  const PNL_RECT left = PnlRectOf(248);
  const PNL_ROW second = PnlText(249, CLS_LABEL, PNL_SHOWN, static_cast<i16>(14 + left.width), 452,
                                 206, 7, 12, nullptr, 0x1901, PnlColours(32, 35));
  if (i16 status = PnlCreateRows(&second, 1, parent)) return status;
  const u16 right = WinGetWinHandleFromWindowID(249);
  const PNL_RECT text = PnlRectOf(249);
  WinSetSize(right, text.width, left.height);
  WinSetSize(WinGetWinHandleFromWindowID(206), static_cast<u16>(left.width + text.width),
             left.height);
  return 0;
}

i16 PnlCreateFeedbackBar(u16 parent) { return WinCreateFeedbackBar(parent); }
// Ignores the parent it is given and hangs the shadow under window 242, so its call must stand
// after that window's row.
i16 PnlCreateShadow(u16) { return ShdCreateWindow(WinGetWinHandleFromWindowID(242)); }
i16 PnlCreateDropPanel(u16) { return DrpCreateDropPanel(); }
i16 PnlRefreshToggleView(u16) {
  // Sent when 338 has its picture but before its label 339 is made, as the table's order has it.
  WinSendMessageByID(338, MSG_COMMAND, CMD_REFRESH, 1);
  return 0;
}
i16 PnlCreateChipBar(u16 parent) { return PnlCreateRows(pnl_chip_bar, parent); }
// The lessons register the typewriter panel's class; until they exist the screen does.
i16 PnlRegisterTypePanel(u16) {
  // An id of 0 marks a class not yet registered, so one registered earlier is left as it is. This
  // has to run before the row of window 297, which is made from that class.
  if (WinGetClass(CLS_TYPEPANEL)->id == 0) TypRegisterPanelClass();
  return 0;
}
// View 2 shows the video window's inner area.
i16 PnlSetVideoViewport(u16) {
  // The video window takes its size from its edge picture, so this runs after its row. A window of
  // 260 x 200 at 360, 24 gives a viewport of 252 x 192 at 364, 28: twice the inset off each
  // dimension, once onto each position.
  const PNL_RECT video = PnlRectOf(WID_VIDEO);
  CamSetViewport(static_cast<i16>(video.width - 2 * PNL_VIDEO_INSET),
                 static_cast<i16>(video.height - 2 * PNL_VIDEO_INSET),
                 static_cast<i16>(video.x + PNL_VIDEO_INSET),
                 static_cast<i16>(video.y + PNL_VIDEO_INSET), PNL_VIDEO_VIEW);
  return 0;
}

// Rows with parent 0 hang directly under the game screen. The text and button rows here name their
// own fonts, so the fonts the sub-builders leave selected do not affect them. Buttons 266 and 204
// share one place, with 266 hidden at the start.
const PNL_ROW pnl_game_screen[] = {
    PnlPlain(WID_FLAG, CLS_FLAG, PNL_HIDDEN, 320, 108, 0, 2),
    PnlPicture(WID_POLE, CLS_PICTURE, PNL_HIDDEN, 320, 108, WID_FLAG, 0, "FLAGPOLE.TGA", 1, 0, 0),
    PnlPicture(WID_FLAGTIMER, CLS_FLAGTIMER, PNL_HIDDEN, 320, 80, WID_FLAG, 0, "FLAGTOP.P24", 1, 0,
               0),
    PnlPicture(WID_FLAGLEFT, CLS_PICTURE, PNL_HIDDEN, 20, 160, 0, 0, "FLAGLEFT.P24", 1, 0, 0),
    PnlPicture(WID_FLAGRIGHT, CLS_PICTURE, PNL_HIDDEN, 590, 160, 0, 0, "FLAGRGHT.P24", 1, 0, 0),
    PnlPlain(242, 27, PNL_SHOWN, 0, 0, 0, 1),
    PnlPicture(246, 82, PNL_HIDDEN, 0, 0, 0, 0, "GOLFBALL.TGA", 1, 0, 0),
    PnlPlain(WID_PLANVIEW, CLS_PLANVIEW, PNL_HIDDEN, 520, 100, 0, 0),
    PnlPicture(290, CLS_QCB, PNL_HIDDEN, 250, 50, 0, 1, "QCBEDGE.TGA", 1, 0, 0),
    PnlCall(PnlRegisterTypePanel),
    PnlPlain(297, CLS_TYPEPANEL, PNL_HIDDEN, 262, 264, 290, 0, 236, 56),
    PnlPicture(250, 83, PNL_HIDDEN, 0, 0, 0, 0, "AIM.ANM", 1, 16, 24),
    PnlCall(PnlBuildHolePanels),
    PnlCall(PnlCreateRecordSymbol),
    PnlCall(PnlBuildHeightPanel),
    PnlPicture(277, CLS_BITMAP, PNL_SHOWN, 83, 452, 0, 1, "LIES0001.QGB", 1, 100, 24),
    PnlText(278, CLS_LABEL, PNL_SHOWN, 86, 455, 277, 7, 51, nullptr, 0x1900, PnlColours(20, 6)),
    PnlControl(PNL_BUTTON, 266, 50, PNL_HIDDEN, 248, 440, 0, 0, 8, 23, 0x1208, PnlColours(32, 33)),
    PnlControl(PNL_BUTTON, 204, 44, PNL_ENABLED, 248, 440, 0, 0, 8, 189, 0x1238,
               PnlColours(32, 33)),
    PnlCall(PnlCreateFeedbackBar),
    PnlCall(PnlCreateOptionsButton),
    PnlCall(PnlCreateShadow),
    PnlPicture(207, 53, PNL_SHOWN, 524, 7, 0, 3, "WINDPAN.TGA", 1, 0, 0),
    PnlText(210, CLS_LABEL, PNL_SHOWN, 547, 11, 207, 8, 0, " ", TXT_TIGHT, PnlColours(29, 28)),
    PnlText(211, CLS_LABEL, PNL_SHOWN, 519, 11, 207, 8, 0, " ", TXT_TIGHT, PnlColours(29, 28)),
    PnlPicture(209, CLS_BITMAP, PNL_SHOWN, 585, 11, 207, 0, "WIND0001.QGB", 1, 0, 0),
    PnlPicture(338, CLS_PICTURE, PNL_ENABLED, 439, 451, 0, 1, "TOGLVIEW.TGA", 1, 60, 24),
    PnlCall(PnlRefreshToggleView),
    PnlText(339, CLS_LABEL, PNL_SHOWN, 475, 453, 338, 6, 0, "1", TXT_TIGHT, PnlColours(32, 33)),
    PnlCall(PnlCreateDropPanel),
    PnlPicture(215, CLS_BITMAP, PNL_SHOWN, 603, 471, 0, 0, "CBVDSHAD.TGA", 1, 30, 6),
    PnlPicture(212, 84, PNL_ENABLED, 594, 441, 0, 2, "CBVD0001.QGB", 1, 40, 30),
    PnlText(213, CLS_TEXT, PNL_SHOWN, 596, 448, 212, 7, 0, " 1W ", TXT_TIGHT, PnlColours(20, 6)),
    PnlCall(PnlCreateChipBar),
    PnlPicture(214, CLS_BITMAP, PNL_HIDDEN, 460, 325, 0, 17, "CLBBAG.TGA", 0, 176, 112),
    PnlCall(PnlBuildStanceBox),
    PnlPlain(230, 230, PNL_HIDDEN_ENABLED, 0, 60, 0, 0, 640, 360),
    PnlPicture(WID_VIDEO, 31, PNL_HIDDEN, 360, 24, 0, 0, "VIDEDGE.P24", 0, 0, 0),
    PnlCall(PnlSetVideoViewport),
};

// The mulligan button: enabled while the player has one, its label warning of the last.
PNL_ROW PnlMulliganRow() {
  // With none left the style is PNL_SHOWN, which keeps the button visible but leaves out the
  // enabled bit. The row is built afresh for each bar, so it reflects the count at that moment.
  const u8 left = PlrGetMulligansLeft();
  const u8 colour = left > 1 ? 32 : left == 1 ? 25 : 12;
  return PnlControl(PNL_TOGGLE, 258, 46, left ? PNL_ENABLED : PNL_SHOWN, 248, 201, 0, 2, 8, 20,
                    0x3808, PnlColours(colour, 31));
}

// The continue button: to the scorecard when the hole's match-play outcome is known.
PNL_ROW PnlContinueRow(u32 mode, u32 kind) {
  const i16 y = kind == PNL_BAR_REPLAY ? 257 : 332;
  // Keeps just the three outcome bits, so other bits in the mode cannot turn the plain button into
  // a result button. The plain one keeps the font of the row before it, font 8 in the after-shot
  // bar.
  const u32 outcome = mode & (PNL_BAR_WON | PNL_BAR_HALVED | PNL_BAR_LOST);
  if (!outcome)
    return PnlControl(PNL_BUTTON, 262, 51, PNL_ENABLED, 272, y, 0, 0, PNL_KEEP_FONT, 4, 0x1210,
                      PnlColours(32, 33));
  // Tested in this order, so won takes precedence over halved if both bits are set, and what
  // remains can only be lost.
  const u16 text = outcome & PNL_BAR_WON ? 273 : outcome & PNL_BAR_HALVED ? 274 : 275;
  return PnlControl(PNL_BUTTON, 262, 89, PNL_ENABLED, 262, y, 0, 0, 6, text, 0x1238,
                    PnlColours(32, 33));
}
}  // namespace

// Makes the hidden top window first, since its handle is the parent for the whole table. A failure
// there returns before any font has been selected.
i16 PnlBuildGameScreen() {
  u16 screen = 0;
  if (u16 status = WinCreateWindow(&screen, WID_GAMESCREEN, CLS_GAMESCREEN, PNL_HIDDEN, 0, 0, 640,
                                   480, WIN_ROOT, 32))
    return static_cast<i16>(status);
  const i16 status = PnlCreateRows(pnl_game_screen, screen);
  // Done whether or not the rows succeeded, because the table leaves the font of its last text row
  // selected.
  FntSelectFont(0);
  return status;
}

i16 PnlBuildHolePanels(u16 parent) { return PnlCreateRows(pnl_hole_panels, parent); }
i16 PnlBuildHeightPanel(u16 parent) { return PnlCreateRows(pnl_height_panel, parent); }

// The sliders and the tee picture are looked up by wid, so they can be set up only once the rows
// have made their windows. A failed row returns before that.
i16 PnlBuildStanceBox(u16 parent) {
  if (i16 status = PnlCreateRows(pnl_stance_box, parent)) return status;
  // Ball position -16 to 16 in steps of 4, tee height 0 to 5.
  PnlMakeStanceSlider(352, SLD_VERTICAL | 1, 9, 5, -16, 4);
  PnlMakeStanceSlider(336, SLD_VERTICAL | SLD_NO_THUMB | 1, 6, 3, 0, 1);
  // Uses the same number as the tee slider's starting position above; change the two together.
  WinSetAnimFrameByID(337, 3);
  return 0;
}

// The table is local because one text is known only at run time. Shot 3 becomes " 3" and shot 12
// becomes "12", which keeps the number two characters wide; snprintf cuts anything beyond seven
// characters.
i16 PnlBuildInfoPanel(u16 parent) {
  char shot[8];
  std::snprintf(shot, sizeof shot, "%2u", PlrGetShotNumber());
  // Window 289 selects font 7 and 273 selects font 8, which the text rows after it keep. The
  // yardage texts are placeholders that give the windows their first content.
  const PNL_ROW rows[] = {
      PnlPicture(272, CLS_BITMAP, PNL_SHOWN, 276, 115, 0, 0, "INFOPAN2.TGA", 0, 150, 26),
      PnlText(289, CLS_LABEL, PNL_HIDDEN, 344, 115, 0, 7, 180, nullptr, 0x1900, PnlColours(6, 30)),
      PnlText(273, CLS_LABEL, PNL_HIDDEN, 406, 115, 0, 8, 0, shot, 0x900, PnlColours(42, 44)),
      PnlPicture(292, CLS_BITMAP, PNL_SHOWN, 276, 145, 0, 0, "INFOPAN2.TGA", 0, 150, 26),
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
  // The row kept its colours because only the text colour is to be set here; packing a pair would
  // have forced a background as well.
  WinSetTextColour(WinGetWinHandleFromWindowID(276), 18);
  return 0;
}

i16 PnlBuildAfterShotBar(u16 parent_wid, u32 mode) {
  // The outcome travels in the same number as the kind. Mode 0x23 leaves kind 3, a replay, while
  // its 0x20 bit later gives the continue button the won text at y 257.
  const u32 kind = mode & ~u32{PNL_BAR_KIND_CLEAR};
  FntSelectFont(8);
  // The bar names its parent by wid, so parent_wid must not be 0: that would fall back to the
  // builder's parent, which is passed as 0 below. The strip can name the bar because the bar's row
  // comes first.
  const PNL_ROW bar[] = {
      PnlPicture(WID_AFTERSHOTBAR, CLS_BITMAP, PNL_HIDDEN, 205, 96, parent_wid, 11,
                 kind == PNL_BAR_IN_PLAY ? "AFTERBK.QGB" : "AFTERBKU.QGB", 1, 230, 260),
      PnlPicture(252, CLS_BITMAP, PNL_SHOWN, 205, 84, WID_AFTERSHOTBAR, 0, "TOPSTRP.TGA", 0, 230,
                 12),
  };
  if (i16 status = PnlCreateRows(bar, 0)) return status;
  const u16 parent = WinGetWinHandleFromWindowID(WID_AFTERSHOTBAR);
  if (i16 status = PnlBuildInfoPanel(parent)) return status;
  const PNL_ROW both[] = {
      PnlControl(PNL_TOGGLE, 256, 48, PNL_ENABLED, 248, 221, 0, 2, 8, 19, 0x3808,
                 PnlColours(32, 31)),
      PnlMulliganRow(),
  };
  if (i16 status = PnlCreateRows(both, parent)) return status;
  // This kind ends here, which keeps its drop button 296 and the pick-up button 260 of the other
  // kinds from both being made at 248, 181.
  if (kind == PNL_BAR_OUT_OF_PLAY) {
    const PNL_ROW out_of_play[] = {
        PnlControl(PNL_TOGGLE, 295, 55, PNL_ENABLED, 248, 241, 0, 2, 8, 183, 0x3808,
                   PnlColours(32, 31)),
        PnlControl(PNL_TOGGLE, 296, 56, PNL_ENABLED, 248, 181, 0, 2, 8, 184, 0x3808,
                   PnlColours(32, 31)),
    };
    return PnlCreateRows(out_of_play, parent);
  }
  const PNL_ROW others[] = {
      PnlControl(PNL_TOGGLE, 254, 49, PNL_ENABLED, 248, 264, 0, 2, 8, 18, 0x3810,
                 PnlColours(32, 47)),
      PnlControl(PNL_TOGGLE, 260, 47, PNL_SHOWN, 248, 181, 0, 2, 8, 22, 0x3808, PnlColours(12, 31)),
      PnlContinueRow(mode, kind),
  };
  return PnlCreateRows(others, parent);
}

i16 PnlGameScreenProc(u16 window, u16 message, u16 wparam, u32 lparam) {
  // The picture windows' procedure, as the game registered it for their class.
  const WINPROC picture_proc = WinGetClassProcedure(CLS_PICTURE);
  // Everything but destruction goes straight to the picture procedure, including the painting of
  // the course photograph.
  if (message != MSG_DESTROY) return picture_proc(window, message, wparam, lparam);
  // The handle is read before the picture procedure handles the destruction, while the window
  // still has its bitmap. The photo is then dropped from the cache before the cache itself is
  // freed. The picture procedure's own result is not passed on.
  MEMHANDLE photo = 0;
  WinGetBitmapPixels(window, &photo);
  picture_proc(window, message, wparam, lparam);
  PhoForgetImage(photo);
  ZbfFreeAll();
  PhoFreeCache();
  return 0;
}

// Draws a framed plain rectangle in place of a picture file, so that the window still gets its
// proper size and can be seen. Returns 0 or the status of the step that failed.
u16 PnlSetStandInPicture(u16 window, u16 width, u16 height) {
  u16 status = 0;
  BITMAP_INFO* record = WinMakeBitmapRecord(window, 0, &status);
  if (!record) return status;
  // Releases the record's old pixels before the allocation below overwrites their handle in the
  // same field.
  MemFreeMemory(&record->pixels);
  void* p = nullptr;
  // Widened before multiplying, since a picture of 300 x 300 already has 90000 pixels, more than
  // 16 bits hold. Each pixel takes two bytes, so 28 x 34 needs 952 * 2 = 1904 bytes.
  const u32 count = u32{width} * height;
  if ((status = MemAllocateMemory(count * 2, &record->pixels, &p, MID_BITMAP, 0))) return status;
  // A depth of 16 takes the 5-6-5 layout and any other depth 5-5-5. The two colours are converted
  // once here, not again for each pixel.
  void (*const to_pixel)(u8, u16*) = DspColourDepth == 16 ? ScrPaletteTo565 : ScrPaletteTo555;
  u16 fill = 0, frame = 0;
  to_pixel(PNL_STAND_IN_FILL, &fill);
  to_pixel(PNL_STAND_IN_FRAME, &frame);
  u16* pixels = static_cast<u16*>(p);
  for (u32 y = 0; y < height; ++y)
    for (u32 x = 0; x < width; ++x)
      pixels[y * width + x] = x == 0 || y == 0 || x + 1 == width || y + 1 == height ? frame : fill;
  record->format = WinScreenLayout();
  record->width = width;
  record->height = height;
  record->frame_width = record->frame_height = 0;
  // The row made the window 0 x 0, so it gets its size here, as a real picture would have given
  // it.
  WinSetSize(window, width, height);
  return 0;
}
