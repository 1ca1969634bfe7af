// The system options screen (see sysoptions.h).
#include "screens/sysoptions.h"

#include <cstdio>

#include "audio/sound.h"
#include "audio/stream.h"
#include "core/bytes.h"
#include "core/error.h"
#include "core/options.h"
#include "core/paths.h"
#include "core/soundhook.h"
#include "course/scene/divot.h"
#include "course/scene/shadow.h"
#include "game/commentary/commentary.h"
#include "game/commentary/speechbank.h"
#include "game/game.h"
#include "game/music.h"
#include "game/playwindow.h"
#include "game/roundflow.h"
#include "gfx/font.h"
#include "gfx/screen.h"
#include "gfx/toolkit/button.h"
#include "gfx/toolkit/controls.h"
#include "gfx/toolkit/mainloop.h"
#include "gfx/toolkit/msgbox.h"
#include "gfx/toolkit/slider.h"
#include "gfx/toolkit/textbitmap.h"
#include "gfx/toolkit/window.h"
#include "gfx/toolkit/windowids.h"
#include "screens/framework.h"
#include "swing/calibration.h"
#include "swing/mouse.h"

namespace {
// Builds the system options screen, a hidden top window with two tabs and a page for each, and
// handles its controls. Tables tie the wid of each box and slider to an option; the builders read
// the option to set the control, and the window procedures look the wid up again to write it. A
// change goes into the options at once, but outside the restart case they are saved only when Done
// is clicked, which also applies them to a game in progress. The first tab is selected last in the
// build, because selecting it moves the frame and marker and shows its page by wid.
enum : u16 {
  MNU_NEXT_FREE = 0,
  MNU_SHOWN = 0,  // shown, not enabled
  MNU_HIDDEN = WSTYLE_HIDDEN,
  MNU_ACTIVE = WSTYLE_ENABLED,
  MNU_TAB_FONT = 8,
  MNU_PAGE_FONT = 6,
  // MnuSendPage looks for a page at its tab's wid plus 1, so pages 735 and 737 need tabs 734 and
  // 736. Renumbering one means renumbering the other.
  MNU_FIRST_PAGE = 735,
  MNU_SECOND_PAGE = 737,
  MNU_WID_TAB_MARKER = 740,
  MNU_WID_TAB_FRAME = 741,
  MNU_TAB_WIDTH = 119,
  MNU_TAB_FRAME_DX = 22,
  MNU_TAB_FRAME_DY = 2,
  MNU_LABEL_WIDTH = 111,
  MNU_SOUND_LABEL_WIDTH = 91,
  MNU_PAIR_LABEL_WIDTH = 57,
  MNU_ROW_HEIGHT = 17,
  MNU_LABEL_FLAGS = 0x1801,
  MNU_TEST_TEXT = 84,
  MNU_TEST_FLAGS = 0x1218,
  MNU_RESTART_SOUND_TEXT = 408,
  MNU_RESTART_COMMENTARY_TEXT = 409,
  MNU_RESTART_QUESTION_TEXT = 350,
  MNU_BOX_TWO_BUTTONS = 1,
  MNU_RESTART_WAIT_MS = 500,
  MNU_VOLUME_TOP = 127,
  MNU_SLIDER_HEIGHT = 15,
  MNU_SLIDER_SLOTS = 4,
  MNU_VOLUME_X = 360,
  MNU_VOLUME_WIDTH = 150,
  MNU_TEST_X = 511,
  MNU_CMD_SLIDER_FIRST = CMD_SLIDER_DEC,
  MNU_CMD_SLIDER_LAST = CMD_SLIDER_DROPPED,
};
const u8 MNU_TAB_SELECTED = 31, MNU_TAB_IDLE = 47, MNU_CHECK_LABEL = 61, MNU_PAIR_LABEL = 52,
         MNU_HEADING_BACKGROUND = 31, MNU_FRAME_FILL = 52, MNU_FRAME_COLOUR = 0,
         MNU_SQUARE_FILL = 56;
// The restart question: two game texts of at most 119 bytes and the separators.
const u32 MNU_QUESTION_BYTES = 2 * 119 + 8;

// A window made by the table-driven builders below.
struct MNU_WINDOW_DEF {
  // MNU_NEXT_FREE as the wid makes MnuMake allocate one; a fixed wid is for windows that other
  // code has to find later.
  u16 wid, class_id;
  u32 style;
  i16 x, y;
  u16 w, h;
};
u16 MnuMake(const MNU_WINDOW_DEF& s, u16 parent, u16* out, u16 slots = 0) {
  return WinCreateWindow(out, s.wid == MNU_NEXT_FREE ? WinAllocWindowID() : s.wid, s.class_id,
                         s.style, s.x, s.y, s.w, s.h, parent, slots);
}
// A rectangle: style, fill and frame colours.
u16 MnuMakeRect(const MNU_WINDOW_DEF& s, u16 parent, u16 rect_style, u8 fill, u8 frame) {
  u16 window = 0;
  if (u16 status = MnuMake(s, parent, &window)) return status;
  return WinSetRectStyle(window, rect_style, fill, frame);
}
// A text window with a game text, its flags and colours.
u16 MnuMakeText(const MNU_WINDOW_DEF& s, u16 parent, u16 text, u16 flags, u8 colour, u8 background,
                u16* out = nullptr) {
  u16 window = 0;
  if (u16 status = MnuMake(s, parent, &window)) return status;
  if (u16 status = WinSetText(window, text, flags)) return status;
  WinSetTextColours(window, colour, background);
  if (out) *out = window;
  return 0;
}
// Makes an unfilled border on top of whatever the page already holds, which is why the pages add
// their frames after their other windows.
u16 MnuFrame(u16 parent, u32 style, i16 x, i16 y, u16 w, u16 h) {
  return MnuMakeRect({MNU_NEXT_FREE, CLS_RECT, style, x, y, w, h}, parent, RECT_FRAMED,
                     MNU_FRAME_FILL, MNU_FRAME_COLOUR);
}

// The option boxes: the box, its option, and for the pairs the value the box stands for and
// its partner (0 for a plain switch).
struct MNU_OPTION_BOX {
  u16 wid, option;
  // For a pair, value is the option value at which this box is ticked. A plain switch has 1 here
  // and is ticked when its option is on.
  u16 value, partner;
};
// MnuMakeCheckRow needs an entry here for each box it builds. Paired boxes name each other: 760
// stands for units option 0 with partner 761, and 761 for option 1 with partner 760.
const MNU_OPTION_BOX mnu_option_boxes[] = {
    {750, OPT_PLAN_VIEW, 1, 0},          {751, OPT_SWING_FEEDBACK, 1, 0},
    {753, OPT_VIDEO, 1, 0},              {752, OPT_REVERSE_VIEW, 1, 0},
    {755, OPT_SHADOWS, 1, 0},            {756, OPT_CLOUDS, 1, 0},
    {754, OPT_SHOT_ANALYSIS, 1, 0},      {757, OPT_HOLE_INTRO, 1, 0},
    {758, OPT_DIVOTS, 1, 0},             {759, OPT_SPLASHES, 1, 0},
    {760, OPT_IMPERIAL_UNITS, 0, 761},   {761, OPT_IMPERIAL_UNITS, 1, 760},
    {763, OPT_SWAP_MOUSE_BUTTONS, 0, 764}, {764, OPT_SWAP_MOUSE_BUTTONS, 1, 763},
    {770, OPT_SOUND, 1, 0},              {773, OPT_SOUND_EFFECTS, 1, 0},
    {776, OPT_AMBIENT, 1, 0},            {779, OPT_MUSIC, 1, 0},
    {782, OPT_COMMENTARY, 1, 0},
};
// Returns null for a wid that is not an option box; the toggle procedure then ignores the click.
const MNU_OPTION_BOX* MnuFindBox(u16 wid) {
  for (const MNU_OPTION_BOX& b : mnu_option_boxes)
    if (b.wid == wid) return &b;
  return nullptr;
}

// The first page's switches in creation order: box, place and label text.
struct MNU_SWITCH_ROW {
  u16 box;
  i16 x, y;
  u16 text;
};
const MNU_SWITCH_ROW mnu_switch_rows[] = {
    {750, 247, 130, 63}, {751, 383, 130, 64}, {753, 247, 150, 66}, {752, 383, 150, 65},
    {755, 247, 170, 68}, {756, 383, 170, 69}, {754, 247, 190, 67}, {757, 383, 190, 70},
    {758, 247, 210, 452}, {759, 383, 210, 453},
};

// The sliders: wid, option, step count and the value between steps (0: the volume table).
struct MNU_SLIDER {
  u16 wid, option, steps;
  u32 step_value;
};
// With a step value the options run in even steps from 0: 21 steps of 5 and 6 steps of 20 both end
// at 100. The volume sliders have 0 here and take their values from MnuVolumeStepValue.
const MNU_SLIDER mnu_sliders[] = {
    {771, OPT_MASTER_VOLUME, MNU_VOLUME_STEPS, 0},  {774, OPT_EFFECTS_VOLUME, MNU_VOLUME_STEPS, 0},
    {777, OPT_AMBIENT_VOLUME, MNU_VOLUME_STEPS, 0}, {780, OPT_MUSIC_VOLUME, MNU_VOLUME_STEPS, 0},
    {783, OPT_SPEECH_VOLUME, MNU_VOLUME_STEPS, 0},  {790, OPT_COMMENT_FREQUENCY, 21, 5},
    {791, OPT_RATE_LEVEL, 6, 20},
};
const MNU_SLIDER* MnuFindSlider(u16 wid) {
  for (const MNU_SLIDER& s : mnu_sliders)
    if (s.wid == wid) return &s;
  return nullptr;
}

// The second page's sound rows: y, box, label text; the slider and the test button follow the
// box's wid.
struct MNU_SOUND_ROW {
  i16 y;
  u16 box, text;
};
// Wids come in threes: box 770 has slider 771 and test button 772, box 773 has 774 and 775. The
// slider wids must also be in mnu_sliders and the test wids in MnuStartSoundTest.
const MNU_SOUND_ROW mnu_sound_rows[] = {
    {130, 770, 85}, {154, 773, 86}, {174, 776, 87}, {194, 779, 88}, {214, 782, 89},
};

// A stepped slider of the screen: its table filled, the thumb on the step the option gives.
u16 MnuMakeSlider(const MNU_WINDOW_DEF& s, u16 parent) {
  // The wid must be one of mnu_sliders, since the entry gives the option, the step count and the
  // values.
  const MNU_SLIDER* info = MnuFindSlider(s.wid);
  u16 slider = 0;
  if (u16 status = MnuMake(s, parent, &slider, MNU_SLIDER_SLOTS)) return status;
  const u16 level = OptGetOption(info->option);
  // Division drops the remainder, so a level between two steps shows the lower one: 47 with a step
  // value of 5 starts on step 9, which is 45. The option itself keeps 47 until the slider is
  // moved.
  const u16 start = info->step_value ? static_cast<u16>(level / info->step_value)
                                     : MnuVolumeStartStep(level);
  if (u16 status = WinCreateSliderBar(slider, 0, info->steps, start)) return status;
  u16 count = 0;
  MEMHANDLE table = 0;
  WinGetSliderSteps(slider, &count, &table);
  u8* values = WinBlockPointer(table, 4u * count);
  // Filled with u32 values 4 bytes apart, up to the slider's own count; a null pointer skips the
  // loop. The thumb is placed afterwards, when the values are in.
  for (u16 n = 0; values && n < count; ++n)
    BytPutU32(values + 4 * n, info->step_value ? n * info->step_value : MnuVolumeStepValue(n));
  WinPlaceSliderThumb(slider);
  return 0;
}

// A check-box row with its label's text and colours, the box ticked by its option and enabled.
u16 MnuMakeCheckRow(u16 parent, u16 box, i16 x, i16 y, u16 label_width, u16 text, u8 background) {
  // The label's wid is allocated here because the row builder hands back no handle; the text is
  // then set through a lookup by this wid.
  const u16 label = WinAllocWindowID();
  if (u16 status = MnuBuildCheckBoxRow(parent, MNU_CLS_SYSOPTION_TOGGLE, label, 0, box, x, y,
                                       label_width, MNU_ROW_HEIGHT))
    return status;
  const u16 label_window = WinGetWinHandleFromWindowID(label);
  if (u16 status = WinSetText(label_window, text, MNU_LABEL_FLAGS)) return status;
  WinSetTextColours(label_window, MNU_COLOUR_TEXT, background);
  const MNU_OPTION_BOX* b = MnuFindBox(box);
  // Comparing with the box's value serves switches and pairs alike: with the units option at 0,
  // box 760 is ticked and 761 is not. The state is set by command and not by a click, so the
  // option is not toggled.
  if (OptGetOption(b->option) == b->value) WinSendMessageByID(box, MSG_COMMAND, CMD_SETSTATE, 1);
  WinSendMessageByID(box, MSG_ENABLE, 0, 0);
  return 0;
}

// A heading strip with its text over it.
u16 MnuMakeHeadingStrip(u16 parent, i16 y, u16 text) {
  u16 strip = 0;
  if (u16 status = MnuMake({MNU_NEXT_FREE, CLS_PICTURE, MNU_SHOWN, 243, y, 0, 0}, parent, &strip))
    return status;
  if (u16 status = WinSetBitmapFromFile(strip, PTH_DEFAULT, "SYSHEAD.TGA", 1)) return status;
  return MnuMakeText({MNU_NEXT_FREE, CLS_LABEL, MNU_SHOWN, 243, y, 0, 0}, parent, text, 0x1800,
                     MNU_COLOUR_TEXT, MNU_HEADING_BACKGROUND);
}

// A labelled pair of boxes for the two values of an option.
u16 MnuMakePair(u16 parent, i16 y, u16 label_text, u16 first_box, u16 first_text) {
  // The second box and its text must follow the first by one: first box 760 with text 72 gives 761
  // with text 73.
  if (u16 status = MnuMakeText({MNU_NEXT_FREE, CLS_LABEL, MNU_SHOWN, 247, y, MNU_LABEL_WIDTH,
                                MNU_ROW_HEIGHT},
                               parent, label_text, MNU_LABEL_FLAGS, MNU_COLOUR_TEXT, MNU_TAB_IDLE))
    return status;
  if (u16 status = MnuMakeCheckRow(parent, first_box, 358, y, MNU_PAIR_LABEL_WIDTH, first_text,
                                   MNU_PAIR_LABEL))
    return status;
  return MnuMakeCheckRow(parent, static_cast<u16>(first_box + 1), 437, y, MNU_PAIR_LABEL_WIDTH,
                         static_cast<u16>(first_text + 1), MNU_PAIR_LABEL);
}

// Positions are screen coordinates, not offsets from the page: the page starts at 230, 98 and its
// first heading at 243, 109. Moving the page means moving its contents too.
u16 MnuBuildFirstPage(u16 top) {
  u16 page = 0;
  if (u16 status =
          MnuMake({MNU_FIRST_PAGE, CLS_DEFAULT, MNU_ACTIVE, 230, 98, 363, 255}, top, &page, 56))
    return status;
  if (u16 status = MnuMakeHeadingStrip(page, 109, 62)) return status;
  for (const MNU_SWITCH_ROW& r : mnu_switch_rows)
    if (u16 status = MnuMakeCheckRow(page, r.box, r.x, r.y, MNU_LABEL_WIDTH, r.text, MNU_CHECK_LABEL))
      return status;
  if (u16 status = MnuMakePair(page, 246, 71, 760, 72)) return status;
  if (u16 status = MnuMakeHeadingStrip(page, 277, 74)) return status;
  if (u16 status = MnuMakePair(page, 298, 75, 763, 76)) return status;
  u16 calibrate = 0;
  if (u16 status = MnuMake({MNU_WID_CALIBRATE, MNU_CLS_CALIBRATE_BUTTON, MNU_ACTIVE, 358, 318, 157,
                            20},
                           page, &calibrate, 1))
    return status;
  if (u16 status = WinSetRectStyle(calibrate, RECT_BEVELLED, MNU_COLOUR_BUTTON_FILL,
                                   MNU_COLOUR_BUTTON_FRAME))
    return status;
  // The caption is a child of the button and yet repeats its x of 358, as children are placed in
  // screen coordinates as well.
  if (u16 status = MnuMakeText({MNU_NEXT_FREE, CLS_TEXT, MNU_SHOWN, 358, 319, 157, 18}, calibrate,
                               78, 0x1A00, MNU_COLOUR_BUTTON_FRAME, MNU_COLOUR_BUTTON_FILL))
    return status;
  // Only style, place and size are used from these rows; the zeros for wid and class are not read,
  // since MnuFrame supplies both.
  const MNU_WINDOW_DEF groups[] = {{0, 0, MNU_ACTIVE, 243, 126, 278, 105},
                             {0, 0, MNU_ACTIVE, 243, 242, 278, 25},
                             {0, 0, MNU_ACTIVE, 243, 294, 278, 48}};
  for (const MNU_WINDOW_DEF& g : groups)
    if (u16 status = MnuFrame(page, g.style, g.x, g.y, g.w, g.h)) return status;
  return 0;
}

// Made hidden, while the first page is made active, to match the tab that MnuBuildSystemOptions
// selects at the end.
u16 MnuBuildSecondPage(u16 top) {
  u16 page = 0;
  if (u16 status =
          MnuMake({MNU_SECOND_PAGE, CLS_DEFAULT, MNU_HIDDEN, 230, 98, 363, 235}, top, &page, 48))
    return status;
  const struct {
    i16 x;
    u16 w, text;
    u8 background;
  } headings[] = {{243, 89, 80, MNU_TAB_IDLE},
                  {333, 32, 81, MNU_CHECK_LABEL},
                  {366, 138, 82, MNU_TAB_IDLE},
                  {505, 76, 83, MNU_CHECK_LABEL}};
  for (const auto& h : headings)
    if (u16 status = MnuMakeText({MNU_NEXT_FREE, CLS_LABEL, MNU_SHOWN, h.x, 109, h.w, 15}, page,
                                 h.text, 0x1A01, MNU_COLOUR_TEXT, h.background))
      return status;
  // Each pass makes a box, its volume slider and its test button, taking the wids of the last two
  // from the box's by adding 1 and 2.
  for (const MNU_SOUND_ROW& r : mnu_sound_rows) {
    if (u16 status =
            MnuMakeCheckRow(page, r.box, 247, r.y, MNU_SOUND_LABEL_WIDTH, r.text, MNU_CHECK_LABEL))
      return status;
    if (u16 status = MnuMakeSlider({static_cast<u16>(r.box + 1), MNU_CLS_VOLUME_SLIDER, MNU_ACTIVE,
                                    MNU_VOLUME_X, r.y, MNU_VOLUME_WIDTH, MNU_SLIDER_HEIGHT},
                                   page))
      return status;
    u16 test = 0;
    if (u16 status = MnuMake({static_cast<u16>(r.box + 2), MNU_CLS_SOUND_TEST, MNU_ACTIVE,
                              MNU_TEST_X, static_cast<i16>(r.y - 1), 0, 0},
                             page, &test))
      return status;
    if (u16 status = WinSetButtonText(test, MNU_TEST_TEXT, MNU_TEST_FLAGS)) return status;
    WinSetTextColours(test, MNU_COLOUR_TEXT, MNU_COLOUR_PRESSED);
    WinSendMessage(test, MSG_COMMAND, CMD_REFRESH, 1);
  }
  // The commentary frequency's row and the rate level's, each its name, its low and high ends
  // around the slider.
  const struct {
    // The row's y is shared by the name, both end labels and the slider, so the four stay in line
    // when it is changed.
    i16 y;
    u16 name, low, slider, high;
  } level_rows[] = {{260, 90, 91, 790, 92}, {291, 93, 94, 791, 95}};
  for (const auto& r : level_rows) {
    const MNU_WINDOW_DEF name = {MNU_NEXT_FREE, CLS_TEXT, MNU_SHOWN, 247, r.y, 89, MNU_ROW_HEIGHT};
    const MNU_WINDOW_DEF low = {MNU_NEXT_FREE, CLS_TEXT, MNU_SHOWN, 337, r.y, 49, MNU_ROW_HEIGHT};
    const MNU_WINDOW_DEF high = {MNU_NEXT_FREE, CLS_TEXT, MNU_SHOWN, 533, r.y, 46, MNU_ROW_HEIGHT};
    const MNU_WINDOW_DEF slider = {r.slider, MNU_CLS_VOLUME_SLIDER, MNU_ACTIVE, 387, r.y, 145,
                             MNU_SLIDER_HEIGHT};
    if (u16 status = MnuMakeText(name, page, r.name, MNU_LABEL_FLAGS, MNU_COLOUR_TEXT, 31))
      return status;
    if (u16 status = MnuMakeText(low, page, r.low, 0x1C01, MNU_COLOUR_TEXT, MNU_TAB_IDLE))
      return status;
    // The frequency's slider stands between its ends; the rate's after them.
    if (r.slider == 790)
      if (u16 status = MnuMakeSlider(slider, page)) return status;
    if (u16 status = MnuMakeText(high, page, r.high, 0x1901, MNU_COLOUR_TEXT, MNU_TAB_IDLE))
      return status;
    if (r.slider != 790)
      if (u16 status = MnuMakeSlider(slider, page)) return status;
  }
  const MNU_WINDOW_DEF frames[] = {{0, 0, MNU_SHOWN, 243, 126, 338, 25},
                             {0, 0, MNU_SHOWN, 243, 150, 338, 85},
                             {0, 0, MNU_SHOWN, 243, 256, 338, 25},
                             {0, 0, MNU_SHOWN, 243, 287, 338, 25}};
  for (const MNU_WINDOW_DEF& f : frames)
    if (u16 status = MnuFrame(page, f.style, f.x, f.y, f.w, f.h)) return status;
  return 0;
}

// Finds the page by its wid, one above the tab's, so tab and page need no pointer to each other.
// Visibility and enabling are switched together, so a hidden page is disabled as well.
void MnuSendPage(u16 tab, u16 show) {
  const u16 page = static_cast<u16>(WinGetWindowID(tab) + 1);
  WinSendMessageByID(page, show ? MSG_SHOW : MSG_HIDE, 0, 0);
  WinSendMessageByID(page, show ? MSG_ENABLE : MSG_DISABLE, 0, 0);
}

// The restart question over the screen: 1 when the first button answered it.
u16 MnuAskRestart(u16 option) {
  char text[MNU_QUESTION_BYTES];
  std::snprintf(text, sizeof text, "%s\n   %s",
                WinGetTextByID(option == OPT_SOUND ? MNU_RESTART_SOUND_TEXT
                                                   : MNU_RESTART_COMMENTARY_TEXT),
                WinGetTextByID(MNU_RESTART_QUESTION_TEXT));
  if (u16 status = WinMessageBox(WinGetWinHandleFromWindowID(MNU_WID_SYSOPTIONS),
                                 MNU_BOX_TWO_BUTTONS, text, 0, 0))
    ErrFatal(status);
  return WinRunModalLoop() == 1;
}

// A switch that needs a restart to come on: the sound or the commentary while it does not run.
bool MnuNeedsRestart(const MNU_OPTION_BOX& b) {
  if (b.option == OPT_SOUND) return !SndIsAvailable() && OptGetOption(OPT_SOUND) == 0;
  if (b.option == OPT_COMMENTARY) return !CmtIsActive() && OptGetOption(OPT_COMMENTARY) != 1;
  return false;
}

// The unused parameter is there to fit the action that MnuRectButtonProc takes. The cursor is
// hidden for the calibration, and afterwards the pointer is put back on the button and all windows
// are redrawn.
void MnuCalibrate(u16) {
  ScrHideCursor();
  MouCalibrationScreen(0);
  ScrShowCursor();
  WinCentrePointer(MNU_WID_CALIBRATE);
  WinRedrawAll();
}

// A test's sounds and the time it waits, by its button.
u16 MnuStartSoundTest(u16 wid) {
  const u32 rate = SndGetMixerRate();
  char ambient[24];
  // The digit is the mixer rate in units of 11025: a rate of 22050 opens test_amb.am2 and 44100
  // opens test_amb.am4.
  std::snprintf(ambient, sizeof ambient, "sfx\\test_amb.am%u",
                static_cast<unsigned>(rate / 11025));
  switch (wid) {
    case 772:
      // The master volume's test plays ambient sound, a phrase and an effect together, and its
      // wait depends on no single option.
      SndPlayStream(ambient, STREAM_AMBIENT, 0, 0);
      CmtPlayTestPhrase();
      SndPlayEffect(1, 0, 127, 2);
      return 2000;
    case 775: SndPlayEffect(1, 0, 127, 2); return OptGetOption(OPT_SOUND_EFFECTS) ? 800 : 0;
    case 778: SndPlayStream(ambient, STREAM_AMBIENT, 0, 0); return OptGetOption(OPT_AMBIENT) ? 2000 : 0;
    case 781:
      // The music file is played at 44100 whatever the mixer rate; MnuSoundTestButtonProc sets the
      // mixer's rate again after the test.
      SndSetOutputFormat(44100, MNU_TEST_FORMAT_UPDATES);
      SndPlayStream("sfx\\test_mus.am4", STREAM_MUSIC, 0, 0);
      return OptGetOption(OPT_MUSIC) ? 2000 : 0;
    case 784: CmtPlayTestPhrase(); return OptGetOption(OPT_COMMENTARY) ? 1500 : 0;
    default: return 0;
  }
}
}  // namespace

