// Pending services of the course world, until those modules exist.
#pragma once

void TerBuildSplineTable();
void CrsClearCourseData();
void CrsShutdown();
