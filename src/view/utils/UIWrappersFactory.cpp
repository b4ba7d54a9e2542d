// UIWrappersFactory: one pool per wrapper kind, in creation order.
#include "UIWrappersFactory.h"

// Deletes every wrapper in all ten pools. Wrappers never own their controls, so the GTK controls
// stay; any wrapper pointer handed out earlier dangles after this.
UIWrappersFactory::~UIWrappersFactory() {
  DestroyCheckBoxWrapperPool();
  DestroyChoiceWrapperPool();
  DestroyPanelWrapperPool();
  DestroyStaticTextWrapperPool();
  DestroyComboBoxWrapperPool();
  DestroyStaticBoxSizerWrapperPool();
  DestroyMessageBoxWrapperPool();
  DestroyRadioButtonWrapperPool();
  DestroyRadioBoxWrapperPool();
  DestroyTextCtrlWrapperPool();
}

// Each New*Wrapper makes the wrapper on the heap, stores it in its kind's pool and returns the
// same pointer. The pool keeps ownership, so callers must not delete it. The pool holds pointers,
// so the wrapper stays put when the vector grows, and the pointer is valid until that pool is
// destroyed.
wCheckBox* UIWrappersFactory::NewCheckBoxWrapper(wxCheckBox* ctrl) {
  m_checkBoxes.push_back(new wCheckBox(ctrl));
  return m_checkBoxes.back();
}

wChoice* UIWrappersFactory::NewChoiceWrapper(wxChoice* ctrl) {
  m_choices.push_back(new wChoice(ctrl));
  return m_choices.back();
}

wPanel* UIWrappersFactory::NewPanelWrapper(wxPanel* ctrl) {
  m_panels.push_back(new wPanel(ctrl));
  return m_panels.back();
}

wStaticText* UIWrappersFactory::NewStaticTextWrapper(wxStaticText* ctrl) {
  m_staticTexts.push_back(new wStaticText(ctrl));
  return m_staticTexts.back();
}

wComboBox* UIWrappersFactory::NewComboBoxWrapper(wxComboBox* ctrl) {
  m_comboBoxes.push_back(new wComboBox(ctrl));
  return m_comboBoxes.back();
}

wStaticBoxSizer* UIWrappersFactory::NewStaticBoxSizerWrapper(wxStaticBoxSizer* sizer) {
  m_staticBoxSizers.push_back(new wStaticBoxSizer(sizer));
  return m_staticBoxSizers.back();
}

// Always of type MESSAGE_BOX, so Print on these wrappers shows a message box rather than writing
// to the standard output.
wMessageBox* UIWrappersFactory::NewMessageBoxWrapper() {
  m_messageBoxes.push_back(new wMessageBox(wMessageBox::MESSAGE_BOX));
  return m_messageBoxes.back();
}

wRadioButton* UIWrappersFactory::NewRadioButtonWrapper(wxRadioButton* ctrl) {
  m_radioButtons.push_back(new wRadioButton(ctrl));
  return m_radioButtons.back();
}

wRadioBox* UIWrappersFactory::NewRadioBoxWrapper(wxRadioBox* box) {
  m_radioBoxes.push_back(new wRadioBox(box));
  return m_radioBoxes.back();
}

wTextCtrl* UIWrappersFactory::NewTextCtrlWrapper(wxTextCtrl* ctrl) {
  m_textCtrls.push_back(new wTextCtrl(ctrl));
  return m_textCtrls.back();
}

// A pool can be destroyed on its own before the factory goes. DestroyPool clears the pool as well,
// so a later call or the destructor finds it empty and deletes nothing twice.
void UIWrappersFactory::DestroyCheckBoxWrapperPool() { DestroyPool(m_checkBoxes); }
void UIWrappersFactory::DestroyChoiceWrapperPool() { DestroyPool(m_choices); }
void UIWrappersFactory::DestroyPanelWrapperPool() { DestroyPool(m_panels); }
void UIWrappersFactory::DestroyStaticTextWrapperPool() { DestroyPool(m_staticTexts); }
void UIWrappersFactory::DestroyComboBoxWrapperPool() { DestroyPool(m_comboBoxes); }
void UIWrappersFactory::DestroyStaticBoxSizerWrapperPool() { DestroyPool(m_staticBoxSizers); }
void UIWrappersFactory::DestroyMessageBoxWrapperPool() { DestroyPool(m_messageBoxes); }
void UIWrappersFactory::DestroyRadioButtonWrapperPool() { DestroyPool(m_radioButtons); }
void UIWrappersFactory::DestroyRadioBoxWrapperPool() { DestroyPool(m_radioBoxes); }
void UIWrappersFactory::DestroyTextCtrlWrapperPool() { DestroyPool(m_textCtrls); }

// Sums the current pool sizes. For example, 3 check boxes and 2 choices give 5; after
// DestroyChoiceWrapperPool the count is 3.
size_t UIWrappersFactory::WrapperCount() const {
  return m_checkBoxes.size() + m_choices.size() + m_panels.size() + m_staticTexts.size() + m_comboBoxes.size() +
         m_staticBoxSizers.size() + m_messageBoxes.size() + m_radioButtons.size() + m_radioBoxes.size() +
         m_textCtrls.size();
}
