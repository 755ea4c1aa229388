// Script files the game runs again and again, parsed once: a map's turn
// script calls the same script file every turn, and parsing it cost more
// than the rest of the turn. A kept script is lent only while its file still
// holds the very text it was parsed from, so an edited or rewritten file is
// read afresh; what a run changes in it (its Def lines, which ScriptVal
// writes) is put back when it is handed back, so every run starts from the
// file's own values as a fresh load would.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

class CScriptLine;
class CVPIList;

// Files kept at once; past that the one lent least recently is dropped.
inline constexpr size_t kMaxKeptScriptFiles = 32;

class CScriptFileCache {
 public:
  CScriptFileCache() = default;
  ~CScriptFileCache();
  CScriptFileCache(const CScriptFileCache&) = delete;
  CScriptFileCache& operator=(const CScriptFileCache&) = delete;

  // The script of the file, as LoadScriptFile(path, dataSet) gives it (null,
  // without a message, for a file that cannot be opened or has no "SCRIPT:"
  // line; null when the parse fails). A script that includes another file
  // or left a line out with a message is parsed on every call, so that it
  // reads the other file again and prints its message every time. Hand
  // every script back with Give.
  CVPIList* Take(const char* path, int dataSet);
  // Takes back a script Take gave: a kept one gets its Def lines' values
  // back, any other is freed.
  void Give(CVPIList* script);

  size_t KeptCount() const { return kept_.size(); }

 private:
  // A Def line's values as the file gives them.
  struct DefValues {
    CScriptLine* line = nullptr;
    std::vector<std::optional<std::string>> values;
  };
  struct Kept {
    ~Kept();
    std::string path;
    int dataSet = 0;
    std::string text;  // the file's text the script was parsed from
    CVPIList* script = nullptr;  // owned
    std::vector<DefValues> defs;
    int lent = 0;
    unsigned long lastLent = 0;
  };

  Kept* Find(const char* path, int dataSet);
  Kept* Keep(const char* path, int dataSet, std::string text, CVPIList* script);

  std::vector<std::unique_ptr<Kept>> kept_;
  unsigned long lends_ = 0;
};
