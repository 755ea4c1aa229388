// The repository the tests read their data from: TARQUELL_SOURCE_DIR when it
// is set, so that a test program can be pointed at another checkout, else
// the repository the program was built from.
#pragma once

#include <cstdlib>
#include <filesystem>

inline constexpr const char* kSourceRootVariable = "TARQUELL_SOURCE_DIR";

inline std::filesystem::path SourceRoot() {
  if (const char* root = std::getenv(kSourceRootVariable)) return root;
  return TARQUELL_SOURCE_DIR_DEFAULT;
}
