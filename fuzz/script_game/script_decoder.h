// The script fuzzer's input format, decoded into a script file's text and
// encoded back from one (for the seeds).
//
//   input     := context seed-low seed-high statement*
//   context   := one byte: the place the script runs (see script_game_fuzz.cpp)
//   seed      := the random seed of the game
//   statement := keyword count tag-low tag-high argument*
//   keyword   := below the table's size: that row of the script keyword table
//                (every keyword, the engine's own commands too); above it:
//                one of the keywords that change what a holder relies on
//   count     := how many arguments follow beyond those the keyword needs
//                (a statement short of them fails and ends the run before
//                anything after it is tried): the low 5 bits c, none below
//                16, else c - 15 (up to kMostExtraArguments); for a keyword
//                of the holders' the low 2 bits (a word past its places is
//                an option, which a random word seldom is)
//   argument  := one byte h, then:
//                below 0x40: the h-th word (mod) of the command's own options
//                below 0x70: the (h - 0x40)-th field edge (mod)
//                below 0x78, with one more byte b: the ((h - 0x70) * 256 + b)-th
//                        word (mod) of positions, directions, plug-in commands
//                        and tags that are none
//                below 0x7C, with one more byte b: the b-th map ID (mod) of
//                        the demo's maps, the current map (0) and maps that
//                        are none
//                below 0x80, with two more bytes: a cell inside the map the
//                        statement named last (else the map the script is
//                        on), as two arguments x y
//                below 0x98, with one more byte b: the tag of the b-th
//                        statement (mod) of the script, plain below 0x90,
//                        searched forwards (N) below 0x94, backwards (P) else
//                below 0xC0, with one more byte b: the ((h - 0x98) * 256 + b)-th
//                        number of the demo (mod)
//                below 0xE0, with one more byte b: the number (h - 0xC0) * 256 + b
//                else: a word of h - 0xE0 bytes, which follow
// Where a keyword takes a map or a cell (Dictionary::places), a head below
// 0x80 there is read as that place instead: half of such arguments name a
// place of the demo; in a statement of the holders' keywords every head
// below 0xE0 is, and its map is one of the demo's other than the one the
// script is on.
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

// A map the statements can name, with its size.
struct MapPlace {
  std::string id;
  int width = 0;
  int height = 0;
};

// Where a keyword takes a place: the argument that is a map ID and the one
// that begins a cell (x, then y), or -1.
struct PlaceArgs {
  int map = -1;
  int cell = -1;
};

struct Dictionary {
  // Per keyword-table row: the option words its command's source names.
  std::vector<std::vector<std::string>> words;
  std::vector<PlaceArgs> places;     // per keyword-table row
  std::vector<std::string> edges;    // every field's edges
  std::vector<std::string> general;  // positions, directions, plug-in commands, tags that are none
  std::vector<std::string> ids;      // the demo's IDs, tags and places
  std::vector<MapPlace> maps;        // the demo's maps, the current map and maps that are none
  std::vector<uint16_t> holderRows;  // rows of the keywords that change what a holder relies on
};

struct DecodedStatement {
  uint16_t tag = 0;
  std::string keyword;
  std::vector<std::string> args;
};

struct DecodedScript {
  uint8_t context = 0;
  uint16_t seed = 0;
  std::vector<DecodedStatement> statements;
};

inline constexpr size_t kMaxStatements = 32;
inline constexpr int kMostExtraArguments = 16;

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

// The size of the map of that ID among the dictionary's, or none.
inline const MapPlace* FindPlace(const Dictionary& dictionary, const std::string& id) {
  for (const MapPlace& place : dictionary.maps)
    if (place.id == id && place.width > 0 && place.height > 0) return &place;
  return nullptr;
}

