// Pending services of the core layer: what the start-up needs of the course disc before the
// course files exist.
// Each does the least its interface promises; the module that replaces it removes it here.
#pragma once

#include "core/types.h"

// Course disc: finds a course folder under the CD path and notes the course and the disc.
u16 CdrIdentifyCourseDisc();

