// UIWrappersFactory: makes the widget wrappers of one window and owns them; they all go when the
// factory goes (with the window).
#pragma once

#include <vector>

#include "UIWrappers.h"

class UIWrappersFactory {
 public:
  UIWrappersFactory() = default;
  ~UIWrappersFactory();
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

  wCheckBox* New(wxCheckBox* ctrl) { return NewCheckBoxWrapper(ctrl); }
  wChoice* New(wxChoice* ctrl) { return NewChoiceWrapper(ctrl); }
  wPanel* New(wxPanel* ctrl) { return NewPanelWrapper(ctrl); }
  wStaticText* New(wxStaticText* ctrl) { return NewStaticTextWrapper(ctrl); }
  wComboBox* New(wxComboBox* ctrl) { return NewComboBoxWrapper(ctrl); }
  wStaticBoxSizer* New(wxStaticBoxSizer* sizer) { return NewStaticBoxSizerWrapper(sizer); }
  wMessageBox* New() { return NewMessageBoxWrapper(); }
  wRadioButton* New(wxRadioButton* ctrl) { return NewRadioButtonWrapper(ctrl); }
  wRadioBox* New(wxRadioBox* box) { return NewRadioBoxWrapper(box); }
  wTextCtrl* New(wxTextCtrl* ctrl) { return NewTextCtrlWrapper(ctrl); }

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
  template <typename T>
  static void DestroyPool(std::vector<T*>& pool) {
    for (T* w : pool) delete w;
    pool.clear();
  }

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
