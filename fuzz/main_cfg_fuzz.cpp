// The bytes become a data set's main.cfg (with an include of itself, so the
// include path is walked too) and are read into a fresh UI configuration.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "ui/game_ui.h"

namespace {

std::string g_root;

void MakeDataSet() {
  char pattern[] = "/tmp/main_cfg_fuzz_XXXXXX";
  if (!mkdtemp(pattern)) abort();
  g_root = pattern;
  if (chdir(g_root.c_str()) != 0) abort();
  std::string data = g_root + "/DATA1";
  mkdir(data.c_str(), 0755);
  FILE* included = fopen((data + "/extra.cfg").c_str(), "wb");
  if (!included) abort();
  fputs("TITLE: Included\nSCALE: 2\n", included);
  fclose(included);
  atexit([] {
    std::string command = "rm -rf '" + g_root + "'";
    int ignored = system(command.c_str());
    (void)ignored;
  });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (g_root.empty()) MakeDataSet();
  FILE* file = fopen("DATA1/main.cfg", "wb");
  if (!file) return 0;
  fwrite(data, 1, size, file);
  fclose(file);
  CGameUI ui;
  ui.ReadConfig(nullptr);
  return 0;
}
