// The K7 core-dump capture: after the adapter was told to dump its core, the running engine collects
// the core-dump indications on one of the computer's interfaces and writes the capture file (524,288
// zero bytes, then the dump data in sequence order). Made for one capture: construct, SetMacAddr,
// SetCoreDumpPath, exec, destroy. An empty path makes exec ask for the interface and the file.
#pragma once

#include <wx/arrstr.h>

#include <string>
#include <vector>

#include "DiagnosisActionHandlerBase.h"

namespace engine_app {
class Engine;
struct tS_NetworkAdapter;
}  // namespace engine_app

class CoreDumpHandler : public DiagnosisActionHandlerBase {
 public:
  // The results of exec: 0 cancelled (or no interface to choose), 1 written, 2 no session on the
  // interface (also without a running engine), 3 nothing received, 4 packets lost, 5 file not created
  // (FailureText() then says which file and why; a file that cannot be written is refused so before
  // the capture starts).
  enum Result { kCancelled = 0, kWritten = 1, kNoSession = 2, kNothing = 3, kLost = 4, kNoFile = 5 };

  CoreDumpHandler();
  ~CoreDumpHandler() override;

  void SetMacAddr(unsigned char (&mac)[6]);
  void SetCoreDumpPath(std::string path);
  int exec();
  // Refreshes the interface list; one text a interface: "<mac> - <first IP>" or "<mac> - No IP Address".
  wxArrayString getEthernetInterfaces();

  // The text the main frame shows for a result (empty: none; 1 is shown as its own box).
  static wxString ResultText(int result);

 private:
  engine_app::Engine* m_engine = nullptr;
  unsigned char m_interfaceMac[6] = {0, 0, 0, 0, 0, 0};
  std::string m_path;
  std::vector<engine_app::tS_NetworkAdapter> m_interfaces;
};
