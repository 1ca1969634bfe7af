// The player creation screen (see playercreate.h).
#include "screens/playercreate.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/error.h"
#include "game/game.h"
#include "game/handicap.h"
#include "game/playerpanels.h"
#include "game/profile.h"
#include "gfx/font.h"
#include "gfx/screen.h"
#include "gfx/toolkit/button.h"
#include "gfx/toolkit/controls.h"
#include "gfx/toolkit/feedback.h"
#include "gfx/toolkit/mainloop.h"
#include "gfx/toolkit/msgbox.h"
#include "gfx/toolkit/slider.h"
#include "gfx/toolkit/textbitmap.h"
#include "gfx/toolkit/window.h"
#include "gfx/toolkit/windowids.h"
#include "screens/framework.h"
#include "screens/install.h"
#include "screens/setupwindows.h"
#include "swing/catalogue.h"

namespace {
// Builds the hidden window where a player's details are edited, and handles the clicks and keys of
// its controls. The build lays out tables of window rows in order, adding check boxes, spins and
// club buttons between them. Afterwards the class procedures take over, and they store changes at
// once as attributes of the player edit buffer. That buffer is the state they share: changing the
// sex reloads the golfer spin from it, and the skill buttons test their level against the handicap
// held there. Hand boxes and hand pictures keep each other in step by messages. Procedures are
// bound to class numbers by the install function at the end.
enum : u16 {
  MNU_CLS_PLAYERCREATE = 189,
  MNU_CLS_HAND_PICTURE = 66,
  MNU_CLS_SHIRT = 67,
  MNU_CLS_SEX = 69,
  MNU_CLS_HAND = 70,
  MNU_CLS_TOGGLE4 = 71,
  MNU_CLS_SKILL = 72,
  MNU_CLS_TOGGLE3 = 73,
  MNU_CLS_CLUB = 151,
  MNU_CLS_GOLFER_LIST = 166,
  MNU_CLS_DISTANCE = 179,
  MNU_CLS_NAME_EDIT = 220,
  MNU_CLS_SKILL_YES = 223,
  MNU_ATTR_SEX = 1,
  MNU_ATTR_HAND = 2,
  MNU_ATTR_OPTION3 = 3,
  MNU_ATTR_NO_AUTO_CLUB = 4,
  MNU_ATTR_SKILL = 5,
  MNU_ATTR_PICTURE = 6,
  MNU_ATTR_HANDICAP = 8,
  MNU_ATTR_GOLFER = 9,
  MNU_ATTR_SHIRT = 10,
  MNU_TEXT_SKILL_QUESTION = 391,
  MNU_QUESTION_BOX = 2,
  MNU_SKILL_LEVELS = 3,
  // A slider that is vertical and has no thumb serves as a small up/down spin, so the spins here
  // use the slider's step commands and value calls.
  MNU_SPIN_FLAGS = SLD_VERTICAL | SLD_NO_THUMB,
  MNU_SPIN_WIDTH = 16,
  MNU_SPIN_HEIGHT = 23,
  // Seven steps of 916 counted from 0 give values 0 to 5496. The start is a position, not a value:
  // position 5 stands for 5 * 916 = 4580.
  MNU_DISTANCE_STEPS = 7,
  MNU_DISTANCE_STEP = 916,
  MNU_DISTANCE_START = 5,
  MNU_FEMALE_SWINGS = 0x80,
  MNU_FRAME_PLACE = 2,  // CMD_FRAME_WINDOW's high word
  MNU_FIRST_NAME_FONT = 9,
  MNU_SURNAME_FONT = 11,
  MNU_NAME_MARGIN = 4,
  MNU_TEXT_BYTES = 80,
};
const u8 MNU_NAME_DONE_COLOUR = 6, MNU_SKILL_OFF_COLOUR = 32;

// The text is a numbered string here, so the literal pointer stays null. MnuValue is the opposite
// case: text number 0 and a literal that is filled in later.
constexpr MNU_WINDOW_ROW MnuLabel(u16 wid, i16 x, i16 y, u16 w, u16 h, u16 font, u16 text,
                                  u16 flags, u8 background) {
  return {wid, CLS_LABEL, MNU_STYLE_ACTIVE, x, y, w, h, 0, MNU_ROW_TEXT, font, text, nullptr,
          flags, 32, background, MNU_ON_TOP};
}
// A rectangle takes no enabling: a frame is made shown and not enabled, so that the control it
// rings, made after it, takes the clicks.
constexpr MNU_WINDOW_ROW MnuRect(i16 x, i16 y, u16 w, u16 h, u16 style, u8 fill, u8 frame) {
  return {MNU_NEXT_FREE, CLS_RECT, MNU_STYLE_SHOWN, x, y, w, h, 0, MNU_ROW_RECT, 0, 0, nullptr,
          style, fill, frame, MNU_ON_TOP};
}
constexpr MNU_WINDOW_ROW MnuPlain(u16 wid, u16 class_id, u16 style, i16 x, i16 y, u16 w, u16 h) {
  return {wid, class_id, style, x, y, w, h, 0, MNU_ROW_PLAIN, 0, 0, nullptr, 0, 0, 0, MNU_ON_TOP};
}
// The row starts with an empty literal because its content is known only at run time;
// MnuSetLiteral later writes the golfer's name and the handicap into such windows.
constexpr MNU_WINDOW_ROW MnuValue(u16 wid, i16 x, i16 y, u16 w, u16 h, u8 colour, u8 background) {
  return {wid, CLS_TEXT, MNU_STYLE_ACTIVE, x, y, w, h, 0, MNU_ROW_LITERAL, 6, 0, "", 0x801,
          colour, background, MNU_ON_TOP};
}

// The name and the sex's label; the hand's label; the golfer's label (each before its
// check-box rows or spin).
const MNU_WINDOW_ROW mnu_create_head[] = {
    MnuLabel(660, 75, 109, 115, 18, 8, 210, 0x1801, 31),
    MnuRect(190, 107, 145, 22, RECT_BEVELLED, 44, 60),
    {MNU_WID_PLAYER_NAME, MNU_CLS_NAME_EDIT, MNU_STYLE_ACTIVE, 194, 110, 138, 16, 0,
     MNU_ROW_LITERAL, 6, 0, "Player 1 ", 0x801, 6, 44, MNU_ON_TOP},
    MnuLabel(664, 75, 136, 76, 19, 8, 211, 0x1801, 47),
};
const MNU_WINDOW_ROW mnu_create_hand_label[] = {MnuLabel(674, 75, 159, 76, 19, 8, 212, 0x1801, 47)};
const MNU_WINDOW_ROW mnu_create_golfer_label[] = {
    MnuLabel(MNU_NEXT_FREE, 75, 182, 125, 19, 8, 213, 0x1801, 61)};
// From the golfer's name on.
const MNU_WINDOW_ROW mnu_create_body[] = {
    MnuValue(MNU_WID_GOLFER_NAME, 200, 182, 113, 19, 35, 62),
    MnuLabel(606, 367, 123, 0, 0, 8, 30, 0x1800, 31),
    MnuPlain(MNU_WID_SWING_HAND_SET, MNU_CLS_HAND_PICTURE, MNU_STYLE_HIDDEN | MNU_STYLE_ACTIVE,
             367, 143, 81, 33),
    MnuPlain(MNU_WID_SWING_HAND_CLEAR, MNU_CLS_HAND_PICTURE, MNU_STYLE_HIDDEN | MNU_STYLE_ACTIVE,
             448, 143, 81, 33),
    {MNU_WID_SWING_HAND_GROUP, CLS_RECT, MNU_STYLE_SHOWN, 366, 142, 83, 35, 0, MNU_ROW_RECT, 0, 0,
     nullptr, RECT_FRAMED, 18, 2, MNU_ON_TOP},
    MnuLabel(690, 75, 228, 125, 19, 8, 215, 0x1801, 61),
    MnuRect(200, 227, 43, 21, RECT_BEVELLED, 18, 6),
    MnuValue(MNU_WID_HANDICAP, 204, 230, 42, 18, 6, 18),
    MnuLabel(692, 75, 284, 125, 19, 8, 216, 0x1801, 31),
    {710, MNU_CLS_SKILL, MNU_STYLE_ACTIVE, 200, 284, 106, 19, 0, MNU_ROW_TEXT, 8, 34, nullptr,
     0x1A01, 35, 62, MNU_ON_TOP},
    {711, MNU_CLS_SKILL, MNU_STYLE_ACTIVE, 200, 304, 106, 19, 0, MNU_ROW_TEXT, 8, 35, nullptr,
     0x1A01, 32, 62, MNU_ON_TOP},
    {712, MNU_CLS_SKILL, MNU_STYLE_ACTIVE, 200, 324, 106, 19, 0, MNU_ROW_TEXT, 8, 36, nullptr,
     0x1A01, 32, 62, MNU_ON_TOP},
};
// Order matters for the shirt: the 106 by 18 bar comes first and the clickable colour box after
// it, lying inside the bar (x 269 to 303 within 200 to 306).
const MNU_WINDOW_ROW mnu_create_shirt[] = {
    MnuLabel(694, 75, 350, 125, 18, 8, 217, 0x1801, 31),
    MnuRect(200, 350, 106, 18, RECT_FILLED, 6, 0),
    {MNU_WID_SHIRT, MNU_CLS_SHIRT, MNU_STYLE_ACTIVE, 269, 352, 34, 14, 0, MNU_ROW_RECT, 0, 0,
     nullptr, RECT_FILLED | RECT_FRAMED, 0, 255, MNU_ON_TOP},
    MnuLabel(615, 367, 236, 0, 0, 8, 134, 0x1800, 31),
    MnuRect(367, 342, 162, 20, RECT_FRAMED, 52, 0),
    {616, CLS_LABEL, MNU_STYLE_ACTIVE, 372, 344, 0, 0, 0, MNU_ROW_TEXT, 6, 135, nullptr, 0x1900,
     18, 54, MNU_ON_TOP},
    {617, CLS_LABEL, MNU_STYLE_HIDDEN | MNU_STYLE_ACTIVE, 380, 344, 0, 0, 0, MNU_ROW_TEXT, 6, 156,
     nullptr, 0x1900, 18, 54, MNU_ON_TOP},
};
// The distance spin is made here as a plain window without steps. MnuBuildSpin finds it by its id
// afterwards, so this table has to be built before that call.
const MNU_WINDOW_ROW mnu_create_tail[] = {
    {MNU_NEXT_FREE, CLS_TEXT, MNU_STYLE_ACTIVE, 367, 373, 96, 18, 0, MNU_ROW_TEXT, 6, 218, nullptr,
     0x1801, 32, 61, MNU_ON_TOP},
    MnuPlain(MNU_WID_CHIP_DISTANCE, MNU_CLS_DISTANCE, MNU_STYLE_ACTIVE, 513, 370, MNU_SPIN_WIDTH,
             MNU_SPIN_HEIGHT),
    MnuValue(MNU_WID_CHIP_DISTANCE_TEXT, 463, 373, 50, 18, 35, 62),
};
// The caption of button 610 names 610 in its last field where the other rows have MNU_ON_TOP, so
// the row that makes the button stays ahead of it.
const MNU_WINDOW_ROW mnu_create_buttons[] = {
    {610, 150, MNU_STYLE_ACTIVE, 367, 206, 140, 20, 1, MNU_ROW_RECT, 0, 0, nullptr, RECT_BEVELLED,
     52, 58, MNU_ON_TOP},
    {MNU_NEXT_FREE, CLS_TEXT, MNU_STYLE_SHOWN, 367, 206, 140, 20, 0, MNU_ROW_TEXT, 6, 292,
     nullptr, 0x1A00, 58, 52, 610},  // not enabled: the button under it takes the clicks
    {MNU_WID_PLAYER_DONE, 149, MNU_STYLE_ACTIVE, 450, 415, 0, 0, 0, MNU_ROW_NAV, 6, 39, nullptr,
     0x1A10, 32, 47, MNU_ON_TOP},
    {MNU_WID_PLAYER_CANCEL, 149, MNU_STYLE_ACTIVE, 352, 415, 0, 0, 0, MNU_ROW_NAV, 6, 7, nullptr,
     0x1208, 32, 47, MNU_ON_TOP},
};

// A check-box row of the screen: label text, colours 32 on the background, the box's state.
struct MNU_CHECK_ROW {
  // label, frame and box are the ids of the three windows of one row, while text is a string
  // number. The class applies to the box, which is the part that carries the state.
  u16 box_class, label, frame, box;
  i16 x, y;
  u16 label_width, height, text;
  u8 background;
};
// The sex and hand pairs: male, female, then hand choice 1 (left) and 0 (right).
const MNU_CHECK_ROW mnu_pair_rows[] = {
    {MNU_CLS_SEX, 666, 667, MNU_WID_MALE, 151, 136, 70, 19, 38, 52},
    {MNU_CLS_SEX, 670, 671, MNU_WID_FEMALE, 243, 136, 70, 19, 37, 52},
    {MNU_CLS_HAND, 676, 677, MNU_WID_HAND_SET, 151, 159, 70, 19, 28, 52},
    {MNU_CLS_HAND, 680, 681, MNU_WID_HAND_CLEAR, 243, 159, 70, 19, 29, 52},
};
const MNU_CHECK_ROW mnu_auto_club_row = {MNU_CLS_TOGGLE4, 686, 687, MNU_WID_AUTO_CLUB, 75, 205,
                                         125, 18, 166, 61};
const MNU_CHECK_ROW mnu_option3_row = {MNU_CLS_TOGGLE3, 608, 707, MNU_WID_SWING_BUTTON, 367, 182,
                                       140, 18, 32, 61};

// Carries the skill level from the click that raised the question to the Yes button's procedure,
// which is told only about its own window. It is written just before the box opens and means
// nothing at other times.
u16 mnu_requested_level = 0;

u16 MnuHandle(u16 wid) { return WinGetWinHandleFromWindowID(wid); }
// The null profile selects the player edit buffer, so a value set here is what PlrGetAttribute
// gives back to the other procedures.
void MnuSetAttribute(u16 attribute, u16 value) { PlrSetProfileAttribute(nullptr, attribute, value); }

u16 MnuBuildCheck(u16 top, const MNU_CHECK_ROW& r, u16 state) {
  if (u16 status = MnuBuildCheckBoxRow(top, r.box_class, r.label, r.frame, r.box, r.x, r.y,
                                       r.label_width, r.height))
    return status;
  const u16 label = MnuHandle(r.label);
  // WinSetText has no font argument and works with the font selected at the time, so the selection
  // must come first. It is left at font 6; MnuBuildPlayerCreation goes back to font 0 at its end.
  FntSelectFont(6);
  if (u16 status = WinSetText(label, r.text, 0x1801)) return status;
  WinSetTextColours(label, MNU_COLOUR_TEXT, r.background);
  // The state is set by command rather than by a click. For the sex and hand boxes this bypasses
  // the click handling, so building the screen neither writes their attributes nor switches their
  // partners.
  MnuSend(r.box, MSG_COMMAND, CMD_SETSTATE, state);
  MnuSend(r.box, MSG_ENABLE);
  return 0;
}

// One club button: the button, its radio and its name.
u16 MnuBuildClubButton(u16 top, u16 club) {
  // Four clubs to a row, 41 pixels apart across and 17 down, which leaves gaps of 2 and 1 round a
  // 39 by 16 button. Club 5 is in column 1, row 1, at (408, 273); club 18, the last, is at (449,
  // 324).
  const i16 x = static_cast<i16>(367 + 41 * (club % 4)), y = static_cast<i16>(256 + 17 * (club / 4));
  u16 button = 0, radio = 0, name = 0;
  if (u16 status = WinCreateWindow(&button, static_cast<u16>(MNU_WID_FIRST_CLUB + club),
                                   MNU_CLS_CLUB, MNU_STYLE_ACTIVE, x, y, 39, 16, top, 2))
    return status;
  // The radio and the name are children of the button but take their places in the same
  // coordinates as the button, not as offsets from it.
  if (u16 status = WinCreateWindow(&radio, WinAllocWindowID(), CLS_RADIOBUTTON, MNU_STYLE_ACTIVE,
                                   x, y, 0, 0, button, 0))
    return status;
  if (u16 status = WinSetRadioLook(radio, 2)) return status;
  if (u16 status = WinCreateWindow(&name, WinAllocWindowID(), CLS_TEXT, MNU_STYLE_ACTIVE,
                                   static_cast<i16>(x + 16), y, 23, 16, button, 0))
    return status;
  FntSelectFont(6);
  // Club names are consecutive strings from 136, so clubs 0 to 18 use 136 to 154 and the string
  // order has to follow the club order.
  if (u16 status = WinSetText(name, static_cast<u16>(136 + club), 0x1A01)) return status;
  WinSetTextColours(name, MNU_COLOUR_TEXT, 52);
  return 0;
}

// A stepped spin of the slider's class: steps of first, first + step, ... at a position.
u16 MnuBuildSpin(u16 wid, u16 steps, u16 position, i32 first, i32 step) {
  // The window must already exist under this id; the function only gives it its steps. The
  // position counts from 0, while first and step set the values that WinGetSliderValue reports.
  const u16 spin = MnuHandle(wid);
  if (u16 status = WinCreateSliderBar(spin, MNU_SPIN_FLAGS, steps, position)) return status;
  MnuSetStepValues(spin, first, step);
  return 0;
}

// Reduces the stored attribute to exactly 1 (male) or 0 (female), so callers can compute the
// partner's state as 1 - sex and pass the result on as a catalogue index.
u16 MnuEditSex() { return PlrGetAttribute(MNU_ATTR_SEX, 1) ? 1 : 0; }

// The handicap as the screen writes it: "%4.1f", a plus handicap "+%4.1f" of its size.
void MnuShowHandicap(i16 tenths) {
  char text[16];
  // Tenths below zero are plus handicaps: -25 becomes 2.5 and is written "+ 2.5", the blank coming
  // from the field width of 4. 184 is written "18.4".
  if (tenths < 0)
    std::snprintf(text, sizeof text, "+%4.1f", tenths / 10.0 * -1.0);
  else
    std::snprintf(text, sizeof text, "%4.1f", tenths / 10.0);
  MnuFatalUnlessZero(MnuSetLiteral(MNU_WID_HANDICAP, text, 0x801));
}

// A pair of radio buttons of which one is on: a click on the one that is off turns it on and
// its partner off.
void MnuTurnOn(u16 window, u16 partner_wid) {
  // Both states are set by command, not by click, so the partner's procedure does not run its own
  // switching in reply. Callers return early when the window is already on.
  MnuSend(partner_wid, MSG_COMMAND, CMD_SETSTATE, 0);
  WinSendMessage(window, MSG_COMMAND, CMD_SETSTATE, 1);
  WinRedrawWindow(MnuHandle(partner_wid));
  WinRedrawWindow(window);
}

// The attribute holds the opposite of the box: a ticked box stores 0 and a cleared one stores 1.
// The state is read from the window at the time of the call, so it must have changed by then.
void MnuWriteAutoClub(u16 window) {
  MnuSetAttribute(MNU_ATTR_NO_AUTO_CLUB, WinGetRadioState(window) ? 0 : 1);
}
// Inverted in the same way as the box above: ticked stores 0, cleared stores 1.
void MnuWriteOption3(u16 window) {
  MnuSetAttribute(MNU_ATTR_OPTION3, WinGetRadioState(window) ? 0 : 1);
}
}  // namespace