// Steps are 4 apart, so step 10 gives 1280 / 32 = 40. The last step is held at 127, where the
// formula would go past the top volume.
u32 MnuVolumeStepValue(u16 step) {
  return step >= MNU_VOLUME_STEPS - 1 ? u32{MNU_VOLUME_TOP} : step * 128u / 32u;
}
// Inverse of MnuVolumeStepValue. The added 1 is for the top: 127 gives 128 / 4 = 32, where 127 / 4
// would give 31. Other step values are unaffected, as 40 gives 41 / 4 = 10.
u16 MnuVolumeStartStep(u16 level) { return static_cast<u16>((level + 1) / 4); }

// The screen is built hidden and stays so on return, and showing it is left to the caller. The
// first failing step ends the build with its status.
u16 MnuBuildSystemOptions() {
  FntSelectFont(MNU_TAB_FONT);
  u16 top = 0;
  if (u16 status = MnuMake({MNU_WID_SYSOPTIONS, 195, MNU_HIDDEN, 0, 0, 640, 480}, WIN_ROOT, &top,
                           16))
    return status;
  if (u16 status = WinSetBitmapFromFile(top, PTH_DEFAULT, "SYSBACK.TGA", 0)) return status;
  if (u16 status = MnuBuildMenuBar(top, 731, 732, 733, 442, 440)) return status;
  // Selected again after the menu bar is built, so the tabs do not depend on the font that
  // MnuBuildMenuBar leaves selected.
  FntSelectFont(MNU_TAB_FONT);
  const u16 tabs[2][2] = {{MNU_WID_SYSOPTIONS_FIRST_TAB, 219}, {MNU_WID_SYSOPTIONS_SECOND_TAB, 79}};
  for (u16 n = 0; n < 2; ++n) {
    const i16 y = static_cast<i16>(108 + 22 * n);
    if (u16 status = MnuMakeRect({MNU_NEXT_FREE, CLS_RECT, MNU_SHOWN, 74, y, 20, 19}, top,
                                 RECT_FILLED, MNU_SQUARE_FILL, MNU_FRAME_COLOUR))
      return status;
    if (u16 status = MnuMakeText({tabs[n][0], MNU_CLS_SYSOPTIONS_TAB, MNU_ACTIVE, 94, y,
                                  MNU_TAB_WIDTH, 19},
                                 top, tabs[n][1], MNU_LABEL_FLAGS, MNU_COLOUR_TEXT,
                                 n == 0 ? MNU_TAB_SELECTED : MNU_TAB_IDLE))
      return status;
  }
  // Placed around the first tab by the same offsets that the tab's MSG_SELECT uses: 94 - 22 = 72
  // and 108 - 2 = 106. The marker below stands at the tab's right end, 94 + 119 = 213. Change
  // these numbers and the constants together.
  if (u16 status = MnuMakeRect({MNU_WID_TAB_FRAME, CLS_RECT, MNU_SHOWN, 72, 106, 159, 23}, top,
                               RECT_FRAMED, MNU_FRAME_FILL, MNU_FRAME_COLOUR))
    return status;
  if (u16 status = MnuMakeRect({MNU_WID_TAB_MARKER, CLS_RECT, MNU_SHOWN, 213, 108, 16, 19}, top,
                               RECT_FILLED, MNU_TAB_SELECTED, MNU_FRAME_COLOUR))
    return status;
  if (u16 status = MnuFrame(top, MNU_SHOWN, 230, 98, 363, 261)) return status;
  FntSelectFont(MNU_PAGE_FONT);
  u16 done = 0;
  if (u16 status = MnuMake({MNU_WID_SYSOPTIONS_DONE, MNU_CLS_SYSOPTIONS_DONE, MNU_ACTIVE, 424, 381,
                            0, 0},
                           top, &done))
    return status;
  if (u16 status = WinSetNavButtonText(done, 39, 0x1A10)) return status;
  WinSetTextColours(done, MNU_COLOUR_TEXT, MNU_TAB_IDLE);
  WinSendMessage(done, MSG_COMMAND, CMD_REFRESH, 1);
  if (u16 status = MnuBuildFirstPage(top)) return status;
  if (u16 status = MnuBuildSecondPage(top)) return status;
  // The first tab is the selected one.
  WinSendMessageByID(MNU_WID_SYSOPTIONS_FIRST_TAB, MSG_SELECT, 0, 0);
  FntSelectFont(0);
  return 0;
}

