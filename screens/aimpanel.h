// The aim panel and the aim marker. The panel (window 230, class 230) is an invisible window over
// the photograph that catches the mouse: a press starts a drag of the aim marker (window 250,
// class 83) along its row, confined to the panel, and the release stores the marker's column as
// the aim; the plan window (218) gets the mouse where the pointer is over it.
#pragma once

#include "core/types.h"

enum : u16 {
  PNL_CLS_AIM_PANEL = 230,
  PNL_AIM_HALF_WIDTH = 12,  // the marker's window x is the aim column less this
  PNL_AIM_GOLFER_SWING_RETRY_MS = 2000,
};

// Class 230: press, held, click, leave, enter and right-button release as above; everything else
// goes to the bitmap procedure.
i16 PnlAimPanelProc(u16 window, u16 message, u16 wparam, u32 lparam);
// Class 83, the marker; it also carries out the game screen's timed messages addressed to it:
// the golfer's swing (postponed by 2 s while a drag lasts), the cursor, the scene's redraw, a
// message sent to itself (its self-hide) and a commentary section.
i16 PnlAimMarkerProc(u16 window, u16 message, u16 wparam, u32 lparam);

void PnlInstallAimProcs();
// The panel's statics back to the start's.
void PnlAimPanelResetModule();
