// measMACFilter ("View Meas MAC Filter"): before an offline viewer replays a sequence file, lists the
// remote adapters whose records the file holds, lets the user pick (or type) the one to show, and asks
// whether to replay the file in a loop. The scan itself is MeasMacScan (no display needed).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "meas_data.h"
#include "wxModalWindow.h"

class wxButton;
class wxCheckBox;
class wxComboBox;
class wxPanel;

class measMACFilter : public wxModalWindow {
 public:
  measMACFilter(wxWindow* parent, chmon::ChannelMeasureType type);

  // Fills the combo box with the remote MAC texts of the file, in the order first found, and selects
  // the first. False without a message when the file cannot be opened; false after the "Measure file is
  // corrupted" box when it holds no remote MAC. A file of kLongScanBytes or more is scanned under a busy
  // window ("Scanning file...", the mebibytes read of the file's), painted before the first block is read.
  bool scanRemoteMACs(const wxString& path);
  static constexpr uint64_t kLongScanBytes = uint64_t{16} << 20;
  // True when `text` is already among `found`.
  static bool foundRemoteMACInVector(const std::string& text, const std::vector<std::string>& found);
  // "Measure file is corrupted\n" + text, caption "Reading measure...", OK, exclamation; the box
  // belongs to the viewer the dialog is for until the dialog itself shows.
  void ErrorFileCorrupted(const wxString& text);

  // After ShowModal() returned 0: the chosen (or typed) remote MAC and the loop choice.
  wxComboBox* GetRemoteMacCombo() const { return ComboBox1; }
  wxCheckBox* GetLoopCheckBox() const { return CheckBox1; }
  wxButton* GetOkButton() const { return Button1; }
  wxButton* GetCancelButton() const { return Button2; }

  static const long ID_COMBOBOX1;
  static const long ID_CHECKBOX1;
  static const long ID_BUTTON1;
  static const long ID_BUTTON2;
  static const long ID_PANEL1;

 private:
  void OnOk(wxCommandEvent& event);
  void OnCancel(wxCommandEvent& event);

  wxPanel* Panel1 = nullptr;
  wxButton* Button1 = nullptr;  // "Ok"
  wxComboBox* ComboBox1 = nullptr;
  wxButton* Button2 = nullptr;  // "Cancel"
  wxCheckBox* CheckBox1 = nullptr;
  chmon::ChannelMeasureType measType;

  wxDECLARE_EVENT_TABLE();
};
