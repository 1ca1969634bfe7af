// Pending services of the course world, until those modules exist.
#pragma once

#include "core/camera.h"


// Views: the viewport of views 0 to 6 (view 7 and above are ignored).
void CamSetViewport(i16 width, i16 height, i16 x, i16 y, i16 view);
const VIEWPORT* CamGetViewport(i16 view);  // null outside 0 to 6
// The screen row of the pin in a view. No course is loaded yet, so there is no pin to
// project: the centre row of the view's viewport.
i16 CamPinScreenY(i16 view);
void CamPendingReset();  // tests

void TerBuildSplineTable();
void CrsClearCourseData();
void CrsShutdown();
