// UIWrappersFactory: makes the widget wrappers of one window and owns them; they all go when the
// factory goes (with the window).
#pragma once

#include <memory>
#include <vector>

#include "UIWrappers.h"

// One factory per window holds every wrapper of that window. Pages receive raw pointers that the
// factory alone deletes.
class UIWrappersFactory {
 public:
  UIWrappersFactory() = default;
  ~UIWrappersFactory();
  // Not copyable: a copy would hold the same raw pointers, and both destructors would delete the
  // same wrappers.
  UIWrappersFactory(const UIWrappersFactory&) = delete;
  UIWrappersFactory& operator=(const UIWrappersFactory&) = delete;

  wCheckBox* NewCheckBoxWrapper(wxCheckBox* ctrl);
  wChoice* NewChoiceWrapper(wxChoice* ctrl);
  wPanel* NewPanelWrapper(wxPanel* ctrl);
  wStaticText* NewStaticTextWrapper(wxStaticText* ctrl);
  wComboBox* NewComboBoxWrapper(wxComboBox* ctrl);
  wStaticBoxSizer* NewStaticBoxSizerWrapper(wxStaticBoxSizer* sizer);
  wMessageBox* NewMessageBoxWrapper();
  wRadioButton* NewRadioButtonWrapper(wxRadioButton* ctrl);
  wRadioBox* NewRadioBoxWrapper(wxRadioBox* box);
  wTextCtrl* NewTextCtrlWrapper(wxTextCtrl* ctrl);

  // The New overloads pick the wrapper kind from the pointer's static type. A typed null pointer
  // therefore still gives a wrapper without a control, while a bare nullptr matches several
  // overloads and does not compile.
  wCheckBox* New(wxCheckBox* ctrl) { return NewCheckBoxWrapper(ctrl); }
  wChoice* New(wxChoice* ctrl) { return NewChoiceWrapper(ctrl); }
  // Drawn controls have no named New*Wrapper and go straight into the same pools as the wx ones.
  // DestroyChoiceWrapperPool and DestroyComboBoxWrapperPool therefore delete both kinds.
  wChoice* New(DrawnChoice* ctrl) { return Keep(m_choices, new wChoice(ctrl)); }
  wComboBox* New(DrawnComboBox* ctrl) { return Keep(m_comboBoxes, new wComboBox(ctrl)); }
  wPanel* New(wxPanel* ctrl) { return NewPanelWrapper(ctrl); }
  wStaticText* New(wxStaticText* ctrl) { return NewStaticTextWrapper(ctrl); }
  wComboBox* New(wxComboBox* ctrl) { return NewComboBoxWrapper(ctrl); }
  wStaticBoxSizer* New(wxStaticBoxSizer* sizer) { return NewStaticBoxSizerWrapper(sizer); }
  wMessageBox* New() { return NewMessageBoxWrapper(); }
  wRadioButton* New(wxRadioButton* ctrl) { return NewRadioButtonWrapper(ctrl); }
  wRadioBox* New(wxRadioBox* box) { return NewRadioBoxWrapper(box); }
  wTextCtrl* New(wxTextCtrl* ctrl) { return NewTextCtrlWrapper(ctrl); }

  // Wrappers made before their controls (see wPending).
  wCheckBox* NewPendingCheckBox(const wPending& place) { return Keep(m_checkBoxes, new wCheckBox(place)); }
  // The items are moved into the wrapper, which hands them out through Items() so the control can
  // later be made with exactly this list before Attach.
  wChoice* NewPendingChoice(const wPending& place, std::vector<wxString> items) {
    return Keep(m_choices, new wChoice(place, std::move(items)));
  }
  wComboBox* NewPendingComboBox(const wPending& place, std::vector<wxString> items) {
    return Keep(m_comboBoxes, new wComboBox(place, std::move(items)));
  }
  wStaticText* NewPendingStaticText(const wPending& place, const wxString& label) {
    return Keep(m_staticTexts, new wStaticText(place, label));
  }
  wTextCtrl* NewPendingTextCtrl(const wPending& place, const wxString& text) {
    return Keep(m_textCtrls, new wTextCtrl(place, text));
  }
  // The group vector is shared by pointer among the buttons of one group, so the shared_ptr is
  // moved in rather than the list copied. The factory adds nothing to the group itself.
  wRadioButton* NewPendingRadioButton(const wPending& place, bool value, std::shared_ptr<std::vector<wRadioButton*>> group) {
    return Keep(m_radioButtons, new wRadioButton(place, value, std::move(group)));
  }
  // Pending boxes share the pool, and the count in WrapperCount, with boxes made over a real
  // sizer.
  wStaticBoxSizer* NewPendingBox() { return Keep(m_staticBoxSizers, new wStaticBoxSizer(wStaticBoxSizer::Pending{})); }

  void DestroyCheckBoxWrapperPool();
  void DestroyChoiceWrapperPool();
  void DestroyPanelWrapperPool();
  void DestroyStaticTextWrapperPool();
  void DestroyComboBoxWrapperPool();
  void DestroyStaticBoxSizerWrapperPool();
  void DestroyMessageBoxWrapperPool();
  void DestroyRadioButtonWrapperPool();
  void DestroyRadioBoxWrapperPool();
  void DestroyTextCtrlWrapperPool();

  // Number of wrappers made and not yet destroyed, over all ten pools.
  size_t WrapperCount() const;

 private:
  // Returns the pointer it stored, so each New function is a single expression whose result is the
  // pool's new last element.
  template <typename T>
  static T* Keep(std::vector<T*>& pool, T* made) {
    pool.push_back(made);
    return made;
  }
  // Deletes through T*, and every pool holds one exact wrapper type. Clearing after the loop keeps
  // no dangling pointers in the pool.
  template <typename T>
  static void DestroyPool(std::vector<T*>& pool) {
    for (T* w : pool) delete w;
    pool.clear();
  }

  // One vector per wrapper kind, in creation order; each entry is owned and deleted only through
  // DestroyPool.
  std::vector<wCheckBox*> m_checkBoxes;
  std::vector<wChoice*> m_choices;
  std::vector<wPanel*> m_panels;
  std::vector<wStaticText*> m_staticTexts;
  std::vector<wComboBox*> m_comboBoxes;
  std::vector<wStaticBoxSizer*> m_staticBoxSizers;
  std::vector<wMessageBox*> m_messageBoxes;
  std::vector<wRadioButton*> m_radioButtons;
  std::vector<wRadioBox*> m_radioBoxes;
  std::vector<wTextCtrl*> m_textCtrls;
};
