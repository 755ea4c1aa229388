// libtarquell.so exports ExeMain, what the launcher calls and the plug-in
// API, and nothing else: a plug-in cannot bind to the engine's insides.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <sstream>
#include <string>

namespace {

// The names of the symbols the library defines for others, as nm -D lists them.
std::set<std::string> ExportedNames(const std::string& library, int* status) {
  std::string command = "nm -D --defined-only '" + library + "' 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  std::set<std::string> names;
  if (!pipe) {
    *status = -1;
    return names;
  }
  std::string output;
  char chunk[4096];
  size_t got;
  while ((got = fread(chunk, 1, sizeof chunk, pipe)) > 0) output.append(chunk, got);
  *status = pclose(pipe);
  std::istringstream lines(output);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    std::string address, type, name;
    if (fields >> address >> type >> name) names.insert(name);
  }
  return names;
}

TEST(EngineExportsTest, OnlyTheEntryPointsAreExported) {
  int status = 0;
  std::set<std::string> names = ExportedNames(TARQUELL_ENGINE_LIBRARY, &status);
  ASSERT_EQ(status, 0) << "nm -D failed on " << TARQUELL_ENGINE_LIBRARY;
  // The linker marks the ends of the data; they are in every library.
  for (const char* marker : {"__bss_start", "_edata", "_end"}) names.erase(marker);
  // ExeMain for the launcher; the four calls a plug-in makes back into the engine.
  std::set<std::string> expected = {"ExeMain", "APIAppTest", "APIMessage", "APICommand", "APIScriptCommand"};
  EXPECT_EQ(names, expected);
}

}  // namespace
