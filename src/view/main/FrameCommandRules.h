// The rules of the main frame's commands that need no window: where the help file lies and what a
// failure to open it reads, and the whole-or-nothing write of a built file.
#pragma once

#include <cstdint>
#include <string>

#include <wx/string.h>

class wxFileDialog;

namespace frame_commands {

// The full path a file dialog ended with. A path set on the toolkit's chooser while it was not shown
// may not be taken up by it yet; the dialog's own record of it is read then.
wxString ChosenPath(const wxFileDialog& dialog);

// Opens a file with the desktop's default viewer for its type. The program's opener asks the desktop
// (the GUI library's default-application launch); tests put their own in its place.
class IDesktopOpener {
 public:
  virtual ~IDesktopOpener() = default;
  // True when the viewer was started.
  virtual bool Open(const wxString& path) = 0;
};
IDesktopOpener& DesktopOpener();
// Replaces the program's opener (null: back to the desktop's); the caller keeps ownership.
void SetDesktopOpenerForTesting(IDesktopOpener* opener);

// Result codes of opening the help: above 31 it opened.
constexpr int kHelpOpened = 42;
constexpr int kHelpNotFound = 2;      // no file at the path
constexpr int kHelpLaunchFailed = 1;  // the desktop could not start a viewer

extern const char* const kHelpCaption;  // "Orvanto Configuration Tool Help..."

// "help.chm" in the folder of the executable at the given path.
wxString HelpFilePath(const wxString& executablePath);
// Opens the help file with the opener; one of the codes above.
int OpenHelp(const wxString& helpPath, IDesktopOpener& opener);
// The text of the box shown for a code of 31 or less.
wxString HelpErrorMessage(int code, const wxString& helpPath);

// Writes the bytes as the whole content of the file at the path, or nothing, through the shared writer
// (ParamFlashWriteFile): on failure the target keeps what it held, no temporary file is left and `why`
// says what kept the bytes from it.
bool WriteWholeFile(const std::string& path, const unsigned char* bytes, uint32_t size, std::string* why = nullptr);

}  // namespace frame_commands
