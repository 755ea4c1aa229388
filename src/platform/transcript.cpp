// What every text display printed, one line per printed line, in order.
#include <cstdio>
#include <map>
#include <string>

#include "platform/backend.h"
#include "platform/file_replace.h"
#include "platform/files.h"
#include "platform/transcript.h"

namespace plat {
namespace {

// In place from the start and flushed at each line: a run that is cut off
// leaves every line it printed.
FILE* g_file = nullptr;
NativePath g_path;
std::map<int, std::string> g_unfinished;  // per source
int g_lastSource = -1;
// The capture's sink, and the transcript's own unfinished lines kept aside
// while it is set.
std::vector<std::string>* g_sink = nullptr;
std::map<int, std::string> g_keptUnfinished;
int g_keptLastSource = -1;

void WriteLine(int source) {
  std::string& line = g_unfinished[source];
  if (g_sink) {
    g_sink->push_back(line);
  } else if (g_file) {
    fwrite(line.data(), 1, line.size(), g_file);
    fputc('\n', g_file);
    fflush(g_file);
  }
  line.clear();
}

// Another display printing ends the unfinished line of the last one.
void SwitchTo(int source) {
  if (g_lastSource != source && g_lastSource >= 0 && !g_unfinished[g_lastSource].empty())
    WriteLine(g_lastSource);
  g_lastSource = source;
}

}  // namespace

int TranscriptOpen(const char* path) {
  g_unfinished.clear();
  g_lastSource = -1;
  if (g_file) CloseGrowingFile(g_file);
  g_file = nullptr;
  g_path = NativePath{path ? path : ""};
  if (!path || !path[0]) return 1;
  g_file = CreateGrowingFile(g_path);
  return g_file != nullptr;
}

int TranscriptClose() {
  int ok = 1;
  if (g_lastSource >= 0 && !g_unfinished[g_lastSource].empty()) WriteLine(g_lastSource);
  for (auto& [source, line] : g_unfinished)
    if (!line.empty()) WriteLine(source);
  if (g_file && !CloseGrowingFile(g_file)) {
    fprintf(stderr, "transcript: could not write %s\n", g_path.text.c_str());
    ok = 0;
  }
  g_file = nullptr;
  g_unfinished.clear();
  g_lastSource = -1;
  return ok;
}

void TranscriptCapture(std::vector<std::string>* sink) {
  if (sink && !g_sink) {
    g_keptUnfinished.swap(g_unfinished);
    g_unfinished.clear();
    g_keptLastSource = g_lastSource;
    g_lastSource = -1;
  } else if (!sink && g_sink) {
    // What the capture left unfinished is the capture's too.
    for (auto& [source, line] : g_unfinished)
      if (!line.empty()) g_sink->push_back(line);
    g_unfinished.swap(g_keptUnfinished);
    g_keptUnfinished.clear();
    g_lastSource = g_keptLastSource;
  }
  g_sink = sink;
}

void TranscriptText(int source, const char* text, int count) {
  if (!text || count <= 0) return;
  SwitchTo(source);
  g_unfinished[source].append(text, static_cast<size_t>(count));
}

void TranscriptLineEnd(int source) {
  SwitchTo(source);
  WriteLine(source);
}

void TranscriptBreak(int source) {
  auto found = g_unfinished.find(source);
  if (found != g_unfinished.end() && !found->second.empty()) WriteLine(source);
}

void TranscriptErase(int source, int count) {
  std::string& line = g_unfinished[source];
  line.resize(count >= static_cast<int>(line.size()) ? 0 : line.size() - count);
}

}  // namespace plat
