// The tools' small configuration files: keyword lines read with the data-file
// reader, each known keyword handing the rest of its line to its row's reader;
// unknown keywords are skipped.
#pragma once

#include <cstring>
#include <span>

#include "framework/files/data_file.h"

template <class Config>
struct KeywordLine {
  const char* word;
  int (*read)(const char* text, Config* config);  // 0 ends the reading with failure
};

// 1 when the file was read through; 0 when it cannot be opened or a row refused its line.
template <class Config>
int ReadKeywordLines(const char* path, Config* config, std::span<const KeywordLine<Config>> rows) {
  if (!config) return 0;
  CDataFile file;
  if (!file.Open(path)) return 0;
  while (const char* word = file.NextKeyword()) {
    for (const KeywordLine<Config>& row : rows) {
      if (std::strcmp(row.word, word) != 0) continue;
      const char* line = file.ReadLine();
      if (!row.read(line ? line : "", config)) return 0;
      break;
    }
    file.SkipLine();
  }
  return 1;
}