i16 MnuSysOptionsTabProc(u16 window, u16 message, u16 wparam, u32 lparam) {
  switch (message) {
    case MSG_CLICK: {
      const i16 result = WinTextProc(window, message, wparam, lparam);
      // A click on the tab already selected ends here, before anything is hidden or redrawn.
      if (WinTestStyle(window, WSTYLE_SELECTED)) return 1;
      // Both tabs are deselected so that the procedure need not know which one was selected. This
      // comes before the select, or the page just shown would be hidden again.
      WinSendMessageByID(MNU_WID_SYSOPTIONS_FIRST_TAB, MSG_DESELECT, 0, 0);
      WinSendMessageByID(MNU_WID_SYSOPTIONS_SECOND_TAB, MSG_DESELECT, 0, 0);
      WinSendMessage(window, MSG_SELECT, 0, 0);
      WinRedrawAll();
      return result;
    }
    // The default procedure handles the message first, then the tab's colours, the frame, the
    // marker and the page follow. The new places are worked out from the tab's own rectangle, so
    // the second tab at y 130 gets the frame at 72, 128.
    case MSG_SELECT: {
      WinDefWindowProc(window, message, wparam, lparam);
      WinSetTextColours(window, MNU_COLOUR_TEXT, MNU_TAB_SELECTED);
      i16 x, y;
      u16 w, h;
      WinGetRect(window, &x, &y, &w, &h);
      WinSendMessageByID(MNU_WID_TAB_FRAME, MSG_MOVE, 0,
                         WinPackPoint(static_cast<i16>(x - MNU_TAB_FRAME_DX),
                                      static_cast<i16>(y - MNU_TAB_FRAME_DY)));
      WinSendMessageByID(MNU_WID_TAB_MARKER, MSG_MOVE, 0,
                         WinPackPoint(static_cast<i16>(x + MNU_TAB_WIDTH), y));
      MnuSendPage(window, 1);
      return 0;
    }
    case MSG_DESELECT:
      WinDefWindowProc(window, message, wparam, lparam);
      WinSetTextColours(window, MNU_COLOUR_TEXT, MNU_TAB_IDLE);
      MnuSendPage(window, 0);
      return 0;
    case MSG_MOUSEENTER:
    case MSG_MOUSELEAVE:
      WinSetTextColour(window, message == MSG_MOUSEENTER ? u8{MNU_COLOUR_HOT} : u8{MNU_COLOUR_TEXT});
      WinRedrawWindow(window);
      return 0;
    default: return WinTextProc(window, message, wparam, lparam);
  }
}

