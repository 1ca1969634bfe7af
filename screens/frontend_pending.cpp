// Pending front-end screens (see frontend_pending.h).
#include "screens/frontend_pending.h"

#include "gfx/toolkit/slider.h"
#include "gfx/toolkit/textbitmap.h"
#include "gfx/toolkit/window.h"
#include "screens/framework.h"
#include "screens/install.h"
#include "screens/pending.h"

namespace {
// A window of a pending screen: its id, class and style, and its parent (0: the top window).
struct MNU_PENDING_WINDOW {
  u16 wid, class_id;
  u32 style;
  u16 parent;
  u16 button_type;  // a navigation button's (TXT_BUTTON_*), 0 for none
};
enum : u16 {
  MNU_CLS_SYSOPTIONS = 195,
  MNU_CLS_LESSONMENU = 197,
  MNU_BACK = 8,
  MNU_NEXT = 16,
  MNU_CELL_WIDTH = 30,
  MNU_CELL_HEIGHT = 20,
  MNU_CELLS_PER_ROW = 20,
  MNU_SLIDER_LEFT = 100,
  MNU_SLIDER_TOP = 200,
  MNU_SLIDER_WIDTH = 240,
};
const u32 MNU_SLIDER_MAX = 100;
const u32 MNU_SHOWN = WSTYLE_ENABLED, MNU_HIDDEN = WSTYLE_HIDDEN;

const MNU_PENDING_WINDOW mnu_system_options[] = {
    {MNU_WID_SYSOPTIONS_DONE, CLS_DEFAULT, MNU_SHOWN, 0, 0},
};
const MNU_PENDING_WINDOW mnu_lessons_menu[] = {{1211, CLS_DEFAULT, MNU_SHOWN, 0, 0}};

// One window in the next free cell of a grid over the screen, so that each has a place of
// its own for the pointer.
u16 MnuPlace(u16* out, u16 wid, u16 class_id, u32 style, u16 parent, u16 cell, u16 slots) {
  const i16 x = static_cast<i16>(MNU_CELL_WIDTH * (cell % MNU_CELLS_PER_ROW));
  const i16 y = static_cast<i16>(MNU_CELL_HEIGHT * (cell / MNU_CELLS_PER_ROW));
  return WinCreateWindow(out, wid, class_id, style, x, y, MNU_CELL_WIDTH - 2, MNU_CELL_HEIGHT - 2,
                         parent, slots);
}

template <size_t N>
u16 MnuBuildPending(u16 wid, u16 class_id, u32 style, const MNU_PENDING_WINDOW (&windows)[N],
                    u16 extra_slots = 0) {
  u16 top = 0;
  if (u16 status = WinCreateWindow(&top, wid, class_id, style, 0, 0, 640, 480, WIN_ROOT,
                                   static_cast<u16>(N + extra_slots)))
    return status;
  u16 cell = 1;
  for (const MNU_PENDING_WINDOW& w : windows) {
    const u16 parent = w.parent ? WinGetWinHandleFromWindowID(w.parent) : top;
    u16 window = 0;
    if (w.class_id == CLS_SLIDERBAR) {
      // A continuous slider of 0..100 on a line of its own.
      const i16 y = static_cast<i16>(MNU_SLIDER_TOP + MNU_CELL_HEIGHT * (cell++ % 8));
      if (u16 status = WinCreateWindow(&window, w.wid, w.class_id, w.style, MNU_SLIDER_LEFT, y,
                                       MNU_SLIDER_WIDTH, MNU_CELL_HEIGHT - 2, parent, 4))
        return status;
      if (u16 status = WinCreateSliderBar(window, 0, 0, 0)) return status;
      WinSetSliderLimit(window, 0, 0);
      WinSetSliderLimit(window, MNU_SLIDER_MAX, 1);
      continue;
    }
    if (u16 status = MnuPlace(&window, w.wid, w.class_id, w.style, parent, cell++, 0))
      return status;
    if (w.button_type)
      if (u16 status = WinSetTextString(window, "", w.button_type)) return status;
  }
  return 0;
}

// A screen that shows itself: the current one hidden and disabled, this one current.
u16 MnuOpenShown(u16 wid) {
  const u16 old = MnuGetCurrentScreen();
  if (old && WinIsWindowIDInUse(old)) {
    WinSendMessageByID(old, MSG_DISABLE, 1, 0);
    WinSendMessageByID(old, MSG_HIDE, 1, 0);
  }
  WinSendMessageByID(wid, MSG_ENABLE, 1, 0);
  WinSendMessageByID(wid, MSG_SHOW, 1, 0);
  MnuSetCurrentScreen(wid);
  return 0;
}
}  // namespace

u16 MnuBuildSystemOptions() {
  return MnuBuildPending(MNU_WID_SYSOPTIONS, MNU_CLS_SYSOPTIONS, MNU_HIDDEN, mnu_system_options);
}

u16 LesBuildLessonsMenu() {
  if (u16 status =
          MnuBuildPending(MNU_WID_LESSONMENU, MNU_CLS_LESSONMENU, MNU_HIDDEN, mnu_lessons_menu, 1))
    return status;
  if (u16 status = InsShowLessonsInstallButton()) return status;
  return MnuOpenShown(MNU_WID_LESSONMENU);
}
