#include "gamedata/definitions/objdefs_file.h"

#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/files/data_count.h"
#include "framework/files/data_file.h"
#include "framework/files/data_file_readers.h"
#include "framework/files/read_notes.h"
#include "framework/text/text_console.h"
#include "framework/utilities/checked_numbers.h"
#include "framework/utilities/utilities.h"
#include "framework/containers/vp_list.h"
#include "gamedata/definitions/objdefs_sections.h"

// ---- Field reads ---------------------------------------------------------------

namespace {

// Characters up to a stop (which stays in the file, as does a line end for
// line-bound reads) into out, cut to kObjDefWordSize - 1. 1 when any was read.
int ReadUntil(CTextCursor* file, char* out, std::string_view stops) {
  return KeepCut(file->TakeUntil(stops), out, kObjDefWordSize) > 0;
}

// Whether an entry's values have ended where the file stands: an entry may
// go on over the next lines, but not into a line of a keyword ("LOOK:",
// the next entry's "C:", "END"), which a short entry line would otherwise
// take for its values.
int AtLineEnd(const CTextCursor* file) {
  const char* at = file->Here();
  while (*at == ' ' || *at == '\t' || *at == '\r') ++at;
  if (*at != '\n') return *at == 0;
  while (*at == ' ' || *at == '\t' || *at == '\r' || *at == '\n') ++at;
  const char* end = at;
  while (*end && *end != ' ' && *end != '\t' && *end != '\r' && *end != '\n') ++end;
  const std::string_view word(at, static_cast<size_t>(end - at));
  return word.empty() || word.back() == ':' || word == "END";
}

}  // namespace

void ObjDefFields::NoteUnread(size_t start) {
  if (file_->Position() == notedAt_) return;  // where the failed read left the file
  notedAt_ = file_->Position();
  NoteNumberUnread(file_->Where(start), "entry", file_->Here() - (file_->Position() - start));
}

int ObjDefFields::Number(int64_t* value) {
  if (Fails()) return 0;
  const size_t start = file_->Position();
  if (AtLineEnd(file_)) {
    NoteUnread(start);
    return Fail();
  }
  if (file_->ReadNumber(value)) return 1;
  NoteUnread(start);
  return Fail();
}

template <class T>
int ObjDefFields::Held(T* out) {
  const size_t start = file_ ? file_->Position() : 0;
  int64_t value = 0;
  if (!Number(&value)) return 0;
  if (StoreClamped(*out, value) != value) NotePastField(file_->Where(start), value, "its field");
  return 1;
}

int ObjDefFields::U16(uint16_t* out) { return Held(out); }

int ObjDefFields::U8(uint8_t* out) { return Held(out); }

int ObjDefFields::Code8(uint8_t* out) {
  int64_t value = 0;
  if (!Number(&value)) return 0;
  if (!FitsField<uint8_t>(value)) NotePastField(file_->Where(), value, "its field");
  *out = LowByte(value);
  return 1;
}

int ObjDefFields::S16(int16_t* out) {
  int64_t value = 0;
  const size_t start = file_ ? file_->Position() : 0;
  if (!Number(&value)) return 0;
  *out = FitAmount<int16_t>(value);
  if (*out != value) NotePastField(file_->Where(start), value, "its field");
  return 1;
}

int ObjDefFields::U32(uint32_t* out) { return Held(out); }

int ObjDefFields::Int(int32_t* out) { return Held(out); }

int ObjDefFields::Float(float* out) {
  if (Fails()) return 0;
  const size_t start = file_->Position();
  if (AtLineEnd(file_)) {
    NoteUnread(start);
    return Fail();
  }
  if (file_->ReadFloat(out)) return 1;
  NoteUnread(start);
  return Fail();
}

int ObjDefFields::Word(char* out) {
  out[0] = 0;
  if (Fails()) return 0;
  const size_t start = file_->Position();
  if (AtLineEnd(file_)) {
    NoteUnread(start);
    return Fail();
  }
  file_->PassOverWhiteSpace();
  if (!ReadUntil(file_, out, kScanWhiteSpace)) {
    NoteUnreadLine(file_->Where(start), "entry line too short");
    return Fail();
  }
  return 1;
}

int ObjDefFields::Quoted(char** out, int blankFirst) {
  *out = nullptr;
  if (Fails()) return 0;
  // A text that is not there is not looked for on the next keyword's line,
  // which the entry would then take for its own values.
  if (AtLineEnd(file_)) return Fail();
  if (blankFirst) {
    if (!file_->PassOver(" ")) return Fail();
  } else {
    file_->PassOverWhiteSpace();
  }
  if (file_->Peek() != '"') return Fail();
  file_->Get();
  char text[kObjDefWordSize];
  if (!ReadUntil(file_, text, "\"")) return Fail();  // "" reads as nothing
  file_->Get();  // the closing quote
  *out = AllocStringOrNull(text);
  return 1;
}

