// VConfig.dat: the first-person display's background, image size, placement
// of the depths and number of rows.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "display/first_person/first_person_display.h"
#include "framework/files/data_file.h"
#include "framework/files/read_notes.h"
#include "framework/text/text_console.h"
#include "framework/utilities/checked_numbers.h"

namespace {

// The keyword of the line being read, for the messages about its values.
const char* g_keyword = "";

using LineReader = int (*)(CMVDisplay*, const char* text);

// Takes three forms: NONE, FRAME or TILE followed by an ID, or a bare ID, which counts as FRAME.
// An empty line gives no word and fails.
int ReadBorder(CMVDisplay* display, const char* text) {
  // As long as the whole text plus its terminator, so the unbounded %s below cannot overrun it.
  std::vector<char> word(std::strlen(text) + 1);
  if (std::sscanf(text, "%s", word.data()) != 1) return 0;
  uint16_t id = 0;
  uint8_t mode = kVBorderFrame;
  if (std::strcmp(word.data(), "NONE") == 0) {
    display->SetBorder(kVBorderNone, 0);
    return 1;
  }
  if (std::strcmp(word.data(), "FRAME") == 0 || std::strcmp(word.data(), "TILE") == 0) {
    int used = 0;
    // %n gives the characters used up to the end of the first word, leading blanks included: for "
    // TILE 12" used is 5 and the ID is read from " 12".
    std::sscanf(text, "%*s%n", &used);
    if (ScanNoted(g_keyword, text + used, 1, AsName(&id)) != 1) return 0;
    if (word[0] == 'T') mode = kVBorderTile;
  } else if (ScanNoted(g_keyword, text, 1, AsName(&id)) != 1) {
    return 0;
  }
  // ID 0 means no border whatever the mode word, so "TILE 0" ends up the same as NONE.
  display->SetBorder(id == 0 ? kVBorderNone : mode, id);
  return 1;
}

// A value that read but is past what its setter takes is named as it stands.
int NamedUnlessSet(int set, const char* text, const char* field) {
  // Passes the setter's result through, so it can end an && chain; the note is an extra. The text
  // "0 200" for a size gives "0 200 is past the range of an image size".
  if (!set) {
    std::string values = text ? text : "";
    while (!values.empty() && (values.back() == ' ' || values.back() == '\r')) values.pop_back();
    values.erase(0, values.find_first_not_of(' '));
    NoteHere(values + " is past the range of " + field);
  }
  return set;
}

int ReadPair(const char* text, int32_t* a, int32_t* b) { return ScanNoted(g_keyword, text, 2, a, b) == 2; }

int ReadSize(CMVDisplay* display, const char* text) {
  int32_t width, height;
  // The && order matters: width and height are unset until ReadPair has read both.
  return ReadPair(text, &width, &height) &&
         NamedUnlessSet(display->SetImageSize(width, height), text, "an image size");
}

// Placements past any image are lowered to the cap, so that the depth
// positions stay small numbers.
int CapPlacement(int value) { return value > kMaxViewPlacement ? kMaxViewPlacement : value; }

int ReadROffset(CMVDisplay* display, const char* text) {
  int32_t x, y;
  // Only the upper end is capped; a negative value goes through unchanged and SetROffset refuses
  // it, which fails the load.
  return ReadPair(text, &x, &y) && display->SetROffset(CapPlacement(x), CapPlacement(y));
}

int ReadSide(CMVDisplay* display, const char* text) {
  int32_t x, y;
  return ReadPair(text, &x, &y) && display->SetSide(CapPlacement(x), CapPlacement(y));
}

int ReadRows(CMVDisplay* display, const char* text) {
  int32_t rows;
  return ScanNoted(g_keyword, text, 1, &rows) == 1 && NamedUnlessSet(display->SetRows(rows), text, "the rows");
}

struct Keyword {
  const char* word;
  LineReader read;
};
constexpr Keyword kKeywords[] = {
    {"BORDER:", ReadBorder}, {"SIZE:", ReadSize}, {"ROFFSET:", ReadROffset},
    {"SIDE:", ReadSide},     {"ROWS:", ReadRows},
};

}  // namespace

// Each line is applied to the display as it is read, so a failure partway leaves the earlier lines
// in force. SetArea has to run afterwards for a new size or row count to take effect.
int LoadCVMDisplayConfig(CMVDisplay* display, int dataSet) {
  if (!display || dataSet == 0) {
    TDPrintLine("ERROR (LoadCVMDisplayConfig): Failed");
    return 0;
  }
  std::string path = "DATA" + std::to_string(dataSet) + "\\VConfig.dat";
  CDataFile file;
  if (!file.Open(path.c_str())) return 0;
  while (const char* word = file.NextKeyword()) {
    int known = 0;
    for (const Keyword& keyword : kKeywords) {
      // The match is exact, with the colon and upper case.
      if (std::strcmp(keyword.word, word) != 0) continue;
      known = 1;
      const char* line = file.ReadLine();
      // Set before the reader runs, because the readers pass it to ScanNoted. It points at the
      // table's literal, which outlives the word taken from the file.
      g_keyword = keyword.word;
      if (!keyword.read(display, line ? line : "")) {
        TDPrintLine("ERROR (LoadCVMDisplayConfig): Failed");
        return 0;
      }
      break;
    }
    // An unknown keyword is noted and does not fail the load.
    if (!known) file.NotePassedOver(word);
    file.SkipLine();
  }
  return 1;
}
