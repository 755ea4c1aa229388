// EditVFrame: options applied in order to one vector frame of the
// first-person display's set: entities appended to its empty slots, its
// COLOR entities and its images recoloured. Nothing is recorded for revert.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "display/first_person/first_person_display.h"
#include "display/first_person/vframe.h"
#include "framework/containers/vpi_list.h"
#include "framework/files/image_array.h"
#include "framework/text/text_console.h"
#include "framework/utilities/colour_ops.h"
#include "framework/utilities/utilities.h"
#include "script/commands/vector/vector_commands.h"
#include "script/dispatch/script_call.h"
#include "world/game/game.h"

namespace {

// What one run of the command carries from option to option.
struct EditState {
  CScriptCall* call = nullptr;
  VFrame* frame = nullptr;
  uint16_t frameID = 0;
  CVFColor drawColour, transparentColour, minimumColour;  // all black
  uint8_t transparency = 1;
  CBArray* image = nullptr;  // the current image, none until an option needs one
  int imageNumber = 1;
};

// The values of an option start right after its word.
CVFColor ColourAt(const CScriptCall& call, int index) {
  CVFColor colour;
  colour.Set(call.Int(index), call.Int(index + 1), call.Int(index + 2));
  return colour;
}

int IsBlack(const CVFColor& colour) { return colour.red == 0 && colour.green == 0 && colour.blue == 0; }

// The current image, taking IMAGE entity number 1 when none is current yet.
int CurrentImage(EditState& s, const char* option) {
  if (!s.image) s.image = GetVFImage(s.frame, s.imageNumber);
  if (s.image) return 1;
  return s.call->FailOption(option, "Could not get image number %d for frame %d", s.imageNumber, s.frameID);
}

// A new entity record into the frame's first empty slot.
template <class Record>
int AppendEntity(EditState& s, const char* option, uint16_t type, Record* record) {
  if (!record) return s.call->FailOption(option, "Could not allocate memory");
  if (!s.frame->Add(nullptr, record, type)) {
    delete record;
    return s.call->FailOption(option, "Could not add to frame");
  }
  return 1;
}

int AppendBox(EditState& s, const char* option, uint16_t type, int at) {
  auto* box = new (std::nothrow) CVFBox;
  if (box) box->Set(s.call->Int(at), s.call->Int(at + 1), s.call->Int(at + 2), s.call->Int(at + 3));
  return AppendEntity(s, option, type, box);
}

int SetColour(EditState& s, const char*, int at) {
  s.drawColour = ColourAt(*s.call, at);
  return 1;
}
int SetTransparentColour(EditState& s, const char*, int at) {
  s.transparentColour = ColourAt(*s.call, at);
  return 1;
}
int SetMinimumColour(EditState& s, const char*, int at) {
  s.minimumColour = ColourAt(*s.call, at);
  return 1;
}
int SetTransparency(EditState& s, const char*, int at) {
  s.transparency = s.call->Byte(at);
  return 1;
}

int ReplaceColour(EditState& s, const char* option, int at) {
  const CVFColor from = ColourAt(*s.call, at);
  if (ReplaceVFColor(s.frame, &from, &s.drawColour)) return 1;
  return s.call->FailOption(option, "Could not replace color %d %d %d for frame %d", from.red, from.green,
                            from.blue, s.frameID);
}

int GetImage(EditState& s, const char* option, int at) {
  s.imageNumber = s.call->Int(at);
  s.image = GetVFImage(s.frame, s.imageNumber);
  if (s.image) return 1;
  return s.call->FailOption(option, "Could not get image number %d for frame %d", s.imageNumber, s.frameID);
}

int LoadImage(EditState& s, const char* option, int at) {
  if (!CurrentImage(s, option)) return 0;
  const char* name = s.call->Text(at);
  // Only a name that stays inside the data set is read.
  std::string path;
  if (DataSetFilePath(s.call->game->dataSet, name, &path) && s.image->Load(path.c_str())) return 1;
  if (path.empty()) path = "DATA" + std::to_string(s.call->game->dataSet) + "\\" + name;
  return s.call->FailOption(option, "Could not load %s", path.c_str());
}

int ReplaceImageColour(EditState& s, const char* option, int at) {
  if (!CurrentImage(s, option)) return 0;
  const CVFColor from = ColourAt(*s.call, at);
  unsigned char oldCell[4], newCell[4];
  MakeRGBCell(oldCell, from.red, from.green, from.blue);
  MakeRGBCell(newCell, s.drawColour.red, s.drawColour.green, s.drawColour.blue);
  if (s.image->ReplaceCell(oldCell, newCell)) return 1;
  return s.call->FailOption(option, "Could not replace color %d %d %d for frame %d", from.red, from.green,
                            from.blue, s.frameID);
}

// A decimal factor; text that is no number reads 0.
float Factor(const CScriptCall& call, int index) { return static_cast<float>(std::strtod(call.Text(index), nullptr)); }

int AdjustImageColours(EditState& s, const char* option, int at) {
  if (!CurrentImage(s, option)) return 0;
  const char* type = s.call->Text(at);
  int mode = 0;
  if (type[0] == 'M') mode = 1;        // multiply
  else if (type[0] == 'A') mode = 2;   // add
  else return s.call->FailOption(option, "Invalid type: %s", type);
  float factors[4];
  MakeFloatColour(factors, Factor(*s.call, at + 1), Factor(*s.call, at + 2), Factor(*s.call, at + 3));
  unsigned char keyCell[4];
  MakeRGBCell(keyCell, s.transparentColour.red, s.transparentColour.green, s.transparentColour.blue);
  const void* key = s.transparency ? keyCell : nullptr;
  int done = 0;
  if (IsBlack(s.minimumColour)) {
    done = CBAAdjustAllColors(s.image, mode, factors, key);
  } else {
    unsigned char limits[4];
    MakeRGBCell(limits, s.minimumColour.red, s.minimumColour.green, s.minimumColour.blue);
    done = CBAAdjustAllColorsEx(s.image, mode, factors, key, limits);
  }
  return done ? 1 : s.call->FailOption(option, "Adjustment failed for frame %d", s.frameID);
}

int SetImageGrey(EditState& s, const char* option, int) {
  if (!CurrentImage(s, option)) return 0;
  static constexpr float kWeights[4] = {1.0f, 1.0f, 1.0f, -1.0f};  // the spare byte stays
  const CVFColor& t = s.transparentColour;
  const unsigned char key = t.red == t.green && t.green == t.blue ? t.red : 0;
  if (CBASetGreyscale(s.image, kWeights, key)) return 1;
  return s.call->FailOption(option, "Adjustment failed for frame %d", s.frameID);
}

int AppendFrameRef(EditState& s, const char* option, int at) {
  auto* id = new (std::nothrow) uint16_t(s.call->UShort(at));
  return AppendEntity(s, option, kVFFrame, id);
}
int AppendColour(EditState& s, const char* option, int at) {
  auto* colour = new (std::nothrow) CVFColor(ColourAt(*s.call, at));
  return AppendEntity(s, option, kVFColor, colour);
}
int AppendReverse(EditState& s, const char* option, int at) {
  static constexpr uint8_t kBits[4] = {kVFRevX1, kVFRevY1, kVFRevX2, kVFRevY2};
  uint8_t flags = 0;
  for (int i = 0; i < 4; ++i)
    if (s.call->Int(at + i) != 0) flags |= kBits[i];
  return AppendEntity(s, option, kVFRev, new (std::nothrow) uint8_t(flags));
}
int AppendLine(EditState& s, const char* option, int at) { return AppendBox(s, option, kVFLine, at); }
int AppendBoxEntity(EditState& s, const char* option, int at) { return AppendBox(s, option, kVFBox, at); }
int AppendVFill(EditState& s, const char* option, int at) { return AppendBox(s, option, kVFVFill, at); }
int AppendHFill(EditState& s, const char* option, int at) { return AppendBox(s, option, kVFHFill, at); }

struct EditOption {
  const char* word;
  int values;
  int (*apply)(EditState& s, const char* option, int firstValue);
};
constexpr EditOption kOptions[] = {
    {"-COLOR", 3, SetColour},
    {"-TCOLOR", 3, SetTransparentColour},
    {"-REPCOLOR", 3, ReplaceColour},
    {"-GETIMAGE", 1, GetImage},
    {"-ILOAD", 1, LoadImage},
    {"-REPICOLOR", 3, ReplaceImageColour},
    {"-ADJICOLORS", 4, AdjustImageColours},
    {"-SETIGREY", 0, SetImageGrey},
    {"-TRANSP", 1, SetTransparency},
    {"-MINCOLOR", 3, SetMinimumColour},
    {"-FRAME", 1, AppendFrameRef},
    {"-ELINE", 4, AppendLine},
    {"-ECOLOR", 3, AppendColour},
    {"-EREV", 4, AppendReverse},
    {"-EBOX", 4, AppendBoxEntity},
    {"-EVFILL", 4, AppendVFill},
    {"-EHFILL", 4, AppendHFill},
};

const EditOption* FindEditOption(const char* word) {
  for (const EditOption& option : kOptions)
    if (std::strcmp(option.word, word) == 0) return &option;
  return nullptr;
}

}  // namespace

int ScriptEditVFrame(CScriptCall& call) {
  if (!call.Need(1)) return 0;
  EditState s;
  s.call = &call;
  s.frameID = call.UShort(0);
  CVPIList* set = call.game && call.game->firstPerson ? call.game->firstPerson->GetVFrameSet() : nullptr;
  if (!set) return call.Fail("Could not get frameset");
  s.frame = FindVFrame(set, s.frameID);
  if (!s.frame) {
    // The message names the command that makes frames, as scenario authors know it.
    TDPrintLine("SCRIPT ERROR (CreateVFrame): Could not get frame %d", s.frameID);
    return call.FailQuiet();
  }
  for (int index = 1; index < call.Count(); ++index) {
    const char* word = call.Text(index);
    const EditOption* option = FindEditOption(word);
    if (!option) return call.InvalidOption(word);
    if (option->values > 0 && !call.TakeOptionValues(&index, option->word, option->values)) return 0;
    if (!option->apply(s, option->word, index - option->values + 1)) return 0;
  }
  return 1;
}