// The status is carried from step to step and later steps are skipped after a failure, instead of
// returning at once. That way the closing font reset runs in either case.
i16 MnuBuildPlayerCreation() {
  u16 top = 0;
  u16 status = MnuBuildTopWindow(&top, MNU_WID_PLAYERCREATE, MNU_CLS_PLAYERCREATE,
                                 MNU_STYLE_HIDDEN, "PLRCRT.TGA", 33);
  if (status == 0) status = MnuBuildMenuBar(top, 650, 652, 654, 437, 447);
  if (status == 0) status = MnuBuildWindowRows(top, mnu_create_head);
  if (status == 0) WinSetTextColour3(MnuHandle(MNU_WID_PLAYER_NAME), 2);
  const u16 sex = MnuEditSex();
  // States in the order of mnu_pair_rows: male, female, left, right. The sex pair follows the edit
  // buffer; the hand pair is built as 1 and 0 without reading its attribute.
  const u16 pair_states[] = {sex, static_cast<u16>(1 - sex), 1, 0};
  for (size_t n = 0; n < sizeof pair_states / sizeof *pair_states && status == 0; ++n) {
    status = MnuBuildCheck(top, mnu_pair_rows[n], pair_states[n]);
    // After the second box the sex pair is complete, and the hand's label goes in before the first
    // hand box.
    if (status == 0 && n == 1) status = MnuBuildWindowRows(top, mnu_create_hand_label);
  }
  if (status == 0) status = MnuBuildWindowRows(top, mnu_create_golfer_label);
  u16 spin = 0;
  if (status == 0)
    status = WinCreateWindow(&spin, MNU_WID_GOLFER_LIST, MNU_CLS_GOLFER_LIST, MNU_STYLE_ACTIVE, 313,
                             181, MNU_SPIN_WIDTH, MNU_SPIN_HEIGHT, top, 4);
  if (status == 0) {
    const u16 golfers = SwgGetGolferCount(sex);
    // Golfers are numbered from 1, hence first value 1 at position 0. A sex with no golfers still
    // gets one step, so the spin is never given a count of zero. The golfer attribute is then set
    // to 1 to agree with position 0.
    status = MnuBuildSpin(MNU_WID_GOLFER_LIST, golfers ? golfers : 1, 0, 1, 1);
    MnuSetAttribute(MNU_ATTR_GOLFER, 1);
  }
  if (status == 0) status = MnuBuildWindowRows(top, mnu_create_body);
  if (status == 0) status = MnuBuildCheck(top, mnu_auto_club_row, 1);
  if (status == 0) status = MnuBuildWindowRows(top, mnu_create_shirt);
  for (u16 club = 0; club < MNU_CLUB_BUTTONS && status == 0; ++club)
    status = MnuBuildClubButton(top, club);
  if (status == 0) status = MnuBuildWindowRows(top, mnu_create_tail);
  if (status == 0)
    status = MnuBuildSpin(MNU_WID_CHIP_DISTANCE, MNU_DISTANCE_STEPS, MNU_DISTANCE_START, 0,
                          MNU_DISTANCE_STEP);
  if (status == 0) status = MnuBuildCheck(top, mnu_option3_row, 0);
  if (status == 0) status = MnuBuildWindowRows(top, mnu_create_buttons);
  FntSelectFont(0);
  return static_cast<i16>(status);
}

