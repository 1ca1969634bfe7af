/*
 * Looks up a recorded fact; a missing one fails without stopping the test.
 */
#include "shot_fakes.h"

#include <gtest/gtest.h>

i32 ShotFact(u16 id) {
  i32 value = 0;
  if (!DemoLastShotFact(id, &value)) ADD_FAILURE() << "no fact " << id;
  return value;
}
