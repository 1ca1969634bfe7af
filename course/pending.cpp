// Pending course services (see pending.h).
#include "course/pending.h"

#include "course/views.h"
#include "gfx/image.h"
