#include "game/show_pending.h"

void GamShowSystemOptionsScreen() {}
void GamShowPlayerMenuScreen() {}
