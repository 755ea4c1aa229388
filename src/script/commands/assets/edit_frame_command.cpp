// EditFrame: one frame of the overhead frame set changed in place by a list
// of edit options, applied in the order written. Script coordinates count
// rows from the top; the frame's cell array keeps its first row at the
// bottom, so script cell (x, y) is array cell (x, H - 1 - y).
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "framework/containers/array_set.h"
#include "framework/files/image_array.h"
#include "framework/utilities/checked_numbers.h"
#include "framework/utilities/colour_ops.h"
#include "script/commands/assets/frame_command_support.h"
#include "script/commands/assets/frame_tile_sound_commands.h"
#include "script/dispatch/script_call.h"
#include "script/dispatch/script_options.h"
#include "script/engine/script_engine.h"

namespace {

// One run of the command: the frame worked on and the two colours that
// live as long as the run, both black at its start.
struct FrameEdit {
  FrameEdit(CScriptCall& call_, CBArraySet* frames_, uint16_t id_) : call(call_), frames(frames_), id(id_) {}

  CScriptCall& call;
  CBArraySet* frames;
  uint16_t id;
  CBArray frame;  // lent by the set: every change is at once the set's own
  int width = 0, height = 0, bytes = 0;
  std::vector<unsigned char> colour;
  std::vector<unsigned char> transparent;

