// The dialog that chooses the package or image of an upgrade.
#include <wx/filedlg.h>
#include <wx/filename.h>

#include "DeploymentManager.h"
#include "BoxParent.h"
#include "IEngineWrapper.h"
#include "UpgradeUtils.h"

namespace upgrade_utils {

bool UserSelectUpgradeFile(IEngineWrapper& bridge, IDeploymentManager& deployment, wxString& path, wxString& name) {
  engine_app::tE_ChipLine line;
  if (!bridge.GetChipLine(line)) return false;
  // A K7 adapter can also take a Linux flash image, so every file is offered there.
  const bool k7 = line == engine_app::CHIP_LINE_K7 || line == engine_app::CHIP_LINE_K7_1216;
  const wxString wildcard = k7 ? wxString("*.*") : wxString("Firmware upgrade files (*.tvk)|*.tvk");
  wxFileDialog dialog(box_parent::For(), "Selecting Firmware upgrade file", deployment.GetUpgradeDirectory(),
                      wxEmptyString, wildcard, wxFD_OPEN, wxDefaultPosition, wxDefaultSize, "filedlg");
  dialog.SetName("filedlg");  // the toolkit's dialog does not take the name from its constructor
  dialog.Centre();
  if (dialog.ShowModal() == wxID_OK) {
    wxString chosen = dialog.GetPath();
    // A path given to the dialog (SetPath) that the toolkit's chooser has not taken up yet.
    if (chosen.empty()) chosen = dialog.wxFileDialogBase::GetPath();
    if (chosen.empty()) return true;
    path = chosen;
    const wxFileName file(path);
    deployment.SetUpgradeDirectory(file.GetPath());
    name = file.GetName();
  }
  return true;
}

}  // namespace upgrade_utils
