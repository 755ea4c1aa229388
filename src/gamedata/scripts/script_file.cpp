#include "gamedata/scripts/script_file.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "framework/files/data_count.h"
#include "framework/files/data_file_readers.h"
#include "framework/files/read_notes.h"
#include "framework/files/text_cursor.h"
#include "framework/text/text_console.h"
#include "framework/utilities/checked_numbers.h"
#include "framework/utilities/utilities.h"
#include "framework/containers/vpi_list.h"
#include "gamedata/scripts/script_keywords.h"
#include "gamedata/scripts/script_lines.h"

namespace {

// Characters kept of one word or quoted text; the rest of a longer one is
// passed over and loading goes on.
constexpr size_t kTextLimit = 4095;
constexpr size_t kMaxArguments = 256;

struct ScriptDeleter {
  void operator()(CVPIList* script) const { FreeScript(script); }
};
using ScriptPtr = std::unique_ptr<CVPIList, ScriptDeleter>;

// White space as "%s" sees it.
int IsScanSpace(int c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// A run of the file, cut to the text limit (the rest is passed over).
void Keep(std::string* out, std::string_view run) { out->assign(run.substr(0, kTextLimit)); }

// "%s": white space passed over, then a word up to the next white space,
// which stays in the file. 0 at the end of the file.
int ScanWord(CTextCursor* file, std::string* out) {
  Keep(out, file->TakeWord());
  return !out->empty();
}

// "%[^stops]": at least one character that is no stop; the stop stays in the file.
int ScanUntil(CTextCursor* file, std::string_view stops, std::string* out) {
  const std::string_view run = file->TakeUntil(stops);
  Keep(out, run);
  return !run.empty();
}

// "%*[ ]\"%[^\"]\"": blanks, a quote, the text (line ends included) and the
// closing quote. On a mismatch what was matched stays consumed, so that an
// empty pair of quotes leaves the second quote for a bare word.
int ScanQuoted(CTextCursor* file, std::string* out) {
  if (!file->PassOver(" ") || file->Peek() != '"') return 0;
  file->Get();
  if (!ScanUntil(file, "\"", out)) return 0;
  file->Get();  // the closing quote, when the file has not ended
  return 1;
}

// A first word that begins with a number gives the tag; a number past a
// tag's 16 bits names no line, and the line is left out with its message
// (*reported set).
int ReadTag(const std::string& word, uint16_t* tag, int* reported) {
  int64_t value = 0;
  if (!ParseBoundedNumber(word.c_str(), INT64_MIN, INT64_MAX, &value)) return 0;
  if (FitName(value, tag)) return 1;
  TDPrintLine("ERROR (SCRIPT LOADER): Invalid line ID %s", word.c_str());
  *reported = 1;
  return 0;
}

// The first word of a text from *pos on, as "%s" would take it.
std::string NextWord(const std::string& text, size_t* pos) {
  size_t start = *pos;
  while (start < text.size() && IsScanSpace(static_cast<unsigned char>(text[start]))) ++start;  // narrow: a character of a text
  size_t end = start;
  while (end < text.size() && !IsScanSpace(static_cast<unsigned char>(text[end]))) ++end;  // narrow: a character of a text
  *pos = end;
  return text.substr(start, end - start);
}

class ScriptParser {
 public:
  ScriptParser(CTextCursor* file, int dataSet, CVPIList* script) : main_(file), dataSet_(dataSet), script_(script) {}

  // 1 when the script came from its own text alone, without a message.
  int FromTextAlone() const { return !included_ && !reported_; }

  // 1 when the script is complete.
  int Run() {
    CTextCursor* file = main_;
    int inBlock = 0;
    std::string word;
    for (;;) {
      if (!ScanWord(file, &word)) {
        if (!include_) return 1;
        file = LeaveInclude(&inBlock);
        continue;
      }
      if (inBlock) {
        if (word == "*/") inBlock = 0;
      } else if (word[0] == '#') {
        // a comment line
      } else if (word == "/*") {
        inBlock = 1;
      } else if (word == "END") {
        if (!include_) return 1;
        file = LeaveInclude(&inBlock);
        continue;
      } else if (word == "INCLUDE:") {
        if (!EnterInclude(file)) return 0;
        file = include_.get();
        inBlock = 0;
        continue;  // nothing of the included file's first line is skipped
      } else {
        uint16_t tag = 0;
        statementStart_ = file->Position() - word.size();
        int refused = 0;
        if (!ReadTag(word, &tag, &refused)) {
          // A line with no tag before it is passed over.
          if (refused)
            Note(file, "Invalid line ID " + word);
          else
            NoteUnknownKeyword(file->Where(statementStart_), word.c_str());
          reported_ |= refused;
        } else if (!ReadStatement(file, tag)) {
          return 0;
        }
      }
      SkipRestOfLine(file);
    }
  }

 private:
  // A loader's message named with the statement's place as well.
  void Note(CTextCursor* file, const std::string& text) const {
    NoteUnreadLine(file->Where(statementStart_), "ERROR (SCRIPT LOADER): " + text);
  }

  std::shared_ptr<const std::string> NameOf(CTextCursor* file) {
    std::shared_ptr<const std::string>& name = file == main_ ? mainName_ : includeName_;
    if (!name) name = std::make_shared<const std::string>(file->ShownName());
    return name;
  }

  CTextCursor* LeaveInclude(int* inBlock) {
    include_.reset();
    includeName_.reset();
    *inBlock = 0;
    return main_;
  }

  int ReadStatement(CTextCursor* file, uint16_t tag) {
    std::string keyword;
    if (!file->PassOver(" ") || !ScanUntil(file, " \n", &keyword)) return 0;
    uint16_t id = GetScriptCommandID(keyword.c_str());
    if (!id) {
      TDPrintLine("ERROR (SCRIPT LOADER): Invalid command \"%s\"", keyword.c_str());
      Note(file, "Invalid command \"" + keyword + "\"");
      return 0;
    }
    if (stored_ >= script_->GetSize()) {
      TDPrintLine("ERROR (SCRIPT LOADER): Too few lines (%d)", script_->GetSize());
      Note(file, "Too few lines (" + std::to_string(script_->GetSize()) + ")");
      return 0;
    }
    std::vector<std::string> args;
    std::string arg;
    while (args.size() < kMaxArguments && (ScanQuoted(file, &arg) || ScanUntil(file, " \n", &arg)))
      args.push_back(arg);

    std::unique_ptr<CScriptLine> line(new (std::nothrow) CScriptLine);
    if (!line || !line->InitArgs(FitAmount<int16_t>(args.size()))) return 0;
    line->SetCommandID(id);
    line->SetPlace(NameOf(file), file->LineAt(statementStart_));
    for (size_t i = 0; i < args.size(); ++i) {
      char* text = AllocString(args[i].c_str());
      if (!text || !line->SetArgOwned(static_cast<int>(i), text)) {
        free(text);
        return 0;
      }
    }
    if (!script_->Append(FitCode<int16_t>(tag), line.get())) {
      TDPrintLine("ERROR (SCRIPT LOADER): Could not add line ID %d", tag);
      Note(file, "Could not add line ID " + std::to_string(tag));
      return 0;
    }
    line.release();
    ++stored_;
    return 1;
  }

  // The INCLUDE: line: "<file> [-SCRIPT]". On success the included file is
  // open, positioned where its statements begin.
  int EnterInclude(CTextCursor* file) {
    if (include_) {
      TDPrintLine("ERROR (SCRIPT LOADER): Cannot include from an include");
      return 0;
    }
    std::string rest;
    ScanUntil(file, "\n", &rest);
    size_t pos = 0;
    std::string name = NextWord(rest, &pos);
    std::string option = NextWord(rest, &pos);
    if (name.empty()) {
      TDPrintLine("ERROR (SCRIPT LOADER): Include filename missing");
      return 0;
    }
    SkipRestOfLine(file);  // reading returns behind the INCLUDE: line
    std::string path;
    if (!DataSetFilePath(dataSet_, name.c_str(), &path)) {  // the name must stay inside the data set
      TDPrintLine("ERROR (SCRIPT LOADER): Invalid include name: %s", name.c_str());
      return 0;
    }
    auto included = std::make_unique<CTextCursor>();
    if (!included->OpenText(path.c_str())) {
      TDPrintLine("ERROR (SCRIPT LOADER): Could not open include file %s", path.c_str());
      return 0;
    }
    if (option == "-SCRIPT") {
      if (!FindKeyword(included.get(), "SCRIPT:")) {
        TDPrintLine("ERROR (SCRIPT LOADER): SCRIPT command missing in include file %s", path.c_str());
        return 0;
      }
      int64_t count = 0;
      if (!included->ReadNumber(&count) || count < 1) {
        TDPrintLine("ERROR (SCRIPT LOADER): Missing or invalid buffer size in include file %s", path.c_str());
        return 0;
      }
      if (!CheckCountLimit("SCRIPT LOADER", "SCRIPT:", script_->GetSize() + count, kMaxScriptLines)) return 0;
      if (!script_->Grow(static_cast<int>(count))) {
        TDPrintLine("ERROR (SCRIPT LOADER): Could not increase buffers by %lld for include file %s",
                    static_cast<long long>(count), path.c_str());
        return 0;
      }
    }
    include_ = std::move(included);
    included_ = 1;
    return 1;
  }

  CTextCursor* main_;
  int dataSet_;
  CVPIList* script_;
  std::unique_ptr<CTextCursor> include_;
  std::shared_ptr<const std::string> mainName_, includeName_;
  size_t statementStart_ = 0;  // of the statement being read, in its file
  int stored_ = 0;
  int included_ = 0;  // another file's statements were read
  int reported_ = 0;  // a line was left out with a message
};

}  // namespace

CVPIList* LoadNumberedScript(int dataSet, int scriptId) {
  char path[64];
  snprintf(path, sizeof path, "DATA%d\\script%d.dat", dataSet, scriptId);
  return LoadScriptFile(path, dataSet);
}

CVPIList* LoadScriptFile(const char* path, int dataSet) {
  CTextCursor file;
  if (!file.OpenText(path) || !FindKeyword(&file, "SCRIPT:")) return nullptr;
  return ParseScript(&file, dataSet);
}

CVPIList* ParseScript(CTextCursor* file, int dataSet, int* fromTextAlone) {
  if (fromTextAlone) *fromTextAlone = 0;
  int count = 0;
  if (!ReadCountLimited(file, "SCRIPT LOADER", "SCRIPT:", kMaxScriptLines, &count)) return nullptr;
  ScriptPtr script(new (std::nothrow) CVPIList);
  if (!script || !script->Init(count, 0)) return nullptr;
  ScriptParser parser(file, dataSet, script.get());
  if (!parser.Run()) return nullptr;
  if (fromTextAlone) *fromTextAlone = parser.FromTextAlone();
  return script.release();
}

int FreeScript(CVPIList* script) {
  if (!script) return 0;
  for (int slot = 0; slot < script->GetSize(); ++slot) delete static_cast<CScriptLine*>(script->GetAt(slot));
  delete script;
  return 1;
}
