// Pending course services (see pending.h): no course data exist yet to build or clear.
#include "course/pending.h"

void TerBuildSplineTable() {}
void CrsClearCourseData() {}
void CrsShutdown() {}

const char* CrsGetCourseTitle(u16 which) {
  (void)which;
  return nullptr;
}
