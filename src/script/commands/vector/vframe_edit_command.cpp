// EditVFrame: options applied in order to one vector frame of the
// first-person display's set: entities appended to its empty slots, its
// COLOR entities and its images recoloured. Nothing is recorded for revert.
#include <cstdint>
#include <cstdlib>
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
#include "script/dispatch/script_options.h"
#include "world/game/game.h"

namespace {

// What one run of the command carries from option to option.
struct EditState {
  CScriptCall* call = nullptr;
  VFrame* frame = nullptr;
  uint16_t frameID = 0;
  // drawColour is the colour that -REPCOLOR and -REPICOLOR write in, so -COLOR has to stand before
  // them; without it they paint black.
  CVFColor drawColour, transparentColour, minimumColour;  // all black
  // While this is nonzero, -ADJICOLORS passes transparentColour as its key colour. The defaults
  // therefore pass black as the key until -TRANSP 0 is read.
  uint8_t transparency = 1;
  // Borrowed from the frame and not deleted here. It stays current until -GETIMAGE picks another,
  // so several image options in a row work on the same image.
  CBArray* image = nullptr;  // the current image, none until an option needs one
  int imageNumber = 1;
};

// The option's first three values.
CVFColor ColourOf(const CScriptOption& option) {
  CVFColor colour;
  colour.Set(option.Int(0), option.Int(1), option.Int(2));
  return colour;
}

// Black doubles as "no minimum given", so -MINCOLOR 0 0 0 has the same effect as leaving the
// option out.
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
  // Callers hand over the result of a nothrow new unchecked; a null record is reported here for
  // all of them.
  if (!record) return s.call->FailOption(option, "Could not allocate memory");
  // Once Add succeeds the record belongs to the frame. A refused one is still owned here and is
  // deleted through its real type.
  if (!s.frame->Add(nullptr, record, type)) {
    delete record;
    return s.call->FailOption(option, "Could not add to frame");
  }
  return 1;
}

// Lines, boxes and both fills share the CVFBox record; only the type code tells them apart. The
// four values are stored in the order written, with no check of their range or of which corner
// comes first.
int AppendBox(EditState& s, CScriptOption& option, uint16_t type) {
  auto* box = new (std::nothrow) CVFBox;
  if (box) box->Set(option.Int(0), option.Int(1), option.Int(2), option.Int(3));
  return AppendEntity(s, option.word, type, box);
}

int SetColour(EditState& s, CScriptOption& option) {
  s.drawColour = ColourOf(option);
  return kOptionNext;
}
int SetTransparentColour(EditState& s, CScriptOption& option) {
  s.transparentColour = ColourOf(option);
  return kOptionNext;
}
int SetMinimumColour(EditState& s, CScriptOption& option) {
  s.minimumColour = ColourOf(option);
  return kOptionNext;
}
int SetTransparency(EditState& s, CScriptOption& option) {
  s.transparency = option.ByteAmount(0);
  return kOptionNext;
}

// The option's own values are the colour to look for and drawColour is the one put in: "-COLOR 255
// 0 0 -REPCOLOR 0 0 255" turns blue entities red.
int ReplaceColour(EditState& s, CScriptOption& option) {
  const CVFColor from = ColourOf(option);
  if (ReplaceVFColor(s.frame, &from, &s.drawColour)) return kOptionNext;
  return s.call->FailOption(option.word, "Could not replace color %d %d %d for frame %d", from.red, from.green,
                            from.blue, s.frameID);
}

int GetImage(EditState& s, CScriptOption& option) {
  s.imageNumber = option.Int(0);
  // Looks the image up afresh even when one is current, which is how a statement moves from one
  // image to another. Options before this one have already worked on the earlier image.
  s.image = GetVFImage(s.frame, s.imageNumber);
  if (s.image) return kOptionNext;
  return s.call->FailOption(option.word, "Could not get image number %d for frame %d", s.imageNumber, s.frameID);
}

