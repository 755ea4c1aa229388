// DFStrip.cfg: the strip tool's source and destination directories,
// "SDIR:" and "DDIR:" each followed by the rest of its line.
#pragma once

#include <string>

struct CStripConfig {
  std::string sourceDirectory;
  std::string destinationDirectory;
};

// Reads the file when it exists; a key it lacks leaves its value. 1 when read.
int LoadStripConfig(const char* path, CStripConfig* config);
