// Session scripts: a small XML text file that records parameter values by name, so that the settings
// of one window, or of the whole container, can be applied later to another image or adapter of the
// same family. One element per line, every line ended by CR LF (written explicitly, whatever the
// platform's own line end), no declaration, no indentation:
//   <session>
//   <param>
//   <id>NAME</id>
//   <value>05</value>            single item "%.2X"; a list "0A,00,FF"
//   <!-- SUMMARY -->             the option-class summary of a single item, when there is one
//   </param>
//   </session>
// A summary spans several lines joined by single LF characters; only the comment's end carries CR LF.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace tinyxml2 {
class XMLDocument;
class XMLElement;
}  // namespace tinyxml2

// The lines of a script being written; they reach the disk only when the file is closed
// (CustomParamContainer::CloseXMLFile).
class SessionScriptFile {
 public:
  explicit SessionScriptFile(std::string path) : m_path(std::move(path)) {}

  void AddLine(const std::string& line) { m_lines.push_back(line); }
  const std::string& GetPath() const { return m_path; }
  const std::vector<std::string>& GetLines() const { return m_lines; }
  // Every line followed by CR LF.
  std::string Text() const;

 private:
  std::string m_path;
  std::vector<std::string> m_lines;
};

// Scripts are written by hand or by this program: the whole container of the largest image, every
// summary included, stays under 100 kB. A file beyond this is refused before it is read, so that a
// stray file of megabytes cannot hold the window while it is parsed.
constexpr uint64_t kSessionScriptMaxSize = 2000000;
// The limit as the refusal names it.
constexpr const char kSessionScriptMaxSizeText[] = "2 MB";

// The entries of a parsed script by their id text, so that every parameter of the container finds its
// own in one lookup and applying a script costs what its size costs.
class SessionScriptIndex {
 public:
  explicit SessionScriptIndex(const tinyxml2::XMLDocument& document);

  // The first "param" element under the root whose last "id" child's text is the name in upper or in
  // lower case (an exact comparison with either form), or null.
  const tinyxml2::XMLElement* Find(const std::string& name) const;

 private:
  struct Entry {
    size_t position;  // among the root's "param" elements
    const tinyxml2::XMLElement* element;
  };
  std::unordered_map<std::string, Entry> m_first;  // id text -> the first entry with it
};
