// RunTemplateCommands: a statement of the script, its "$ARG<k>" and
// "$COUNT" arguments filled from a group of values, run once per group; with
// -PROMPT a small menu over the listed groups.
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>

#include "framework/containers/vpi_list.h"
#include "framework/text/text_console.h"
#include "gamedata/scripts/script_lines.h"
#include "script/commands/call_commands.h"
#include "script/dispatch/script_call.h"
#include "script/engine/script_engine.h"
#include "world/game/game.h"

namespace {

// 1 when the statement is one of the lines of the script the engine runs.
// Only addresses are compared: a statement kept from a script that has
// ended is never read.
int IsLineOfRunningScript(const CScriptEngine* engine, const CScriptLine* line) {
  const CVPIList* lines = engine ? engine->GetScript() : nullptr;
  if (!lines || !line) return 0;
  for (int slot = 0; slot < lines->GetSize(); ++slot)
    if (lines->GetAt(slot) == line) return 1;
  return 0;
}

class TemplateRun {
 public:
  explicit TemplateRun(CScriptCall& call) : call_(call), source_(call.line) {}

  int Walk() {
    const int count = call_.Count();
    nextBefore_ = call_.engine->GetNextLine();
    for (int i = 0; i < count;) {
      const char* word = call_.Text(i);
      int done = 0;
      int result = 1;
      if (word[0] != '-') result = ListedGroup(&i, &done);
      else if (!strcmp(word, "-SETCOMMAND")) result = SetCommand(&i, "-SETCOMMAND");
      else if (!strcmp(word, "-COMMAND")) result = SetCommand(&i, "-COMMAND") && RunTemplate(&done);
      else if (!strcmp(word, "-ARGS")) result = Args(&i);
      else if (!strcmp(word, "-PROMPT")) result = Prompt(&i, &done);
      else if (!strcmp(word, "-GETARGCOMMAND")) result = GetArgCommand(&i);
      else return call_.InvalidOption(word);
      if (!result) return 0;
      if (done) return 1;
    }
    return 1;
  }

 private:
  int SetCommand(int* i, const char* option) {
    if (*i + 1 >= call_.Count()) return call_.Underrun(option);
    const uint16_t tag = call_.UShort(*i + 1);
    shape_ = call_.engine->GetLineByTag(tag);
    if (!shape_) return call_.Fail("Invalid tag %d", tag);
    template_.Clear();
    if (shape_->GetArgCount() > 0 && !template_.InitArgs(shape_->GetArgCount()))
      return call_.Fail("Could not init command");
    template_.SetCommandID(shape_->GetCommandID());
    *i += 2;
    return 1;
  }

  int Args(int* i) {
    if (*i + 2 >= call_.Count()) return call_.Underrun("-ARGS");
    const int size = call_.Int(*i + 1);
    if (size < 1) return call_.FailOption("-ARGS", "Invalid number of args %d", size);
    groupSize_ = size;
    firstListed_ = *i + 2;
    *i += 2;
    return 1;
  }

  int ListedGroup(int* i, int* done) {
    if (*i + groupSize_ > call_.Count()) return call_.Underrun();
    for (int k = 0; k < groupSize_; ++k)
      if (call_.Text(*i + k)[0] == '-') return call_.Underrun();
    ++groupCounter_;
    source_ = call_.line;
    groupStart_ = *i;
    *i += groupSize_;
    return RunTemplate(done);
  }

  int Prompt(int* i, int* done) {
    if (firstListed_ < 0) return call_.FailOption("-PROMPT", "Preceding -ARGS command not set");
    if (*i + 1 >= call_.Count()) return call_.Underrun("-PROMPT");
    TDPrint("%s", call_.Text(*i + 1));
    const char* answer = TDInputString(kConsoleLineLimit);
    const int chosen = answer ? atoi(answer) : 0;
    *i += 2;
    if (chosen < 1 || chosen > groupCounter_) {
      *done = 1;
      return 1;
    }
    // The listed values are counted up to the first option after them.
    const int position = (chosen - 1) * groupSize_ + 1;
    int listed = 0;
    for (int at = firstListed_; at < call_.Count() && call_.Text(at)[0] != '-'; ++at) {
      if (++listed != position) continue;
      source_ = call_.line;
      groupStart_ = at;
      groupCounter_ = position;
      return 1;
    }
    *done = 1;  // the choice lies past the listed values: nothing to run
    return 1;
  }

  int GetArgCommand(int* i) {
    CScriptLine* statement = nullptr;
    if (!call_.TakeScriptObject(&statement)) return 0;
    if (!statement || !IsLineOfRunningScript(call_.engine, statement))
      return call_.FailOption("-GETARGCOMMAND", "Script target object not set");
    source_ = statement;
    groupStart_ = call_.game ? call_.game->scriptNumber : 0;
    *i += 1;
    return 1;
  }

  // The argument k of "$ARG<k>" (k 1 when no number follows) in the
  // current group: 1 with *out (null for an empty argument), 0 when the
  // index lies outside the source.
  int GroupArg(const char* text, int* k, const char** out) const {
    const char* number = text + 4;
    const int written = *number && (isdigit(static_cast<unsigned char>(*number)) || *number == '-' || *number == '+');
    *k = written ? atoi(number) : 1;
    const long index = static_cast<long>(groupStart_) + *k - 1;
    if (*k < 1 || index < 0 || index >= source_->GetArgCount()) return 0;
    *out = source_->GetArg(static_cast<int>(index));
    return 1;
  }

  int RunTemplate(int* done) {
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
    // A statement that jumped (or ended the script) ends the command there.
    if (call_.engine->IsDone() || call_.engine->GetNextLine() != nextBefore_) *done = 1;
    return 1;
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

}  // namespace

void ReleaseScriptStatement(CGame* game, const CScriptEngine* engine) {
  if (!game) return;
  const CScriptLine* statement = game->scriptObject.Get<CScriptLine>();
  if (statement && IsLineOfRunningScript(engine, statement)) game->scriptObject.Clear();
}

int ScriptRunTemplateCommands(CScriptCall& call) {
  if (!call.engine) return 1;
  TemplateRun run(call);
  return run.Walk();
}
