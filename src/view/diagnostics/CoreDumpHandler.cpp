/*
 * Runs one core-dump capture through the current engine. With no path set, exec lists the engine's
 * network adapters and asks which one to use and where to save the file. getEthernetInterfaces
 * fills m_interfaces in the same order as the texts it returns, so the dialog's index picks the
 * adapter. exec then checks that the file can be written and runs the capture behind a busy
 * indicator. For kNoFile it keeps a failure text, and ResultText maps any result to its message.
 */
#include "CoreDumpHandler.h"

#include <wx/choicdlg.h>
#include <wx/intl.h>

#include <cstring>

#include "BoxParent.h"
#include "BusyWait.h"
#include "ParamFlash.h"
#include "core/MacAddr.h"
#include "core/StationRecords.h"
#include "interface/Engine.h"

CoreDumpHandler::CoreDumpHandler() = default;

CoreDumpHandler::~CoreDumpHandler() {
  m_path.clear();
  m_interfaces.clear();
}

void CoreDumpHandler::SetMacAddr(unsigned char (&mac)[6]) { std::memcpy(m_interfaceMac, mac, 6); }

void CoreDumpHandler::SetCoreDumpPath(std::string path) { m_path = std::move(path); }

// m_interfaces is rebuilt on every call and left empty when there is no engine, so an old list
// never pairs with new choices.
wxArrayString CoreDumpHandler::getEthernetInterfaces() {
  wxArrayString out;
  m_interfaces.clear();
  if (!m_engine) return out;
  m_engine->GetNetworkAdapters(m_interfaces);
  for (const engine_app::tS_NetworkAdapter& a : m_interfaces) {
    // The MAC text is trimmed on the right before the separator is added.
    wxString text = wxString::FromUTF8(engine_app::MacAddr(a.mac).GetStrValue().c_str());
    text.Trim(true);
    text += _(" - ");
    // Only the adapter's first IPv4 address is shown.
    text += a.ipv4.empty() ? wxString("No IP Address") : wxString::FromUTF8(a.ipv4.front().c_str());
    out.Add(text);
  }
  return out;
}

int CoreDumpHandler::exec() {
  m_engine = engine_app::Engine::Current();
  if (!m_engine) return kNoSession;
  if (m_path.empty()) {
    const wxArrayString choices = getEthernetInterfaces();
    // No interface to offer: nothing to capture on.
    if (choices.empty()) return kCancelled;
    wxSingleChoiceDialog dialog(box_parent::For(), "Select ethernet interface", "Coredump", choices);
    if (dialog.ShowModal() != wxID_OK) return kCancelled;
    const int chosen = dialog.GetSelection();
    // The index is checked against m_interfaces, which the same call filled along with the
    // choices. A negative index (nothing selected) cancels.
    if (chosen < 0 || static_cast<size_t>(chosen) >= m_interfaces.size()) return kCancelled;
    const wxString path = getOutputFilePath("bin file (*.bin)|*.bin");
    if (path.empty()) return kCancelled;
    // The chosen adapter's MAC replaces any set by SetMacAddr. When a path was set beforehand,
    // SetMacAddr's MAC is used instead, and it is all zeros if never set.
    std::memcpy(m_interfaceMac, m_interfaces[static_cast<size_t>(chosen)].mac, 6);
    m_path = path.ToStdString(wxConvUTF8);
  }
  // The engine may have gone meanwhile (the dialogs run the event loop).
  m_engine = engine_app::Engine::Current();
  if (!m_engine) return kNoSession;
  std::string why;
  // A file that cannot be written is told before the capture, not after it.
  if (!ParamFlashCanSave(m_path, &why)) {
    m_failure = ResultText(kNoFile).ToStdString() + " " + m_path + " (" + why + ").";
    return kNoFile;
  }
  int result = kNoSession;
  {
    // BusyWait lives only in this block, so the indicator is gone before the failure text is built
    // and the result returned.
    BusyWait busy("Reading core dump...");
    result = m_engine->getCoreDump(m_interfaceMac, m_path, &why);
  }
  // The capture is over and the adapter has restarted: the user learns why its file was not written.
  if (result == kNoFile)
    m_failure = ResultText(kNoFile).ToStdString() + " " + m_path + (why.empty() ? "" : " (" + WriteReason(why) + ")") + ".";
  return result;
}

// Codes without a text, kCancelled included, give an empty string.
wxString CoreDumpHandler::ResultText(int result) {
  switch (result) {
    case kWritten: return "Coredump file has been created successfully";
    case kNoSession: return "Cannot establish connection with the adaptor";
    case kNothing: return "Did not receive any coredump packet";
    case kLost: return "Coredump packets has been lost";
    case kNoFile: return "Cannot create capture file";
    default: return wxString();
  }
}
