// A plug-in of the script target's own: on the command "fuzzplay" it runs
// the statements of DATA1/plugplay.txt (one a line, "<keyword> <args>",
// an argument with a blank in double quotes) through APIScriptCommand, so
// that generated statements run inside a plug-in's call into the engine.
// It is loaded by a PLUGIN line the target adds to the copy's plugins.dat
// for that context only. A statement that asks for "fuzzplay" again runs
// the file again, three calls deep at most.
//
// The commands "fuzzbegin" and "fuzzend" are the marks the target puts at
// the start and the end of every script it generates: FuzzPlayTakeMarks
// tells the target how many of each were reached since it last asked, so
// that it knows whether a context ran its script, and ran it whole.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "script/plugins/plugin_api.h"

namespace {

constexpr int kMostDepth = 3;
constexpr int kMostStatements = 64;
int g_depth = 0;
std::string g_reply;
int g_began = 0;
int g_ended = 0;

std::vector<std::string> SplitWords(const std::string& line) {
  std::vector<std::string> words;
  size_t at = 0;
  while (at < line.size()) {
    while (at < line.size() && line[at] == ' ') ++at;
    if (at >= line.size()) break;
    std::string word;
    if (line[at] == '"') {
      const size_t end = line.find('"', at + 1);
      word = line.substr(at + 1, end == std::string::npos ? std::string::npos : end - at - 1);
      at = end == std::string::npos ? line.size() : end + 1;
    } else {
      const size_t end = line.find(' ', at);
      word = line.substr(at, end == std::string::npos ? std::string::npos : end - at);
      at = end == std::string::npos ? line.size() : end;
    }
    words.push_back(word);
  }
  return words;
}

const char* Play() {
  std::vector<std::string> lines;
  if (FILE* in = std::fopen("DATA1/plugplay.txt", "rb")) {
    std::string text;
    char chunk[4096];
    size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, in)) > 0) text.append(chunk, got);
    std::fclose(in);
    size_t at = 0;
    while (at < text.size()) {
      const size_t end = text.find('\n', at);
      lines.push_back(text.substr(at, end == std::string::npos ? std::string::npos : end - at));
      at = end == std::string::npos ? text.size() : end + 1;
    }
  }
  int ran = 0, failed = 0;
  ++g_depth;
  for (const std::string& line : lines) {
    if (ran + failed >= kMostStatements) break;
    const std::vector<std::string> words = SplitWords(line);
    if (words.empty()) continue;
    std::vector<const char*> argv;
    for (size_t i = 1; i < words.size(); ++i) argv.push_back(words[i].c_str());
    if (APIScriptCommand(words[0].c_str(), static_cast<int>(argv.size()), argv.data())) ++ran;
    else ++failed;
  }
  --g_depth;
  g_reply = "fuzzplay: " + std::to_string(ran) + " ran, " + std::to_string(failed) + " failed";
  return g_reply.c_str();
}

}  // namespace

extern "C" int APIPlugInMain(void) { return 1; }

extern "C" void FuzzPlayTakeMarks(int* began, int* ended) {
  *began = g_began;
  *ended = g_ended;
  g_began = g_ended = 0;
}

extern "C" const char* APIPlugInCommand(const char* command) {
  if (!command) return nullptr;
  // A mark answers nothing: the next plug-in is asked, and nothing is printed.
  if (std::strcmp(command, "fuzzbegin") == 0) ++g_began;
  if (std::strcmp(command, "fuzzend") == 0) ++g_ended;
  if (std::strcmp(command, "fuzzplay") != 0) return nullptr;
  if (g_depth >= kMostDepth) return "fuzzplay: too deep";
  return Play();
}
