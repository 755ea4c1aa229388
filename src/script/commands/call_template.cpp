// RunTemplateCommands: a statement of the script, its "$ARG<k>" and
// "$COUNT" arguments filled from a group of values, run once per group; with
// -PROMPT a small menu over the listed groups.
#include <cctype>
#include <cstdint>
#include <cstring>
#include <string>

#include "framework/containers/vpi_list.h"
#include "framework/text/text_console.h"
#include "framework/utilities/checked_numbers.h"
#include "gamedata/scripts/script_lines.h"
#include "script/commands/call_commands.h"
#include "script/dispatch/script_call.h"
#include "script/dispatch/script_options.h"
#include "script/engine/script_engine.h"
#include "world/game/game.h"

namespace {

class TemplateRun {
 public:
  explicit TemplateRun(CScriptCall& call) : call_(call), source_(call.line) {}

  int Walk();

  // The options; a group of listed values is taken as one.
  int SetCommand(CScriptOption& option) {
    uint16_t tag = 0;
    shape_ = option.Names(0, &tag) ? call_.engine->GetLineByTag(tag) : nullptr;
    if (!shape_) return call_.Fail("Invalid tag %d", option.Int(0));
    template_.Clear();
    if (shape_->GetArgCount() > 0 && !template_.InitArgs(shape_->GetArgCount()))
      return call_.Fail("Could not init command");
    template_.SetCommandID(shape_->GetCommandID());
    return kOptionNext;
  }

  // -ARGS size: the groups listed after it; its row asks for the first
  // value of the first group too, which the walk reads next.
  int Args(CScriptOption& option) {
    const int size = option.Int(0);
    if (size < 1) return call_.FailOption(option.word, "Invalid number of args %d", size);
    groupSize_ = size;
    firstListed_ = option.At(1);
    option.extra = -1;
    return kOptionNext;
  }

  int ListedGroup(CScriptOption& option) {
    const int at = option.index;
    if (int64_t{at} + groupSize_ > call_.Count()) return call_.Underrun();
    for (int k = 0; k < groupSize_; ++k)
      if (IsScriptOptionWord(call_.Text(at + k))) return call_.Underrun();
    ++groupCounter_;
    source_ = call_.line;
    groupStart_ = at;
    option.extra = groupSize_ - 1;
    return RunTemplate();
  }

  // -PROMPT text: needs -ARGS before it, which it says before it looks for its text.
  int Prompt(CScriptOption& option) {
    if (firstListed_ < 0) return call_.FailOption(option.word, "Preceding -ARGS command not set");
    if (option.At(0) >= call_.Count()) return call_.Underrun(option.word);
    option.extra = 1;
    TDPrint("%s", option.Text(0));
    const char* answer = TDInputString(kConsoleLineLimit);
    const int chosen = ParseInt32(answer);
    if (chosen < 1 || chosen > groupCounter_) return kOptionDone;
    // The listed values are counted up to the first option after them.
    const int64_t position = int64_t{chosen - 1} * groupSize_ + 1;
    int64_t listed = 0;
    for (int at = firstListed_; at < call_.Count() && !IsScriptOptionWord(call_.Text(at)); ++at) {
      if (++listed != position) continue;
      source_ = call_.line;
      groupStart_ = at;
      groupCounter_ = static_cast<int>(position);
      return kOptionNext;
    }
    return kOptionDone;  // the choice lies past the listed values: nothing to run
  }

  int GetArgCommand(CScriptOption& option) {
    CScriptLine* statement = nullptr;
    if (!call_.TakeScriptObject(&statement)) return kOptionFailed;
    if (!statement || !call_.engine->HoldsLine(statement))
      return call_.FailOption(option.word, "Script target object not set");
    source_ = statement;
    groupStart_ = call_.game->scriptNumber;
    return kOptionNext;
  }

  // -COMMAND tag: -SETCOMMAND, run at once.
  int Command(CScriptOption& option) {
    const int set = SetCommand(option);
    return set == kOptionNext ? RunTemplate() : set;
  }

 private:
  // The argument k of "$ARG<k>" (k 1 when no number follows) in the
  // current group: 1 with *out (null for an empty argument), 0 when the
  // index lies outside the source.
  int GroupArg(const char* text, int* k, const char** out) const {
    const char* number = text + 4;
    const int written = *number && (isdigit(static_cast<unsigned char>(*number)) || *number == '-' || *number == '+');  // narrow: a character of a text
    *k = written ? ParseInt32(number) : 1;
    const long index = static_cast<long>(groupStart_) + *k - 1;
    if (*k < 1 || index < 0 || index >= source_->GetArgCount()) return 0;
    *out = source_->GetArg(static_cast<int>(index));
    return 1;
  }

  // The statement filled from the current group and run; one that jumped
  // (or ended the script) ends the command there.
  int RunTemplate() {
    if (!shape_) return call_.Fail("Command undefined");
    for (int a = 0; a < shape_->GetArgCount(); ++a) {
      const char* text = shape_->GetArg(a);
      std::string value = text ? text : "";
      if (text && !strncmp(text, "$ARG", 4)) {
        int k = 0;
        const char* arg = nullptr;
        if (!GroupArg(text, &k, &arg)) return call_.Fail("Arg %d out of range", k);
        value = arg ? arg : "";
      } else if (text && !strcmp(text, "$COUNT")) {
        value = std::to_string(groupCounter_);
      }
      if (!template_.SetArg(a, text ? value.c_str() : nullptr)) return call_.Fail("Could not init command");
    }
    if (!RunCalledStatement(call_, &template_)) return call_.Fail("Called command failed");
    if (call_.engine->IsDone() || call_.engine->GetNextLine() != nextBefore_) return kOptionDone;
    return kOptionNext;
  }

  CScriptCall& call_;
  const CScriptLine* source_;
  const CScriptLine* shape_ = nullptr;
  CScriptLine template_;
  int groupSize_ = 1;
  int groupCounter_ = 0;
  int groupStart_ = 0;
  int firstListed_ = -1;
  int nextBefore_ = 0;
};

template <int (TemplateRun::*Take)(CScriptOption&)>
int TakeTemplateOption(TemplateRun& run, CScriptOption& option) {
  return (run.*Take)(option);
}

constexpr ScriptOptionRow<TemplateRun> kTemplateOptions[] = {
    {"-SETCOMMAND", TakeTemplateOption<&TemplateRun::SetCommand>, 1},
    {"-COMMAND", TakeTemplateOption<&TemplateRun::Command>, 1},
    {"-ARGS", TakeTemplateOption<&TemplateRun::Args>, 2},
    {"-PROMPT", TakeTemplateOption<&TemplateRun::Prompt>, 0},
    {"-GETARGCOMMAND", TakeTemplateOption<&TemplateRun::GetArgCommand>, 0},
    {kScriptValueWords, TakeTemplateOption<&TemplateRun::ListedGroup>, 0},
};

int TemplateRun::Walk() {
  nextBefore_ = call_.engine->GetNextLine();
  return ReadScriptOptions(call_, kTemplateOptions, *this) ? 1 : 0;
}

}  // namespace

int ScriptRunTemplateCommands(CScriptCall& call) {
  if (!call.engine) return 1;
  TemplateRun run(call);
  return run.Walk();
}
