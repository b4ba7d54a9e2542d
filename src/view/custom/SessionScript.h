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

#include <string>
#include <vector>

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

// Scripts are a few kilobytes; a file beyond this is not read.
constexpr uint64_t kSessionScriptMaxSize = 16u * 1024u * 1024u;
