/*
 * Turns a CPartyDat into the lines of party.dat and back without touching the characters
 * themselves. Writing walks the slots in order and stops at the first failed print. Reading needs
 * the list count first; after it the PC: and ACTIVE lines are taken in file order until no keyword
 * is left, so an ACTIVE line belongs to the PC: line before it. Slot numbers are not compared with
 * the count here.
 */
#include "world/party/party_dat.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "framework/containers/vp_list.h"
#include "framework/files/data_count.h"
#include "framework/files/data_file.h"
#include "framework/text/text_console.h"

namespace {

// The slot number at the start of a PC: line's rest, blanks before it
// passed over. 0 when no number stands there.
int ParseSlot(const char* text, int* slot) {
  while (*text == ' ' || *text == '\t') ++text;
  const char* digits = text + (*text == '+' || *text == '-');
  if (!isdigit(static_cast<unsigned char>(*digits))) return 0;  // narrow: a character of a text
  // strtoll stops at its own limits and the clamp then brings the value into the int range, so
  // 99999999999 becomes INT_MAX.
  const long long value = std::strtoll(text, nullptr, 10);
  *slot = static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
  return 1;
}

int ReadSize(CDataFile* reader, int* size) {
  // The list serves only for its slot count and goes away with this function.
  CVPList sized;
  if (!reader->ReadVPListIntoChecked(&sized, "LoadParty")) {
    TDPrintLine("ERROR (LoadParty): Failed to get list");
    return 0;
  }
  if (!CheckCountLimit("LoadParty", "LIST:", sized.GetSize(), kMaxPartySlots)) {
    TDPrintLine("ERROR (LoadParty): Failed to get list");
    return 0;
  }
  *size = sized.GetSize();
  return 1;
}

}  // namespace

int WritePartyDat(FILE* file, const CPartyDat& dat) {
  if (!file) return 0;
  int ok = fprintf(file, "%s\n\nLIST: %d\n", kDataFileHeader, dat.size) > 0;
  for (size_t index = 0; ok && index < dat.slots.size(); ++index) {
    ok = fprintf(file, "PC: %d\n", dat.slots[index]) > 0;
    if (ok && static_cast<int>(index) == dat.activeIndex) ok = fputs("ACTIVE\n", file) >= 0;
  }
  return ok;
}

int ReadPartyDat(CDataFile* reader, CPartyDat* dat) {
  if (!reader || !dat) return 0;
  *dat = CPartyDat();
  if (!ReadSize(reader, &dat->size)) return 0;
  reader->SkipLine();
  while (const char* keyword = reader->NextKeyword()) {
    if (strcmp(keyword, "PC:") == 0) {
      const char* rest = reader->ReadLine();
      if (!rest) {
        TDPrintLine("ERROR (LoadParty PC): Could not read line");
        return 0;
      }
      int slot = 0;
      if (!ParseSlot(rest, &slot)) {
        TDPrintLine("ERROR (LoadParty PC): Argument underrun");
        return 0;
      }
      dat->slots.push_back(slot);
    } else if (strcmp(keyword, "ACTIVE") == 0) {
      // The index of the PC: line read last: 2 after three of them, -1 before the first. A later
      // ACTIVE line replaces an earlier one.
      dat->activeIndex = static_cast<int>(dat->slots.size()) - 1;
    } else {
      reader->NotePassedOver(keyword);
    }
    reader->SkipLine();
  }
  return 1;
}
