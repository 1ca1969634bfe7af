// The error viewer: shows "error.txt" from its current folder, then exits. With a display the
// text appears in a message box, without one on standard error.
#include <SDL.h>

#include <cstdio>
#include <string>

#include "platform/platform.h"

int main() {
  std::string text;
  if (std::FILE* file = std::fopen("error.txt", "rb")) {
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, n);
    std::fclose(file);
    // A DOS text file: CR LF line ends.
    for (size_t at; (at = text.find("\r\n")) != std::string::npos;) text.erase(at, 1);
  } else {
    text = "The error report \"error.txt\" could not be read.";
  }

  if (PltIsHeadless() ||
      SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "The Verdant", text.c_str(), nullptr) != 0)
    std::fprintf(stderr, "The Verdant: %s\n", text.c_str());
  return 0;
}
