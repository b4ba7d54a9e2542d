// "View Meas MAC Filter": the remote-MAC choice before a sequence file is replayed.
#include "measMACFilter.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/msgdlg.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/statbox.h>

#include <sys/stat.h>

#include <algorithm>
#include <memory>

#include "BoxParent.h"
#include "BusyWait.h"
#include "MeasMacScan.h"

// Each identifier is drawn once at static initialisation, so every dialog instance shares the same
// IDs.
const long measMACFilter::ID_COMBOBOX1 = wxNewId();
const long measMACFilter::ID_CHECKBOX1 = wxNewId();
const long measMACFilter::ID_BUTTON1 = wxNewId();
const long measMACFilter::ID_BUTTON2 = wxNewId();
const long measMACFilter::ID_PANEL1 = wxNewId();

// The table is empty: both buttons are connected with Bind in the constructor.
wxBEGIN_EVENT_TABLE(measMACFilter, wxModalWindow)
wxEND_EVENT_TABLE()

measMACFilter::measMACFilter(wxWindow* parent, chmon::ChannelMeasureType type)
    : wxModalWindow(parent, wxID_ANY, "View Meas MAC Filter"), measType(type) {
  SetClientSize(wxSize(315, 156));
  Panel1 = new wxPanel(this, ID_PANEL1);
  auto* top = new wxBoxSizer(wxVERTICAL);

  // The combo box is created on the static box itself, the parent wxStaticBoxSizer expects for the
  // controls it holds.
  auto* choose = new wxStaticBoxSizer(wxHORIZONTAL, Panel1, "Choose Remote MAC to filter");
  // Fixed 22×20 and 59×20 spacers pad either side, while the combo box takes all remaining width
  // (proportion 1).
  choose->Add(22, 20, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
  // Starts with no choices; scanRemoteMACs fills it.
  ComboBox1 = new wxComboBox(choose->GetStaticBox(), ID_COMBOBOX1, wxEmptyString, wxDefaultPosition,
                             wxDefaultSize, 0, nullptr, 0);
  choose->Add(ComboBox1, 1, wxALL | wxALIGN_CENTER_VERTICAL, 5);
  choose->Add(59, 20, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
  top->Add(choose, 0, wxALL | wxEXPAND, 5);

  CheckBox1 = new wxCheckBox(Panel1, ID_CHECKBOX1, "Play sequence in loop");
  CheckBox1->SetValue(false);
  top->Add(CheckBox1, 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 5);
  // When the dialog is taller than the controls need, the stretch spacer keeps the buttons at the
  // bottom.
  top->AddStretchSpacer(1);

  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  Button1 = new wxButton(Panel1, ID_BUTTON1, "Ok");
  Button2 = new wxButton(Panel1, ID_BUTTON2, "Cancel");
  buttons->Add(Button1, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
  buttons->Add(Button2, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
  top->Add(buttons, 0, wxALL | wxALIGN_RIGHT, 5);

  Panel1->SetSizer(top);
  top->Fit(Panel1);
  // Its usual size, or larger where its controls need more (the buttons' height depends on the theme).
  wxSize size(315, 156);
  // IncTo takes the larger value in each dimension: a best size of 300×180 gives 315×180.
  size.IncTo(Panel1->GetBestSize());
  SetClientSize(size);

  Bind(wxEVT_BUTTON, &measMACFilter::OnOk, this, ID_BUTTON1);
  Bind(wxEVT_BUTTON, &measMACFilter::OnCancel, this, ID_BUTTON2);
}

bool measMACFilter::foundRemoteMACInVector(const std::string& text, const std::vector<std::string>& found) {
  return vyra_view::foundRemoteMACInVector(text, found);
}

void measMACFilter::ErrorFileCorrupted(const wxString& text) {
  wxMessageBox("Measure file is corrupted\n" + text, "Reading measure...", wxOK | wxICON_EXCLAMATION,
               box_parent::For(GetParent()));
}

// Must run before ShowModal, since it fills the list the user picks from.
bool measMACFilter::scanRemoteMACs(const wxString& path) {
  // Converted to the file-system encoding for stat and the stream open.
  const std::string file(path.fn_str());
  std::vector<std::string> macs;
  // A recording of hundreds of megabytes takes a while even in large blocks: the user sees how far the
  // scan got instead of a window that stopped answering.
  std::unique_ptr<BusyWait> busy;
  vyra_view::MacScanProgress progress;
  struct stat info {};
  // When stat fails no busy window is shown, but the scan is still tried, and the open failure is
  // reported by ScanRemoteMACsInFile.
  if (::stat(file.c_str(), &info) == 0 && static_cast<uint64_t>(info.st_size) >= kLongScanBytes) {
    // Scanned before the dialog shows: the busy window is the viewer's.
    busy = std::make_unique<BusyWait>(GetParent(), "Scanning file...");
    // Rounds up to whole mebibytes: 16 MiB plus one byte gives (16·2^20 + 1 + 2^20 − 1) >> 20 =
    // 17.
    const auto mebibytes = [](uint64_t bytes) { return static_cast<unsigned>((bytes + (1u << 20) - 1) >> 20); };
    const unsigned total = mebibytes(static_cast<uint64_t>(info.st_size));
    BusyWait* wait = busy.get();
    // The clamp keeps the shown count from passing the total if the file grows while it is read.
    // The raw pointer stays valid because the busy window outlives the scan.
    progress = [wait, total, mebibytes](uint64_t read) { wait->SetProgress(std::min(mebibytes(read), total), total); };
  }
  const bool opened = vyra_view::ScanRemoteMACsInFile(file, measType, macs, progress);
  // Closed before any message box, so the box is not left under or behind the busy window.
  busy.reset();
  if (!opened) return false;
  // A file that opens but yields no remote MAC is treated as corrupted.
  if (macs.empty()) {
    ErrorFileCorrupted(vyra_view::kNoRemoteMacText);
    return false;
  }
  // The scanner returns UTF-8 (Latin-1 lines converted), hence FromUTF8 rather than the locale's
  // encoding.
  for (const std::string& mac : macs) ComboBox1->Append(wxString::FromUTF8(mac.data(), mac.size()));
  ComboBox1->SetSelection(0);
  return true;
}

// Ends with the return code already set, not a fixed value.
void measMACFilter::OnOk(wxCommandEvent& /*event*/) { EndModal(GetReturnCode()); }

void measMACFilter::OnCancel(wxCommandEvent& /*event*/) {
  // The code is stored as well as passed, so GetReturnCode also reads -1 after the dialog closes.
  SetReturnCode(-1);
  EndModal(-1);
}
