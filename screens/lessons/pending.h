// Pending lesson services, until the lesson scripts' rows exist.
#pragma once

#include "core/types.h"
#include "screens/lessons/scripts.h"

// The scripts: each one END row, so that a lesson stays on its hole until it is left.
const LESSON_SCRIPT_ROW* LesScriptRows(LES_SCRIPT script);
