// The intro's title pictures in the data folder: "TITLEBG.TGA", course 1's first hole at dusk
// from high behind its tee, rendered by the course builder and darkened (kept in the photo
// cache), and "TITLESCN.TGA", the same with the title lettered inside the title dissolve's
// rectangle.
#pragma once

#include <string>

#include "core/types.h"
#include "tools/kit/course/builder.h"
#include "tools/kit/formats/demo.h"

enum : u16 { CB_TITLE_W = 640, CB_TITLE_H = 480 };
// The built hole that plays hole 1, its files written and the drives mapped.
bool CbWriteTitlePictures(const DEMO_TARGET& target, const CB_HOLE& hole, std::string* error);
