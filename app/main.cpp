// The program's entry: hands the command line to the platform and runs the process entry.
#include "app/winmain.h"
#include "platform/process.h"

int main(int argc, char** argv) {
  PltSetCommandLine(argc, argv);
  return WinMain(nullptr, nullptr, PltGetCommandLine(), 0);
}
