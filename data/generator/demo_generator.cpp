// demo_generator SOURCE_DIR OUTPUT_DIR: makes the demo data set's tile
// frames, map cells and sounds from their readable sources.
#include <cstdio>
#include <string>
#include <vector>

#include "generator/generator.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: demo_generator SOURCE_DIR OUTPUT_DIR\n");
    return 2;
  }
  std::vector<std::string> written;
  std::string error;
  if (!demo::GenerateDemoData(argv[1], argv[2], &written, &error)) {
    std::fprintf(stderr, "demo_generator: %s\n", error.c_str());
    return 1;
  }
  std::printf("demo_generator: %zu files written to %s\n", written.size(), argv[2]);
  return 0;
}
