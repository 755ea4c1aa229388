#include "framework/files/read_notes.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <utility>
#include <vector>

#include "framework/files/data_file_readers.h"
#include "framework/files/text_cursor.h"
#include "framework/utilities/checked_numbers.h"

namespace {

int g_unreadLineNotes = 0;

}  // namespace

void NoteUnreadLine(const std::string& where, const std::string& what) {
  ++g_unreadLineNotes;
  fprintf(stderr, "tarquell: %s: %s\n", where.c_str(), what.c_str());
}

int UnreadLineNotes() { return g_unreadLineNotes; }

void NoteUnknownKeyword(const std::string& where, const char* keyword) {
  NoteUnreadLine(where, std::string(keyword ? keyword : "") + " passed over");
}

void NoteUnknownFirstWord(const std::string& where, const char* word) {
  if (!word || !word[0] || word[0] == '#' || std::strncmp(word, kDataFileHeader, std::strlen(word)) == 0) return;
  NoteUnknownKeyword(where, word);
}

void NoteUnknownWord(const std::string& where, const char* word, const char* field) {
  NoteUnreadLine(where, std::string(word ? word : "") + " is no " + (field ? field : "word of its field"));
}

void NotePastField(const std::string& where, int64_t value, const char* field) {
  NoteUnreadLine(where, std::to_string(value) + " is past the range of " + (field ? field : "its field"));
}

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// The word at text (blanks before it passed over), up to a blank or the line end.
std::string WordAt(const char* text) {
  while (IsBlank(*text)) ++text;
  const char* end = text;
  while (*end && !IsBlank(*end) && *end != '\n') ++end;
  return std::string(text, end);
}

}  // namespace

void NoteNumbersUnread(const std::string& where, const char* keyword, const char* values, int got, int wanted) {
  if (got >= wanted) return;
  const char* cursor = values ? values : "";
  for (int i = 0; i < got; ++i) {
    int64_t value = 0;
    if (!ParseBoundedNumber(cursor, INT64_MIN, INT64_MAX, &value, &cursor)) break;
  }
  const std::string word = WordAt(cursor);
  if (!word.empty()) {
    NoteUnreadLine(where, word + " is not a number");
    return;
  }
  NoteUnreadLine(where, std::string(keyword ? keyword : "") + " line too short: " + std::to_string(got) + " of " +
                            std::to_string(wanted) + " values");
}

void NoteNumberUnread(const std::string& where, const char* keyword, const char* here) {
  const std::string word = WordAt(here ? here : "");
  if (!word.empty())
    NoteUnreadLine(where, word + " is not a number");
  else
    NoteUnreadLine(where, std::string(keyword ? keyword : "") + " line too short");
}

namespace {

std::vector<const CReadingPlace*>& Places() {
  static std::vector<const CReadingPlace*> places;
  return places;
}

}  // namespace

CReadingPlace::CReadingPlace(std::function<std::string()> where) : where_(std::move(where)) {
  Places().push_back(this);
}

CReadingPlace::~CReadingPlace() {
  auto& places = Places();
  places.erase(std::remove(places.begin(), places.end(), this), places.end());
}

std::string CReadingPlace::Current() {
  const auto& places = Places();
  if (places.empty() || !places.back()->where_) return std::string();
  return places.back()->where_();
}

std::string SectionWhere(CTextCursor* file, const char* name) {
  if (!file || !name) return std::string();
  const size_t kept = file->Position();
  const std::string_view wanted(name);
  file->Rewind();
  std::string where;
  std::string_view text;
  for (size_t head = 0; (head = file->Position(), file->TakeLine(&text));) {
    if (text.substr(0, wanted.size()) == wanted && text.substr(wanted.size(), 1) == ":") {
      where = file->Where(head);
      break;
    }
  }
  file->Seek(kept);
  return where;
}

void NoteHere(const std::string& what) {
  const std::string where = CReadingPlace::Current();
  if (!where.empty()) NoteUnreadLine(where, what);
}

int ReadNumberNoted(CTextCursor* file, int64_t* value) {
  if (!file) return 0;
  const size_t start = file->Position();
  if (file->ReadNumber(value)) return 1;
  NoteNumberUnread(file->Where(start), "", file->Here() - (file->Position() - start));
  return 0;
}

void NoteScanStop(const char* keyword, const char* text, int got, int wanted) {
  const std::string where = CReadingPlace::Current();
  if (where.empty()) return;
  const char* cursor = text ? text : "";
  for (int i = 0; i < got; ++i) {
    int64_t value = 0;
    if (!ParseBoundedNumber(cursor, INT64_MIN, INT64_MAX, &value, &cursor)) break;
  }
  const std::string word = WordAt(cursor);
  int64_t number = 0;
  const char* end = nullptr;
  if (!word.empty() && ParseBoundedNumber(word.c_str(), INT64_MIN, INT64_MAX, &number, &end) && !*end) {
    NotePastField(where, number, "a code");
  } else if (!word.empty()) {
    NoteUnreadLine(where, word + " is not a number");
  } else if (got < wanted) {
    NoteUnreadLine(where, std::string(keyword ? keyword : "") + " line too short: " + std::to_string(got) + " of " +
                              std::to_string(wanted) + " values");
  }
}

void NotePastFieldHere(int64_t value) {
  const std::string where = CReadingPlace::Current();
  if (!where.empty()) NotePastField(where, value, nullptr);
}

void NoteUnknownWordHere(const char* word, const char* field) {
  const std::string where = CReadingPlace::Current();
  if (!where.empty()) NoteUnknownWord(where, word, field);
}

void NoteUnlessNumber(const char* word) {
  int64_t number = 0;
  const char* end = nullptr;
  const std::string whole = WordAt(word ? word : "");
  if (ParseBoundedNumber(whole.c_str(), INT64_MIN, INT64_MAX, &number, &end) && !*end) return;
  NoteHere((whole.empty() ? std::string("an empty value") : whole) + " is not a number");
}
