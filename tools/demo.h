// The demo installation: a program folder and a course-disc folder under one output folder.
#pragma once

#include <string>

struct DEMO_TARGET {
  std::string program;  // the installation folder, where the game is started
  std::string disc;     // the course disc
  bool quick;           // smaller data, for tests
};

// Writes bytes to a host file, creating its folders; false on failure.
bool DemoWriteFile(const std::string& path, const std::string& bytes);
bool DemoMakeFolder(const std::string& path);

// Each writes one part of the installation; false on failure.
bool DemoWriteStartupFiles(const DEMO_TARGET& target);
