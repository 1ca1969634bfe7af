#include "game/layer.h"

#include "game/pending.h"
#include "game/player.h"
#include "screens/pending.h"

void GameResetLayer() {
  PlrResetModule();
  PlrSetLessonHooks(nullptr);
  GamPendingReset();
  MnuPendingReset();
}
