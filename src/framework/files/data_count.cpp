#include "framework/files/data_count.h"

#include <cstdio>
#include <string>

#include "framework/files/read_notes.h"
#include "framework/files/text_cursor.h"
#include "framework/text/text_console.h"

namespace {

constexpr const char* kRefusal = "ERROR (%s): %s count %lld is above the limit of %lld";
constexpr const char* kOutOfRange = "ERROR (%s): %s count %lld is out of range";

// Readers cut a count to an int after this check: one below an int's range
// would wrap into a positive size, so it is refused here with the large ones.
constexpr long long kLowestCount = -2147483647LL - 1;

}  // namespace

int CheckCountLimit(const char* reader, const char* keyword, long long count, long long limit) {
  if (count >= kLowestCount && count <= limit) return 1;
  if (count < kLowestCount)
    TDPrintLine(kOutOfRange, reader ? reader : "", keyword ? keyword : "", count);
  else
    TDPrintLine(kRefusal, reader ? reader : "", keyword ? keyword : "", count, limit);
  // The console's refusal names no file: the line the count stands on is
  // named where a reader stands.
  NoteHere(std::to_string(count) + " is past the range of " + (keyword ? keyword : "the count") + " (at most " +
           std::to_string(limit) + ")");
  return 0;
}

int CheckCountRange(const char* reader, const char* keyword, long long count, long long low, long long limit) {
  // Below an int's range it is refused as out of range, as CheckCountLimit does.
  if (count >= low || count < kLowestCount) return CheckCountLimit(reader, keyword, count, limit);
  TDPrintLine("ERROR (%s): %s count %lld is below %lld", reader ? reader : "", keyword ? keyword : "", count, low);
  NoteHere(std::to_string(count) + " is past the range of " + (keyword ? keyword : "the count") + " (at least " +
           std::to_string(low) + ")");
  return 0;
}

int CheckCountLimitInto(const char* reader, const char* keyword, long long count, long long limit, char* out,
                        int outSize) {
  if (count >= kLowestCount && count <= limit) return 1;
  if (out && outSize > 0) {
    if (count < kLowestCount)
      snprintf(out, static_cast<size_t>(outSize), kOutOfRange, reader ? reader : "", keyword ? keyword : "", count);
    else
      snprintf(out, static_cast<size_t>(outSize), kRefusal, reader ? reader : "", keyword ? keyword : "", count,
               limit);
  }
  return 0;
}

int ReadCountLimited(CTextCursor* file, const char* reader, const char* keyword, int limit, int* out) {
  int64_t read = 0;
  if (!file) return 0;
  const size_t start = file->Position();
  if (!file->ReadNumber(&read)) {
    // A word where the count stands, or the line's end, is named where it is.
    NoteNumberUnread(file->Where(start), keyword, file->Here() - (file->Position() - start));
    return 0;
  }
  const long long count = read;
  const int named = UnreadLineNotes();
  // A count sizes a list: one below 0 is none, named as one above the limit is.
  if (!CheckCountRange(reader, keyword, count, 0, limit)) {
    // The console's refusal names no file: standard error names its place.
    if (UnreadLineNotes() == named) NotePastField(file->Where(), read, keyword);
    return 0;
  }
  if (out) *out = static_cast<int>(count);
  return 1;
}
