// Pending services of the course world, until those modules exist.
#pragma once

#include "core/types.h"

void TerBuildSplineTable();
void CrsClearCourseData();
void CrsShutdown();
// The current course's title lines; null while no course is set, as before any course exists.
const char* CrsGetCourseTitle(u16 which);
