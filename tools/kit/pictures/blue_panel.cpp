// "BLUEPAN.TGA" (front_end.h): the tee panel's band, which the scorecard and the leaderboard
// draw unkeyed at (213, 27), flat in the tee panel texts' colour 2 (38).
#include "tools/kit/pictures/front_end.h"
#include "tools/kit/pictures/house_style.h"
#include "tools/kit/pictures/pictures.h"

DEMO_PICTURE DemoBluePanel() {
  DEMO_PICTURE p = DemoBlankPicture(200, 20);
  DemoFillRect(&p, 0, 0, p.width, p.height, 38);
  for (i32 x = 0; x < p.width; ++x) DemoPut(&p, x, p.height - 1, demo_rim, 1);
  return p;
}

bool DemoWriteBluePanel(const DEMO_TARGET& target) {
  return DemoWriteFile(target.program + "/DATA/BLUEPAN.TGA",
                       DemoEncodeTga(DemoBluePanel(), {false, false, false}));
}
