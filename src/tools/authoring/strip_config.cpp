/*
 * Reads the strip tool's two directories from keyword lines: LoadStripConfig hands its table to
 * ReadKeywordLines, whose matching row stores the line's cleaned rest. A repeated key overwrites
 * the earlier value.
 */
#include "tools/authoring/strip_config.h"

#include "tools/authoring/keyword_lines.h"

namespace {

// The rest of the line, at most 8 leading blanks skipped, cut to 512 characters.
std::string ValueOf(const char* rest) {
  std::string value = rest ? rest : "";
  // Ten leading blanks leave two; skipped blanks do not count towards the 512.
  size_t blanks = 0;
  while (blanks < value.size() && blanks < 8 && value[blanks] == ' ') ++blanks;
  value.erase(0, blanks);
  if (value.size() > 512) value.resize(512);
  return value;
}

int ReadSource(const char* text, CStripConfig* config) {
  config->sourceDirectory = ValueOf(text);
  return 1;
}
int ReadDestination(const char* text, CStripConfig* config) {
  config->destinationDirectory = ValueOf(text);
  return 1;
}

constexpr KeywordLine<CStripConfig> kKeys[] = {
    {"SDIR:", ReadSource},
    {"DDIR:", ReadDestination},
};

}  // namespace

int LoadStripConfig(const char* path, CStripConfig* config) {
  return ReadKeywordLines<CStripConfig>(path, config, kKeys);
}