i16 MnuRefreshGolferList() {
  const u16 count = SwgGetGolferCount(MnuEditSex());
  const u16 steps = count ? count : 1;
  const u16 golfer = PlrGetAttribute(MNU_ATTR_GOLFER, 1);
  // Turns the 1-based golfer into a 0-based position. Golfer 3 of 5 gives position 2; golfer 7 of
  // 5, or golfer 0, gives position 4, the last.
  const u16 position = golfer >= 1 && golfer <= steps ? static_cast<u16>(golfer - 1)
                                                      : static_cast<u16>(steps - 1);
  const u16 spin = MnuHandle(MNU_WID_GOLFER_LIST);
  MnuFatalUnlessZero(WinSetSliderStepCount(spin, steps, position));
  MnuSetStepValues(spin, 1, 1);
  // Writes the spin's golfer back to the edit buffer, which matters when the stored number was out
  // of range and the position was moved to the last step. It must follow the new step count and
  // values.
  MnuFatalUnlessZero(static_cast<u16>(MnuSelectGolfer()));
  WinRedrawWindow(MnuHandle(MNU_WID_GOLFER_NAME));
  return 0;
}

// Reads the spin, not the edit buffer, so the spin has to be up to date first. The new name is set
// after the redraw in here, so callers redraw the name themselves. On a name error the golfer
// attribute has already been changed.
i16 MnuSelectGolfer() {
  const u16 golfer = static_cast<u16>(WinGetSliderValue(MnuHandle(MNU_WID_GOLFER_LIST)));
  MnuSetAttribute(MNU_ATTR_GOLFER, golfer);
  const u16 sex = MnuEditSex();
  // The swings are identified by one byte: the golfer number, with bit 0x80 added for a woman.
  // Golfer 3 is 3 for a man and 0x83 for a woman, so golfer numbers must stay below 128.
  InsShowSwingsInstallButton(static_cast<u8>(golfer | (sex ? 0 : MNU_FEMALE_SWINGS)));
  WinRedrawWindow(MnuHandle(MNU_WID_PLAYERCREATE));
  char name[MNU_TEXT_BYTES];
  if (u16 status = SwgGetGolferName(name, sizeof name, sex, golfer)) return static_cast<i16>(status);
  return static_cast<i16>(MnuSetLiteral(MNU_WID_GOLFER_NAME, name, 0x801));
}