// Non-click messages get the standard radio button handling. On a click there are three cases: a
// pair moves its tick to the other box, a switch that needs a restart asks first, and a plain
// switch just toggles.
i16 MnuSysOptionToggleProc(u16 window, u16 message, u16 wparam, u32 lparam) {
  if (message != MSG_CLICK) return WinRadioButtonProc(window, message, wparam, lparam);
  const MNU_OPTION_BOX* b = MnuFindBox(WinGetWindowID(window));
  if (!b) return 0;
  if (b->partner) {
    // A click on the box of a pair that is already ticked does nothing; toggling here would select
    // the other value while this box was shown ticked.
    if (OptGetOption(b->option) == b->value) return 0;
    const u16 partner = WinGetWinHandleFromWindowID(b->partner);
    // The partner's click goes directly to the radio button procedure. Sent as a message it would
    // come back to this procedure and toggle the option a second time.
    WinRadioButtonProc(partner, MSG_CLICK, 0, 0);
  } else if (MnuNeedsRestart(*b)) {
    // On a no, neither the box nor the option has been touched yet, so there is nothing to undo.
    if (!MnuAskRestart(b->option)) return 0;
    OptToggleOption(b->option);
    WinRadioButtonProc(window, MSG_CLICK, 0, 0);
    WinRedrawAll();
    MouWaitMilliseconds(MNU_RESTART_WAIT_MS);
    // The options are saved here because this way does not pass through Done, and the new value
    // must be stored before ErrFatal(0). The redraw and the half-second wait before it let the
    // changed box be seen.
    OptSaveOptions();
    ErrFatal(0);
  }
  const i16 result = WinRadioButtonProc(window, message, wparam, lparam);
  OptToggleOption(b->option);
  return result;
}

