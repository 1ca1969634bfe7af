// The player's shot as the swing tests give it (the data kit's fakes), and the facts it set.
#pragma once

#include "tools/harness/shot_fakes.h"

// The last value given to a fact (a test failure when none was).
i32 ShotFact(u16 id);