u16 MnuNameTooWide(const char* name) {
  std::string text(name);
  // Only the first blank splits the name: "Ann Lee Smith" is measured as "Ann" and "LEE SMITH".
  // Without a blank the whole name counts as the surname and the first width stays 0. The blank
  // itself is not measured.
  const size_t blank = text.find(' ');
  u16 a = 0, b = 0, height = 0;
  bool failed = false;
  if (blank != std::string::npos) {
    FntSelectFont(MNU_FIRST_NAME_FONT);
    failed = FntMeasureText(text.substr(0, blank).c_str(), &a, &height) != 0;
    text = text.substr(blank + 1);
  }
  // The cast to unsigned char is required: toupper is undefined for negative values, which
  // accented characters give where char is signed.
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  FntSelectFont(MNU_SURNAME_FONT);
  failed = failed || FntMeasureText(text.c_str(), &b, &height) != 0;
  FntSelectFont(0);
  // Widths adding up to 146 still fit (146 + 4 = 150); 147 is too wide. The sum is done in int, so
  // two u16 widths cannot wrap. A failed measurement counts as too wide.
  return failed || a + b + MNU_NAME_MARGIN > MNU_NAME_ROOM;
}

u16 MnuNameHasText(const char* name) {
  for (const char* p = name; *p; ++p)
    if (*p != ' ') return 1;
  return 0;
}

