/*
 * Resets the window and typewriter modules, then unsets the feedback, screen-query and typewriter
 * hooks by passing null.
 */
#include "gfx/toolkit/layer.h"

#include "gfx/toolkit/feedback.h"
#include "gfx/toolkit/msgbox.h"
#include "gfx/toolkit/typewriter.h"
#include "gfx/toolkit/window.h"

void WinResetLayer() {
  WinResetModule();
  TypResetModule();
  // The hooks the floors above install.
  WinSetFeedbackProvider(nullptr);
  WinSetScreenQuery(nullptr);
  TypSetProvider(nullptr);
}
