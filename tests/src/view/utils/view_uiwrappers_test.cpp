// Widget wrappers made without a control keep the controls' state themselves, so page logic runs
// without a window; the factory owns and deletes every wrapper it made. No display needed.
#include <gtest/gtest.h>

#include <string>

#include "UIWrappers.h"
#include "UIWrappersFactory.h"

namespace {

// A wrapper without a control starts enabled, shown and unchecked. Each setter stores into the
// wrapper, and each getter reads it back.
TEST(ViewWrapperNoCtrlTest, BaseFlagsAndCheckBox) {
  wCheckBox box;
  EXPECT_TRUE(box.IsEnabled());
  EXPECT_TRUE(box.IsShown());
  EXPECT_FALSE(box.IsChecked());
  box.SetValue(true);
  EXPECT_TRUE(box.IsChecked());
  EXPECT_TRUE(box.GetValue());
  box.Enable(false);
  box.Hide();
  EXPECT_FALSE(box.IsEnabled());
  EXPECT_FALSE(box.IsShown());
  box.Show(true);
  EXPECT_TRUE(box.IsShown());

  wRadioButton radio;
  EXPECT_FALSE(radio.GetValue());
  radio.SetValue(true);
  EXPECT_TRUE(radio.GetValue());

  wStaticText label;
  EXPECT_TRUE(label.GetLabel().empty());
  label.SetLabel("LED 1");
  EXPECT_EQ(label.GetLabel(), wxString("LED 1"));

  wTextCtrl text;
  text.SetValue("3.5");
  EXPECT_EQ(text.GetValue(), wxString("3.5"));

  wRadioBox radioBox;
  // A radio box without a control reports selection 0, not -1.
  EXPECT_EQ(radioBox.GetSelection(), 0);
  wPanel panel;
  panel.Enable(false);
  EXPECT_FALSE(panel.IsEnabled());
}

TEST(ViewWrapperNoCtrlTest, ChoiceKeepsItemsAndSelection) {
  wChoice choice;
  EXPECT_EQ(choice.GetSelection(), -1);
  EXPECT_TRUE(choice.GetStringSelection().empty());
  choice.Append("one");
  choice.Append("two");
  EXPECT_EQ(choice.GetCount(), 2u);
  EXPECT_EQ(choice.GetSelection(), 0);  // the first item appended to an empty list is selected
  EXPECT_EQ(choice.GetStringSelection(), wxString("one"));
  EXPECT_TRUE(choice.SetStringSelection("two"));
  EXPECT_EQ(choice.GetSelection(), 1);
  EXPECT_EQ(choice.GetCurrentSelection(), 1);
  EXPECT_FALSE(choice.SetStringSelection("Two"));  // exact and case-sensitive
  EXPECT_EQ(choice.GetSelection(), 1);
  EXPECT_TRUE(choice.GetString(5).empty());
  EXPECT_EQ(choice.GetString(0), wxString("one"));
  choice.SetSelection(7);  // no range check ...
  EXPECT_EQ(choice.GetSelection(), 7);
  EXPECT_TRUE(choice.GetStringSelection().empty());  // ... but no read past the list
  // Clear empties the list and resets the selection to -1. Even after an explicit
  // SetSelection(-1), the first item appended to the empty list is selected again.
  choice.Clear();
  EXPECT_EQ(choice.GetCount(), 0u);
  EXPECT_EQ(choice.GetSelection(), -1);
  choice.SetSelection(-1);
  choice.Append("again");
  EXPECT_EQ(choice.GetSelection(), 0);
}

TEST(ViewWrapperNoCtrlTest, ComboBoxValueAndSelection) {
  wComboBox combo;
  // SetValue on an empty list adds the text as an item and selects it.
  combo.SetValue("first");
  EXPECT_EQ(combo.GetSelection(), 0);
  EXPECT_EQ(combo.GetValue(), wxString("first"));
  combo.SetValue("second");  // replaces the selected item's text
  EXPECT_EQ(combo.GetStringSelection(), wxString("second"));
  combo.Append("other");
  combo.SetStringSelection("other");
  EXPECT_EQ(combo.GetSelection(), 1);
  // A missing text leaves the selection at 1.
  combo.SetStringSelection("missing");
  EXPECT_EQ(combo.GetSelection(), 1);
  combo.SetSelection(-1);
  combo.SetValue("ignored");  // no selection while items exist: nothing changes
  EXPECT_TRUE(combo.GetValue().empty());
  combo.SetSelection(1);
  EXPECT_EQ(combo.GetValue(), wxString("other"));
  // Selection 9 lies past the two items: the value reads empty, and the next SetValue is ignored,
  // as with no selection. Item 0 keeps "second".
  combo.SetSelection(9);
  EXPECT_TRUE(combo.GetValue().empty());
  combo.SetValue("still ignored");
  combo.SetSelection(0);
  EXPECT_EQ(combo.GetValue(), wxString("second"));
  combo.Clear();
  EXPECT_EQ(combo.GetSelection(), -1);
  // SetEditable on a wrapper without a control must not fail.
  combo.SetEditable(false);
}

TEST(ViewWrapperNoCtrlTest, StaticBoxSizerWithoutSizers) {
  wStaticBoxSizer outer, child;
  EXPECT_TRUE(child.IsShown());
  // Without sizers, Hide turns off the child's own shown flag and returns true.
  EXPECT_TRUE(outer.Hide(&child, true));
  EXPECT_FALSE(child.IsShown());
  EXPECT_EQ(outer.GetwxCtrl(), nullptr);
  outer.Show(false);
  EXPECT_FALSE(outer.IsShown());
}

TEST(ViewWrapperNoCtrlTest, MessageBoxToStandardOutput) {
  // In STANDARD_OUTPUT mode, Print writes a leading newline, then two lines of 36 '@' above and
  // below the message. The caption and style are not printed.
  wMessageBox box(wMessageBox::STANDARD_OUTPUT);
  testing::internal::CaptureStdout();
  box.Print("Overlapping button times", "ignored caption", 0);
  const std::string banner(36, '@');
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "\n" + banner + "\n" + banner + "\nOverlapping button times\n" + banner + "\n" + banner + "\n");
}


TEST(ViewWrapperFactoryTest, FactoryMakesEveryKindAndDeletesThemAll) {
  UIWrappersFactory* factory = new UIWrappersFactory();
  // Null controls give wrappers without a control.
  wCheckBox* box = factory->New(static_cast<wxCheckBox*>(nullptr));
  wChoice* choice = factory->New(static_cast<wxChoice*>(nullptr));
  factory->New(static_cast<wxPanel*>(nullptr));
  factory->New(static_cast<wxStaticText*>(nullptr));
  factory->New(static_cast<wxComboBox*>(nullptr));
  factory->New(static_cast<wxStaticBoxSizer*>(nullptr));
  // New with no argument makes the message box wrapper, the tenth counted.
  factory->New();
  factory->New(static_cast<wxRadioButton*>(nullptr));
  factory->New(static_cast<wxRadioBox*>(nullptr));
  factory->New(static_cast<wxTextCtrl*>(nullptr));
  EXPECT_EQ(factory->WrapperCount(), 10u);
  box->SetValue(true);
  choice->Append("x");
  EXPECT_TRUE(box->IsChecked());
  // Deletes the choice wrappers only: the count drops by one, the single wChoice made here.
  factory->DestroyChoiceWrapperPool();
  EXPECT_EQ(factory->WrapperCount(), 9u);
  delete factory;  // ASan reports any wrapper left behind
}

}  // namespace