// Editing keys and non-key messages go straight to the toolkit. Other keys are judged against the
// text as it stood before the key, so the key after the one that made the name too wide ends the
// entry and is not typed itself.
i16 MnuPlayerNameEditProc(u16 window, u16 message, u16 wparam, u32 lparam) {
  if (message != MSG_KEY || WinIsEditKey(wparam))
    return WinTextEntryProc(window, message, wparam, lparam);
  char text[WIN_EDIT_BUFFER];
  WinGetText(window, text, sizeof text);
  const bool ends = wparam == KEY_ENTER || wparam == MNU_KEY_ESCAPE;
  if (!ends && !MnuNameTooWide(text)) {
    // The profile holds 31 characters: a character past them is not typed.
    if (std::strlen(text) >= MNU_NAME_MOST_CHARACTERS && WinFilterEditChar(wparam)) return 0;
    return WinTextEntryProc(window, message, wparam, lparam);
  }
  // Ends the toolkit's entry as if Enter had been pressed, whether the cause was Enter, Escape or
  // a name that is too wide.
  WinTextEntryProc(window, MSG_KEY, KEY_ENTER, 0);
  WinSetTextColour(window, MNU_NAME_DONE_COLOUR);
  if (wparam != MNU_KEY_ESCAPE && MnuNameHasText(text)) {
    // Cuts the text to 31 characters plus the terminator before it goes to the profile's name
    // field.
    text[MNU_NAME_MOST_CHARACTERS] = 0;
    PlrSetEditName(text);
    WinRedrawWindow(window);
    return 0;
  }
  // Escape, or a name that is empty or all blanks, leaves the stored name alone and puts it back
  // in the window.
  char name[PLR_NAME_BYTES];
  PlrGetEditName(name);
  MnuFatalUnlessZero(WinSetTextString(window, name, 0));
  WinRedrawWindow(WinGetParent(window));
  return 0;
}

