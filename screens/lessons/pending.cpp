// Pending lesson services (see pending.h).
#include "screens/lessons/pending.h"

#include "game/roundflow.h"

namespace {
struct LES_END_SCRIPTS {
  LESSON_SCRIPT_ROW rows[LES_SCRIPT_COUNT];
  LES_END_SCRIPTS() {
    for (LESSON_SCRIPT_ROW& row : rows) row = {0, LES_OP_END, 0, 0, 0, ""};
  }
};
const LES_END_SCRIPTS les_scripts;

void LesLeave() {
  LesSetCurrentRow(LesGetScriptStart());
  GamGoBack();
}
}  // namespace

const LESSON_SCRIPT_ROW* LesScriptRows(LES_SCRIPT script) {
  return &les_scripts.rows[script < LES_SCRIPT_COUNT ? script : 0];
}
void LesRunScriptFromStart() { LesLeave(); }
void LesAdvanceRow() { LesLeave(); }
void LesStepBackSections(u16 count) {
  (void)count;
  LesLeave();
}
void LesSkipToNextSection() { LesLeave(); }
void LesAfterShot(u16 result) { (void)result; }
