// The diagnosis actions the main frame's "Read Memory...", "Read Logs..." and "Read Core..." commands
// run. Each call makes its action object for that one run and destroys it before returning; the frame
// turns the results into its messages. Tests put scripted actions in the program's place.
#pragma once

#include <string>

class TreeItem;

class IFrameDiagnosisActions {
 public:
  virtual ~IFrameDiagnosisActions() = default;
  // The memory ranges a text file lists, read from the item's adapter (ReadMemActionHandler).
  virtual int ReadMem(TreeItem* item) = 0;
  // The K3 device log (ReadLogsActionHandler).
  virtual int ReadLogs(TreeItem* item) = 0;
  // The K3 memory and register dump, or the K7 core-dump activation (ReadCoreActionHandler::exec);
  // `hostMac` receives the computer's interface the dump will arrive on and `path` the file the user
  // chose (empty: none).
  virtual int ReadCore(TreeItem* item, bool waitAfterActivation, unsigned char (&hostMac)[6], std::string& path) = 0;
  // The K7 core-dump capture on the interface with that MAC into the path; an empty path makes it ask
  // for the interface and the file (CoreDumpHandler).
  virtual int CaptureCoreDump(unsigned char (&hostMac)[6], const std::string& path) = 0;
  // What the last ReadMem, ReadLogs or ReadCore that failed (-2), or the last CaptureCoreDump whose file
  // was not written (5), tells the user in place of the frame's text: what went wrong and how far it
  // got. Empty: the frame's text.
  virtual std::string LastFailureText() const { return std::string(); }
};