i16 MnuGolferSexButtonProc(u16 window, u16 message, u16 wparam, u32 lparam) {
  if (message != MSG_CLICK) return WinRadioButtonProc(window, message, wparam, lparam);
  if (WinGetRadioState(window)) return 0;
  const bool male = WinGetWindowID(window) == MNU_WID_MALE;
  // The sex has to be stored before MnuRefreshGolferList, which reads it from the edit buffer to
  // count and name the golfers.
  MnuSetAttribute(MNU_ATTR_SEX, male ? 1 : 0);
  MnuTurnOn(window, male ? MNU_WID_FEMALE : MNU_WID_MALE);
  MnuRefreshGolferList();
  return 0;
}

// A click comes from the user, a select from the matching picture. Only a click passes a select on
// to the picture and redraws everything; a select is not answered, which keeps the two from
// messaging each other endlessly.
i16 MnuHandedButtonProc(u16 window, u16 message, u16 wparam, u32 lparam) {
  if (message != MSG_CLICK && message != MSG_SELECT)
    return WinRadioButtonProc(window, message, wparam, lparam);
  if (WinGetRadioState(window)) return 0;
  const bool left = WinGetWindowID(window) == MNU_WID_HAND_SET;
  if (message == MSG_CLICK)
    MnuSend(left ? MNU_WID_SWING_HAND_SET : MNU_WID_SWING_HAND_CLEAR, MSG_SELECT);
  MnuSetAttribute(MNU_ATTR_HAND, left ? 1 : 0);
  MnuTurnOn(window, left ? MNU_WID_HAND_CLEAR : MNU_WID_HAND_SET);
  if (message == MSG_CLICK) WinRedrawAll();
  return 0;
}

