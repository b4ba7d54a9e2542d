// The main frame's command rules that need no window.
#include "FrameCommandRules.h"

#include <cstdio>
#include <vector>

#include <wx/filedlg.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/utils.h>

#include "ParamFlash.h"

namespace frame_commands {

const char* const kHelpCaption = "Orvanto Configuration Tool Help...";

namespace {

class DesktopDefaultOpener : public IDesktopOpener {
 public:
  // Returns what the platform launcher reports; false when no application was started.
  bool Open(const wxString& path) override { return wxLaunchDefaultApplication(path); }
};

IDesktopOpener* g_testOpener = nullptr;

}  // namespace

wxString ChosenPath(const wxFileDialog& dialog) {
  wxString path = dialog.GetPath();
  // Falls back to the base-class path when the dialog's own GetPath returns empty.
  if (path.empty()) path = dialog.wxFileDialogBase::GetPath();
  return path;
}

IDesktopOpener& DesktopOpener() {
  static DesktopDefaultOpener desktop;
  // A test opener, once set, serves every later call; setting null restores the desktop opener.
  return g_testOpener ? *g_testOpener : desktop;
}

void SetDesktopOpenerForTesting(IDesktopOpener* opener) { g_testOpener = opener; }

wxString HelpFilePath(const wxString& executablePath) {
  wxFileName name(executablePath);
  // The volume and trailing separator are kept, so the name can be appended directly; for example
  // "C:\app\tool.exe" gives "C:\app\help.chm".
  return name.GetPath(wxPATH_GET_VOLUME | wxPATH_GET_SEPARATOR) + "help.chm";
}

int OpenHelp(const wxString& helpPath, IDesktopOpener& opener) {
  // A missing file is reported without calling the opener.
  if (!wxFileName::FileExists(helpPath)) return kHelpNotFound;
  return opener.Open(helpPath) ? kHelpOpened : kHelpLaunchFailed;
}

wxString HelpErrorMessage(int code, const wxString& helpPath) {
  wxString text;
  switch (code) {
    case 2:
    case 3: text = "Help.chm file not found\nPlease check the folder and file name\n" + helpPath; break;
    case 31: text = "There is no application associated with the chm file."; break;
    case 8: text = "There was not enough memory to complete the operation."; break;
    default: text = "Error opening help.chm file"; break;
  }
  // Every message, the default one included, ends with the code.
  return text + wxString::Format("\nError Code: %d.", code);
}

bool WriteWholeFile(const std::string& path, const unsigned char* bytes, uint32_t size, std::string* why) {
  // An empty path, or a nonzero size with null bytes, is refused before any write; size 0 with
  // null bytes writes an empty file.
  if (path.empty() || (size > 0 && !bytes)) {
    if (why) *why = path.empty() ? "no file was named" : "there are no bytes to write";
    return false;
  }
  return ParamFlashWriteFile(path, std::vector<uint8_t>(bytes, bytes + size), why);
}

}  // namespace frame_commands
