// What the demo's texts say is what its data does: every price a text names
// is the amount its script takes or gives, every gift and every take a text
// tells of is the item and the quantity its script moves, every map change a
// script makes is laid again by its map's start script (the maps are not all
// kept while the party is away), the instructions of a location's script are
// ones the location's cell allows, every character file is in the
// character file's own layout and within the creation rules of the scenario,
// what a script does for the party (a heal, a take, a price) it does for
// every member, and every way to win sets the quest flag its scripts test.
// Read from the files themselves: a new text, statement or character file of
// the demo is checked as it is added.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "data/demo_data_dir.h"

namespace {

using demo_test::DataSetDir;
namespace fs = std::filesystem;

std::vector<std::string> ReadLines(const fs::path &path) {
  std::vector<std::string> lines;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) {
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

std::string Lower(std::string text) {
  for (char &c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// The words of a line, a quoted text kept whole without its quotes.
std::vector<std::string> Tokens(const std::string &line) {
  std::vector<std::string> tokens;
  size_t at = 0;
  while (at < line.size()) {
    if (std::isspace(static_cast<unsigned char>(line[at]))) {
      ++at;
      continue;
    }
    if (line[at] == '"') {
      const size_t end = line.find('"', at + 1);
      tokens.push_back(line.substr(at + 1, (end == std::string::npos ? line.size() : end) - at - 1));
      at = end == std::string::npos ? line.size() : end + 1;
      continue;
    }
    const size_t end = line.find_first_of(" \t", at);
    tokens.push_back(line.substr(at, (end == std::string::npos ? line.size() : end) - at));
    at = end == std::string::npos ? line.size() : end;
  }
  return tokens;
}

struct Statement {
  int label = 0;
  std::vector<std::string> words;  // the command first
  std::vector<std::string> texts;  // the quoted texts
  std::string line;
};

// A script of the demo: a script file, or one a trigger holds, with the
// trigger's cell (the party's cell when it runs).
struct Script {
  std::string where;
  std::vector<Statement> statements;
  std::optional<std::pair<int, int>> cell;
};

Statement ParseStatement(const std::string &line) {
  Statement statement;
  statement.line = line;
  std::vector<std::string> tokens = Tokens(line);
  statement.label = std::atoi(tokens[0].c_str());
  for (size_t i = 1; i < tokens.size(); ++i) statement.words.push_back(tokens[i]);
  for (size_t at = line.find('"'); at != std::string::npos;) {
    const size_t end = line.find('"', at + 1);
    if (end == std::string::npos) break;
    statement.texts.push_back(line.substr(at + 1, end - at - 1));
    at = line.find('"', end + 1);
  }
  return statement;
}

bool IsStatementLine(const std::string &line) {
  return !line.empty() && std::isdigit(static_cast<unsigned char>(line[0]));
}

std::vector<std::string> DataFileNames(const std::string &prefix) {
  std::vector<std::string> names;
  for (const fs::directory_entry &entry : fs::directory_iterator(DataSetDir())) {
    const std::string name = entry.path().filename().string();
    if (name.rfind(prefix, 0) == 0 && name.size() > 4 && name.substr(name.size() - 4) == ".dat") names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Every script of the demo: the script files and the triggers' own.
std::vector<Script> AllScripts() {
  std::vector<Script> scripts;
  for (const std::string &name : DataFileNames("script")) {
    Script script;
    script.where = name;
    for (const std::string &line : ReadLines(DataSetDir() / name))
      if (IsStatementLine(line)) script.statements.push_back(ParseStatement(line));
    scripts.push_back(script);
  }
  for (const std::string &name : DataFileNames("triglist")) {
    std::optional<std::pair<int, int>> cell;
    Script *open = nullptr;
    int trigger = 0;
    for (const std::string &line : ReadLines(DataSetDir() / name)) {
      const std::vector<std::string> words = Tokens(line);
      if (words.empty()) continue;
      if (words[0] == "T:") {
        open = nullptr;
        cell.reset();
        trigger = words.size() > 1 ? std::atoi(words[1].c_str()) : 0;
      } else if (words[0] == "P:" && words.size() > 2) {
        cell = std::make_pair(std::atoi(words[1].c_str()), std::atoi(words[2].c_str()));
      } else if (words[0] == "SCRIPT:") {
        scripts.push_back(Script{name + " trigger " + std::to_string(trigger), {}, cell});
        open = &scripts.back();
      } else if (words[0] == "END") {
        open = nullptr;
      } else if (open && IsStatementLine(line)) {
        open->statements.push_back(ParseStatement(line));
      }
    }
  }
  return scripts;
}

const Script *ScriptFile(const std::vector<Script> &scripts, int id) {
  const std::string name = "script" + std::to_string(id) + ".dat";
  for (const Script &script : scripts)
    if (script.where == name) return &script;
  return nullptr;
}

bool HasWord(const Statement &statement, const std::string &word) {
  for (const std::string &w : statement.words)
    if (w == word) return true;
  return false;
}

int Arg(const Statement &statement, size_t index, int fallback = 0) {
  return statement.words.size() > index ? std::atoi(statement.words[index].c_str()) : fallback;
}

// ---- the items a text can name
// ------------------------------------------------------------------

struct ItemName {
  int id;
  std::string type;
  std::string name;  // lower case
};

std::vector<ItemName> Items() {
  std::vector<ItemName> items;
  for (const std::string &line : ReadLines(DataSetDir() / "objdefs.dat")) {
    const std::vector<std::string> words = Tokens(line);
    if (words.size() >= 5 && words[0] == "I:")
      items.push_back({std::atoi(words[1].c_str()), words[4], Lower(words[2])});
  }
  return items;
}

int CurrencyID() {
  for (const ItemName &item : Items())
    if (item.type == "CURRENCY") return item.id;
  return 0;
}

// The words a text uses for an item: its name, its last word, their plurals,
// and the everyday words for a ration.
std::map<std::string, int> ItemWords() {
  std::map<std::string, int> words;
  auto add = [&words](const std::string &word, int id) {
    words[word] = id;
    words[word + "s"] = id;
    words[word + "es"] = id;
  };
  for (const ItemName &item : Items()) {
    add(item.name, item.id);
    const size_t blank = item.name.rfind(' ');
    if (blank != std::string::npos) add(item.name.substr(blank + 1), item.id);
    if (item.type == "FOOD") {
      add("bread", item.id);
      add("loaf", item.id);
    }
  }
  return words;
}

const std::map<std::string, int> kCountWords = {{"a", 1},    {"an", 1},   {"one", 1}, {"two", 2},  {"three", 3},
                                                {"four", 4}, {"five", 5}, {"six", 6}, {"ten", 10}, {"twenty", 20}};

std::optional<int> CountOf(const std::string &word) {
  const std::string lower = Lower(word);
  if (auto found = kCountWords.find(lower); found != kCountWords.end()) return found->second;
  if (!lower.empty() && std::all_of(lower.begin(), lower.end(), [](char c) { return std::isdigit(c); }))
    return std::atoi(lower.c_str());
  return std::nullopt;
}

std::vector<std::string> TextWords(const std::string &text) {
  std::vector<std::string> words;
  std::string word;
  for (char c : text) {
    if (std::isalnum(static_cast<unsigned char>(c)) || c == '\'') {
      word += c;
    } else if (!word.empty()) {
      words.push_back(word);
      word.clear();
    }
  }
  if (!word.empty()) words.push_back(word);
  for (std::string &w : words) {
    while (!w.empty() && w.front() == '\'') w.erase(w.begin());
    while (!w.empty() && w.back() == '\'') w.pop_back();
  }
  return words;
}

// The words of a text that hands something over ("Here, take a loaf",
// "Bertram packs you two rations"): with one of them, "a torch" is a gift of
// one; without, only a number is ("Ignite a torch with I" gives nothing).
const std::vector<std::string> kGivingWords = {"take", "hands", "packs", "gives", "wraps", "lays", "wrapped"};

// The quantity and item of "two food rations", "a loaf", "10 gold": a count,
// at most one word between, then an item's word.
struct Named {
  int count;
  int item;
};
std::vector<Named> NamedAmounts(const std::string &text) {
  static const std::map<std::string, int> itemWords = ItemWords();
  std::vector<Named> named;
  const std::vector<std::string> words = TextWords(text);
  bool giving = false;
  for (const std::string &word : words)
    if (std::find(kGivingWords.begin(), kGivingWords.end(), Lower(word)) != kGivingWords.end()) giving = true;
  for (size_t i = 0; i < words.size(); ++i) {
    const std::optional<int> count = CountOf(words[i]);
    if (!count) continue;
    if (!giving && (Lower(words[i]) == "a" || Lower(words[i]) == "an")) continue;
    for (size_t j = i + 1; j <= i + 2 && j < words.size(); ++j) {
      const std::string lower = Lower(words[j]);
      if (j + 1 < words.size())
        if (auto two = itemWords.find(lower + " " + Lower(words[j + 1])); two != itemWords.end()) {
          named.push_back({*count, two->second});
          break;
        }
      if (auto one = itemWords.find(lower); one != itemWords.end()) {
        named.push_back({*count, one->second});
        break;
      }
    }
  }
  return named;
}

// The quantity of the item a statement hands to the party, or takes from it.
std::optional<int> Given(const Statement &s, int item) {
  if (s.words.empty()) return std::nullopt;
  if (s.words[0] == "GiveItem" && Arg(s, 1) == item) return Arg(s, 2, 1);
  if (s.words[0] == "MakeMapObj" && s.words.size() > 2 && s.words[1] == "I" && Arg(s, 2) == item) {
    for (size_t i = 3; i + 1 < s.words.size(); ++i)
      if (s.words[i] == "-Q") return std::atoi(s.words[i + 1].c_str());
    return 1;
  }
  return std::nullopt;
}

std::optional<int> Taken(const Statement &s, int item) {
  if (s.words.empty()) return std::nullopt;
  if (s.words[0] == "TakeItem" && Arg(s, 1) == item) return Arg(s, 2, 1);
  if (s.words[0] == "TakeItemEx" && Arg(s, 1) == item) {
    for (size_t i = 2; i + 1 < s.words.size(); ++i)
      if (s.words[i] == "-Q") return std::atoi(s.words[i + 1].c_str());
    return 1;
  }
  // A price paid: the amount as the text names it only without the price
  // factor, which the active character's attributes change.
  if (s.words[0] == "Pay" && item == CurrencyID() && HasWord(s, "-EXACT") && !HasWord(s, "-QMULT")) return Arg(s, 1);
  return std::nullopt;
}

// ---- prices, gifts and takes
// ---------------------------------------------------------------------

// A text that names an amount of gold names a price the script takes or an
// amount it gives, exactly; one that names a count of an item names a gift
// of that many; one that tells of an item taken names a take of it.
TEST(DemoWordTest, TextsNameWhatTheirScriptsMove) {
  const int gold = CurrencyID();
  ASSERT_NE(gold, 0);
  const std::vector<std::string> takingVerbs = {"snatches", "takes", "grabs", "swallows"};
  int checked = 0;
  for (const Script &script : AllScripts()) {
    for (const Statement &statement : script.statements) {
      for (const std::string &text : statement.texts) {
        SCOPED_TRACE(script.where + ": " + statement.line);
        for (const Named &named : NamedAmounts(text)) {
          ++checked;
          bool matched = false;
          for (const Statement &other : script.statements) {
            const std::optional<int> moved = named.item == gold
                                                 ? (Taken(other, gold) ? Taken(other, gold) : Given(other, gold))
                                                 : Given(other, named.item);
            if (moved && *moved == named.count) matched = true;
          }
          EXPECT_TRUE(matched) << "the text names " << named.count << " of item " << named.item
                               << ", which no statement of the script "
                               << (named.item == gold ? "takes exactly (Pay -EXACT, TakeItem) or gives" : "gives");
        }
        // "The goblin snatches the bread": the script takes it.
        const std::vector<std::string> words = TextWords(text);
        static const std::map<std::string, int> itemWords = ItemWords();
        for (size_t i = 0; i < words.size(); ++i) {
          if (std::find(takingVerbs.begin(), takingVerbs.end(), Lower(words[i])) == takingVerbs.end()) continue;
          for (size_t j = i + 1; j < words.size() && j <= i + 3; ++j) {
            auto item = itemWords.find(Lower(words[j]));
            if (item == itemWords.end()) continue;
            ++checked;
            bool taken = false;
            for (const Statement &other : script.statements)
              if (Taken(other, item->second)) taken = true;
            EXPECT_TRUE(taken) << "the text tells of item " << item->second << " taken; no statement takes it";
            break;
          }
        }
      }
    }
  }
  EXPECT_GT(checked, 0);
}

// A store's entry hands over what its message says: the item of its name,
// as many as the lot.
TEST(DemoWordTest, StoreEntriesHandOverWhatTheySay) {
  const std::vector<ItemName> items = Items();
  int entries = 0;
  for (const std::string &line : ReadLines(DataSetDir() / "stores.dat")) {
    const std::vector<std::string> words = Tokens(line);
    if (words.size() < 7 || words[0] != "E:" || words[1] != "ITEM") continue;
    ++entries;
    SCOPED_TRACE(line);
    const int id = std::atoi(words[2].c_str());
    const int lot = std::atoi(words[4].c_str());
    const auto item = std::find_if(items.begin(), items.end(), [id](const ItemName &i) { return i.id == id; });
    ASSERT_NE(item, items.end());
    EXPECT_EQ(Lower(words[5]), item->name);
    for (const Named &named : NamedAmounts(words[6])) {
      EXPECT_EQ(named.item, id);
      EXPECT_EQ(named.count, lot);
    }
  }
  EXPECT_GT(entries, 0);
}

// ---- map changes
// ---------------------------------------------------------------------------------

struct CellChange {
  int tile, x, y;
  bool operator==(const CellChange &) const = default;
};

// The cell and new tile of a statement that changes the map's cells.
std::optional<CellChange> ChangeOf(const Statement &s, const Script &script) {
  if (s.words.empty()) return std::nullopt;
  const std::string &command = s.words[0];
  if (command == "AlterTiles" && s.words.size() >= 4) return CellChange{Arg(s, 1), Arg(s, 2), Arg(s, 3)};
  if (command == "CAlterTiles" && s.words.size() >= 4 && s.words[2] != "PC" && s.words[2] != "TARGET")
    return CellChange{Arg(s, 1), Arg(s, 2), Arg(s, 3)};
  if (command == "ReplaceTile" && s.words.size() >= 5) return CellChange{Arg(s, 2), Arg(s, 3), Arg(s, 4)};
  if (command == "Pos") {
    for (size_t i = 1; i + 1 < s.words.size(); ++i) {
      if (s.words[i] != "-ALTERTILE") continue;
      const int tile = std::atoi(s.words[i + 1].c_str());
      if (s.words[1] == "PC") {
        if (script.cell) return CellChange{tile, script.cell->first, script.cell->second};
        return CellChange{tile, -1, -1};
      }
      return CellChange{tile, Arg(s, 1), Arg(s, 2)};
    }
  }
  if (command == "CAlterTiles") return CellChange{Arg(s, 1), -1, -1};
  return std::nullopt;
}

// The start scripts the maps name.
std::vector<int> StartScripts() {
  std::vector<int> ids;
  for (const std::string &name : DataFileNames("map"))
    for (const std::string &line : ReadLines(DataSetDir() / name)) {
      const std::vector<std::string> words = Tokens(line);
      if (words.size() > 1 && words[0] == "STARTSCRIPT:") ids.push_back(std::atoi(words[1].c_str()));
    }
  return ids;
}

// A map the party leaves is not kept whole in every case (the Vale, for
// one, is gone while the party is in the mine), so a cell a script changes
// is a flag's: the script sets the flag (to 0 where it puts the map's own
// tile back), and a start script lays the change again while the flag is
// set, just before its CheckFlag's jump past it.
TEST(DemoWordTest, MapChangesOutliveATripAway) {
  const std::vector<Script> scripts = AllScripts();
  const std::vector<int> starts = StartScripts();
  ASSERT_FALSE(starts.empty());
  auto isStart = [&](const Script &script) {
    for (int id : starts)
      if (ScriptFile(scripts, id) == &script) return true;
    return false;
  };
  // Whether a start script lays the change while flag is set.
  auto relaid = [&](const CellChange &change, int flag) {
    for (int id : starts) {
      const Script *start = ScriptFile(scripts, id);
      if (!start) continue;
      for (size_t i = 0; i < start->statements.size(); ++i) {
        const Statement &check = start->statements[i];
        if (check.words.size() < 4 || check.words[0] != "CheckFlag" || Arg(check, 1) != flag || Arg(check, 2) != 0)
          continue;
        const int past = Arg(check, 3);
        for (size_t j = i + 1; j < start->statements.size() && start->statements[j].label < past; ++j)
          if (ChangeOf(start->statements[j], *start) == change) return true;
      }
    }
    return false;
  };
  int changes = 0;
  for (const Script &script : scripts) {
    if (isStart(script)) continue;
    for (size_t i = 0; i < script.statements.size(); ++i) {
      const std::optional<CellChange> change = ChangeOf(script.statements[i], script);
      if (!change) continue;
      ++changes;
      SCOPED_TRACE(script.where + ": " + script.statements[i].line);
      ASSERT_GE(change->x, 0) << "a map change at a cell that is not named in the data";
      // The flag set after it, before the script's next BREAK.
      std::optional<std::pair<int, int>> flag;
      for (size_t j = i + 1; j < script.statements.size(); ++j) {
        const Statement &next = script.statements[j];
        if (!next.words.empty() && next.words[0] == "BREAK") break;
        if (next.words.size() >= 2 && next.words[0] == "SetFlag") {
          flag = std::make_pair(Arg(next, 1), Arg(next, 2, 1));
          break;
        }
      }
      ASSERT_TRUE(flag.has_value()) << "no flag remembers the change";
      if (flag->second == 0) continue;  // the map's own tile again: the start script lays nothing
      EXPECT_TRUE(relaid(*change, flag->first))
          << "no start script lays it again while flag " << flag->first << " is set";
    }
  }
  EXPECT_GT(changes, 0);
}

// ---- what a location's script tells the player
// ---------------------------------------------------

// A location fills its cell: leaving a vehicle there (X) is refused. A
// location's script runs once the party stands on it, so a text of it that
// asks for X must send the party off the cell first.
TEST(DemoWordTest, LocationScriptsAskForWhatTheCellAllows) {
  const std::vector<Script> scripts = AllScripts();
  int located = 0;
  for (const std::string &name : DataFileNames("map")) {
    bool inLocation = false;
    for (const std::string &line : ReadLines(DataSetDir() / name)) {
      const std::vector<std::string> words = Tokens(line);
      if (words.empty()) continue;
      if (words[0] == "L:" || words[0] == "C:" || words[0] == "V:" || words[0] == "I:") inLocation = words[0] == "L:";
      if (!inLocation || words[0] != "SCRIPT:" || words.size() < 2) continue;
      const Script *script = ScriptFile(scripts, std::atoi(words[1].c_str()));
      ASSERT_NE(script, nullptr) << name << ": " << line;
      ++located;
      for (const Statement &statement : script->statements)
        for (const std::string &text : statement.texts) {
          if (text.find("(X)") == std::string::npos && Lower(text).find("press x") == std::string::npos) continue;
          const std::string lower = Lower(text);
          EXPECT_TRUE(lower.find("step back") != std::string::npos || lower.find("step off") != std::string::npos)
              << script->where << ": \"" << text << "\" asks for X where the location stands";
        }
    }
  }
  EXPECT_GT(located, 0);
}

// ---- the keys a text names
// ----------------------------------------------------------------------

// The game's command keys and the words a text uses for what each does.
const std::map<std::string, std::vector<std::string>> kCommandKeys = {
    {"B", {"board", "ride", "step on it"}},
    {"D", {"descend", "down"}},
    {"E", {"enter"}},
    {"G", {"pick", "get"}},
    {"I", {"ignite", "torch"}},
    {"K", {"climb"}},
    {"T", {"talk", "talks"}},
    {"U", {"unlock"}},
    {"X", {"leave", "exit", "outside"}},
    {"Z", {"character", "shows"}},
    {"F1", {"help"}},
};

// The keys a text asks for: "press K", "with G", "(X)", "T talks".
std::vector<std::string> NamedKeys(const std::string &text) {
  std::vector<std::string> keys;
  const std::vector<std::string> words = TextWords(text);
  auto isKey = [](const std::string &word) {
    return (word.size() == 1 && std::isupper(static_cast<unsigned char>(word[0]))) ||
           (word.size() == 2 && word[0] == 'F' && std::isdigit(static_cast<unsigned char>(word[1])));
  };
  for (size_t i = 0; i < words.size(); ++i) {
    if (!isKey(words[i])) continue;  // "I buy" is none: only the forms below ask for a key
    const bool after = i > 0 && (Lower(words[i - 1]) == "press" || Lower(words[i - 1]) == "with");
    const bool before = i + 1 < words.size() && (Lower(words[i + 1]) == "talks" || Lower(words[i + 1]) == "shows" ||
                                                 Lower(words[i + 1]) == "gives");
    const size_t at = text.find("(" + words[i] + ")");
    if (after || before || at != std::string::npos) keys.push_back(words[i]);
  }
  return keys;
}

// Every key a text asks for is one of the script's own answers (AddKeyWords)
// or a command key of the game for what the text says it does.
TEST(DemoWordTest, TextsNameTheKeysThatDoWhatTheySay) {
  int named = 0;
  for (const Script &script : AllScripts()) {
    std::vector<std::string> ownKeys;
    for (const Statement &statement : script.statements)
      if (!statement.words.empty() && statement.words[0] == "AddKeyWords")
        for (size_t i = 1; i < statement.words.size(); i += 2) ownKeys.push_back(statement.words[i]);
    for (const Statement &statement : script.statements)
      for (const std::string &text : statement.texts)
        for (const std::string &key : NamedKeys(text)) {
          ++named;
          SCOPED_TRACE(script.where + ": " + statement.line);
          if (std::find(ownKeys.begin(), ownKeys.end(), key) != ownKeys.end()) continue;
          const auto command = kCommandKeys.find(key);
          ASSERT_NE(command, kCommandKeys.end()) << key << " is no command key of the game";
          const std::string lower = Lower(text);
          EXPECT_TRUE(std::any_of(command->second.begin(), command->second.end(),
                                  [&](const std::string &verb) { return lower.find(verb) != std::string::npos; }))
              << key << " does not do what the text says";
        }
  }
  EXPECT_GT(named, 0);
}

// A trigger's text that asks for K or D stands on a location that may be
// climbed or descended: the game's climb and descent use the location on the
// party's cell.
TEST(DemoWordTest, ClimbAndDescentAreAskedForWhereALocationLeads) {
  // The location definitions' kinds (objdefs.dat: L: ID "name" tile kind ...).
  std::map<int, std::string> kinds;
  for (const std::string &line : ReadLines(DataSetDir() / "objdefs.dat")) {
    const std::vector<std::string> words = Tokens(line);
    if (words.size() >= 5 && words[0] == "L:") kinds[std::atoi(words[1].c_str())] = words[4];
  }
  int asked = 0;
  for (const std::string &name : DataFileNames("triglist")) {
    const std::string number = name.substr(8, name.size() - 12);
    // The map's locations: L: ID definition x y.
    std::map<std::pair<int, int>, std::string> located;
    for (const std::string &line : ReadLines(DataSetDir() / ("map" + number + ".dat"))) {
      const std::vector<std::string> words = Tokens(line);
      if (words.size() >= 5 && words[0] == "L:")
        located[{std::atoi(words[3].c_str()), std::atoi(words[4].c_str())}] = kinds[std::atoi(words[2].c_str())];
    }
    for (const Script &script : AllScripts()) {
      if (script.where.rfind(name + " ", 0) != 0 || !script.cell) continue;
      for (const Statement &statement : script.statements)
        for (const std::string &text : statement.texts)
          for (const std::string &key : NamedKeys(text)) {
            if (key != "K" && key != "D") continue;
            ++asked;
            SCOPED_TRACE(script.where + ": " + statement.line);
            const auto location = located.find(*script.cell);
            ASSERT_NE(location, located.end()) << "no location on the trigger's cell";
            EXPECT_TRUE(location->second == "UPDOWN" || location->second == (key == "K" ? "UP" : "DOWN"))
                << "a location of kind " << location->second;
          }
    }
  }
  EXPECT_GT(asked, 0);
}

// ---- work done for the party
// ---------------------------------------------------------------------

// The scripts that act for one character: an item's use script (the member
// who uses it) and a spell's (the caster). Every other script acts for the
// party that plays: a talk, a trigger, a rest, a well.
std::vector<std::string> OneCharacterScripts() {
  std::vector<std::string> names;
  for (const std::string &line : ReadLines(DataSetDir() / "objdefs.dat")) {
    const std::vector<std::string> words = Tokens(line);
    if (words.size() > 1 && words[0] == "ISCRIPT:") names.push_back("script" + words[1] + ".dat");
  }
  for (const std::string &name : DataFileNames("script-spell-")) names.push_back(name);
  return names;
}

// Where a statement of a party's script runs for each member: inside a
// PartyIterator loop (from a stepping PartyIterator statement to the last
// statement that goes back to it: a GOTO, or a lookup whose miss steps on
// to the next member), or in the branch for a lone character without a
// party list (from the tag of "Party -CHECK !tag" on: the branch stands
// last).
struct PartyReach {
  std::vector<bool> each;
  std::vector<bool> alone;
};

std::optional<int> MissedLabel(const Script &script, size_t index);

PartyReach ReachOf(const Script &script) {
  const std::vector<Statement> &lines = script.statements;
  PartyReach reach{std::vector<bool>(lines.size()), std::vector<bool>(lines.size())};
  for (size_t i = 0; i < lines.size(); ++i) {
    const Statement &s = lines[i];
    if (!s.words.empty() && s.words[0] == "PartyIterator" && !HasWord(s, "-INIT")) {
      size_t last = i;
      for (size_t j = i + 1; j < lines.size(); ++j) {
        const Statement &back = lines[j];
        if (back.words.empty()) continue;
        const bool jumps = back.words[0] == "GOTO" ? Arg(back, 1) == s.label
                           : back.words[0] == "TakeItem" || back.words[0] == "Pay"
                               ? MissedLabel(script, j) == s.label
                               : false;
        if (jumps) last = j;
      }
      for (size_t j = i + 1; j <= last; ++j) reach.each[j] = true;
    }
    if (s.words.size() == 3 && s.words[0] == "Party" && s.words[1] == "-CHECK" && s.words[2][0] == '!') {
      const int tag = std::atoi(s.words[2].c_str() + 1);
      for (size_t j = 0; j < lines.size(); ++j)
        if (lines[j].label >= tag) reach.alone[j] = true;
    }
  }
  return reach;
}

const Statement *StatementAt(const Script &script, int label) {
  for (const Statement &s : script.statements)
    if (s.label == label) return &s;
  return nullptr;
}

// The label a lookup goes on with when the active character has not what
// it asks: TakeItem's and Pay's tag, the next statement after CheckItem and
// CCheckItem (they jump when it has).
std::optional<int> MissedLabel(const Script &script, size_t index) {
  const Statement &s = script.statements[index];
  const std::string &command = s.words[0];
  if (command == "TakeItem") return Arg(s, 3);
  if (command == "Pay") {
    if (s.words.size() < 3) return 0;
    const std::string &tag = s.words[2];
    return std::atoi(tag.c_str() + (tag[0] == 'N' || tag[0] == 'P' ? 1 : 0));
  }
  if (index + 1 < script.statements.size()) return script.statements[index + 1].label;
  return std::nullopt;
}

// A script that acts for the party heals, restores, cures, takes and asks
// for pay from each member, not the active character alone: "you sleep like
// a log" is the party at the inn, "you have no bread" is a party without
// bread. A heal runs for each member (or for the lone character); a lookup
// of an item or of money either runs for each member or, when the active
// character has not what it asks, goes on to the party's (a PartyIterator
// loop, or Party -CHECKITEM). What a script gives lands in the active
// character's pack, which the party shares through the party menu.
TEST(DemoWordTest, PartyScriptsActForEveryMember) {
  const std::vector<std::string> forOne = OneCharacterScripts();
  const std::vector<std::string> memberWork = {"Heal", "GiveSP", "Cure"};
  const std::vector<std::string> lookups = {"TakeItem", "TakeItemEx", "CheckItem", "CCheckItem", "Pay"};
  int checked = 0;
  for (const Script &script : AllScripts()) {
    if (std::find(forOne.begin(), forOne.end(), script.where) != forOne.end()) continue;
    const PartyReach reach = ReachOf(script);
    for (size_t i = 0; i < script.statements.size(); ++i) {
      const Statement &s = script.statements[i];
      if (s.words.empty() || HasWord(s, "-TARGET") || HasWord(s, "TARGET")) continue;
      const std::string &command = s.words[0];
      const bool work = std::find(memberWork.begin(), memberWork.end(), command) != memberWork.end();
      const bool lookup = std::find(lookups.begin(), lookups.end(), command) != lookups.end();
      if (!work && !lookup) continue;
      ++checked;
      SCOPED_TRACE(script.where + ": " + s.line);
      if (reach.each[i] || reach.alone[i]) continue;
      if (work) {
        ADD_FAILURE() << "acts on the active character alone where the script speaks for the party";
        continue;
      }
      const std::optional<int> missed = MissedLabel(script, i);
      const Statement *next = missed && *missed ? StatementAt(script, *missed) : nullptr;
      const bool goesOn = next && next->words.size() >= 2 &&
                          ((next->words[0] == "PartyIterator" && next->words[1] == "-INIT") ||
                           (next->words[0] == "Party" && next->words[1] == "-CHECKITEM"));
      EXPECT_TRUE(goesOn) << "looks in the active character's pack alone: the party's is not asked";
    }
  }
  EXPECT_GT(checked, 0);
}

// ---- the quest's end
// ------------------------------------------------------------------------------

// The flag whose setting wins the game (scenario.dat "WIN: FLAG n").
int WinFlag() {
  for (const std::string &line : ReadLines(DataSetDir() / "scenario.dat")) {
    const std::vector<std::string> words = Tokens(line);
    if (words.size() > 2 && words[0] == "WIN:" && words[1] == "FLAG") return std::atoi(words[2].c_str());
  }
  return -1;
}

// The demo is won when its quest flag is set, and the scripts of the quest
// tell by that flag that it is done: every path that wins sets the flag
// (a Win without it leaves a won game, saved and loaded, with the quest
// open), and every script that sets it tests it first, so that a game
// loaded after the win does not send the party on the quest again.
TEST(DemoWordTest, EveryWinSetsTheQuestFlagItsScriptsTest) {
  const int flag = WinFlag();
  ASSERT_GT(flag, 0);
  auto setsFlag = [flag](const Statement &s) {
    return s.words.size() >= 2 && s.words[0] == "SetFlag" && Arg(s, 1) == flag && Arg(s, 2, 1) != 0;
  };
  int wins = 0;
  for (const Script &script : AllScripts()) {
    const std::vector<Statement> &lines = script.statements;
    for (size_t i = 0; i < lines.size(); ++i) {
      SCOPED_TRACE(script.where + ": " + lines[i].line);
      if (!lines[i].words.empty() && lines[i].words[0] == "Win") {
        ++wins;
        bool flagged = false;
        for (size_t j = i; j-- > 0 && !(lines[j].words.size() && lines[j].words[0] == "BREAK");)
          flagged = flagged || setsFlag(lines[j]);
        for (size_t j = i + 1; j < lines.size() && !(lines[j].words.size() && lines[j].words[0] == "BREAK"); ++j)
          flagged = flagged || setsFlag(lines[j]);
        EXPECT_TRUE(flagged) << "wins without setting flag " << flag;
      }
      if (setsFlag(lines[i])) {
        ++wins;
        const Statement &first = lines.front();
        EXPECT_TRUE(first.words.size() >= 4 && first.words[0] == "CheckFlag" && Arg(first, 1) == flag &&
                    Arg(first, 2) == 1)
            << "sets flag " << flag << " without testing it first: a won game loaded runs the quest again";
      }
    }
  }
  EXPECT_GE(wins, 2);  // Maren's end of the quest and Alda's
}

// ---- character files
// -----------------------------------------------------------------------------

// How many values each keyword of a character file's !CHARACTER and
// !GENERAL parts takes (the character file's own layout: BCSTATS has five,
// a class's has six).
const std::map<std::string, int> kCharacterValues = {
    {"BDEF:", 2},   {"DEF:", 2},       {"POS:", 4},       {"TYPE:", 3},      {"LVLXP:", 2},
    {"ATTRIB:", 6}, {"BCSTATS:", 5},   {"CSTATS:", 5},    {"SAVES:", 3},     {"HP:", 2},
    {"SP:", 2},     {"RANGE:", 1},     {"CONDITION:", 4}, {"EQUIPMENT:", 3}, {"SHIELD:", 1},
    {"AMMO:", 1},   {"INVWEIGHT:", 2}, {"CDEF:", 1},      {"NPCDEF:", 1},    {"VAC:", 1},
};

int ScenarioNumber(const std::string &key) {
  for (const std::string &line : ReadLines(DataSetDir() / "scenario.dat")) {
    const std::vector<std::string> words = Tokens(line);
    if (words.size() > 1 && words[0] == key) return std::atoi(words[1].c_str());
  }
  return -1;
}

// A character plays with the attributes of its file, but the default
// character's (pc.dat, the new game's template) gain the creation points
// spread over the six: those are what must lie within the limits.
TEST(DemoWordTest, CharacterFilesKeepTheirLayoutAndTheScenariosLimits) {
  const int lowest = ScenarioNumber("CCMINATTRIB:");
  const int highest = ScenarioNumber("CCMAXATTRIB:");
  const int points = ScenarioNumber("CCPOINTS:");
  ASSERT_GT(lowest, 0);
  ASSERT_GE(points, 0);
  int files = 0;
  for (const fs::directory_entry &entry : fs::directory_iterator(DataSetDir())) {
    const std::vector<std::string> lines = ReadLines(entry.path());
    if (std::find(lines.begin(), lines.end(), "!CHARACTER") == lines.end()) continue;
    ++files;
    const std::string name = entry.path().filename().string();
    for (const std::string &line : lines) {
      const std::vector<std::string> words = Tokens(line);
      if (words.empty()) continue;
      SCOPED_TRACE(name + ": " + line);
      if (auto form = kCharacterValues.find(words[0]); form != kCharacterValues.end()) {
        EXPECT_EQ(static_cast<int>(words.size()) - 1, form->second) << "values of " << words[0];
      }
      if (words[0] == "ATTRIB:") {
        const int spread = name == "pc.dat" ? points / 6 : 0;
        for (size_t i = 1; i < words.size(); ++i) {
          const int value = std::atoi(words[i].c_str()) + spread;
          EXPECT_GE(value, lowest) << "below CCMINATTRIB";
          if (highest > 0) {
            EXPECT_LE(value, highest) << "above CCMAXATTRIB";
          }
        }
      }
      if (words[0] == "HP:" && words.size() == 3) {
        EXPECT_LE(std::atoi(words[1].c_str()), std::atoi(words[2].c_str())) << "more hit points than the maximum";
      }
    }
  }
  EXPECT_GE(files, 2);  // the default character and Wren
}

}  // namespace