// Mirror of the hand box: a click selects the matching box, while a select from the box only
// updates the picture's own attribute and frame. Clicking the picture already chosen is not cut
// short here, though its box then returns early.
i16 MnuHandedPictureProc(u16 window, u16 message, u16 wparam, u32 lparam) {
  if (message != MSG_CLICK && message != MSG_SELECT)
    return WinDefWindowProc(window, message, wparam, lparam);
  const i16 result = WinDefWindowProc(window, message, wparam, lparam);
  const bool left = WinGetWindowID(window) == MNU_WID_SWING_HAND_SET;
  if (message == MSG_CLICK) MnuSend(left ? MNU_WID_HAND_SET : MNU_WID_HAND_CLEAR, MSG_SELECT);
  MnuSetAttribute(MNU_ATTR_PICTURE, left ? 1 : 0);
  // Packs the window to frame in the low word and the placing code 2 in the high word, so window
  // 0x0123 gives 0x00020123.
  MnuSend(MNU_WID_SWING_HAND_GROUP, MSG_COMMAND, CMD_FRAME_WINDOW,
          window | (u32{MNU_FRAME_PLACE} << 16));
  if (message == MSG_CLICK) WinRedrawAll();
  return result;
}

i16 MnuGolferListProc(u16 window, u16 message, u16 wparam, u32 lparam) {
  if (message != MSG_COMMAND) return WinSliderBarProc(window, message, wparam, lparam);
  // The two step commands are the only ones passed on; others are dropped with 0 and do not reach
  // the slider.
  if (wparam != CMD_SLIDER_DEC && wparam != CMD_SLIDER_INC) return 0;
  // The slider moves first, because MnuSelectGolfer takes the golfer from its new value.
  const i16 result = WinSliderBarProc(window, message, wparam, lparam);
  MnuFatalUnlessZero(static_cast<u16>(MnuSelectGolfer()));
  WinRedrawAll();
  return result;
}

i16 MnuPlayerToggle4Proc(u16 window, u16 message, u16 wparam, u32 lparam) {
  return MnuCheckBoxProc(window, message, wparam, lparam, MnuWriteAutoClub);
}
i16 MnuPlayerToggle3Proc(u16 window, u16 message, u16 wparam, u32 lparam) {
  return MnuCheckBoxProc(window, message, wparam, lparam, MnuWriteOption3);
}

i16 MnuSkillLevelButtonProc(u16 window, u16 message, u16 wparam, u32 lparam) {
  switch (message) {
    // Leaving restores the colour from the window's selected style, so that style must be kept in
    // step with the stored level, as the click case does through select and deselect.
    case MSG_MOUSEENTER:
    case MSG_MOUSELEAVE:
      WinSetTextColour(window, message == MSG_MOUSEENTER               ? u8{MNU_COLOUR_HOT}
                               : WinTestStyle(window, WSTYLE_SELECTED) ? u8{MNU_COLOUR_SELECTED}
                                                                        : MNU_SKILL_OFF_COLOUR);
      WinRedrawWindow(window);
      return 0;
    case MSG_CLICK: {
      const i16 result = WinTextProc(window, message, wparam, lparam);
      const u16 level = static_cast<u16>(WinGetWindowID(window) - MNU_WID_FIRST_SKILL);
      // Attributes are unsigned words, so a plus handicap is stored as a large number: -25 is kept
      // as 65511 and this cast turns it back.
      const i16 handicap = static_cast<i16>(PlrGetAttribute(MNU_ATTR_HANDICAP, 1));
      // If clamping to the level's range changes nothing, the handicap already suits the level and
      // the choice is accepted. Otherwise nothing is stored until the player answers the question.
      if (HcpClampToSkillLevel(level, handicap) == handicap) {
        MnuSetAttribute(MNU_ATTR_SKILL, level);
        // Clears the three buttons, the clicked one included, before marking the clicked one, so
        // just one stays selected.
        for (u16 n = 0; n < MNU_SKILL_LEVELS; ++n) {
          const u16 button = MnuHandle(static_cast<u16>(MNU_WID_FIRST_SKILL + n));
          WinSetTextColour(button, MNU_SKILL_OFF_COLOUR);
          WinDefWindowProc(button, MSG_DESELECT, 0, 0);
        }
        WinSetTextColour(window, MNU_COLOUR_SELECTED);
        WinDefWindowProc(window, MSG_SELECT, 0, 0);
        WinRedrawAll();
        return result;
      }
      WinSetTextColour(window, MNU_SKILL_OFF_COLOUR);
      mnu_requested_level = level;
      MnuFatalUnlessZero(WinMessageBox(MnuHandle(MNU_WID_PLAYERCREATE), MNU_QUESTION_BOX,
                                       WinGetTextByID(MNU_TEXT_SKILL_QUESTION), MNU_CLS_SKILL_YES,
                                       0));
      return result;
    }
    default: return WinTextProc(window, message, wparam, lparam);
  }
}

