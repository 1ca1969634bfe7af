#include "screens/lessons/pending.h"

u16 LesButtonCommand(u16 window, u16 message) {
  (void)window;
  (void)message;
  return 0;
}
void LesExitLesson() {}
u16 LesBackFromLessonsMenu() { return 0; }
