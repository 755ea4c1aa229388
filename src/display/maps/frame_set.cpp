// The frame-set half of <prefix>TILESET.dat: the FS: line sizes the set, each
// F: line loads a run of <prefix><id>.til frames, END stops.
#include <charconv>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <string_view>

#include "display/first_person/line_scan.h"
#include "display/maps/tile.h"
#include "framework/containers/array_set.h"
#include "framework/files/data_count.h"
#include "framework/files/data_file_readers.h"
#include "framework/files/image_array.h"
#include "framework/files/read_notes.h"
#include "framework/files/text_cursor.h"
#include "framework/text/text_console.h"
#include "framework/utilities/checked_numbers.h"
#include "framework/utilities/utilities.h"

int LoadFrameByID(CBArraySet* frames, uint16_t frameId, const char* directory, const char* prefix) {
  if (!frames) return 0;
  // "<directory>\<prefix><id>.til", put together without a format: a set
  // names hundreds of frames.
  char id[8];
  const std::to_chars_result written = std::to_chars(id, id + sizeof id, frameId);
  std::string name = directory ? directory : "";
  name += '\\';
  if (prefix) name += prefix;
  name.append(id, written.ptr);
  name += ".til";
  const char* path = name.c_str();
  CBArray frame;
  if (!frame.Load(path)) {
    TDPrintLine("ERROR (LoadFrameByID): Could not load %s", path);
    return 0;
  }
  int width, height, bytes, setWidth, setHeight, setBytes;
  frame.GetSize(&width, &height, &bytes);
  frames->GetSize(&setWidth, &setHeight, &setBytes);
  if (width != setWidth || height != setHeight || bytes != setBytes) {
    TDPrintLine("ERROR (LoadFrameByID): Frame %s is %d x %d x %d, the frame set's frames %d x %d x %d", path,
                width, height, bytes, setWidth, setHeight, setBytes);
    return 0;
  }
  return frames->AddArray(FitCode<int16_t>(frameId), &frame, 1);
}

namespace {

// F: first [last]: every frame from the first to the last ID.
int ReadFrameLine(CLineScan& scan, CBArraySet* frames, const char* directory, const char* prefix) {
  uint16_t first = 0;
  const CLineScan::Named named = scan.Name(&first);
  if (named == CLineScan::Named::kNone) {
    NoteScanStop("F:", scan.Rest(), 0, 1);
    return 1;
  }
  auto refuse = [](const char* text) {
    TDPrintLine("ERROR (ReadFrameSetFile): Invalid frame ID %s", text);
    NoteHere(std::string(text) + " is past the range of its field");
    return 1;
  };
  if (named == CLineScan::Named::kRefused) return refuse(scan.RefusedText());
  // An end below the first (or none readable) loads the first alone; an end
  // past every ID names nothing, and nothing of the range is loaded.
  int64_t last = first;
  char word[256];
  if (scan.Skip(" ") && scan.Take(" ", word, sizeof word)) {
    NoteUnlessNumber(word);
    if (ParseBoundedNumber(word, INT64_MIN, INT64_MAX, &last) && last > UINT16_MAX) return refuse(word);
  }
  for (int64_t id = first; id <= last; ++id) {
    DebugMsgNoNL(" %lld", static_cast<long long>(id));
    if (!LoadFrameByID(frames, static_cast<uint16_t>(id), directory, prefix)) return 0;  // narrow: a loop over fitted IDs
  }
  return 1;
}

}  // namespace

int ReadFrameSetFile(CTextCursor* file, CBArraySet** frames, const char* directory, const char* prefix) {
  char header[256];
  if (!file || !frames || !FindSection(file, "FS", header, sizeof header)) return 0;
  CLineScan scan(header);
  uint16_t unused;
  int width = 0, height = 0, bytes = 0, capacity = 0;
  const int got = !scan.UShort(&unused) ? 0 : !scan.Int(&width) ? 1 : !scan.Int(&height) ? 2 : !scan.Int(&bytes) ? 3
                                                                                           : 4 + scan.Int(&capacity);
  if (got < 5) {
    // Named at the head's own line: FindSection leaves the cursor at the start.
    size_t head = 0;
    std::string_view text;
    while ((head = file->Position(), file->TakeLine(&text)) && text.substr(0, 3) != "FS:") {
    }
    CReadingPlace place([&] { return file->Where(head); });
    NoteScanStop("FS:", header, got, 5);
    file->Rewind();
  }
  // Every drawing pass copies and blits 32-bit pixels.
  if (bytes != kPictureBytesPerPixel) {
    TDPrintLine("ERROR (ReadFrameSetFile): Frames must have %d bytes per pixel, not %d", kPictureBytesPerPixel,
                bytes);
    return 0;
  }

  // A frame's side is held to the one dimension cap before anything is made:
  // one line of 30000 x 30000 would ask for gigabytes at game start.
  if (width < 1 || height < 1 || width > kMaxDimension || height > kMaxDimension) {
    TDPrintLine("ERROR (ReadFrameSetFile): Frame size %d x %d outside 1-%d", width, height, kMaxDimension);
    return 0;
  }
  // Frames are filed under 16-bit IDs.
  // A count refused is named at the head line (looked up only then).
  CReadingPlace headPlace([file] { return SectionWhere(file, "FS"); });
  if (!CheckCountRange("ReadFrameSetFile", "FS:", capacity, 0, kMaxIdListCount)) return 0;
  std::unique_ptr<CBArraySet> set(new (std::nothrow) CBArraySet);
  if (!set || !set->Init(width, height, bytes, capacity, 0)) return 0;

  DebugMsgNoNL("DBG: Creating frames:");
  std::string line;
  int ok = 1;
  size_t start = 0;  // of the line being read, for the messages about it
  CReadingPlace place([&] { return file->Where(start); });
  while (ok && (start = file->Position(), file->ReadLine(&line))) {
    CLineScan words(line.c_str());
    char word[256];
    if (!words.Word(word, sizeof word)) continue;
    if (std::strcmp(word, "END") == 0) break;
    if (std::strcmp(word, "F:") == 0) ok = ReadFrameLine(words, set.get(), directory, prefix);
  }
  DebugNewLine();
  file->Rewind();
  if (!ok) return 0;
  *frames = set.release();
  return 1;
}

int LoadCreateFS(CBArraySet** frames, const char* directory, const char* prefix) {
  char path[1024];
  snprintf(path, sizeof path, "%s\\%sTILESET.dat", directory ? directory : "", prefix ? prefix : "");
  DebugMsg("Loading frameset: %s", path);
  CTextCursor file;
  if (!file.OpenText(path)) {
    DebugMsg("WARNING (LoadCreateFS): Could not open file: %s", path);
    return 0;
  }
  return ReadFrameSetFile(&file, frames, directory, prefix);
}

int LoadScenarioFS(CBArraySet** frames, int dataSet, const char* prefix) {
  char directory[32];
  snprintf(directory, sizeof directory, "DATA%d", dataSet);
  return LoadCreateFS(frames, directory, prefix);
}