i16 MnuSkillHandicapYesProc(u16 window, u16 message, u16 wparam, u32 lparam) {
  const i16 result = WinButtonProc(window, message, wparam, lparam);
  if (message != MSG_CLICK) return result;
  // Brings the handicap into the range of the requested level and stores it before the click is
  // repeated, so that the repeated click finds a handicap that fits and takes the accepting path
  // instead of asking again.
  const i16 handicap = HcpClampToSkillLevel(
      mnu_requested_level, static_cast<i16>(PlrGetAttribute(MNU_ATTR_HANDICAP, 1)));
  MnuSetAttribute(MNU_ATTR_HANDICAP, static_cast<u16>(handicap));
  MnuShowHandicap(handicap);
  // The creation screen's children are restored before the click is sent on to one of them.
  WinRestoreChildren(MnuHandle(MNU_WID_PLAYERCREATE));
  WinResetPreviousPointerWindow();
  MnuSend(static_cast<u16>(MNU_WID_FIRST_SKILL + mnu_requested_level), MSG_CLICK);
  return result;
}

i16 MnuShirtColourButtonProc(u16 window, u16 message, u16 wparam, u32 lparam) {
  switch (message) {
    case MSG_PAINT:
      // The shirt colour is an index into palette 1, so that palette is selected just for this
      // paint and palette 0 is put back for whatever is drawn next.
      ScrSelectPalette(1);
      WinRectProc(window, message, wparam, lparam);
      ScrSelectPalette(0);
      return 0;
    case MSG_CLICK: {
      const i16 result = WinRectProc(window, message, wparam, lparam);
      // The selected style doubles as the mark that the swatches are open, so a second click
      // closes them instead of opening another set.
      if (WinTestStyle(window, WSTYLE_SELECTED)) {
        PlrCloseShirtSwatches();
      } else {
        MnuFatalUnlessZero(static_cast<u16>(
            WinCreateSwatches(WinGetParent(window), WinGetRectColour(window))));
        WinDefWindowProc(window, MSG_SELECT, 0, 0);
      }
      WinRedrawAll();
      return result;
    }
    case MSG_COMMAND:
      if (wparam != CMD_SHIRT_COLOUR) return WinRectProc(window, message, wparam, lparam);
      // The chosen colour arrives in lparam: the low byte recolours the box, the low word goes
      // into the edit buffer. Deselecting afterwards lets the next click open the swatches again.
      WinSetRectColour(window, static_cast<u8>(lparam));
      MnuSetAttribute(MNU_ATTR_SHIRT, static_cast<u16>(lparam));
      WinDefWindowProc(window, MSG_DESELECT, 0, 0);
      return 0;
    default: return WinRectProc(window, message, wparam, lparam);
  }
}

// Ties the class numbers used in the tables to their procedures. A control given a different class
// in a table gets that class's behaviour, so the two must be changed together.
void MnuInstallPlayerCreationProcs() {
  const struct {
    u16 class_id;
    WINPROC proc;
  } procs[] = {
      {MNU_CLS_HAND_PICTURE, MnuHandedPictureProc}, {MNU_CLS_SHIRT, MnuShirtColourButtonProc},
      {MNU_CLS_SEX, MnuGolferSexButtonProc},        {MNU_CLS_HAND, MnuHandedButtonProc},
      {MNU_CLS_TOGGLE4, MnuPlayerToggle4Proc},      {MNU_CLS_SKILL, MnuSkillLevelButtonProc},
      {MNU_CLS_TOGGLE3, MnuPlayerToggle3Proc},      {MNU_CLS_GOLFER_LIST, MnuGolferListProc},
      {MNU_CLS_NAME_EDIT, MnuPlayerNameEditProc},   {MNU_CLS_SKILL_YES, MnuSkillHandicapYesProc},
  };
  for (const auto& p : procs) GamSetScreenClassProc(p.class_id, p.proc);
}
