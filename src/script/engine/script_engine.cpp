#include "script/engine/script_engine.h"

#include <cstdint>
#include <string>

#include "framework/app_shell.h"
#include "framework/containers/vpi_list.h"
#include "framework/files/read_notes.h"
#include "framework/text/text_console.h"
#include "framework/utilities/checked_numbers.h"
#include "framework/utilities/utilities.h"
#include "gamedata/scripts/script_keywords.h"
#include "gamedata/scripts/script_lines.h"
#include "script/engine/engine_commands.h"

int ReadScriptNumber(const char* text) { return ParseInt32(text); }

namespace {
uint64_t g_stepTotal = 0;
ScriptStepWatch g_stepWatch = nullptr;

void CountScriptStep() {
  ++g_stepTotal;
  if (g_stepWatch) g_stepWatch(g_stepTotal);
}
}  // namespace

void SetScriptStepWatch(ScriptStepWatch watch) { g_stepWatch = watch; }

uint64_t GetScriptStepTotal() { return g_stepTotal; }

CScriptEngine::CScriptEngine() { Reset(); }

CScriptEngine::~CScriptEngine() = default;

void CScriptEngine::Reset() {
  lines_ = nullptr;
  lineCount_ = 0;
  nextLine_ = 0;
  currentLine_ = 0;
  endFlag_ = 0;
  stepCount_ = 0;
  stepsSinceCloseCheck_ = 0;
  safety_ = kDefaultScriptSafety;
  waitCount_ = 0;
  keyWordSlots_ = 0;
  keyWords_.clear();
  keyWords_.shrink_to_fit();
  prompt_ = "> ";
  reply_ = "Huh?";
  state_ = kScriptNorm;
  previousState_ = kScriptNorm;
  pendingTag_ = 0;
  outer_ = nullptr;
}

void CScriptEngine::ResetSteps() {
  for (CScriptEngine* engine = this; engine; engine = engine->outer_) engine->stepCount_ = 0;
}

// ---- Script and position ----------------------------------------------------------------

void CScriptEngine::SetScript(CVPIList* lines) {
  lines_ = lines;
  if (!lines) {
    // A statement run on the idle engine is its own first line: the
    // position of the script that ended is not reported for it.
    currentLine_ = nextLine_ = 0;
    return;
  }
  lineCount_ = lines->GetSize();
  // A long script without loops must be able to run every line once.
  if (safety_ < lineCount_) safety_ = FitAmount<int16_t>(lineCount_ > INT16_MAX ? INT16_MAX : lineCount_);
}

CScriptLine* CScriptEngine::NextLine() {
  if (endFlag_) return nullptr;
  CScriptLine* line = nullptr;
  if (lines_ && nextLine_ >= 0 && nextLine_ < lineCount_ && nextLine_ < lines_->GetSize())
    line = static_cast<CScriptLine*>(lines_->GetAt(nextLine_));
  if (!line) {
    endFlag_ = 1;
    return nullptr;
  }
  currentLine_ = nextLine_;
  nextLine_ = currentLine_ + 1;
  return line;
}

CScriptLine* CScriptEngine::GetLineByTag(uint16_t tag) {
  if (tag == 0 || !lines_) return nullptr;
  int slot = 0;
  if (!lines_->FindPos(FitCode<int16_t>(tag), &slot)) return nullptr;
  return static_cast<CScriptLine*>(lines_->GetAt(slot));
}

int CScriptEngine::HoldsLine(const CScriptLine* line) const {
  if (!lines_ || !line) return 0;
  for (int slot = 0; slot < lines_->GetSize(); ++slot)
    if (lines_->GetAt(slot) == line) return 1;
  return 0;
}

void CScriptEngine::SetSafety(int16_t limit) {
  safety_ = limit;
  stepCount_ = 0;
}

// ---- Running -----------------------------------------------------------------------------

CScriptLine* CScriptEngine::Step() {
  if (endFlag_) return nullptr;
  if (waitCount_ != 0) {
    --waitCount_;
    if (waitCount_ != 0) return nullptr;
  }
  // Each run of the nest holds its own limit over the steps of the runs
  // inside it: a power whose script runs the same power stops within the
  // outermost run's safety, not at 100 steps a level multiplied.
  for (const CScriptEngine* engine = this; engine; engine = engine->outer_) {
    if (engine->stepCount_ >= engine->safety_) {
      TDPrintLine("SCRIPT ERROR (Safety Mechanism): Reached safety value of %d", engine->safety_);
      endFlag_ = 1;
      return nullptr;
    }
  }
  for (CScriptEngine* engine = this; engine; engine = engine->outer_) ++engine->stepCount_;
  CountScriptStep();
  // SetSafety starts the count again, so a loop that calls it runs on: every
  // so many steps of the whole nest, whatever the safety, a program being
  // closed ends it.
  CScriptEngine* outermost = this;
  while (outermost->outer_) outermost = outermost->outer_;
  if (++outermost->stepsSinceCloseCheck_ >= kCloseCheckSteps) {
    outermost->stepsSinceCloseCheck_ = 0;
    if (IsClosing()) {
      endFlag_ = 1;
      return nullptr;
    }
  }
  return DoEngineCommand(NextLine());
}

