// The main frame's window launchers: each opens its window modal, on its own stack, with the frame as
// parent, and destroys it when the user is done.
#include <string>
#include <vector>

#include <wx/statusbr.h>

#include "InterfaceReport.h"
#include "LocalInterfaces.h"
#include "StatusBarHelper.h"
#include "interface/Engine.h"
#include "utils.h"
#include "viewFrame.h"

// "Network Interfaces...": the interfaces discovery runs on. The choice counts at once; it is saved
// when the program ends. The hint that no interface is enabled follows the choice.
void viewFrame::OnMenuItemNetworkInterfacesSelected(wxCommandEvent&) {
  {
    LocalInterfaces window(this, -1, wxDefaultPosition, wxDefaultSize);
    window.ShowModal();
  }
  engine_app::Engine* engine = engine_app::Engine::Current();
  if (!engine || !m_statusBar) return;
  std::vector<engine_app::tS_NetworkAdapter> listed;
  engine->GetNetworkAdapters(listed);
  std::string text;
  if (interface_report::StatusTextAfterChoice(listed, utils::tostdString(m_statusBar->GetStatusText(0)), &text))
    StatusBar_SetStatusText(utils::towxString(text));
}