  int Row(int y) const { return height - 1 - y; }
  // A cell value of the frame's width from red, green and blue (low 8 bits each).
  std::vector<unsigned char> Cell(int index) const {
    unsigned char rgb[4] = {};
    MakeRGBCell(rgb, call.Byte(index), call.Byte(index + 1), call.Byte(index + 2));
    std::vector<unsigned char> cell(static_cast<size_t>(bytes), 0);
    std::memcpy(cell.data(), rgb, cell.size() < sizeof rgb ? cell.size() : sizeof rgb);
    return cell;
  }
};

// The first character picks the lettered modes; anything else is the number.
int MirrorMode(const char* text) {
  switch (text[0]) {
    case 'V': return 2;
    case 'R': return 3;
    case 'H': return 4;
    case 'L': return 5;
    case 'F': return 6;
    default: return ReadScriptNumber(text);
  }
}

int EditMirror(FrameEdit& edit, CScriptOption& option) {
  const int mode = MirrorMode(option.Text(0));
  // The turns and the diagonal mirrors swap rows and columns: the frame
  // must be square for them (CBArray::Mirror refuses any other).
  if (!edit.frame.Mirror(mode)) return edit.call.FailOption(option.word, "Could not rescan for frame %d", edit.id);
  return kOptionNext;
}

// The source rectangle's cells, cut to the source frame and to this one on
// every side, so that a corner or a destination outside either is never
// read or written.
int EditCopySection(FrameEdit& edit, CScriptOption& option) {
  CScriptCall& call = edit.call;
  uint16_t sourceID = 0;
  if (!option.Name(0, &sourceID, "ID")) return kOptionFailed;
  const int dx = option.Int(1), dy = option.Int(2);
  const int x1 = option.Int(3), y1 = option.Int(4), x2 = option.Int(5), y2 = option.Int(6);
  int slot = 0;
  if (!edit.frames->FindId(FitCode<int16_t>(sourceID), &slot))
    return call.FailOption(option.word, "Could not find frame %d", sourceID);
  CBArray source;
  if (!edit.frames->GetArrayAt(slot, &source)) return call.FailOption(option.word, "Could not get frame %d", sourceID);
  int width = 0, height = 0, bytes = 0;
  source.GetSize(&width, &height, &bytes);
  if (bytes != edit.bytes) return call.FailOption(option.word, "Could not copy into frame %d", edit.id);
  // The source may be this frame: its cells are read as they were before the copy.
  const std::vector<unsigned char> before(source.GetBuffer(), source.GetBuffer() + source.ByteSize());
  // The rectangle is clipped before the loop (in 64 bits: corners may lie
  // anywhere in 32), so the loop visits only cells inside both frames.
  const int64_t left = std::min(x1, x2), top = std::min(y1, y2);
  const int64_t right = std::max(x1, x2), bottom = std::max(y1, y2);
  const int64_t firstColumn = std::max({int64_t{0}, -left, -int64_t{dx}});
  const int64_t lastColumn = std::min({right - left, width - 1 - left, edit.width - 1 - int64_t{dx}});
  const int64_t firstRow = std::max({int64_t{0}, -top, -int64_t{dy}});
  const int64_t lastRow = std::min({bottom - top, height - 1 - top, edit.height - 1 - int64_t{dy}});
  const size_t cellBytes = static_cast<size_t>(bytes);
  for (int64_t row = firstRow; row <= lastRow; ++row)
    for (int64_t column = firstColumn; column <= lastColumn; ++column) {
      const int sx = static_cast<int>(left + column), sy = static_cast<int>(top + row);
      const int tx = static_cast<int>(dx + column), ty = static_cast<int>(dy + row);
      const size_t from = cellBytes * (static_cast<size_t>(sx) + static_cast<size_t>(height - 1 - sy) * width);
      edit.frame.SetCell(before.data() + from, tx, edit.Row(ty));
    }
  return kOptionNext;
}

int EditTransparentColour(FrameEdit& edit, CScriptOption& option) {
  edit.transparent = edit.Cell(option.At(0));
  return kOptionNext;
}

int EditColour(FrameEdit& edit, CScriptOption& option) {
  edit.colour = edit.Cell(option.At(0));
  return kOptionNext;
}

int EditTransparentCopy(FrameEdit& edit, CScriptOption& option) {
  uint16_t sourceID = 0;
  if (!FrameIDArg(edit.call, option.At(0), &sourceID)) return kOptionFailed;
  const void* source = edit.frames->Get(FitCode<int16_t>(sourceID));
  if (!source) return edit.call.FailOption(option.word, "Could not find frame %d", sourceID);
  if (!edit.frame.CopyOpaque(source, edit.transparent.data()))
    return edit.call.FailOption(option.word, "Could not copy into frame %d", edit.id);
  return kOptionNext;
}

int EditCopyColour(FrameEdit& edit, CScriptOption& option) {
  CScriptCall& call = edit.call;
  uint16_t sourceID = 0;
  if (!option.Name(0, &sourceID, "ID")) return kOptionFailed;
  const int x = option.Int(1), row = edit.Row(option.Int(2));
  int slot = 0;
  if (!edit.frames->FindId(FitCode<int16_t>(sourceID), &slot))
    return call.FailOption(option.word, "Could not find frame %d", sourceID);
  CBArray source;
  if (!edit.frames->GetArrayAt(slot, &source)) return call.FailOption(option.word, "Could not get frame %d", sourceID);
  if (!source.GetCell(edit.colour.data(), x, row))
    return call.FailOption(option.word, "Could not get pixel %d %d from frame %d", x, row, sourceID);
  return kOptionNext;
}

// Pairs until the next option or the statement's end; each is set as read.
// The row asks for one pair's room; the pairs read are what the option takes.
int EditPixels(FrameEdit& edit, CScriptOption& option) {
  CScriptCall& call = edit.call;
  int index = option.index;
  while (index + 1 < call.Count() && !IsScriptOptionWord(call.Arg(index + 1))) {
    const int x = call.Int(++index);
    if (index + 1 >= call.Count() || IsScriptOptionWord(call.Arg(index + 1)))
      return call.FailOption(option.word, "Uneven number of args");
    const int row = edit.Row(call.Int(++index));
    if (!edit.frame.SetCell(edit.colour.data(), x, row))
      return call.FailOption(option.word, "Could not set pixel for frame %d at %d %d", edit.id, x, row);
  }
  option.extra = index - option.At(1);
  return kOptionNext;
}

int EditReplaceColour(FrameEdit& edit, CScriptOption& option) {
  const std::vector<unsigned char> old = edit.Cell(option.At(0));
  if (!edit.frame.ReplaceCell(old.data(), edit.colour.data()))
    return edit.call.FailOption(option.word, "Could not replace color %d %d %d for frame %d", option.Byte(0),
                                option.Byte(1), option.Byte(2), edit.id);
  return kOptionNext;
}

int EditCopy(FrameEdit& edit, CScriptOption& option) {
  uint16_t sourceID = 0;
  if (!option.Name(0, &sourceID, "ID")) return kOptionFailed;
  const void* source = edit.frames->Get(FitCode<int16_t>(sourceID));
  if (!source) return edit.call.FailOption(option.word, "Could not find frame %d", sourceID);
  if (source != edit.frame.GetBuffer() && !edit.frame.CopyFromBytes(source))
    return edit.call.FailOption(option.word, "Could not copy into frame %d", edit.id);
  return kOptionNext;
}

int EditLoad(FrameEdit& edit, CScriptOption& option) {
  const char* name = option.Text(0);
  CBArray loaded;
  int size[3] = {};
  switch (LoadFrameFile(edit.call, name, *edit.frames, &loaded, size)) {
    case FrameFileResult::kLoaded: break;
    case FrameFileResult::kUnreadable: return edit.call.FailOption(option.word, "Could not load %s", name);
    case FrameFileResult::kWrongSize:
      return edit.call.FailOption(option.word, "Dims %d %d %d do not match %d %d %d", size[0], size[1], size[2],
                                  edit.height, edit.width, edit.bytes);
  }
  if (!edit.frame.CopyFromBytes(loaded.GetBuffer()))
    return edit.call.FailOption(option.word, "Could not copy into frame %d", edit.id);
  return kOptionNext;
}

constexpr ScriptOptionRow<FrameEdit> kEditOptions[] = {
    {"-MIRROR", EditMirror, 1},
    {"-COPYSEC", EditCopySection, 7},
    {"-TCOLOR", EditTransparentColour, 3},
    {"-TCOPY", EditTransparentCopy, 1},
    {"-COLOR", EditColour, 3},
    {"-COPYCOLOR", EditCopyColour, 3},
    {"-PIXELS", EditPixels, 2},
    {"-REPCOLOR", EditReplaceColour, 3},
    {"-COPY", EditCopy, 1},
    {"-LOAD", EditLoad, 1},
};

}  // namespace

int ScriptEditFrame(CScriptCall& call) {
  if (!call.Need(1)) return 0;
  uint16_t id = 0;
  if (!call.Name(0, &id, "ID")) return 0;
  CBArraySet* frames = OverheadFrameSet(call.game);
  if (!frames) return call.Fail("Could not get frameset");
  int slot = 0;
  if (!frames->FindId(FitCode<int16_t>(id), &slot)) return call.Fail("Could not find frame %d", id);
  FrameEdit edit(call, frames, id);
  if (!frames->GetArrayAt(slot, &edit.frame)) return call.Fail("Could not get frame %d", id);
  edit.frame.GetSize(&edit.width, &edit.height, &edit.bytes);
  edit.colour.assign(static_cast<size_t>(edit.bytes), 0);
  edit.transparent.assign(static_cast<size_t>(edit.bytes), 0);
  return ReadScriptOptions(call, kEditOptions, edit, 1) ? 1 : 0;
}
