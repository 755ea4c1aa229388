// VFSET.dat: vector frame sets (FS:), frames (F:), their entity lines and the
// IC commands that edit the current image while it is read.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "display/first_person/line_scan.h"
#include "display/first_person/vframe.h"
#include "framework/utilities/checked_numbers.h"
#include "framework/utilities/colour_ops.h"
#include "framework/files/data_file.h"
#include "framework/files/read_notes.h"
#include "framework/files/image_array.h"
#include "framework/text/text_console.h"
#include "framework/containers/vpi_list.h"

namespace {

// The keyword of the line being read, for the messages about its values.
const char* g_keyword = "";

// A cell of the image's size holding the colour (blue, green, red, 0 first).
std::vector<unsigned char> CellFor(const CBArray& image, const unsigned char* colour) {
  // Stays 0 unless GetSize fills it in; the vector below then still holds one byte, so data()
  // always points at something.
  int bytesPerCell = 0;
  image.GetSize(nullptr, nullptr, &bytesPerCell);
  std::vector<unsigned char> cell(bytesPerCell > 0 ? bytesPerCell : 1, 0);
  // Copies at most four bytes: a 3-byte image gets blue, green and red, a 1-byte image only the
  // first byte, and in an 8-byte cell the last four stay 0.
  std::memcpy(cell.data(), colour, cell.size() < 4 ? cell.size() : 4);
  return cell;
}

// What one reading of a file has made and changed, so that a failure can
// give the caller back its set and frame as they were.
struct Reader {
  CDataFile* file;
  std::string directory;
  CVPIList* callerSet;
  VFrame* callerFrame;
  CVPIList* set;  // the current set and frame
  // Null after an FS: line until the next F: line, so an entity line in between is refused and the
  // whole reading fails.
  VFrame* frame;
  CBArray* image = nullptr;  // the current image and the frame holding it
  VFrame* imageFrame = nullptr;
  unsigned char icColour[4] = {0, 0, 0, 0};

  // Belongs to the reader until Run succeeds. Undo frees it, while a good reading hands it to the
  // caller as the result.
  CVPIList* ownSet = nullptr;  // made by an FS: line
  // The slot the next F: line fills. It is used only for ownSet; the caller's set picks its own
  // slot in AddNext.
  int ownCursor = 0;
  std::vector<int> callerFramePositions;  // entities put into the caller's frame
  // The frames of this reading that still sit in the caller's set. One that is pushed out again is
  // taken off the list before it is freed, so Undo never touches it a second time.
  std::vector<VFrame*> addedToCallerSet;
  // What Undo needs to put a frame back just as it was: its slot, its ID there and the frame
  // itself.
  struct Replaced {
    int slot;
    int16_t id;
    VFrame* frame;
  };
  std::vector<Replaced> replaced;  // the caller's frames that F: lines pushed out

  Reader(CDataFile* dataFile, const char* dir, CVPIList* givenSet, VFrame* givenFrame)
      : file(dataFile), directory(dir ? dir : ""), callerSet(givenSet), callerFrame(givenFrame), set(givenSet),
        frame(givenFrame) {}

