#include "game/layer.h"

#include "game/pending.h"
#include "screens/pending.h"

void GameResetLayer() {
  GamPendingReset();
  MnuPendingReset();
}
