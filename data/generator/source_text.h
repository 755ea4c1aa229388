// Line reading shared by the source readers: a text file as numbered lines,
// with "#" comment lines and blank lines told apart from content.
#pragma once

#include <string>
#include <vector>

namespace demo {

struct SourceLine {
  int number = 0;  // 1-based, for messages
  std::string text;
};

// Every line of the file, line ends (LF or CRLF) removed. 0 when it cannot be read.
int ReadSourceLines(const std::string& path, std::vector<SourceLine>* lines);
// A blank line, or one whose first character is '#'.
int IsCommentOrBlank(const std::string& text);
// Words separated by blanks or tabs.
std::vector<std::string> SplitWords(const std::string& text);
struct SourceStatement {
  int number = 0;
  std::vector<std::string> words;
};
// The words of every line that is neither blank nor a comment. 0 with
// "cannot read PATH" in error when the file cannot be read.
int ReadSourceStatements(const std::string& path, std::vector<SourceStatement>* statements, std::string* error);
// "path:line: text", the form of every generator message.
std::string SourceError(const std::string& path, int line, const std::string& text);
// The decimal number of the whole word within [low, high]. 1 / 0.
int ParseNumber(const std::string& word, long low, long high, long* out);

}  // namespace demo