// Serves the volume sliders as well as the frequency and rate sliders; the wid alone decides which
// option is written. The slider's procedure runs first, so the value read below is the new one. A
// slider missing from mnu_sliders is a fatal error.
i16 MnuVolumeSliderProc(u16 window, u16 message, u16 wparam, u32 lparam) {
  if (message != MSG_COMMAND) return WinSliderBarProc(window, message, wparam, lparam);
  if (wparam < MNU_CMD_SLIDER_FIRST || wparam > MNU_CMD_SLIDER_LAST) return 0;
  const i16 result = WinSliderBarProc(window, message, wparam, lparam);
  const MNU_SLIDER* s = MnuFindSlider(WinGetWindowID(window));
  if (!s) ErrFatalF("An invalid slider bar has been operated in the volume controls");
  OptSetOption(s->option, static_cast<u16>(WinGetSliderValue(window)));
  WinRedrawWindow(window);
  return result;
}

i16 MnuSoundTestButtonProc(u16 window, u16 message, u16 wparam, u32 lparam) {
  switch (message) {
    case MSG_CLICK: {
      const i16 result = WinButtonProc(window, message, wparam, lparam);
      const u16 wid = WinGetWindowID(window);
      ScrSetCursor(CUR_HOURGLASS);
      // The hourglass must reach the screen now, because the wait below holds up the main loop
      // until the test is over.
      ScrUpdate();
      // The test's stream takes the music's place: the music is stopped, and started again
      // when the screen is left.
      GamStopMusic(0);
      const u16 wait = MnuStartSoundTest(wid);
      // The wait applies only with the sound option at 1; otherwise the stream is stopped as soon
      // as it has been started.
      if (OptGetOption(OPT_SOUND) == 1) MouWaitMilliseconds(wait);
      SndStopStream();
      // Undoes the 44100 that the music test sets. It is done after each test, since for the
      // others it only sets the mixer's rate again.
      SndSetOutputFormat(SndGetMixerRate(), MNU_TEST_FORMAT_UPDATES);
      ScrSetCursor(CUR_ARROW);
      return result;
    }
    case MSG_MOUSEENTER:
    case MSG_MOUSELEAVE:
      WinSetTextColour(window, message == MSG_MOUSEENTER ? u8{MNU_COLOUR_HOT} : u8{MNU_COLOUR_TEXT});
      WinRedrawWindow(window);
      return 0;
    default: return WinButtonProc(window, message, wparam, lparam);
  }
}

