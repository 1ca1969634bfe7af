// Pending front-end screens (see frontend_pending.h).
#include "screens/frontend_pending.h"

#include "gfx/toolkit/window.h"
#include "screens/framework.h"
#include "screens/install.h"

namespace {
enum : u16 {
  MNU_CLS_LESSONMENU = 197,
  MNU_WID_LESSONS_BACK = 1211,
  MNU_CELL_WIDTH = 30,
  MNU_CELL_HEIGHT = 20,
};
}  // namespace

u16 LesBuildLessonsMenu() {
  // The menu with its back button and a slot for the lessons' install button, shown and
  // made current in place of the current screen.
  u16 top = 0, back = 0;
  if (u16 status = WinCreateWindow(&top, MNU_WID_LESSONMENU, MNU_CLS_LESSONMENU, WSTYLE_HIDDEN, 0,
                                   0, 640, 480, WIN_ROOT, 2))
    return status;
  if (u16 status = WinCreateWindow(&back, MNU_WID_LESSONS_BACK, CLS_DEFAULT, WSTYLE_ENABLED,
                                   MNU_CELL_WIDTH, 0, MNU_CELL_WIDTH - 2, MNU_CELL_HEIGHT - 2, top,
                                   0))
    return status;
  if (u16 status = InsShowLessonsInstallButton()) return status;
  const u16 old = MnuGetCurrentScreen();
  if (old && WinIsWindowIDInUse(old)) {
    WinSendMessageByID(old, MSG_DISABLE, 1, 0);
    WinSendMessageByID(old, MSG_HIDE, 1, 0);
  }
  WinSendMessageByID(MNU_WID_LESSONMENU, MSG_ENABLE, 1, 0);
  WinSendMessageByID(MNU_WID_LESSONMENU, MSG_SHOW, 1, 0);
  MnuSetCurrentScreen(MNU_WID_LESSONMENU);
  return 0;
}
