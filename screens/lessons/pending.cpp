// Pending lesson services (see pending.h).
#include "screens/lessons/pending.h"

namespace {
struct LES_END_SCRIPTS {
  LESSON_SCRIPT_ROW rows[LES_SCRIPT_COUNT];
  LES_END_SCRIPTS() {
    for (LESSON_SCRIPT_ROW& row : rows) row = {0, LES_OP_END, 0, 0, 0, ""};
  }
};
const LES_END_SCRIPTS les_scripts;
}  // namespace

const LESSON_SCRIPT_ROW* LesScriptRows(LES_SCRIPT script) {
  return &les_scripts.rows[script < LES_SCRIPT_COUNT ? script : 0];
}