// MnuRectButtonProc gets MnuCalibrate as the button's action and handles all messages itself.
i16 MnuCalibrateMouseButtonProc(u16 window, u16 message, u16 wparam, u32 lparam) {
  return MnuRectButtonProc(window, message, wparam, lparam, MnuCalibrate);
}

// Saves first, then applies and leaves. The next screen is set up before this one is destroyed,
// and the button's own procedure has to run while its window still exists.
i16 MnuSysOptionsDoneProc(u16 window, u16 message, u16 wparam, u32 lparam) {
  if (message != MSG_CLICK) return WinNavButtonProc(window, message, wparam, lparam);
  const i16 result = WinNavButtonProc(window, message, wparam, lparam);
  OptSaveOptions();
  // With a game screen open the changed options are applied to it. Without one the music is
  // started, since a sound test may have stopped it.
  if (WinIsWindowIDInUse(WID_GAMESCREEN)) {
    ShdApplyOption();
    DivApplyOptions();
    GamShowLieDistance();
  } else {
    GamStartMusic(0);
  }
  // The pointer windows are cleared before the destroy below, so that neither still refers to the
  // Done button or another window of this screen.
  WinResetPreviousPointerWindow();
  WinSetPointerWindow(0);
  if (MnuGetReturnScreen() == WID_MAINMENU)
    GamGoToMainMenu();
  else
    GamSetupPlayScreen();
  // The window's record is gone from here on.
  u16 top = WinGetWinHandleFromWindowID(MNU_WID_SYSOPTIONS);
  // The handle is looked up only now, and a handle of 0 skips the destroy. Afterwards `window` is
  // no longer valid, and only the saved result is returned.
  if (top) WinDestroyWindow(&top);
  return result;
}

// Ties each control class used by the builders above to its procedure. One class covers all the
// option boxes and one all the sliders, so a new box or slider needs a table entry but no new line
// here.
void MnuInstallSystemOptionsProcs() {
  GamSetScreenClassProc(MNU_CLS_SYSOPTIONS_TAB, MnuSysOptionsTabProc);
  GamSetScreenClassProc(MNU_CLS_SYSOPTION_TOGGLE, MnuSysOptionToggleProc);
  GamSetScreenClassProc(MNU_CLS_SYSOPTIONS_DONE, MnuSysOptionsDoneProc);
  GamSetScreenClassProc(MNU_CLS_CALIBRATE_BUTTON, MnuCalibrateMouseButtonProc);
  GamSetScreenClassProc(MNU_CLS_SOUND_TEST, MnuSoundTestButtonProc);
  GamSetScreenClassProc(MNU_CLS_VOLUME_SLIDER, MnuVolumeSliderProc);
}
