/*
 * Breaks text files into numbered lines and words, and parses and reports on them for the other
 * readers. ReadSourceStatements builds on the line reader, dropping comments and blanks but
 * keeping the original line numbers, so that messages point at the right place.
 */
#include "generator/source_text.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>

namespace demo {

int ReadSourceLines(const std::string& path, std::vector<SourceLine>* lines) {
  // Binary mode keeps line ends as they are in the file on every platform, so the '\r' of a CRLF
  // is removed below.
  std::ifstream file(path, std::ios::binary);
  if (!file) return 0;
  lines->clear();
  std::string text;
  int number = 0;
  while (std::getline(file, text)) {
    if (!text.empty() && text.back() == '\r') text.pop_back();
    lines->push_back({++number, text});
  }
  return 1;
}

int IsCommentOrBlank(const std::string& text) {
  size_t first = text.find_first_not_of(" \t");
  // The '#' must be the very first character; a line with blanks before it counts as content.
  return first == std::string::npos || text[0] == '#';
}

std::vector<std::string> SplitWords(const std::string& text) {
  std::vector<std::string> words;
  size_t pos = 0;
  while ((pos = text.find_first_not_of(" \t", pos)) != std::string::npos) {
    size_t end = text.find_first_of(" \t", pos);
    if (end == std::string::npos) end = text.size();
    words.push_back(text.substr(pos, end - pos));
    pos = end;
  }
  return words;
}

std::string SourceError(const std::string& path, int line, const std::string& text) {
  return path + ":" + std::to_string(line) + ": " + text;
}

int ParseNumber(const std::string& word, long low, long high, long* out) {
  // strtol would turn an empty word into 0 without any sign of an error.
  if (word.empty()) return 0;
  char* end = nullptr;
  errno = 0;
  long value = std::strtol(word.c_str(), &end, 10);
  // errno catches numbers too large for a long, and *end catches trailing characters, as in "12x".
  // *out is written only on success.
  if (errno || *end || value < low || value > high) return 0;
  *out = value;
  return 1;
}

int ReadSourceStatements(const std::string& path, std::vector<SourceStatement>* statements, std::string* error) {
  std::vector<SourceLine> lines;
  if (!ReadSourceLines(path, &lines)) {
    *error = "cannot read " + path;
    return 0;
  }
  statements->clear();
  for (const SourceLine& line : lines)
    if (!IsCommentOrBlank(line.text)) statements->push_back({line.number, SplitWords(line.text)});
  return 1;
}

}  // namespace demo
