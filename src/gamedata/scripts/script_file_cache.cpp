/*
 * Lends out parsed scripts and takes them back, parsing again only when the file's text differs
 * from the text the kept script came from. Take opens the file on every call, so a hit saves the
 * parse but not the read. Keep stores a fresh script with copies of its Def arguments, and Give
 * writes those copies back over what the run changed. A kept script has one borrower at a time:
 * while it is out, another Take of the same file parses a separate script, which Give frees.
 */
#include "gamedata/scripts/script_file_cache.h"

#include <string_view>
#include <utility>

#include "framework/containers/vpi_list.h"
#include "framework/files/data_file_readers.h"
#include "framework/files/text_cursor.h"
#include "gamedata/scripts/script_file.h"
#include "gamedata/scripts/script_keywords.h"
#include "gamedata/scripts/script_lines.h"

namespace {

// Null equals only null, so an argument that was absent and one that is an empty text count as
// different.
int SameText(const char* text, const std::optional<std::string>& value) {
  if (!text || !value) return !text && !value;
  return *value == text;
}

}  // namespace

// The entry owns its script, so erasing it from kept_ frees the script and leaves the line
// pointers in defs dangling.
CScriptFileCache::Kept::~Kept() { FreeScript(script); }

CScriptFileCache::~CScriptFileCache() = default;

CScriptFileCache::Kept* CScriptFileCache::Find(const char* path, int dataSet) {
  for (const std::unique_ptr<Kept>& kept : kept_)
    if (kept->dataSet == dataSet && kept->path == path) return kept.get();
  return nullptr;
}

CVPIList* CScriptFileCache::Take(const char* path, int dataSet) {
  CTextCursor file;
  if (!path || !file.OpenText(path)) return nullptr;
  const std::string_view text(file.Here(), file.Remaining());
  Kept* kept = Find(path, dataSet);
  if (kept && !kept->lent && kept->text == text) {
    kept->lent = 1;
    kept->lastLent = ++lends_;
    return kept->script;
  }
  // The view points into the local cursor, so the entry needs a copy that outlives this call.
  std::string parsedText(text);
  if (!FindKeyword(&file, "SCRIPT:")) return nullptr;
  int fromTextAlone = 0;
  CVPIList* script = ParseScript(&file, dataSet, &fromTextAlone);
  // A file changed under a script still in a run: the new one is not kept.
  if (!script || !fromTextAlone || (kept && kept->lent)) return script;
  // When nothing can be dropped to keep it, Give frees it as any other.
  Keep(path, dataSet, std::move(parsedText), script);
  return script;
}

CScriptFileCache::Kept* CScriptFileCache::Keep(const char* path, int dataSet, std::string text, CVPIList* script) {
  Kept* kept = Find(path, dataSet);
  if (!kept) {
    if (kept_.size() >= kMaxKeptScriptFiles) {
      auto oldest = kept_.end();
      // Lent entries are passed over, since erasing one would free a script still in use. With
      // unlent entries stamped 5 and 9, the one stamped 5 goes.
      for (auto it = kept_.begin(); it != kept_.end(); ++it)
        if (!(*it)->lent && (oldest == kept_.end() || (*it)->lastLent < (*oldest)->lastLent)) oldest = it;
      if (oldest == kept_.end()) return nullptr;
      kept_.erase(oldest);
    }
    kept_.push_back(std::make_unique<Kept>());
    kept = kept_.back().get();
    kept->path = path;
    kept->dataSet = dataSet;
  }
  // Take comes here only when the entry is not lent, so nobody is still running the old script.
  FreeScript(kept->script);
  kept->script = script;
  kept->text = std::move(text);
  kept->defs.clear();
  for (int slot = 0; slot < script->GetSize(); ++slot) {
    CScriptLine* line = static_cast<CScriptLine*>(script->GetAt(slot));
    if (!line || line->GetCommandID() != kScriptCommandDef) continue;
    DefValues def;
    def.line = line;
    for (int i = 0; i < line->GetArgCount(); ++i) {
      const char* value = line->GetArg(i);
      def.values.push_back(value ? std::optional<std::string>(value) : std::nullopt);
    }
    kept->defs.push_back(std::move(def));
  }
  kept->lent = 1;
  kept->lastLent = ++lends_;
  return kept;
}

void CScriptFileCache::Give(CVPIList* script) {
  if (!script) return;
  for (auto it = kept_.begin(); it != kept_.end(); ++it) {
    Kept& kept = **it;
    if (kept.script != script || !kept.lent) continue;
    kept.lent = 0;
    for (const DefValues& def : kept.defs) {
      for (size_t i = 0; i < def.values.size(); ++i) {
        const int index = static_cast<int>(i);
        const std::optional<std::string>& value = def.values[i];
        // Unchanged arguments are skipped, so only those the run altered cost an allocation.
        if (SameText(def.line->GetArg(index), value)) continue;
        if (!def.line->SetArg(index, value ? value->c_str() : nullptr)) {
          kept_.erase(it);  // out of memory: the script is dropped rather than lent changed
          return;
        }
      }
    }
    return;
  }
  FreeScript(script);
}
