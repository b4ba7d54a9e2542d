// Widget wrappers over real controls: the state they read when made, and every operation forwarded to
// the control.
#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/radiobox.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "UIWrappersFactory.h"
#include "support/wx_test_support.h"

namespace {

class ViewWrapperGuiTest : public testing::Test {
 protected:
  void SetUp() override {
    frame = new wxFrame(nullptr, wxID_ANY, "pages");
    panel = new wxPanel(frame);
    frame->Show();
  }
  void TearDown() override { frame->Destroy(); }
  wxFrame* frame = nullptr;
  wxPanel* panel = nullptr;
  UIWrappersFactory factory;
};

TEST_F(ViewWrapperGuiTest, CheckBoxReadsAndForwards) {
  auto* ctrl = new wxCheckBox(panel, wxID_ANY, "LED off");
  ctrl->SetValue(true);
  ctrl->Disable();
  wCheckBox* w = factory.New(ctrl);
  EXPECT_TRUE(w->IsChecked());
  EXPECT_FALSE(w->IsEnabled());
  w->SetValue(false);
  EXPECT_FALSE(ctrl->GetValue());
  w->Enable(true);
  EXPECT_TRUE(ctrl->IsEnabled());
  w->Hide();
  EXPECT_FALSE(ctrl->IsShown());
  EXPECT_FALSE(w->IsShown());
}

TEST_F(ViewWrapperGuiTest, ChoiceAndComboBoxForward) {
  auto* choice = new wxChoice(panel, wxID_ANY);
  wChoice* c = factory.New(choice);
  EXPECT_EQ(c->GetSelection(), wxNOT_FOUND);
  c->Append("one");
  c->Append("two");
  EXPECT_EQ(choice->GetCount(), 2u);
  EXPECT_TRUE(c->SetStringSelection("two"));
  EXPECT_EQ(choice->GetSelection(), 1);
  EXPECT_EQ(c->GetStringSelection(), wxString("two"));
  EXPECT_EQ(c->GetString(0), wxString("one"));
  EXPECT_FALSE(c->SetStringSelection("three"));
  c->Clear();
  EXPECT_EQ(c->GetCount(), 0u);

  auto* combo = new wxComboBox(panel, wxID_ANY, "", wxDefaultPosition, wxDefaultSize, 0, nullptr, wxCB_READONLY);
  wComboBox* b = factory.New(combo);
  b->Append("slow");
  b->Append("fast");
  b->SetStringSelection("fast");
  EXPECT_EQ(combo->GetSelection(), 1);
  EXPECT_EQ(b->GetValue(), wxString("fast"));
  b->SetSelection(0);
  EXPECT_EQ(b->GetStringSelection(), wxString("slow"));
}

TEST_F(ViewWrapperGuiTest, TextsRadiosAndPanels) {
  auto* label = new wxStaticText(panel, wxID_ANY, "Period");
  wStaticText* l = factory.New(label);
  EXPECT_EQ(l->GetLabel(), wxString("Period"));
  l->SetLabel("Period (s)");
  EXPECT_EQ(label->GetLabel(), wxString("Period (s)"));

  auto* text = new wxTextCtrl(panel, wxID_ANY, "1.5");
  wTextCtrl* t = factory.New(text);
  EXPECT_EQ(t->GetValue(), wxString("1.5"));  // read from the control
  t->SetValue("2.0");
  EXPECT_EQ(text->GetValue(), wxString("2.0"));

  auto* radio = new wxRadioButton(panel, wxID_ANY, "on", wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
  wRadioButton* r = factory.New(radio);
  r->SetValue(true);
  EXPECT_TRUE(radio->GetValue());

  wxString choices[] = {"a", "b", "c"};
  auto* box = new wxRadioBox(panel, wxID_ANY, "mode", wxDefaultPosition, wxDefaultSize, 3, choices);
  box->SetSelection(2);
  wRadioBox* rb = factory.New(box);
  EXPECT_EQ(rb->GetSelection(), 2);
  rb->Show(false);
  EXPECT_FALSE(box->IsShown());

  wPanel* p = factory.New(panel);
  p->Enable(false);
  EXPECT_FALSE(panel->IsEnabled());
  EXPECT_EQ(factory.WrapperCount(), 5u);
}

TEST_F(ViewWrapperGuiTest, StaticBoxSizersShowAndHideTheirItems) {
  auto* outerSizer = new wxStaticBoxSizer(wxVERTICAL, panel, "outer");
  auto* innerSizer = new wxStaticBoxSizer(wxVERTICAL, panel, "inner");
  auto* a = new wxCheckBox(innerSizer->GetStaticBox(), wxID_ANY, "a");
  innerSizer->Add(a);
  outerSizer->Add(innerSizer);
  panel->SetSizer(outerSizer);

  wStaticBoxSizer* outer = factory.New(outerSizer);
  wStaticBoxSizer* inner = factory.New(innerSizer);
  EXPECT_EQ(outer->GetwxCtrl(), outerSizer);
  EXPECT_TRUE(outer->Hide(inner, true));
  EXPECT_FALSE(a->IsShown());
  wStaticBoxSizer stranger(new wxStaticBoxSizer(wxVERTICAL, panel, "not inside"));
  EXPECT_FALSE(outer->Hide(&stranger, true));
  delete stranger.GetwxCtrl();

  // Without a sizer of its own the wrapper hides the child's items through the child.
  wStaticBoxSizer none;
  inner->Show(true);
  EXPECT_TRUE(a->IsShown());
  EXPECT_TRUE(none.Hide(inner, true));
  EXPECT_FALSE(a->IsShown());
}

TEST_F(ViewWrapperGuiTest, MessageBoxWrapperOfTypeZeroShowsABox) {
  testsupport::DialogRecorder boxes;
  wMessageBox* box = factory.New();
  box->Print("Button times overlap", "Leds and Buttons", wxOK | wxICON_ERROR);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].message, wxString("Button times overlap"));
  EXPECT_EQ(boxes.shown[0].caption, wxString("Leds and Buttons"));
  EXPECT_TRUE(boxes.shown[0].style & wxICON_ERROR);
}

}  // namespace