CScriptLine* CScriptEngine::DoEngineCommand(CScriptLine* line) {
  if (!line) return nullptr;
  previousState_ = state_;
  state_ = kScriptNorm;
  if (!IsEngineCommand(line->GetCommandID())) return line;
  RunEngineCommand(this, line);
  return nullptr;
}

// ---- Jumps -------------------------------------------------------------------------------

int CScriptEngine::MoveTo(int slot) {
  currentLine_ = slot;
  nextLine_ = slot;
  return 1;
}

int CScriptEngine::JumpToTag(int32_t number) {
  uint16_t tag = 0;
  if (!FitName(number, &tag)) return 0;  // past 16 bits no statement carries it
  if (tag == 0) {
    endFlag_ = 1;
    return 1;
  }
  if (!lines_) {
    pendingTag_ = tag;
    return 1;
  }
  int slot = 0;
  if (!lines_->FindPos(FitCode<int16_t>(tag), &slot)) return 0;
  return MoveTo(slot);
}

int CScriptEngine::Goto(const char* tagText) {
  if (!tagText) tagText = "";
  char direction = 0;
  if (*tagText == 'N' || *tagText == 'P') direction = *tagText++;
  const int32_t number = ReadScriptNumber(tagText);
  // Tag 0, an idle engine, a plain tag and one past 16 bits all go as JumpToTag goes.
  uint16_t tag = 0;
  if (!direction || !FitName(number, &tag) || tag == 0 || !lines_) return JumpToTag(number);
  if (currentLine_ < 0 || currentLine_ >= lines_->GetSize()) return 0;
  int slot = 0;
  int found = direction == 'N' ? lines_->GetPosLSForward(FitCode<int16_t>(tag), &slot, currentLine_)
                               : lines_->GetPosLSBackward(FitCode<int16_t>(tag), &slot, currentLine_);
  return found ? MoveTo(slot) : 0;
}

// ---- States ------------------------------------------------------------------------------

void CScriptEngine::ReportLine() const {
  TDPrintLine("SCRIPT ERROR: Line %d", currentLine_);
  // The line number is the statement's place in the list: the author finds
  // it by its file, file line and tag.
  if (!lines_ || currentLine_ < 0 || currentLine_ >= lines_->GetSize()) return;
  const auto* line = static_cast<const CScriptLine*>(lines_->GetAt(currentLine_));
  const std::string place = line ? line->Place() : std::string();
  if (place.empty()) return;
  NoteUnreadLine(place, "SCRIPT ERROR: Line " + std::to_string(currentLine_) + " (the statement under tag " +
                            std::to_string(FitCode<uint16_t>(lines_->GetIDAt(currentLine_))) + ")");
}

void CScriptEngine::Fail() {
  state_ = kScriptError;
  ReportLine();
}

// ---- Def lines ---------------------------------------------------------------------------

CScriptLine* CScriptEngine::FindDefLine(uint16_t tag) {
  CScriptLine* line = GetLineByTag(tag);
  return line && line->GetCommandID() == kScriptCommandDef ? line : nullptr;
}

const char* CScriptEngine::GetDefArg(uint16_t tag, int index) {
  CScriptLine* line = FindDefLine(tag);
  return line ? line->GetArg(index) : nullptr;
}

const char* CScriptEngine::ResolveArg(const CScriptLine* line, int index) {
  const char* text = line ? line->GetArg(index) : nullptr;
  if (!text || text[0] != '$' || !IsDigitChar(static_cast<unsigned char>(text[1]))) return text;  // narrow: a character of a text
  const int64_t tag = ParseNumberIn(text + 1, 0, UINT16_MAX + int64_t{1});
  if (tag > UINT16_MAX) return text;  // no such definition
  const char* value = GetDefArg(FitCode<uint16_t>(tag), 0);
  return value ? value : text;
}

int CScriptEngine::SetDefArg(uint16_t tag, int index, char* text, int copy) {
  CScriptLine* line = FindDefLine(tag);
  if (!line || index < 0 || index >= line->GetArgCount()) {
    if (!copy) free(text);
    return 0;
  }
  return copy ? line->SetArg(index, text) : line->SetArgOwned(index, text);
}
