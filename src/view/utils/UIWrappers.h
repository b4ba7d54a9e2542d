// Thin wrappers over GUI controls for the pages of the LED and button window. A wrapper made over a
// control forwards to it; one made without a control keeps the same state itself, so page logic runs
// against wrappers that have no window behind them. Wrappers never own their controls.
//
// A wrapper can also be made before its control (a page that a window builds only when it is first
// shown): it starts as the control starts, behaves as the GTK control does (a choice's selection after a
// bad index, a combo box's text and selection, a radio button's group, a text change's event, the
// enabled state of its page), so that what a page reads and saves does not depend on whether its
// controls were made; Attach then hands the state to the control, without an event, and the wrapper
// forwards from there on.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <wx/string.h>

class DrawnChoice;
class DrawnComboBox;
class wxCheckBox;
class wxChoice;
class wxComboBox;
class wxEvtHandler;
class wxPanel;
class wxRadioBox;
class wxRadioButton;
class wxStaticBoxSizer;
class wxStaticText;
class wxTextCtrl;
class wxWindow;

// Where the control of a wrapper made before it will live.
struct wPending {
  wxWindow* parent = nullptr;       // its page: disabling the page disables the control (may be null)
  wxEvtHandler* events = nullptr;   // receives the text events the control would send (may be null)
  long id = -1;                     // the control's identifier, carried by those events
};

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
  // Made before its control and not attached yet.
  bool IsPending() const { return m_pending; }

 protected:
  explicit wBase(const wPending& pending);
  // The control is made: it takes the enabled and shown states, and the wrapper forwards to it.
  void AttachWindow(wxWindow* window);
  // A pending text control's change: the event its control would have sent.
  void RaiseTextEvent(const wxString& text) const;

  wxWindow* m_window = nullptr;  // not owned; none for a wrapper without a control
  bool m_enabled = true;
  bool m_shown = true;
  bool m_pending = false;
  wPending m_place;

  friend class wStaticBoxSizer;  // a box shows and hides the pending wrappers inside it
};

class wCheckBox : public wBase {
 public:
  wCheckBox() = default;
  explicit wCheckBox(wxCheckBox* ctrl);
  explicit wCheckBox(const wPending& pending);
  ~wCheckBox() override = default;
  void Attach(wxCheckBox* ctrl);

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
  // Over a list drawn by the program (a long one), which behaves as the choice does.
  explicit wChoice(DrawnChoice* ctrl);
  wChoice(const wPending& pending, std::vector<wxString> items);
  ~wChoice() override = default;
  // The control was made with Items(); it takes the selection.
  void Attach(wxChoice* ctrl);
  void Attach(DrawnChoice* ctrl);
  // A pending wrapper's items (the control is made with them).
  const std::vector<wxString>& Items() const { return m_items; }

  void SetSelection(int n);
  int GetSelection() const;
  int GetCurrentSelection() const;
  bool SetStringSelection(const wxString& text);
  wxString GetStringSelection() const;
  wxString GetString(unsigned n) const;
  unsigned GetCount() const;
  void Clear();
  void Append(const wxString& text);
  // Clear and Append of every item, with the control's list built in one go (and left alone when it
  // already holds these items).
  void Set(const std::vector<wxString>& items);

 private:
  bool HasControl() const { return m_ctrl || m_drawn; }
  // Calls `call` with the control, of whichever kind it is.
  template <typename Call>
  auto Visit(Call&& call) const;
  template <typename Control>
  void AttachControl(Control* ctrl);

  wxChoice* m_ctrl = nullptr;
  DrawnChoice* m_drawn = nullptr;
  int m_selection = -1;
  std::vector<wxString> m_items;
};

class wComboBox : public wBase {
 public:
  wComboBox() = default;
  explicit wComboBox(wxComboBox* ctrl);
  // Over a list drawn by the program (a long one), which behaves as the combo box does.
  explicit wComboBox(DrawnComboBox* ctrl);
  wComboBox(const wPending& pending, std::vector<wxString> items);
  ~wComboBox() override = default;
  // The control was made with Items(); it takes the text, the selection and the editable state.
  void Attach(wxComboBox* ctrl);
  void Attach(DrawnComboBox* ctrl);
  const std::vector<wxString>& Items() const { return m_items; }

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
  // As wChoice::Set.
  void Set(const std::vector<wxString>& items);

 private:
  bool HasControl() const { return m_ctrl || m_drawn; }
  template <typename Call>
  auto Visit(Call&& call) const;
  template <typename Control>
  void AttachControl(Control* ctrl);

  wxComboBox* m_ctrl = nullptr;
  DrawnComboBox* m_drawn = nullptr;
  int m_selection = -1;
  bool m_editable = true;
  std::vector<wxString> m_items;
  wxString m_text;  // a pending wrapper's text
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
  // `group`: the pending buttons of its group, itself included; the first button of a group starts set.
  wRadioButton(const wPending& pending, bool value, std::shared_ptr<std::vector<wRadioButton*>> group);
  ~wRadioButton() override = default;
  void Attach(wxRadioButton* ctrl);

  bool GetValue() const;
  // A pending button, as a GTK one: setting it clears the others of its group; clearing does nothing.
  void SetValue(bool value);

 private:
  wxRadioButton* m_ctrl = nullptr;
  bool m_value = false;
  std::shared_ptr<std::vector<wRadioButton*>> m_group;
};

class wStaticText : public wBase {
 public:
  wStaticText() = default;
  explicit wStaticText(wxStaticText* ctrl);
  wStaticText(const wPending& pending, const wxString& label);
  ~wStaticText() override = default;
  void Attach(wxStaticText* ctrl);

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
  wTextCtrl(const wPending& pending, const wxString& text);
  ~wTextCtrl() override = default;
  void Attach(wxTextCtrl* ctrl);

  // Raises the control's text event, also for a pending wrapper.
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
  // Made before its box: what it shows and hides are the pending wrappers added to it.
  struct Pending {};
  explicit wStaticBoxSizer(Pending) : m_sizer(nullptr), m_pending(true) {}

  // Shows or hides every item of the sizer (with a pending box: the wrappers inside it, at any depth).
  void Show(bool show);
  // Hides the child's sizer inside this one; true when it was found. Without a sizer of its own: the
  // child's Show(false). A pending box finds a pending child among its boxes (direct ones only unless
  // `recursive`).
  bool Hide(wStaticBoxSizer* child, bool recursive);
  wxStaticBoxSizer* GetwxCtrl() const { return m_sizer; }
  // Over a box: whether the box shows.
  bool IsShown() const;

  // A pending box: a wrapper of a control inside it, and a box inside it (`direct`: not inside another).
  void AddPendingMember(wBase* member);
  void AddPendingBox(wStaticBoxSizer* box, bool direct);
  bool IsPending() const { return m_pending; }
  // When this pending box was last shown or hidden on its own (0: never), in the order of all boxes.
  uint64_t LastShowOrder() const { return m_lastShow; }
  // The box is made: it takes the shown state it was last given (the caller attaches the boxes in
  // LastShowOrder order, then the controls), and the wrapper forwards from there on.
  void Attach(wxStaticBoxSizer* sizer);

 private:
  wxStaticBoxSizer* m_sizer;
  bool m_shown = true;
  bool m_pending = false;
  uint64_t m_lastShow = 0;
  std::vector<wBase*> m_members;
  std::vector<std::pair<wStaticBoxSizer*, bool>> m_boxes;  // box, direct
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