// The file is loaded into the image object the frame already holds, so s.image stays valid for the
// options that follow.
int LoadImage(EditState& s, CScriptOption& option) {
  if (!CurrentImage(s, option.word)) return kOptionFailed;
  const char* name = option.Text(0);
  // Only a name that stays inside the data set is read.
  std::string path;
  // The name is resolved first and Load runs only if that succeeds. A path that is filled in
  // although the option fails means the load itself went wrong.
  if (DataSetFilePath(s.call->game->dataSet, name, &path) && s.image->Load(path.c_str())) return kOptionNext;
  // Built for the message only and not opened: data set 2 and the name A.BMP give DATA2\A.BMP.
  if (path.empty()) path = "DATA" + std::to_string(s.call->game->dataSet) + "\\" + name;
  return s.call->FailOption(option.word, "Could not load %s", path.c_str());
}

int ReplaceImageColour(EditState& s, CScriptOption& option) {
  if (!CurrentImage(s, option.word)) return kOptionFailed;
  const CVFColor from = ColourOf(option);
  unsigned char oldCell[4], newCell[4];
  // Both colours go through MakeRGBCell, so the cell searched for and the cell written have the
  // same layout.
  MakeRGBCell(oldCell, from.red, from.green, from.blue);
  MakeRGBCell(newCell, s.drawColour.red, s.drawColour.green, s.drawColour.blue);
  if (s.image->ReplaceCell(oldCell, newCell)) return kOptionNext;
  return s.call->FailOption(option.word, "Could not replace color %d %d %d for frame %d", from.red, from.green,
                            from.blue, s.frameID);
}

// A decimal factor; text that is no number reads 0.
float Factor(const CScriptOption& option, int value) {
  // Parsing stops at the first character that does not fit, so "1.5x" gives 1.5 without an error.
  return static_cast<float>(std::strtod(option.Text(value), nullptr));
}

int AdjustImageColours(EditState& s, CScriptOption& option) {
  if (!CurrentImage(s, option.word)) return kOptionFailed;
  const char* type = option.Text(0);
  int mode = 0;
  // Only the first letter counts and it must be a capital: "M" and "MUL" both multiply, while
  // "mul" or an empty text is refused.
  if (type[0] == 'M') mode = 1;        // multiply
  else if (type[0] == 'A') mode = 2;   // add
  else return s.call->FailOption(option.word, "Invalid type: %s", type);
  float factors[4];
  MakeFloatColour(factors, Factor(option, 1), Factor(option, 2), Factor(option, 3));
  unsigned char keyCell[4];
  MakeRGBCell(keyCell, s.transparentColour.red, s.transparentColour.green, s.transparentColour.blue);
  // With -TRANSP 0 no key colour is passed at all, whatever -TCOLOR set.
  const void* key = s.transparency ? keyCell : nullptr;
  int done = 0;
  // Any minimum other than black takes the call with limits; 0 0 1 is already enough.
  if (IsBlack(s.minimumColour)) {
    done = CBAAdjustAllColors(s.image, mode, factors, key);
  } else {
    unsigned char limits[4];
    MakeRGBCell(limits, s.minimumColour.red, s.minimumColour.green, s.minimumColour.blue);
    done = CBAAdjustAllColorsEx(s.image, mode, factors, key, limits);
  }
  return done ? kOptionNext : s.call->FailOption(option.word, "Adjustment failed for frame %d", s.frameID);
}

int SetImageGrey(EditState& s, CScriptOption& option) {
  if (!CurrentImage(s, option.word)) return kOptionFailed;
  static constexpr float kWeights[4] = {1.0f, 1.0f, 1.0f, -1.0f};  // the spare byte stays
  const CVFColor& t = s.transparentColour;
  // The key is a single byte, so only a grey transparent colour can be expressed: 40 40 40 gives
  // 40, but 40 40 41 falls back to 0. -TRANSP is not consulted here.
  const unsigned char key = t.red == t.green && t.green == t.blue ? t.red : 0;
  if (CBASetGreyscale(s.image, kWeights, key)) return kOptionNext;
  return s.call->FailOption(option.word, "Adjustment failed for frame %d", s.frameID);
}

