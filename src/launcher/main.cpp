// tarquell [options] [config file]: loads the engine library and hands it the
// chosen backend and the command line.
#include <dlfcn.h>
#include <errno.h>
#include <limits.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>
#include <utility>

#include "framework/program_version.h"
#include "platform/launch_options.h"
#include "platform/output_guard.h"

namespace {

using ExeMainFunction = int (*)(void*, void*, const char*);

const char kUsage[] =
    "usage: tarquell [--headless] [--keys FILE] [--transcript FILE] [--screenshot FILE.png]\n"
    "                [--stats FILE] [--check-state] [--chdir DIR] [config file]\n"
    "       tarquell --help | --version\n";

int Refuse(const std::string& message) {
  fprintf(stderr, "tarquell: %s\n%s", message.c_str(), kUsage);
  return 2;
}

// Output files are named from where the launcher was started, before --chdir.
std::string Absolute(const std::string& path, const std::string& base) {
  return path.empty() || path[0] == '/' ? path : base + "/" + path;
}

// A configuration named on the command line is read from where the shell
// named it, as the key script is, whichever game directory --chdir gives;
// either slash.
std::string NativeConfigPath(std::string path) {
  for (char& c : path)
    if (c == '\\') c = '/';
  return path;
}

// No output may replace an input of the run, a save, or what is no plain
// file: refused before anything is written. 1 when every output may go.
int OutputsAllowed(const std::string& script, const std::string& config,
                   const std::initializer_list<std::pair<const char*, const std::string*>>& outputs) {
  plat::GuardInput(script.empty() ? nullptr : script.c_str(), "the key script");
  plat::GuardInput(config.empty() ? nullptr : config.c_str(), "the configuration");
  plat::GuardArea("save", "the save area");
  // The data sets, their configurations and plug-ins: any may be read.
  plat::GuardDataSets(".");
  for (const auto& [what, path] : outputs) {
    if (path->empty()) continue;
    const std::string refusal = plat::OutputRefusal(*path);
    if (!refusal.empty()) {
      Refuse(std::string("will not write the ") + what + " " + *path + ": " + refusal);
      return 0;
    }
  }
  return 1;
}

std::string OwnDirectory() {
  char self[PATH_MAX];
  ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
  if (length <= 0) return ".";
  self[length] = '\0';
  char* slash = strrchr(self, '/');
  if (slash) *slash = '\0';
  return self;
}

}  // namespace

int main(int argc, char** argv) {
  LaunchOptions options;
  std::string keysPath, transcript, screenshot, stats, directory, commandLine;
  int haveKeys = 0, haveCommandLine = 0;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    auto value = [&](std::string* out) {
      if (i + 1 >= argc) return 0;
      *out = argv[++i];
      return 1;
    };
    if (arg == "--headless") {
      options.headless = 1;
    } else if (arg == "--keys") {
      if (!value(&keysPath)) return Refuse("--keys needs a file");
      haveKeys = 1;
    } else if (arg == "--transcript") {
      if (!value(&transcript)) return Refuse("--transcript needs a file");
    } else if (arg == "--screenshot") {
      if (!value(&screenshot)) return Refuse("--screenshot needs a file");
    } else if (arg == "--stats") {
      if (!value(&stats)) return Refuse("--stats needs a file");
    } else if (arg == "--check-state") {
      options.checkState = 1;
    } else if (arg == "--chdir") {
      if (!value(&directory)) return Refuse("--chdir needs a directory");
    } else if (arg == "--help" || arg == "-h") {
      fputs(kUsage, stdout);
      return 0;
    } else if (arg == "--version") {
      printf("%s\n", kProgramVersionLine);
      return 0;
    } else if (arg.size() > 1 && arg[0] == '-') {
      return Refuse("unknown option " + arg);
    } else if (haveCommandLine) {
      return Refuse("only one config file may be given");
    } else {
      commandLine = arg;
      haveCommandLine = 1;
    }
  }
  if (haveKeys && !options.headless) return Refuse("--keys needs --headless");
  if (!stats.empty() && !options.headless) return Refuse("--stats needs --headless");
  if (options.checkState && !options.headless) return Refuse("--check-state needs --headless");

  char cwd[PATH_MAX];
  std::string base = getcwd(cwd, sizeof cwd) ? cwd : ".";
  // The engine reads the key script, through its one bounded reader.
  const std::string script = haveKeys ? Absolute(keysPath, base) : std::string();
  transcript = Absolute(transcript, base);
  screenshot = Absolute(screenshot, base);
  stats = Absolute(stats, base);
  if (haveCommandLine) commandLine = Absolute(NativeConfigPath(commandLine), base);
  if (!directory.empty() && chdir(directory.c_str()) != 0)
    return Refuse("cannot change to the game directory " + directory + ": " + strerror(errno));
  if (!OutputsAllowed(script, commandLine,
                      {{"transcript", &transcript}, {"screenshot", &screenshot}, {"stats", &stats}}))
    return 2;

  std::string library = OwnDirectory() + "/libtarquell.so";
  void* engine = dlopen(library.c_str(), RTLD_NOW | RTLD_GLOBAL);
  if (!engine) {
    fprintf(stderr, "tarquell: cannot load %s: %s\n", library.c_str(), dlerror());
    return 1;
  }
  auto exeMain = reinterpret_cast<ExeMainFunction>(dlsym(engine, "ExeMain"));
  if (!exeMain) {
    fprintf(stderr, "tarquell: %s does not export ExeMain\n", library.c_str());
    return 1;
  }
  char error[512] = "";
  options.keyScriptPath = haveKeys ? script.c_str() : nullptr;
  options.transcriptPath = transcript.empty() ? nullptr : transcript.c_str();
  options.screenshotPath = screenshot.empty() ? nullptr : screenshot.c_str();
  options.statsPath = stats.empty() ? nullptr : stats.c_str();
  options.baseDirectory = base.c_str();
  options.gameDirectoryNamed = directory.empty() ? 0 : 1;
  options.keyScriptError = error;
  options.keyScriptErrorSize = sizeof error;
  int result = exeMain(&options, nullptr, commandLine.c_str());
  if (!result && error[0]) return Refuse("bad key script " + keysPath + ": " + error);
  // The library stays loaded: plug-ins may still refer to it.
  return result ? 0 : 1;
}