// homeMap: the map the context's script starts on, whose cells a statement
// that names no map is given.
inline DecodedScript DecodeScript(const uint8_t* data, size_t size, const Dictionary& dictionary,
                                  const std::string& homeMap = "1") {
  DecodedScript script;
  ByteReader in(data, size);
  script.context = in.Next();
  script.seed = static_cast<uint16_t>(in.Next() | in.Next() << 8);
  const std::span<const ScriptKeywordInfo> table = GetScriptKeywordTable();
  // Tag arguments, filled in once every statement's tag is known.
  struct TagRef {
    size_t statement, arg, target;
    char form;
  };
  std::vector<TagRef> tagRefs;
  std::string scriptMap = homeMap;  // the map the script is on
  while (!in.Done() && script.statements.size() < kMaxStatements) {
    DecodedStatement statement;
    const uint8_t pick = in.Next();
    const bool holder = pick >= table.size();
    const size_t row = holder ? dictionary.holderRows[(pick - table.size()) % dictionary.holderRows.size()] : pick;
    statement.keyword = table[row].keyword;
    const int needed = std::max<int>(table[row].minArgs, 0);
    const int extra = holder ? in.Next() & 3 : std::max(0, (in.Next() & 31) - 15);
    const int count = needed + extra;
    const uint8_t placeHeads = holder ? 0xE0 : 0x80;
    statement.tag = static_cast<uint16_t>(in.Next() | in.Next() << 8);
    const std::vector<std::string>& words = dictionary.words[row];
    const PlaceArgs places = row < dictionary.places.size() ? dictionary.places[row] : PlaceArgs{};
    const MapPlace* map = FindPlace(dictionary, scriptMap);
    // A holder's statement names a map other than the one the script is on:
    // a change of map, which is what a holder must meet.
    auto pushMap = [&](uint8_t b, bool change) {
      std::vector<const MapPlace*> others;
      for (const MapPlace& place : dictionary.maps)
        if (change && place.width > 0 && place.id != scriptMap) others.push_back(&place);
      const MapPlace& place = others.empty() ? dictionary.maps[b % dictionary.maps.size()] : *others[b % others.size()];
      statement.args.push_back(place.id);
      if (const MapPlace* named = FindPlace(dictionary, place.id)) map = named;
    };
    auto pushCell = [&](uint8_t bx, uint8_t by) {
      const int width = map ? map->width : 32, height = map ? map->height : 32;
      statement.args.push_back(std::to_string(bx % width));
      statement.args.push_back(std::to_string(by % height));
    };
    while (static_cast<int>(statement.args.size()) < count && !in.Done()) {
      const int at = static_cast<int>(statement.args.size());
      const uint8_t head = in.Next();
      if (head < placeHeads && at == places.map) {
        pushMap(in.Next(), holder);
      } else if (head < placeHeads && at == places.cell) {
        const uint8_t bx = in.Next();
        pushCell(bx, in.Next());
      } else if (head < 0x40 && !words.empty()) {
        statement.args.push_back(words[head % words.size()]);
      } else if (head < 0x70) {
        // A command without words of its own takes an edge below 0x40 too.
        const size_t edge = head < 0x40 ? head : head - 0x40u;
        statement.args.push_back(dictionary.edges[edge % dictionary.edges.size()]);
      } else if (head < 0x78) {
        const size_t b = in.Next();
        statement.args.push_back(dictionary.general[((head - 0x70u) * 256 + b) % dictionary.general.size()]);
      } else if (head < 0x7C) {
        pushMap(in.Next(), false);
      } else if (head < 0x80) {
        const uint8_t bx = in.Next();
        pushCell(bx, in.Next());
      } else if (head < 0x98) {
        tagRefs.push_back({script.statements.size(), statement.args.size(), in.Next(),
                           head < 0x90 ? '\0' : head < 0x94 ? 'N' : 'P'});
        statement.args.emplace_back();
      } else if (head < 0xC0) {
        const size_t b = in.Next();
        statement.args.push_back(dictionary.ids[((head - 0x98u) * 256 + b) % dictionary.ids.size()]);
      } else if (head < 0xE0) {
        statement.args.push_back(std::to_string((head - 0xC0) * 256 + in.Next()));
      } else {
        std::string word;
        for (int j = 0; j < head - 0xE0 && !in.Done(); ++j) word.push_back(static_cast<char>(in.Next()));
        statement.args.push_back(CleanWord(word));
      }
    }
    // A teleport takes the script to the map it names (as far as the
    // decoder knows: it may fail).
    if (statement.keyword == "Teleport" && map && !statement.args.empty() && FindPlace(dictionary, statement.args[0]))
      scriptMap = statement.args[0];
    script.statements.push_back(std::move(statement));
  }
  for (const TagRef& ref : tagRefs) {
    const uint16_t tag = script.statements[ref.target % script.statements.size()].tag;
    std::string& arg = script.statements[ref.statement].args[ref.arg];
    arg = std::to_string(tag);
    if (ref.form) arg.insert(arg.begin(), ref.form);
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
  for (size_t i = 0; i < dictionary.edges.size() && i < 0x30; ++i)
    if (dictionary.edges[i] == word) return out->push_back(static_cast<uint8_t>(0x40 + i));
  auto find = [&](const std::vector<std::string>& list, uint8_t first, size_t limit) {
    for (size_t i = 0; i < list.size() && i < limit; ++i)
      if (list[i] == word) {
        out->push_back(static_cast<uint8_t>(first + i / 256));
        out->push_back(static_cast<uint8_t>(i % 256));
        return true;
      }
    return false;
  };
  bool digits = !word.empty() && word.size() < 5;
  for (char c : word) digits = digits && c >= '0' && c <= '9';
  if (digits && std::stoi(word) < 32 * 256 && std::to_string(std::stoi(word)) == word) {
    const int value = std::stoi(word);
    out->push_back(static_cast<uint8_t>(0xC0 + value / 256));
    return out->push_back(static_cast<uint8_t>(value % 256));
  }
  if (find(dictionary.general, 0x70, 8 * 256) || find(dictionary.ids, 0x98, 40 * 256)) return;
  const size_t length = word.size() < 31 ? word.size() : 31;
  out->push_back(static_cast<uint8_t>(0xE0 + length));
  out->insert(out->end(), word.begin(), word.begin() + static_cast<std::ptrdiff_t>(length));
}

// The input's head: the context and the random seed.
inline void EncodeHead(std::vector<uint8_t>* out, uint8_t context, uint16_t seed) {
  out->push_back(context);
  out->push_back(static_cast<uint8_t>(seed & 0xff));
  out->push_back(static_cast<uint8_t>(seed >> 8));
}

// One statement: its keyword's row, then its arguments (at most
// kMostExtraArguments beyond those it needs are kept). A place argument is written as a number, which
// decodes to the same word.
inline void EncodeStatement(std::vector<uint8_t>* out, uint16_t tag, const std::string& keyword,
                            const std::vector<std::string>& args, const Dictionary& dictionary) {
  const std::span<const ScriptKeywordInfo> table = GetScriptKeywordTable();
  size_t row = 0;
  while (row < table.size() && keyword != table[row].keyword) ++row;
  if (row == table.size()) return;
  out->push_back(static_cast<uint8_t>(row));
  // A statement short of its keyword's arguments is given empty ones: the
  // decoder reads that many.
  const size_t needed = static_cast<size_t>(std::max<int>(table[row].minArgs, 0));
  std::vector<std::string> padded = args;
  if (padded.size() < needed) padded.resize(needed);
  const size_t extra = std::min<size_t>(padded.size() - needed, kMostExtraArguments);
  const size_t count = needed + extra;
  out->push_back(static_cast<uint8_t>(extra ? extra + 15 : 0));
  out->push_back(static_cast<uint8_t>(tag & 0xff));
  out->push_back(static_cast<uint8_t>(tag >> 8));
  const PlaceArgs places = row < dictionary.places.size() ? dictionary.places[row] : PlaceArgs{};
  for (size_t i = 0; i < count; ++i) {
    const size_t at = out->size();
    // A map ID of the dictionary's where a map stands: as that place, so
    // that a change of its byte names another map.
    if (static_cast<int>(i) == places.map) {
      const auto map = std::find_if(dictionary.maps.begin(), dictionary.maps.end(),
                                    [&](const MapPlace& place) { return place.id == padded[i]; });
      if (map != dictionary.maps.end() && map - dictionary.maps.begin() < 256) {
        out->push_back(0x78);
        out->push_back(static_cast<uint8_t>(map - dictionary.maps.begin()));
        continue;
      }
    }
    EncodeWord(out, padded[i], dictionary.words[row], dictionary);
    // Where a place stands, a head below 0x80 would decode as a place: the
    // word as it is written.
    const bool place = static_cast<int>(i) == places.map || static_cast<int>(i) == places.cell;
    if (place && (*out)[at] < 0x80) {
      out->resize(at);
      const size_t length = std::min<size_t>(padded[i].size(), 31);
      out->push_back(static_cast<uint8_t>(0xE0 + length));
      out->insert(out->end(), padded[i].begin(), padded[i].begin() + static_cast<std::ptrdiff_t>(length));
    }
  }
}

}  // namespace game_fuzz