int AppendFrameRef(EditState& s, CScriptOption& option) {
  uint16_t frame = 0;
  if (!option.Name(0, &frame, "frame")) return kOptionFailed;
  // The frame stores a pointer to each record, so even a bare ID needs its own heap copy.
  auto* id = new (std::nothrow) uint16_t(frame);
  return AppendEntity(s, option.word, kVFFrame, id);
}
int AppendColour(EditState& s, CScriptOption& option) {
  // Takes the option's own three values; the colour set by -COLOR plays no part.
  auto* colour = new (std::nothrow) CVFColor(ColourOf(option));
  return AppendEntity(s, option.word, kVFColor, colour);
}
int AppendReverse(EditState& s, CScriptOption& option) {
  static constexpr uint8_t kBits[4] = {kVFRevX1, kVFRevY1, kVFRevX2, kVFRevY2};
  uint8_t flags = 0;
  // Each value switches the bit at its own position, and any nonzero number counts as set: 1 0 0 1
  // gives kVFRevX1 | kVFRevY2.
  for (int i = 0; i < 4; ++i)
    if (option.Int(i) != 0) flags |= kBits[i];
  return AppendEntity(s, option.word, kVFRev, new (std::nothrow) uint8_t(flags));
}
int AppendLine(EditState& s, CScriptOption& option) { return AppendBox(s, option, kVFLine); }
int AppendBoxEntity(EditState& s, CScriptOption& option) { return AppendBox(s, option, kVFBox); }
int AppendVFill(EditState& s, CScriptOption& option) { return AppendBox(s, option, kVFVFill); }
int AppendHFill(EditState& s, CScriptOption& option) { return AppendBox(s, option, kVFHFill); }

// The number is how many values follow the word. The handlers read their values without checking
// that they exist, so it must cover the highest index used: -ADJICOLORS reads 0 to 3 and needs 4.
constexpr ScriptOptionRow<EditState> kOptions[] = {
    {"-COLOR", SetColour, 3},
    {"-TCOLOR", SetTransparentColour, 3},
    {"-REPCOLOR", ReplaceColour, 3},
    {"-GETIMAGE", GetImage, 1},
    {"-ILOAD", LoadImage, 1},
    {"-REPICOLOR", ReplaceImageColour, 3},
    {"-ADJICOLORS", AdjustImageColours, 4},
    {"-SETIGREY", SetImageGrey, 0},
    {"-TRANSP", SetTransparency, 1},
    {"-MINCOLOR", SetMinimumColour, 3},
    {"-FRAME", AppendFrameRef, 1},
    {"-ELINE", AppendLine, 4},
    {"-ECOLOR", AppendColour, 3},
    {"-EREV", AppendReverse, 4},
    {"-EBOX", AppendBoxEntity, 4},
    {"-EVFILL", AppendVFill, 4},
    {"-EHFILL", AppendHFill, 4},
};

}  // namespace

int ScriptEditVFrame(CScriptCall& call) {
  if (!call.Need(1)) return 0;
  EditState s;
  s.call = &call;
  if (!call.Name(0, &s.frameID, "ID")) return 0;
  // A missing game, a missing first-person display and a missing set all end in the same message.
  CVPIList* set = call.game && call.game->firstPerson ? call.game->firstPerson->GetVFrameSet() : nullptr;
  if (!set) return call.Fail("Could not get frameset");
  s.frame = FindVFrame(set, s.frameID);
  if (!s.frame) {
    // The message names the command that makes frames, as scenario authors know it.
    TDPrintLine("SCRIPT ERROR (CreateVFrame): Could not get frame %d", s.frameID);
    // The message is already printed, so the quiet failure is used in place of Fail.
    return call.FailQuiet();
  }
  // Options begin at argument 1, after the ID. A failing option does not undo the ones before it,
  // so the frame can be left partly edited.
  return ReadScriptOptions(call, kOptions, s, 1) ? 1 : 0;
}
