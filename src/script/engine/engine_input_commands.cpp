// Engine commands that talk with the player: conversation keywords, key and
// line input, yes/no questions and pauses.
#include <cstdint>
#include <cstring>

#include "framework/text/text_console.h"
#include "framework/text/text_display.h"
#include "framework/utilities/checked_numbers.h"
#include "framework/utilities/utilities.h"
#include "gamedata/scripts/script_lines.h"
#include "platform/key_codes.h"
#include "script/engine/engine_command_handlers.h"
#include "script/engine/script_engine.h"

namespace engine_commands {

namespace {

int IsOption(const char* argument, const char* option) { return strcmp(argument, option) == 0; }

// The text DoKeyInput matches a key by: the arrow names, or the key's own
// printable character; empty for any other key.
void KeyText(int key, char* text, int size) {
  struct ArrowName {
    int key;
    const char* name;
  };
  static constexpr ArrowName kArrows[] = {
      {VK_LEFT, "LEFT"}, {VK_UP, "UP"}, {VK_RIGHT, "RIGHT"}, {VK_DOWN, "DOWN"}};
  // Emptied first, so a key that is neither an arrow nor printable leaves "", which the caller
  // takes as nothing to match.
  text[0] = 0;
  for (const ArrowName& arrow : kArrows) {
    if (arrow.key == key) {
      CopyBounded(text, arrow.name, size);
      return;
    }
  }
  if (FilterPrintableChar(key)) text[0] = static_cast<char>(key), text[1] = 0;  // narrow: a character of a text
}

}  // namespace

// Arguments come in pairs of keyword and tag, added one pair at a time. When a later pair is
// refused, the pairs before it stay in the engine's list.
int AddKeyWords(CScriptEngine& engine, const CScriptLine& line) {
  int count = ArgCount(line);
  for (int index = 0; index < count; index += 2) {
    const char* keyword = Arg(line, index);
    if (!*keyword) {
      TDPrintLine("SCRIPT ERROR (AddKeyWords): Empty argument (argument %d)", index + 1);
      return 0;
    }
    // A keyword without its tag would jump nowhere.
    if (index + 1 >= count) {
      TDPrintLine("SCRIPT ERROR (AddKeyWords): Argument underrun");
      return 0;
    }
    // A keyword's tag names a statement: past 16 bits it names none.
    const int32_t number = ReadScriptNumber(Arg(line, index + 1));
    uint16_t tag = 0;
    // -1 fits and is held as 65535, while 70000 fits neither way and is refused.
    if (!FitName(number, &tag)) {
      TDPrintLine("SCRIPT ERROR (AddKeyWords): Invalid tag %d", number);
      return 0;
    }
    // With a keyword present this fails when the list is full. The engine has then printed its own
    // line, and this one adds which keyword was left out.
    if (!engine.AddKeyWord(keyword, tag)) {
      TDPrintLine("SCRIPT ERROR (AddKeyWords): Could not add keyword \"%s\"", keyword);
      return 0;
    }
  }
  return 1;
}

// Looks up a text given by the script, not typed by the player. A text without a keyword, or a tag
// without a line, ends the script here, where the input commands go on or only report.
int DoKeyWord(CScriptEngine& engine, const CScriptLine& line) {
  const char* text = Arg(line, 0);
  uint16_t tag = engine.FindKeyWord(text);
  if (tag == 0) {
    TDPrintLine("SCRIPT ERROR (DoKeyWord): Invalid tag for \"%s\"", text);
    // The end flag outlasts the failure: the caller then sets the ERROR state and reports the
    // line, and the next step gives null.
    engine.End();
    return 0;
  }
  if (engine.JumpToTag(tag)) return 1;
  TDPrintLine("SCRIPT ERROR (DoKeyWord): Invalid tag %d", tag);
  engine.End();
  return 0;
}

int DoConvInput(CScriptEngine& engine, const CScriptLine& line) {
  // The engine keeps the reply, so a later conversation without an argument uses it again.
  if (ArgCount(line) > 0) engine.SetReply(Arg(line, 0));
  return engine.ConvInput();
}

// Waits for one key and jumps if its text matches a keyword; any other key lets the script go on
// with the next statement. Unlike DoStringInput and Verify it does not reset the step counts
// itself.
int DoKeyInput(CScriptEngine& engine, const CScriptLine& line) {
  int show = 0;
  const OptionRow options[] = {{"-SHOW", &show, nullptr}};
  // Options are read before the key, so a bad option fails the command without waiting for the
  // player.
  if (!ReadOptions(line, 0, "DoKeyInput", options)) return 0;
  // Holds the longest arrow name, "RIGHT", with its ending null.
  char text[8];
  KeyText(TDGetKey(), text, sizeof text);
  if (!*text) return 1;
  uint16_t tag = engine.FindKeyWord(text);
  if (tag == 0) return 1;
  // Shown only once a keyword has matched, so other keys leave no trace on the screen.
  if (show) TDPrint("%s", text);
  if (engine.JumpToTag(tag)) return 1;
  TDPrintLine("SCRIPT ERROR (DoKeyInput): Invalid tag %d", tag);
  return 0;
}

// Reads one line and takes one of three ways: an empty line goes on or aborts, a keyword jumps,
// and other text gets the -IMESSAGE, -IPAUSE and -ITAG treatment. The last three options have no
// effect on the first two ways.
int DoStringInput(CScriptEngine& engine, const CScriptLine& line) {
  int prompt = 0, noNewLine = 0, pauseAfter = 0, abortOnEmpty = 0;
  const char* unknownTag = nullptr;
  const char* unknownMessage = nullptr;
  const OptionRow options[] = {{"-PROMPT", &prompt, nullptr},         {"-ITAG", nullptr, &unknownTag},
                               {"-IMESSAGE", nullptr, &unknownMessage}, {"-NNL", &noNewLine, nullptr},
                               {"-IPAUSE", &pauseAfter, nullptr},       {"-ABORTNONE", &abortOnEmpty, nullptr}};
  if (!ReadOptions(line, 0, "DoStringInput", options)) return 0;
  if (prompt) TDPrint("%s", engine.GetPrompt());
  engine.ResetSteps();
  const char* text = TDInputStringMode(kConsoleLineLimit, 0);
  if (!text || !*text) {
    // Without -ABORTNONE an empty line is no error, and the next statement runs.
    if (abortOnEmpty) {
      engine.SetState(kScriptAbort);
      engine.End();
    }
    return 1;
  }
  uint16_t tag = engine.FindKeyWord(text);
  if (tag != 0) {
    if (engine.JumpToTag(tag)) return 1;
    TDPrintLine("SCRIPT ERROR (DoStringInput): Invalid tag %d", tag);
    return 0;
  }
  if (unknownMessage) {
    if (noNewLine)
      TDPrint("%s", unknownMessage);
    else
      TDPrintLineRaw(unknownMessage);
  }
  // Pauses with or without a message, and before the jump, so the player can read the text first.
  if (pauseAfter) PressAnyKey();
  // Without -ITAG the pointer is null, which reads as 0.
  const int32_t otherTag = ReadScriptNumber(unknownTag);
  // Zero is caught before JumpToTag, where it would end the script; here it means going on with
  // the next statement.
  if (otherTag == 0 || engine.JumpToTag(otherTag)) return 1;
  TDPrintLine("SCRIPT ERROR (DoStringInput): Invalid tag %d for \"invalid\" (unknown) string", otherTag);
  return 0;
}

int Verify(CScriptEngine& engine, const CScriptLine& line) {
  int negate = 0, strict = 0;
  const OptionRow options[] = {{"-NOT", &negate, nullptr}, {"-ND", &strict, nullptr}};
  // Options start at argument 1, since argument 0 is the tag to jump to.
  if (!ReadOptions(line, 1, "Verify", options)) return 0;
  engine.ResetSteps();
  int yes = strict ? AskYesNoStrict() : AskYesNo();
  // Without -NOT a yes jumps and a no goes on; with -NOT, negate is 1 and the two change places.
  if (yes == negate) return 1;
  // Goes by the tag's text, so N and P searches work here, unlike in the commands that read the
  // tag as a number.
  if (engine.Goto(Arg(line, 0))) return 1;
  TDPrintLine("SCRIPT ERROR (Verify): Invalid tag %s", Arg(line, 0));
  return 0;
}

// Options act as they are read, so an -APINC ahead of an unknown option has already counted its
// line when the command fails.
int Pause(CScriptEngine&, const CScriptLine& line) {
  int done = 0;
  for (int index = 0; index < ArgCount(line); ++index) {
    const char* option = Arg(line, index);
    if (IsOption(option, "-APINC")) {
      // With no current display the error is printed, but the remaining options and the pause
      // still follow.
      CTextDisplay* display = TDGetCurrent();
      if (display)
        display->CountPauseLine();
      else
        TDPrintLine("SCRIPT ERROR (Pause -RESETAP): Could not get text display object");
    } else if (IsOption(option, "-DONE")) {
      done = 1;
    } else {
      TDPrintLine("SCRIPT ERROR (Pause): Invalid option: %s", option);
      return 0;
    }
  }
  // With -DONE the command only handles its other options and does not wait for a key.
  if (!done) PressAnyKey();
  return 1;
}

int InitKWList(CScriptEngine& engine, const CScriptLine& line) {
  // Checked as written, before it enters its 16-bit field: 40000 is out of
  // range, never a list of -25536 or of 32767.
  const int32_t size = ReadScriptNumber(Arg(line, 0));
  if (size < 1 || size > INT16_MAX) {
    TDPrintLine("SCRIPT ERROR (InitKWList): Keyword list size %d out of range", size);
    return 0;
  }
  // The range check above guarantees that the size fits 16 bits. A new list starts empty, so
  // keywords added earlier must be added again.
  if (engine.InitKWList(FitAmount<int16_t>(size))) return 1;
  TDPrintLine("SCRIPT ERROR (InitKWList): Init failed");
  return 0;
}

}  // namespace engine_commands