  int Run();
  int AddEntity(uint16_t type, void* record);
  int NewSet(int capacity);
  int AddFrame(uint16_t id, VFrame* newFrame);
  // Freeing a frame frees the images it holds, so the current image is dropped first when it lives
  // in that frame. Otherwise a later IC line would draw into freed memory.
  void FreeFrame(VFrame* old) {
    if (imageFrame == old) image = nullptr, imageFrame = nullptr;
    FreeVFrame(old);
  }
  void Undo();
  void Finish();
};

// Takes ownership of the record in every case: the frame holds it on success, and it is freed here
// on failure. That is why the line readers can release() their pointer straight into this call. It
// also covers the case of no current frame, so most readers don't check for one themselves.
int Reader::AddEntity(uint16_t type, void* record) {
  int position = 0;
  if (!record || !frame || !frame->Add(&position, record, type)) {
    FreeVFRecord(type, record);
    return 0;
  }
  // Only additions to the caller's frame are written down. Frames made by this reading are freed
  // whole if it fails, and their entities with them.
  if (frame == callerFrame) callerFramePositions.push_back(position);
  return 1;
}

// Starts a new current set. A second FS: line in one file throws away the set the first one made,
// with its frames, so only the last set comes back to the caller. The caller's own set is left
// alone, and later F: lines no longer reach it.
int Reader::NewSet(int capacity) {
  CVPIList* made = NewVSet(capacity);
  // Tested before anything is freed, so a failure leaves the reader's state whole for Undo.
  if (!made) return 0;
  // A set read earlier in this file that nobody holds any more.
  FreeVFrameSet(ownSet);
  ownSet = set = made;
  ownCursor = 0;
  // The old frame and image may have just been freed with the previous set, so neither may stay
  // current.
  frame = nullptr;
  image = nullptr;
  imageFrame = nullptr;
  return 1;
}

// Stores the frame at the set's next position, after the last slot the first
// again; a frame pushed out of a slot is freed (the caller's only once the
// whole file has been read).
int Reader::AddFrame(uint16_t id, VFrame* newFrame) {
  // Also keeps the modulo below from dividing by zero.
  if (set->GetSize() == 0) return 0;
  if (set == ownSet) {
    int slot = ownCursor;
    auto* old = static_cast<VFrame*>(set->GetAt(slot));
    set->SetAt(slot, FitCode<int16_t>(id), newFrame);
    // With 3 slots the cursor runs 0, 1, 2, 0, so a fourth frame replaces the first one read.
    ownCursor = (slot + 1) % set->GetSize();
    // In a set of one slot this is the current frame itself. ReadFrame points the reader at the
    // new frame right after this call returns, before another line can use the old one.
    if (old) FreeFrame(old);
    return 1;
  }
  // AddNext doesn't report which slot it used or what was there, so the slots and IDs are written
  // down first and compared with the set afterwards.
  std::vector<void*> items(set->GetSize());
  std::vector<int16_t> ids(set->GetSize());
  for (int slot = 0; slot < set->GetSize(); ++slot) {
    items[slot] = set->GetAt(slot);
    ids[slot] = set->GetIDAt(slot);
  }
  if (!set->AddNext(FitCode<int16_t>(id), newFrame)) return 0;
  addedToCallerSet.push_back(newFrame);
  for (int slot = 0; slot < set->GetSize(); ++slot) {
    if (set->GetAt(slot) != newFrame) continue;
    auto* old = static_cast<VFrame*>(items[slot]);
    // The slot was empty, so nothing was pushed out and Undo only has to remove the new frame.
    if (!old) break;
    auto made = std::find(addedToCallerSet.begin(), addedToCallerSet.end(), old);
    if (made != addedToCallerSet.end()) {
      // Made by this reading and held by nobody else, so it can go at once. The caller's frame
      // that first stood in this slot, if there was one, is already in replaced.
      addedToCallerSet.erase(made);
      FreeFrame(old);
    } else {
      // Not freed yet: Undo must be able to put it back if a later line fails. Finish frees it
      // once the whole file is good.
      replaced.push_back({slot, ids[slot], old});
    }
    break;
  }
  return 1;
}

// Brings the caller's set and frame back after a failed reading. The entities added to the
// caller's frame go first, then the new frames leave the caller's set, and last the frames they
// pushed out return to their slots with their old IDs. The slots must be cleared before that last
// step, since both use the same ones.
void Reader::Undo() {
  if (callerFrame) {
    for (auto it = callerFramePositions.rbegin(); it != callerFramePositions.rend(); ++it) {
      // The type decides how the record is freed, so it is read before SetAt clears the position.
      FreeVFRecord(callerFrame->GetTypeAt(*it), callerFrame->GetAt(*it));
      callerFrame->SetAt(*it, nullptr, 0);
    }
  }
  if (callerSet) {
    for (VFrame* made : addedToCallerSet) {
      for (int slot = 0; slot < callerSet->GetSize(); ++slot) {
        if (callerSet->GetAt(slot) == made) {
          // Out of the set before it is freed below, so the set never holds a pointer to a freed
          // frame.
          callerSet->RemoveAt(slot);
          break;
        }
      }
      FreeVFrame(made);
    }
    for (auto it = replaced.rbegin(); it != replaced.rend(); ++it) callerSet->SetAt(it->slot, it->id, it->frame);
  }
  // Frees the frames read into it too. The caller then gets null instead of a half-read set.
  FreeVFrameSet(ownSet);
  ownSet = nullptr;
  set = nullptr;
}

// Called only after the whole file was read; from here on the reading can't be undone. The
// caller's frame is spared even when an F: line pushed it out of the set, because the caller still
// holds its pointer.
void Reader::Finish() {
  for (const Replaced& entry : replaced)
    if (entry.frame != callerFrame) FreeVFrame(entry.frame);
  replaced.clear();
}

// ---- Line readers: each gets the rest of its line ----

using LineReader = int (*)(Reader&, uint16_t type, const char* text);

// Gives null instead of throwing when memory runs out, so a reader can refuse its line and the
// failure goes through Undo.
template <typename T>
std::unique_ptr<T> Make() {
  return std::unique_ptr<T>(new (std::nothrow) T);
}

// The entity type comes from the keyword table and is passed through, so one reader can serve
// several keywords whose lines have the same form. All four numbers must be there.
int ReadBox(Reader& r, uint16_t type, const char* text) {
  int16_t x1, y1, x2, y2;
  if (ScanNoted(g_keyword, text, 4, AsCode(&x1), AsCode(&y1), AsCode(&x2), AsCode(&y2)) != 4) return 0;
  auto box = Make<CVFBox>();
  if (!box) return 0;
  box->Set(x1, y1, x2, y2);
  return r.AddEntity(type, box.release());
}

// Loads the picture named on the line, from the set's directory, into the current frame and makes
// it the current image, the one the IC lines after it edit.
int ReadImage(Reader& r, uint16_t type, const char* text) {
  // As long as the whole line and its terminator, so %s can't write past it whatever the name's
  // length. The name ends at the first white space.
  std::vector<char> name(std::strlen(text) + 1);
  if (std::sscanf(text, "%s", name.data()) != 1 || !r.frame) return 0;
  std::string path = r.directory + "\\" + name.data();
  auto image = Make<CBArray>();
  if (!image || !image->Load(path.c_str())) return 0;
  // Kept aside because release() empties the smart pointer. It becomes the current image only
  // after AddEntity has succeeded, since a failure there frees the image.
  CBArray* loaded = image.get();
  if (!r.AddEntity(type, image.release())) return 0;
  r.image = loaded;
  r.imageFrame = r.frame;
  return 1;
}

int ReadImageRef(Reader& r, uint16_t type, const char* text) {
  uint16_t frameId, position;
  if (ScanNoted(g_keyword, text, 2, AsName(&frameId), AsName(&position)) != 2) return 0;
  auto ref = Make<CVFImageRef>();
  if (!ref) return 0;
  ref->frameId = frameId;
  ref->position = position;
  return r.AddEntity(type, ref.release());
}

// The fourth number may be left out, and the mode is then 0; fewer than three numbers refuse the
// line.
int ReadHFillFVL(Reader& r, uint16_t type, const char* text) {
  int16_t x, y1, y2;
  uint8_t mode = 0;
  if (ScanNoted(g_keyword, text, 3, AsCode(&x), AsCode(&y1), AsCode(&y2), AsCode(&mode)) < 3) return 0;
  auto column = Make<CVFHLine>();
  if (!column) return 0;
  column->Set(x, y1, y2, mode);
  return r.AddEntity(type, column.release());
}

int ReadFrameRef(Reader& r, uint16_t type, const char* text) {
  uint16_t id;
  if (ScanNoted(g_keyword, text, 1, AsName(&id)) != 1) return 0;
  auto ref = std::unique_ptr<uint16_t>(new (std::nothrow) uint16_t(id));
  return ref && r.AddEntity(type, ref.release());
}

// Red, green and blue, each the low byte of its number; 1 when all three were read.
int ReadRgb(const char* text, uint8_t* red, uint8_t* green, uint8_t* blue) {
  // Read at 64 bits and only then cut to a byte, so 300 gives 44 and 256 gives 0. The outputs are
  // written only when all three numbers are there.
  int64_t values[3];
  if (ScanNoted(g_keyword, text, 3, &values[0], &values[1], &values[2]) != 3) return 0;
  *red = LowByte(values[0]);
  *green = LowByte(values[1]);
  *blue = LowByte(values[2]);
  return 1;
}

int ReadColor(Reader& r, uint16_t type, const char* text) {
  uint8_t red, green, blue;
  if (!ReadRgb(text, &red, &green, &blue)) return 0;
  auto colour = Make<CVFColor>();
  if (!colour) return 0;
  colour->Set(red, green, blue);
  return r.AddEntity(type, colour.release());
}

// Packs four switches into one byte; any number but 0 turns its switch on. The line "0 1 0 5"
// gives kVFRevY1 | kVFRevY2.
int ReadRev(Reader& r, uint16_t type, const char* text) {
  int32_t x1, y1, x2, y2;
  if (ScanNoted(g_keyword, text, 4, &x1, &y1, &x2, &y2) != 4) return 0;
  uint8_t flags = (x1 ? kVFRevX1 : 0) | (y1 ? kVFRevY1 : 0) | (x2 ? kVFRevX2 : 0) | (y2 ? kVFRevY2 : 0);
  auto record = std::unique_ptr<uint8_t>(new (std::nothrow) uint8_t(flags));
  return record && r.AddEntity(type, record.release());
}

int ReadScale(Reader& r, uint16_t type, const char* text) {
  float x, y;
  // Both factors are required, and any number is taken, zero and negative ones included.
  if (std::sscanf(text, "%f %f", &x, &y) != 2) return 0;
  auto scale = Make<CVFScale>();
  if (!scale) return 0;
  scale->x = x;
  scale->y = y;
  return r.AddEntity(type, scale.release());
}

int ReadOffset(Reader& r, uint16_t type, const char* text) {
  int16_t x, y;
  if (ScanNoted(g_keyword, text, 2, AsCode(&x), AsCode(&y)) != 2) return 0;
  auto offset = Make<CVFOffset>();
  if (!offset) return 0;
  offset->x = x;
  offset->y = y;
  return r.AddEntity(type, offset.release());
}

int ReadType(Reader& r, uint16_t type, const char* text) {
  int64_t value;
  if (ScanNoted(g_keyword, text, 1, &value) != 1) return 0;
  // The type is the low byte of its number.
  auto record = std::unique_ptr<uint8_t>(new (std::nothrow) uint8_t(LowByte(value)));
  return record && r.AddEntity(type, record.release());
}

// The entity is only its type, and what follows on the line is ignored. AddEntity refuses a null
// record, so a marker is passed in its place.
int ReadMarker(Reader& r, uint16_t type, const char*) { return r.AddEntity(type, VFMarker()); }

// The count on the line, then that many x, y pairs, which may run on over
// the following lines.
int ReadPixels(Reader& r, uint16_t type, const char*) {
  int count;
  // The count is checked before it is doubled below, so 2 * count stays within bounds and a wild
  // number in the file can't ask for a huge block.
  if (!r.frame || !r.file->ReadInt(&count) || count < 0 || count > kVFMaxPoints) return 0;
  auto points = Make<CVFPoints>();
  if (!points || !points->Init(2 * count)) return 0;
  for (int i = 0; i < 2 * count; ++i) {
    int value;
    // A file that ends or breaks off inside the list refuses the entity; the points read so far
    // are freed with the smart pointer.
    if (!r.file->ReadInt(&value)) return 0;
    // Values alternate: even places hold x, odd places y, so point n is at 2n and 2n + 1.
    points->GetValues()[i] = ClampShort(value);
  }
  return r.AddEntity(type, points.release());
}

// Four coordinates, then up to two options in either order, each followed by its value: "0 0 10 10
// -RT 1 -RAM 0.5" sets truncate to 1 and factor to 0.5. An option that is left out keeps the value
// a new CVFCLine starts with, and an unknown one fails the whole file.
int ReadCLine(Reader& r, uint16_t type, const char* text) {
  auto line = Make<CVFCLine>();
  if (!line || ScanNotedFrom(g_keyword, &text, 4, AsCode(&line->x1), AsCode(&line->y1), AsCode(&line->x2), AsCode(&line->y2)) != 4) return 0;
  // ScanNotedFrom has moved text past the four numbers, so the words start at the first option.
  CLineWords words(text);
  std::string option, value;
  for (int n = 0; n < 2 && words.Next(&option); ++n) {
    if (option == "-RT") {
      int64_t flag;
      if (!words.Next(&value) || ScanNoted(g_keyword, value.c_str(), 1, &flag) != 1) {
        TDPrintLine("ERROR (LoadCreateVFrameSet/CLINE/RT): Missing param");
        return 0;
      }
      line->truncate = LowByte(flag);
    } else if (option == "-RAM") {
      float factor;
      if (!words.Next(&value) || std::sscanf(value.c_str(), "%f", &factor) != 1) {
        TDPrintLine("ERROR (LoadCreateVFrameSet/CLINE/RAM): Missing param");
        return 0;
      }
      line->factor = factor;
    } else {
      TDPrintLine("ERROR (LoadCreateVFrameSet/CLINE): Invalid option: %s", option.c_str());
      return 0;
    }
  }
  return r.AddEntity(type, line.release());
}

// Works like ReadCLine, but -OFFSET takes two values and -FAST none. In "64 32 8 8 -OFFSET 2 4
// -FAST" the box is 64 by 32 with steps of 8, skipX is 2, skipY is 4 and the fast flag is set.
int ReadPatBox(Reader& r, uint16_t type, const char* text) {
  auto box = Make<CVFPatBox>();
  if (!box || ScanNotedFrom(g_keyword, &text, 4, AsAmount(&box->width), AsAmount(&box->height), AsAmount(&box->stepX), AsAmount(&box->stepY)) != 4) return 0;
  CLineWords words(text);
  std::string option, value;
  // Counts options, not words: the values of -OFFSET are taken inside the loop body and don't use
  // up a turn.
  for (int n = 0; n < 2 && words.Next(&option); ++n) {
    if (option == "-OFFSET") {
      if (!words.Next(&value) || ScanNoted(g_keyword, value.c_str(), 1, AsAmount(&box->skipX)) != 1) {
        TDPrintLine("ERROR (LoadCreateVFrameSet/PPATBOX/OFFSET): Missing param X");
        return 0;
      }
      if (!words.Next(&value) || ScanNoted(g_keyword, value.c_str(), 1, AsAmount(&box->skipY)) != 1) {
        TDPrintLine("ERROR (LoadCreateVFrameSet/PPATBOX/OFFSET): Missing param Y");
        return 0;
      }
    } else if (option == "-FAST") {
      box->flags |= kVFPatFast;
    } else {
      return 0;
    }
  }
  return r.AddEntity(type, box.release());
}

// ---- Sets and frames ----

int ReadFrameSet(Reader& r, uint16_t, const char* text) {
  int32_t capacity;
  if (ScanNoted(g_keyword, text, 1, &capacity) != 1) return 0;
  if (capacity < 0 || capacity > kVMaxCount) NotePastFieldHere(capacity);
  return r.NewSet(capacity);
}

// Makes an empty frame and stores it in the current set, which has to exist already, either given
// by the caller or made by an FS: line. Entity lines after it go into this frame until the next F:
// or FS: line.
int ReadFrame(Reader& r, uint16_t, const char* text) {
  uint16_t id;
  int32_t capacity;
  if (!r.set || ScanNoted(g_keyword, text, 2, AsName(&id), &capacity) != 2) return 0;
  if (capacity < 0 || capacity > kVMaxCount) return 0;
  auto* frame = new (std::nothrow) VFrame;
  if (!frame || !frame->Init(capacity) || !r.AddFrame(id, frame)) {
    // Reached only while no set holds the frame and no entity has been added, so a plain delete is
    // enough.
    delete frame;
    return 0;
  }
  r.frame = frame;
  return 1;
}

// ---- Edits of the current image ----

int Report(int result, const char* message) {
  // Adds a message and passes the result on unchanged; a failed image edit therefore still fails
  // the whole reading.
  if (!result) TDPrintLine("%s", message);
  return result;
}

// Copies part of another picture file into the current image. The line holds the file name and
// then six numbers, handed to CopyRect in the order they are written. The source picture lives
// only for this call.
int CopyImageRect(Reader& r, const char* text) {
  std::vector<char> name(std::strlen(text) + 1);
  uint16_t x, y, x1, y1, x2, y2;
  int used = 0;
  // %n stores how many characters the name took and isn't counted in sscanf's result, hence the
  // test against 1. The numbers are then scanned from just behind the name.
  if (!r.frame || !r.image || std::sscanf(text, "%s%n", name.data(), &used) != 1 ||
      ScanNoted(g_keyword, text + used, 6, AsCode(&x), AsCode(&y), AsCode(&x1), AsCode(&y1), AsCode(&x2), AsCode(&y2)) != 6)
    return 0;
  std::string path = r.directory + "\\" + name.data();
  CBArray source;
  return source.Load(path.c_str()) && r.image->CopyRect(source, x, y, x1, y1, x2, y2);
}

int ReadICCopyImage(Reader& r, uint16_t, const char* text) {
  return Report(CopyImageRect(r, text), "ERROR (ICCOPYIMAGE): Failed");
}

// ICIMAGEBOX, ICIMAGELINE and ICIMAGEVFILL: four corners on the current image.
int ImageShape(Reader& r, const char* text, int (*draw)(CBArray&, const unsigned char*, int, int, int, int)) {
  uint16_t x1, y1, x2, y2;
  if (!r.frame || !r.image || ScanNoted(g_keyword, text, 4, AsCode(&x1), AsCode(&y1), AsCode(&x2), AsCode(&y2)) != 4) return 0;
  std::vector<unsigned char> cell = CellFor(*r.image, r.icColour);
  return draw(*r.image, cell.data(), x1, y1, x2, y2);
}

int ReadICImageBox(Reader& r, uint16_t, const char* text) {
  auto draw = [](CBArray& image, const unsigned char* cell, int x1, int y1, int x2, int y2) {
    return image.FillRect(cell, x1, y1, x2, y2);
  };
  return Report(ImageShape(r, text, draw), "ERROR (ICIMAGEBOX): Failed");
}

int ReadICImageLine(Reader& r, uint16_t, const char* text) {
  auto draw = [](CBArray& image, const unsigned char* cell, int x1, int y1, int x2, int y2) {
    return image.DrawLine(cell, x1, y1, x2, y2);
  };
  return Report(ImageShape(r, text, draw), "ERROR (ICIMAGELINE): Failed");
}

int ReadICImageVFill(Reader& r, uint16_t, const char* text) {
  auto draw = [](CBArray& image, const unsigned char* cell, int x1, int y1, int x2, int y2) {
    // The same cell serves for both colour arguments, as the line names no second colour.
    return image.LineFillVertical(cell, cell, x1, y1, x2, y2, 0, 0);
  };
  return Report(ImageShape(r, text, draw), "ERROR (ICIMAGEVFILL): Failed");
}

// The colour holds for all IC lines that follow, across frames and sets, until the next ICCOLOR.
// Before the first one it is all zero.
int ReadICColor(Reader& r, uint16_t, const char* text) {
  uint8_t red, green, blue;
  if (!ReadRgb(text, &red, &green, &blue)) return 0;
  MakeRGBCell(r.icColour, red, green, blue);
  return 1;
}

// The colour on the line is the one to be replaced; the one last set by ICCOLOR takes its place.
// After "ICCOLOR 255 0 0", the line "ICREPIMAGECOLOR 0 0 0" turns black cells red.
int ReplaceImageColour(Reader& r, const char* text) {
  uint8_t red, green, blue;
  if (!r.image || !ReadRgb(text, &red, &green, &blue)) return 0;
  unsigned char from[4];
  MakeRGBCell(from, red, green, blue);
  std::vector<unsigned char> oldCell = CellFor(*r.image, from), newCell = CellFor(*r.image, r.icColour);
  return r.image->ReplaceCell(oldCell.data(), newCell.data());
}

int ReadICRepImageColor(Reader& r, uint16_t, const char* text) {
  return Report(ReplaceImageColour(r, text), "ERROR (ICREPIMAGECOLOR): Failed");
}

// Adds a copy of an image from another frame of the current set to the current frame. Unlike
// IMAGEREF, which only stores a frame ID and a position, this gives the frame an image of its own,
// so the IC lines that follow change the copy and leave the source as it was.
int ReadImageRefCopy(Reader& r, uint16_t, const char* text) {
  uint16_t frameId;
  int16_t n;
  if (!r.frame || ScanNoted(g_keyword, text, 2, AsName(&frameId), AsName(&n)) != 2) return 0;
  // Finds only frames already in the set, so the source frame has to come earlier in the file or
  // be in the set the caller gave.
  VFrame* frame = FindVFrame(r.set, frameId);
  if (!frame) {
    TDPrintLine("ERROR (IMAGEREFCOPY): Could not get frame %d", frameId);
    return 0;
  }
  CBArray* source = GetVFImage(frame, n);
  if (!source) {
    TDPrintLine("ERROR (IMAGEREFCOPY): Could not get image %d", n);
    return 0;
  }
  auto image = Make<CBArray>();
  if (!image) {
    TDPrintLine("ERROR (IMAGEREFCOPY): Could not create new image object");
    return 0;
  }
  if (!image->CopyFrom(*source)) {
    TDPrintLine("ERROR (IMAGEREFCOPY): Could not init new image by copy");
    return 0;
  }
  CBArray* copy = image.get();
  // The keyword's table entry has type 0, so the type of the new entity is named here.
  if (!r.AddEntity(kVFImage, image.release())) {
    TDPrintLine("ERROR (IMAGEREFCOPY): Could not create add new image to frame");
    return 0;
  }
  r.image = copy;
  r.imageFrame = r.frame;
  return 1;
}

// Ties a word in the file to its reader. Rows with type 0 change the reader's state or the current
// image, and their readers ignore the type.
struct Keyword {
  const char* word;
  uint16_t type;  // the entity made, 0 for none
  LineReader read;
};

// The entity rows come from vframe_entity_list.h, with the macro picking the constant, word and
// reader out of each entry. An entity added to that list can be read here once its reader is
// declared above this table.
constexpr Keyword kKeywords[] = {
    {"FS:", 0, ReadFrameSet},
    {"F:", 0, ReadFrame},
#define TQ_VF_ENTITY(constant, code, word, record, read, draw) {word, kVF##constant, read},
#include "display/first_person/vframe_entity_list.h"
#undef TQ_VF_ENTITY
    {"ICCOPYIMAGE", 0, ReadICCopyImage},
    {"ICIMAGEBOX", 0, ReadICImageBox},
    {"ICIMAGELINE", 0, ReadICImageLine},
    {"ICIMAGEVFILL", 0, ReadICImageVFill},
    {"ICCOLOR", 0, ReadICColor},
    {"ICREPIMAGECOLOR", 0, ReadICRepImageColor},
    {"IMAGEREFCOPY", 0, ReadImageRefCopy},
};

// Words must match exactly, upper and lower case included. Null means the word is no keyword.
const Keyword* FindEntry(const char* word) {
  for (const Keyword& keyword : kKeywords)
    if (std::strcmp(keyword.word, word) == 0) return &keyword;
  return nullptr;
}

// Reads keyword by keyword until the file has no more, and stops with 0 at the first line a reader
// refuses. Nothing is put back here; the caller has to follow a 0 with Undo and a 1 with Finish.
int Reader::Run() {
  // A frame is runs of one keyword (a wall's hundreds of LINEs): the last
  // one found is tried before the table.
  const Keyword* last = nullptr;
  while (const char* word = file->NextKeyword()) {
    const Keyword* keyword = last && std::strcmp(last->word, word) == 0 ? last : FindEntry(word);
    // An unknown word leaves last as it was, so a run of one keyword goes on after it without a
    // new search.
    if (keyword) last = keyword;
    if (keyword) {
      // PIXELS reads its values from the file itself.
      const char* text = "";
      if (keyword->read != ReadPixels) {
        const char* line = file->ReadLine();
        if (line) text = line;
      }
      // Must be set before the reader runs, since the readers pass it on with their notes. It
      // points at a literal in the table and so outlives the line.
      g_keyword = keyword->word;
      // Compared again after a failure: if the reader has already noted what was wrong with a
      // value, the general note below is left out and the line isn't reported twice.
      const int named = UnreadLineNotes();
      if (!keyword->read(*this, keyword->type, text)) {
        // The set is refused whole; the line that refused it is named.
        if (UnreadLineNotes() == named) NoteHere(std::string(keyword->word) + " " + text + ": past the frame set's limits");
        return 0;
      }
    } else {
      // An unknown word is noted and passed over; it doesn't fail the file.
      file->NotePassedOver(word);
    }
    file->SkipLine();
  }
  return 1;
}

}  // namespace

// Reads the file into the given set and frame, either of which may be null, or into a new set when
// the file has an FS: line. Returns the set that was current at the end: the caller's own, or a
// new one that the caller then owns. Null after a refused line means the given set and frame have
// been put back as they were.
CVPIList* LoadCreateVFrameSet(const char* directory, const char* fileName, CVPIList* set, VFrame* frame) {
  std::string path = std::string(directory ? directory : "") + "\\" + (fileName ? fileName : "");
  CDataFile file;
  // Nothing has been touched yet, so there is nothing to undo.
  if (!file.Open(path.c_str())) return nullptr;
  Reader reader(&file, directory, set, frame);
  if (!reader.Run()) {
    reader.Undo();
    TDPrintLine("ERROR (LoadCreateVFrameSet): Failed");
    return nullptr;
  }
  reader.Finish();
  return reader.set;
}
