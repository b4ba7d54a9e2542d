// Thin wrappers over GUI controls for the pages of the LED and button window. A wrapper made over a
// control forwards to it; one made without a control keeps the same state itself, so page logic runs
// against wrappers that have no window behind them. Wrappers never own their controls.
#pragma once

#include <vector>

#include <wx/string.h>

class wxCheckBox;
class wxChoice;
class wxComboBox;
class wxPanel;
class wxRadioBox;
class wxRadioButton;
class wxStaticBoxSizer;
class wxStaticText;
class wxTextCtrl;
class wxWindow;

class wBase {
 public:
  wBase() = default;
  // Reads the window's enabled and shown states at once.
  explicit wBase(wxWindow* window);
  virtual ~wBase() = default;

  void Enable(bool enable);
  bool IsEnabled() const;
  void Show(bool show);
  bool IsShown() const;
  void Hide() { Show(false); }

 protected:
  wxWindow* m_window = nullptr;  // not owned; none for a wrapper without a control
  bool m_enabled = true;
  bool m_shown = true;
};

class wCheckBox : public wBase {
 public:
  wCheckBox() = default;
  explicit wCheckBox(wxCheckBox* ctrl);
  ~wCheckBox() override = default;

  bool IsChecked() const;
  bool GetValue() const;
  void SetValue(bool value);

 private:
  wxCheckBox* m_ctrl = nullptr;
  bool m_value = false;
};

class wChoice : public wBase {
 public:
  wChoice() = default;
  explicit wChoice(wxChoice* ctrl);
  ~wChoice() override = default;

  void SetSelection(int n);
  int GetSelection() const;
  int GetCurrentSelection() const;
  bool SetStringSelection(const wxString& text);
  wxString GetStringSelection() const;
  wxString GetString(unsigned n) const;
  unsigned GetCount() const;
  void Clear();
  void Append(const wxString& text);

 private:
  wxChoice* m_ctrl = nullptr;
  int m_selection = -1;
  std::vector<wxString> m_items;
};

class wComboBox : public wBase {
 public:
  wComboBox() = default;
  explicit wComboBox(wxComboBox* ctrl);
  ~wComboBox() override = default;

  void SetSelection(int n);
  int GetSelection() const;
  void SetStringSelection(const wxString& text);
  // Without a control: the selected item's text; empty when nothing valid is selected.
  wxString GetStringSelection() const;
  wxString GetValue() const;
  unsigned GetCount() const;
  void SetEditable(bool editable);
  void Clear();
  void Append(const wxString& text);
  void SetValue(const wxString& text);

 private:
  wxComboBox* m_ctrl = nullptr;
  int m_selection = -1;
  bool m_editable = true;
  std::vector<wxString> m_items;
};

class wPanel : public wBase {
 public:
  wPanel() = default;
  explicit wPanel(wxPanel* ctrl);
  ~wPanel() override = default;

 private:
  [[maybe_unused]] wxPanel* m_ctrl = nullptr;
};

class wRadioButton : public wBase {
 public:
  wRadioButton() = default;
  explicit wRadioButton(wxRadioButton* ctrl);
  ~wRadioButton() override = default;

  bool GetValue() const;
  void SetValue(bool value);

 private:
  wxRadioButton* m_ctrl = nullptr;
  bool m_value = false;
};

class wStaticText : public wBase {
 public:
  wStaticText() = default;
  explicit wStaticText(wxStaticText* ctrl);
  ~wStaticText() override = default;

  void SetLabel(const wxString& label);
  wxString GetLabel() const;

 private:
  wxStaticText* m_ctrl = nullptr;
  wxString m_label;
};

class wTextCtrl : public wBase {
 public:
  wTextCtrl() = default;
  explicit wTextCtrl(wxTextCtrl* ctrl);
  ~wTextCtrl() override = default;

  void SetValue(const wxString& text);
  wxString GetValue() const;

 private:
  wxTextCtrl* m_ctrl = nullptr;
  wxString m_text;
};

class wRadioBox {
 public:
  wRadioBox() = default;
  explicit wRadioBox(wxRadioBox* box);

  void Show(bool show);
  int GetSelection() const;

 private:
  wxRadioBox* m_box = nullptr;
  bool m_shown = true;
  int m_selection = 0;
};

class wStaticBoxSizer {
 public:
  // The sizer may be none.
  explicit wStaticBoxSizer(wxStaticBoxSizer* sizer = nullptr) : m_sizer(sizer) {}

  // Shows or hides every item of the sizer.
  void Show(bool show);
  // Hides the child's sizer inside this one; true when it was found. Without a sizer of its own: the
  // child's Show(false).
  bool Hide(wStaticBoxSizer* child, bool recursive);
  wxStaticBoxSizer* GetwxCtrl() const { return m_sizer; }
  bool IsShown() const { return m_shown; }

 private:
  wxStaticBoxSizer* m_sizer;
  bool m_shown = true;
};

class wMessageBox {
 public:
  // 0 shows message boxes; any other value writes to the standard output.
  enum tE_wMessageBoxType : int32_t { MESSAGE_BOX = 0, STANDARD_OUTPUT = 1 };

  explicit wMessageBox(const tE_wMessageBoxType& type) : m_type(type) {}

  void Print(const wxString& text, const wxString& caption, int style);

 private:
  tE_wMessageBoxType m_type;
};
