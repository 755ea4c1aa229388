// The script fuzzer's input format, decoded into a script file's text and
// encoded back from one (for the seeds).
//
//   input     := context statement*
//   context   := one byte: the place the script runs (see script_game_fuzz.cpp)
//   statement := keyword count tag-low tag-high argument*
//   keyword   := below the table's size: that row of the script keyword table
//                (every keyword, the engine's own commands too); above it:
//                one of the keywords that change what a holder relies on
//   count     := the low 3 bits: how many arguments follow, at least as many
//                as the keyword needs (a statement short of them fails and
//                ends the run before anything after it is tried)
//   argument  := one byte h, then:
//                h below 0x40: the h-th word (mod) of the command's own options
//                below 0xC0, with one more byte b, n = h - 0x40: n below 96,
//                        the n-th field edge (mod); below 104, the
//                        ((n - 96) * 256 + b)-th word (mod) of positions,
//                        directions, plug-in commands and tags that are none;
//                        else the ((n - 104) * 256 + b)-th number of the demo (mod)
//                below 0xE0, with one more byte b: the number (h - 0xC0) * 256 + b
//                else: a word of h - 0xE0 bytes, which follow
// Anything missing at the end reads as nothing: every input decodes.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "gamedata/scripts/script_keywords.h"

namespace game_fuzz {

struct Dictionary {
  // Per keyword-table row: the option words its command's source names.
  std::vector<std::vector<std::string>> words;
  std::vector<std::string> edges;    // every field's edges
  std::vector<std::string> general;  // positions, directions, plug-in commands, tags that are none
  std::vector<std::string> ids;      // the demo's IDs, tags and places
  std::vector<uint16_t> holderRows;  // rows of the keywords that change what a holder relies on
};

struct DecodedStatement {
  uint16_t tag = 0;
  std::string keyword;
  std::vector<std::string> args;
};

struct DecodedScript {
  uint8_t context = 0;
  std::vector<DecodedStatement> statements;
};

inline constexpr size_t kMaxStatements = 32;

class ByteReader {
 public:
  ByteReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool Done() const { return at_ >= size_; }
  uint8_t Next() { return at_ < size_ ? data_[at_++] : 0; }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

// A word that stands in a script line as one argument: no line ends, no
// quotes (quoted when it holds a blank, or is empty).
inline std::string CleanWord(std::string word) {
  for (char& c : word)
    if (c == '\n' || c == '\r' || c == '"' || c == '\0' || c == '\t') c = '_';
  return word;
}

inline DecodedScript DecodeScript(const uint8_t* data, size_t size, const Dictionary& dictionary) {
  DecodedScript script;
  ByteReader in(data, size);
  script.context = in.Next();
  const std::span<const ScriptKeywordInfo> table = GetScriptKeywordTable();
  while (!in.Done() && script.statements.size() < kMaxStatements) {
    DecodedStatement statement;
    const uint8_t pick = in.Next();
    size_t row = pick < table.size() ? pick : dictionary.holderRows[(pick - table.size()) % dictionary.holderRows.size()];
    statement.keyword = table[row].keyword;
    const int count = std::max<int>(in.Next() & 7, table[row].minArgs);
    statement.tag = static_cast<uint16_t>(in.Next() | in.Next() << 8);
    const std::vector<std::string>& words = dictionary.words[row];
    for (int i = 0; i < count && !in.Done(); ++i) {
      const uint8_t head = in.Next();
      if (head < 0x40 && !words.empty()) {
        statement.args.push_back(words[head % words.size()]);
      } else if (head < 0xC0) {
        const size_t n = head < 0x40 ? head : head - 0x40u;
        const size_t b = in.Next();
        if (n < 96) statement.args.push_back(dictionary.edges[n % dictionary.edges.size()]);
        else if (n < 104) statement.args.push_back(dictionary.general[((n - 96) * 256 + b) % dictionary.general.size()]);
        else statement.args.push_back(dictionary.ids[((n - 104) * 256 + b) % dictionary.ids.size()]);
      } else if (head < 0xE0) {
        statement.args.push_back(std::to_string((head - 0xC0) * 256 + in.Next()));
      } else {
        std::string word;
        for (int j = 0; j < head - 0xE0 && !in.Done(); ++j) word.push_back(static_cast<char>(in.Next()));
        statement.args.push_back(CleanWord(word));
      }
    }
    script.statements.push_back(std::move(statement));
  }
  return script;
}

inline std::string QuoteWord(const std::string& word) {
  if (word.empty() || word.find(' ') != std::string::npos) return "\"" + word + "\"";
  return word;
}

// "<keyword> <args>" as a script line or the console reads it.
inline std::string StatementText(const DecodedStatement& statement) {
  std::string text = statement.keyword;
  for (const std::string& arg : statement.args) text += " " + QuoteWord(arg);
  return text;
}

// The script file: "SCRIPT: n", one tagged line a statement, "END".
inline std::string ScriptFileText(const DecodedScript& script) {
  std::string text = "SCRIPT: " + std::to_string(script.statements.size()) + "\n";
  for (const DecodedStatement& statement : script.statements)
    text += std::to_string(statement.tag) + " " + StatementText(statement) + "\n";
  return text + "END\n";
}

// ---- Encoding (seeds) ------------------------------------------------------------------

inline void EncodeWord(std::vector<uint8_t>* out, const std::string& word, const std::vector<std::string>& words,
                       const Dictionary& dictionary) {
  for (size_t i = 0; i < words.size() && i < 0x40; ++i)
    if (words[i] == word) return out->push_back(static_cast<uint8_t>(i));
  for (size_t i = 0; i < dictionary.edges.size() && i < 96; ++i)
    if (dictionary.edges[i] == word) {
      out->push_back(static_cast<uint8_t>(0x40 + i));
      return out->push_back(0);
    }
  auto find = [&](const std::vector<std::string>& list, size_t first, size_t limit) {
    for (size_t i = 0; i < list.size() && i < limit; ++i)
      if (list[i] == word) {
        out->push_back(static_cast<uint8_t>(0x40 + first + i / 256));
        out->push_back(static_cast<uint8_t>(i % 256));
        return true;
      }
    return false;
  };
  if (find(dictionary.general, 96, 8 * 256) || find(dictionary.ids, 104, 24 * 256)) return;
  bool digits = !word.empty() && word.size() < 5;
  for (char c : word) digits = digits && c >= '0' && c <= '9';
  if (digits && std::stoi(word) < 32 * 256 && std::to_string(std::stoi(word)) == word) {
    const int value = std::stoi(word);
    out->push_back(static_cast<uint8_t>(0xC0 + value / 256));
    return out->push_back(static_cast<uint8_t>(value % 256));
  }
  const size_t length = word.size() < 31 ? word.size() : 31;
  out->push_back(static_cast<uint8_t>(0xE0 + length));
  out->insert(out->end(), word.begin(), word.begin() + static_cast<std::ptrdiff_t>(length));
}

// One statement: its keyword's row, then its arguments (at most 7 are kept).
inline void EncodeStatement(std::vector<uint8_t>* out, uint16_t tag, const std::string& keyword,
                            const std::vector<std::string>& args, const Dictionary& dictionary) {
  const std::span<const ScriptKeywordInfo> table = GetScriptKeywordTable();
  size_t row = 0;
  while (row < table.size() && keyword != table[row].keyword) ++row;
  if (row == table.size()) return;
  out->push_back(static_cast<uint8_t>(row));
  const size_t count = args.size() < 7 ? args.size() : 7;
  out->push_back(static_cast<uint8_t>(count));
  out->push_back(static_cast<uint8_t>(tag & 0xff));
  out->push_back(static_cast<uint8_t>(tag >> 8));
  for (size_t i = 0; i < count; ++i) EncodeWord(out, args[i], dictionary.words[row], dictionary);
}

}  // namespace game_fuzz
