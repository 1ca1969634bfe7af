// The course written whole: the builder's files and checks, then the plan views, the photos
// with their databases and packed files, the presentations and the hole clips.
#pragma once

#include <string>

#include "tools/kit/course/builder.h"

// Writes a course (CbBuildCourse, CbWriteHoles), then checks it and writes its plan views,
// photos, presentations and hole clips; review: also an overhead picture of each design in
// that folder.
bool CbWriteCourse(const DEMO_TARGET& target, const CB_COURSE& course, const CB_BUILD& build,
                   std::string* error);
// Course 1 in the installation (the quick fixture on every hole when quick; without quick an
// overhead review picture of each design beside the installation).
bool DemoWriteBuiltCourse(const DEMO_TARGET& target);