int ObjDefFields::LineWord(char* out, int blankOptional) {
  out[0] = 0;
  if (!file_) return 0;
  if (!file_->PassOver(" ") && !blankOptional) return 0;
  return ReadUntil(file_, out, " \n") > 0;
}

int ObjDefFields::ToSemicolon(char* out) {
  out[0] = 0;
  if (!file_) return 0;
  ReadUntil(file_, out, ";\n");
  if (file_->Peek() != ';') return 0;
  file_->Get();
  return 1;
}

// ---- The section loop ------------------------------------------------------------

namespace {

const ObjDefSection* const kSections[] = {&kCreatureSection, &kNPCSection, &kLocationSection, &kVehicleSection,
                                          &kItemSection};

const ObjDefSection* SectionFor(char kind) {
  for (const ObjDefSection* section : kSections)
    if (section->kind == kind) return section;
  return nullptr;
}

class SectionLoad {
 public:
  explicit SectionLoad(const ObjDefSection& section) : section_(section) {}
  ~SectionLoad() {
    for (void* entry : dropped_) section_.freeEntry(entry);
    if (list_) section_.freeList(list_.release());
  }
  SectionLoad(const SectionLoad&) = delete;
  SectionLoad& operator=(const SectionLoad&) = delete;

  int Init(int count) {
    list_ = std::make_unique<CVPList>();
    return list_->Init(count);
  }

  int Run(CDataFile& file) {
    while (const char* word = file.NextKeyword()) {
      if (strcmp(word, "END") == 0) break;
      ObjDefFields in(file.GetFile());
      if (word[0] == section_.kind && strcmp(word + 1, ":") == 0) {
        if (!Entry(in, file)) return 0;
      } else if (const ObjDefKeyword* keyword = Find(word)) {
        int result = keyword->read(in, state_);
        if (result == kObjDefFail) return 0;
        if (result == kObjDefNoTarget && keyword->endsLoadWithoutTarget) return 0;
      } else {
        file.NotePassedOver(word);
      }
      file.SkipLine();
    }
    return 1;
  }

  CVPList* Release() { return list_.release(); }

 private:
  const ObjDefKeyword* Find(const char* word) const {
    for (size_t i = 0; i < section_.keywordCount; ++i)
      if (strcmp(section_.keywords[i].word, word) == 0) return &section_.keywords[i];
    return nullptr;
  }

  // An entry out of range, or one replaced by a later entry of its ID, is
  // kept aside until the load ends: its keyword lines still go into it, and
  // the current power or offer may be one of its own.
  int Entry(ObjDefFields& in, const CDataFile& file) {
    uint16_t id = 0;
    void* entry = section_.readEntry(in, &id);
    if (!entry) return 0;
    if (id < 1 || id > list_->GetSize()) {
      TDPrintLine("ERROR (LoadCreateDefs): Could not load %s %d", section_.name, id);
      // An ID the entry line names (an ID that did not read is named already).
      if (id >= 1)
        NoteUnreadLine(file.Where(), std::to_string(id) + " is past the range of the list's IDs (" +
                                         std::to_string(list_->GetSize()) + ")");
      dropped_.push_back(entry);
    } else {
      if (void* old = list_->GetAt(id - 1)) dropped_.push_back(old);
      list_->Set(id, entry);
    }
    state_.entry = entry;
    return 1;
  }

  const ObjDefSection& section_;
  std::unique_ptr<CVPList> list_;
  std::vector<void*> dropped_;
  ObjDefState state_;
};

}  // namespace

int LoadCreateDefs(CVPList** out, char kind, int dataSet) {
  if (out) *out = nullptr;
  DebugMsg("Loading %c definitions", kind);
  const ObjDefSection* section = SectionFor(kind);
  if (!out || !section) return 0;
  std::string path = "DATA" + std::to_string(dataSet) + "\\objdefs.dat";
  CDataFile file;
  if (!file.Open(path.c_str())) {
    TDPrintLine("WARNING (loading defs %c): Could not open file: %s", kind, path.c_str());
    return 0;
  }
  const char header[] = {kind, 'L', 'I', 'S', 'T', ':', 0};
  int count = 0;
  if (!file.FindKeyword(header) || !file.ReadCount("LoadCreateDefs", header, kMaxIdListCount, &count)) return 0;
  SectionLoad load(*section);
  if (!load.Init(count) || !load.Run(file)) return 0;
  *out = load.Release();
  return 1;
}
