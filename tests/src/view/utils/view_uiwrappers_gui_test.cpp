// Widget wrappers over real controls: the state they read when made, and every operation forwarded to
// the control. Wrappers made before their controls: step by step they read as the real controls do
// (selection, text, items, events, radio group, enabled page, boxes), and a control made later and
// attached ends as the control that went through the steps itself. The lists drawn by the program for
// long lists go through the same steps and end as the toolkit's choice and combo box do.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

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

#include <algorithm>
#include <memory>
#include <type_traits>

#include "DrawnList.h"
#include "UIWrappersFactory.h"
#include "support/wx_test_support.h"

namespace {

// Fixture with a shown frame and one panel, the parent of every control in these tests. The
// factory owns every wrapper it makes.
class ViewWrapperGuiTest : public testing::Test {
 protected:
  void SetUp() override {
    frame = new wxFrame(nullptr, wxID_ANY, "pages");
    panel = new wxPanel(frame);
    frame->Show();
  }
  // Destroy schedules deletion of the frame, and its child controls go with it.
  void TearDown() override { frame->Destroy(); }
  wxFrame* frame = nullptr;
  wxPanel* panel = nullptr;
  UIWrappersFactory factory;
};

// A wrapper made over an existing control reads the control's current state (checked, disabled).
// Each setter is forwarded to the control.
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
  // The wrapper reports the hidden state through the control.
  EXPECT_FALSE(w->IsShown());
}

TEST_F(ViewWrapperGuiTest, ChoiceAndComboBoxForward) {
  auto* choice = new wxChoice(panel, wxID_ANY);
  wChoice* c = factory.New(choice);
  // An empty choice reports no selection as wxNOT_FOUND.
  EXPECT_EQ(c->GetSelection(), wxNOT_FOUND);
  c->Append("one");
  c->Append("two");
  EXPECT_EQ(choice->GetCount(), 2u);
  EXPECT_TRUE(c->SetStringSelection("two"));
  EXPECT_EQ(choice->GetSelection(), 1);
  EXPECT_EQ(c->GetStringSelection(), wxString("two"));
  EXPECT_EQ(c->GetString(0), wxString("one"));
  // A text that is not in the list gives false.
  EXPECT_FALSE(c->SetStringSelection("three"));
  c->Clear();
  EXPECT_EQ(c->GetCount(), 0u);

  // wxCB_READONLY limits the value to the items, so GetValue returns the selected item's text.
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
  // Five wrappers were made in this test: label, text, radio button, radio box and panel.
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
  // Hide returns true because the inner sizer is an item of the outer one. Hiding it hides the
  // check box inside.
  EXPECT_TRUE(outer->Hide(inner, true));
  EXPECT_FALSE(a->IsShown());
  // A wrapper over a sizer that is not inside the outer one: Hide returns false. stranger was not
  // made by the factory, so the sizer it wraps is deleted by hand.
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

// DialogRecorder records each message box shown, with its message, caption and style, so the test
// can read them back.
TEST_F(ViewWrapperGuiTest, MessageBoxWrapperOfTypeZeroShowsABox) {
  testsupport::DialogRecorder boxes;
  wMessageBox* box = factory.New();
  box->Print("Button times overlap", "Leds and Buttons", wxOK | wxICON_ERROR);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].message, wxString("Button times overlap"));
  EXPECT_EQ(boxes.shown[0].caption, wxString("Leds and Buttons"));
  EXPECT_TRUE(boxes.shown[0].style & wxICON_ERROR);
}

// Counts the text events that reach it, as the window that binds them does.
struct TextEvents : wxEvtHandler {
  // Binds on itself, so ProcessEvent called by the panel's handler reaches this lambda. It counts
  // the event and records the string and the id of the control that sent it.
  TextEvents() {
    Bind(wxEVT_TEXT, [this](wxCommandEvent& e) {
      ++count;
      last = e.GetString();
      ids.push_back(e.GetId());
    });
  }
  int count = 0;
  wxString last;
  std::vector<int> ids;
};

// What a choice or combo box shows, through its wrapper.
template <typename W>
std::string State(W* w) {
  // Builds one string from the selection index, the selected text and the item count, plus the
  // value for combo boxes. When a comparison fails, every differing field shows at once.
  std::string out = "sel=" + std::to_string(w->GetSelection()) + " str=" + std::string(w->GetStringSelection().utf8_str()) +
                    " count=" + std::to_string(w->GetCount());
  if constexpr (std::is_same_v<W, wComboBox>) out += " value=" + std::string(w->GetValue().utf8_str());
  return out;
}

// Builds the same fields as State, but reads the control directly, and appends every item's text.
template <typename Control>
std::string NativeState(Control* c) {
  // The selected item's text (a drawn list, as a text entry too, has a selected part of its text).
  const wxItemContainerImmutable* items = c;
  std::string out = "sel=" + std::to_string(c->GetSelection()) +
                    " str=" + std::string(items->GetStringSelection().utf8_str()) + " count=" + std::to_string(c->GetCount());
  // DrawnComboBox also has a value, so it is read as wxComboBox is.
  if constexpr (std::is_same_v<Control, wxComboBox> || std::is_same_v<Control, DrawnComboBox>)
    out += " value=" + std::string(c->GetValue().utf8_str());
  for (unsigned i = 0; i < c->GetCount(); ++i) out += " " + std::string(c->GetString(i).utf8_str());
  return out;
}

// For wrappers the items are read by index through GetString, matching the list that NativeState
// appends.
template <typename W>
std::string StateWithItems(W* w) {
  std::string out = State(w);
  for (unsigned i = 0; i < w->GetCount(); ++i) out += " " + std::string(w->GetString(i).utf8_str());
  return out;
}
// This non-template overload is chosen for wComboBox*. It reads the wrapper's Items() list
// directly rather than indexing with GetString.
std::string StateWithItems(wComboBox* w) {
  std::string out = State(w);
  for (const wxString& item : w->Items()) out += " " + std::string(item.utf8_str());
  return out;
}

// One named step, given once for choices and once for combo boxes. Choice steps are empty where
// only a combo box can be typed into.
struct ListStep {
  const char* what;
  std::function<void(wChoice*)> choice;
  std::function<void(wComboBox*)> combo;
};

TEST_F(ViewWrapperGuiTest, PendingListsFollowTheirControlsStepByStep) {
  const std::vector<wxString> start = {"DISABLED", "10", "20"};
  const std::vector<wxString> other = {"NONE", "LED1", "LED2", "LED3"};
  // The steps cover selecting 9 past the end, text in another case, missing text, -1, typing,
  // replacing items and clearing. In each case the wrappers and drawn lists are checked against
  // whatever the toolkit controls do.
  const ListStep steps[] = {
      {"select 1", [](wChoice* c) { c->SetSelection(1); }, [](wComboBox* c) { c->SetSelection(1); }},
      {"append", [](wChoice* c) { c->Append("30"); }, [](wComboBox* c) { c->Append("30"); }},
      {"select beyond the list", [](wChoice* c) { c->SetSelection(9); }, [](wComboBox* c) { c->SetSelection(9); }},
      {"select by text, other case", [](wChoice* c) { c->SetStringSelection("disabled"); },
       [](wComboBox* c) { c->SetStringSelection("disabled"); }},
      {"select a missing text", [](wChoice* c) { c->SetStringSelection("99"); }, [](wComboBox* c) { c->SetStringSelection("99"); }},
      {"no selection", [](wChoice* c) { c->SetSelection(-1); }, [](wComboBox* c) { c->SetSelection(-1); }},
      {"type a text", [](wChoice*) {}, [](wComboBox* c) { c->SetValue("150"); }},
      {"select 2 after typing", [](wChoice* c) { c->SetSelection(2); }, [](wComboBox* c) { c->SetSelection(2); }},
      {"type the selected text again", [](wChoice*) {}, [](wComboBox* c) { c->SetValue("20"); }},
      {"type an item's text", [](wChoice*) {}, [](wComboBox* c) { c->SetValue("10"); }},
      {"the same items again", [&](wChoice* c) { c->Set({"DISABLED", "10", "20", "30"}); },
       [&](wComboBox* c) { c->Set({"DISABLED", "10", "20", "30"}); }},
      {"select 3", [](wChoice* c) { c->SetSelection(3); }, [](wComboBox* c) { c->SetSelection(3); }},
      {"other items", [&](wChoice* c) { c->Set(other); }, [&](wComboBox* c) { c->Set(other); }},
      {"select 2", [](wChoice* c) { c->SetSelection(2); }, [](wComboBox* c) { c->SetSelection(2); }},
      {"read-only, then a text", [](wChoice*) {}, [](wComboBox* c) {
         c->SetEditable(false);
         c->SetValue("DISABLED");
       }},
      {"clear", [](wChoice* c) { c->Clear(); }, [](wComboBox* c) { c->Clear(); }},
      {"clear when empty", [](wChoice* c) { c->Clear(); }, [](wComboBox* c) { c->Clear(); }},
      {"append to an empty list", [](wChoice* c) { c->Append("x"); }, [](wComboBox* c) { c->Append("x"); }},
  };

  // Text events from the drawn combo box are told apart by this id. They go to their own counter,
  // so the drawn combo and the pending wrappers can each be compared with the native controls.
  constexpr int kDrawnComboId = 506;
  TextEvents nativeEvents, pendingEvents, drawnEvents;
  panel->Bind(wxEVT_TEXT, [&](wxCommandEvent& e) {
    (e.GetId() == kDrawnComboId ? drawnEvents : nativeEvents).ProcessEvent(e);
  });
  // All four controls start with the same three items. Ids 501 and 502 are given again to the
  // pending wrappers, so their events carry the same ids, which the check after the loop compares.
  auto* choiceCtrl = new wxChoice(panel, 501, wxDefaultPosition, wxDefaultSize, wxArrayString(start.size(), start.data()));
  auto* comboCtrl = new wxComboBox(panel, 502, wxString(), wxDefaultPosition, wxDefaultSize, wxArrayString(start.size(), start.data()));
  auto* drawnChoiceCtrl = new DrawnChoice(panel, 505, wxArrayString(start.size(), start.data()));
  auto* drawnComboCtrl = new DrawnComboBox(panel, kDrawnComboId, wxArrayString(start.size(), start.data()));
  wChoice* choice = factory.New(choiceCtrl);
  wComboBox* combo = factory.New(comboCtrl);
  wChoice* drawnChoice = factory.New(drawnChoiceCtrl);
  wComboBox* drawnCombo = factory.New(drawnComboCtrl);
  // Pending wrappers get a parent, a handler for their events and an id, but no control. They keep
  // the state themselves until Attach.
  wChoice* pendingChoice = factory.NewPendingChoice({panel, &pendingEvents, 501}, start);
  wComboBox* pendingCombo = factory.NewPendingComboBox({panel, &pendingEvents, 502}, start);
  EXPECT_TRUE(pendingChoice->IsPending());
  EXPECT_EQ(State(pendingChoice), State(choice)) << "as made";
  EXPECT_EQ(State(pendingCombo), State(combo)) << "as made";

  // Each step is applied to every list in the same order. Then the pending wrappers are compared
  // with the native controls, the drawn lists with the native controls, and the event counts and
  // last texts of the three counters with each other.
  for (const ListStep& step : steps) {
    SCOPED_TRACE(step.what);
    step.choice(choice);
    step.choice(pendingChoice);
    step.combo(combo);
    step.combo(pendingCombo);
    step.choice(drawnChoice);
    step.combo(drawnCombo);
    EXPECT_EQ(StateWithItems(pendingChoice), NativeState(choiceCtrl));
    EXPECT_EQ(StateWithItems(pendingCombo), NativeState(comboCtrl));
    EXPECT_EQ(NativeState(drawnChoiceCtrl), NativeState(choiceCtrl)) << "drawn choice";
    EXPECT_EQ(NativeState(drawnComboCtrl), NativeState(comboCtrl)) << "drawn combo box";
    EXPECT_EQ(pendingEvents.count, nativeEvents.count) << "text events";
    EXPECT_EQ(pendingEvents.last, nativeEvents.last);
    EXPECT_EQ(drawnEvents.count, nativeEvents.count) << "text events of the drawn combo box";
    EXPECT_EQ(drawnEvents.last, nativeEvents.last);
  }
  EXPECT_EQ(pendingEvents.ids, nativeEvents.ids);
  // Requiring more than 3 events keeps the count comparisons from passing with no events at all.
  EXPECT_GT(pendingEvents.count, 3);

  // A control made with the wrapper's items takes its state, without an event.
  const int events = nativeEvents.count;
  // The pending wrapper and the native combo box both go back to item 0 and become editable. The
  // later controls, built from the wrapper's items, must then match the native controls after
  // Attach.
  pendingCombo->SetSelection(0);
  pendingCombo->SetEditable(true);
  comboCtrl->SetSelection(0);
  comboCtrl->SetEditable(true);
  auto* laterChoice = new wxChoice(panel, 503, wxDefaultPosition, wxDefaultSize,
                                   wxArrayString(pendingChoice->Items().size(), pendingChoice->Items().data()));
  auto* laterCombo = new wxComboBox(panel, 504, wxString(), wxDefaultPosition, wxDefaultSize,
                                    wxArrayString(pendingCombo->Items().size(), pendingCombo->Items().data()));
  // Attach hands the wrapper's state over to the new control, and no text event may come of it.
  pendingChoice->Attach(laterChoice);
  pendingCombo->Attach(laterCombo);
  EXPECT_FALSE(pendingChoice->IsPending());
  EXPECT_EQ(NativeState(laterChoice), NativeState(choiceCtrl));
  EXPECT_EQ(NativeState(laterCombo), NativeState(comboCtrl));
  EXPECT_EQ(nativeEvents.count, events);
  pendingCombo->SetValue("typed");  // forwarded now: the control's own event
  EXPECT_EQ(laterCombo->GetValue(), "typed");
  EXPECT_EQ(nativeEvents.count, events + 1);
}

TEST_F(ViewWrapperGuiTest, PendingWrappersOfTheOtherKindsFollowTheirControls) {
  TextEvents nativeEvents, pendingEvents;
  panel->Bind(wxEVT_TEXT, [&](wxCommandEvent& e) { nativeEvents.ProcessEvent(e); });
  auto* page = new wxPanel(panel);

  // Radio buttons: the first of a group starts set, clearing one does nothing, setting one clears the rest.
  auto* off = new wxRadioButton(page, wxID_ANY, "OFF", wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
  auto* on = new wxRadioButton(page, wxID_ANY, "ON");
  // The group is shared by both pending buttons, so setting one can clear the other. It is filled
  // only after both wrappers exist.
  auto group = std::make_shared<std::vector<wRadioButton*>>();
  // pOff starts set, as the first native button of a wxRB_GROUP group does.
  wRadioButton* pOff = factory.NewPendingRadioButton({page, nullptr, 1}, true, group);
  wRadioButton* pOn = factory.NewPendingRadioButton({page, nullptr, 2}, false, group);
  group->push_back(pOff);
  group->push_back(pOn);
  const std::pair<const char*, std::function<void(wRadioButton*, wRadioButton*)>> radioSteps[] = {
      {"as made", [](wRadioButton*, wRadioButton*) {}},
      {"clear the set one", [](wRadioButton* a, wRadioButton*) { a->SetValue(false); }},
      {"set the other", [](wRadioButton*, wRadioButton* b) { b->SetValue(true); }},
      {"clear it", [](wRadioButton*, wRadioButton* b) { b->SetValue(false); }},
  };
  wRadioButton* nOff = factory.New(off);
  wRadioButton* nOn = factory.New(on);
  // Each step runs on the native wrappers, then on the pending ones. "clear the set one" checks
  // that clearing a button does not set another.
  for (const auto& step : radioSteps) {
    SCOPED_TRACE(step.first);
    step.second(nOff, nOn);
    step.second(pOff, pOn);
    EXPECT_EQ(pOff->GetValue(), off->GetValue());
    EXPECT_EQ(pOn->GetValue(), on->GetValue());
  }

  // Text fields: every SetValue raises the event, the same text too.
  auto* text = new wxTextCtrl(page, 601, "0");
  wTextCtrl* nText = factory.New(text);
  wTextCtrl* pText = factory.NewPendingTextCtrl({page, &pendingEvents, 601}, "0");
  // "120" is passed twice: the unchanged text still raises an event, so three calls give three
  // events.
  for (const char* v : {"120", "120", ""}) {
    nText->SetValue(v);
    pText->SetValue(v);
    EXPECT_EQ(pText->GetValue(), text->GetValue());
  }
  EXPECT_EQ(pendingEvents.count, nativeEvents.count);
  EXPECT_EQ(pendingEvents.count, 3);

  // Enabled: a control on a disabled page reads as disabled, its own state kept.
  wCheckBox* pCheck = factory.NewPendingCheckBox({page, nullptr, 3});
  pCheck->SetValue(true);
  page->Enable(false);
  EXPECT_FALSE(pCheck->IsEnabled());
  page->Enable(true);
  EXPECT_TRUE(pCheck->IsEnabled());
  pCheck->Enable(false);
  EXPECT_FALSE(pCheck->IsEnabled());

  // Made later, each control takes the wrapper's state.
  wStaticText* pLabel = factory.NewPendingStaticText({page, nullptr, 4}, "LED =");
  pLabel->SetLabel("LED1 =");
  pLabel->Hide();
  auto* laterOff = new wxRadioButton(page, wxID_ANY, "OFF", wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
  auto* laterOn = new wxRadioButton(page, wxID_ANY, "ON");
  auto* laterText = new wxTextCtrl(page, 602, "0");
  auto* laterCheck = new wxCheckBox(page, wxID_ANY, "c");
  auto* laterLabel = new wxStaticText(page, wxID_ANY, "LED =");
  const int events = nativeEvents.count;
  pOff->Attach(laterOff);
  pOn->Attach(laterOn);
  // This event goes to pendingEvents, so the native count taken just above is not affected.
  pText->SetValue("5");
  pText->Attach(laterText);
  pCheck->Attach(laterCheck);
  pLabel->Attach(laterLabel);
  EXPECT_EQ(laterOff->GetValue(), off->GetValue());
  EXPECT_EQ(laterOn->GetValue(), on->GetValue());
  EXPECT_EQ(laterText->GetValue(), "5");
  EXPECT_TRUE(laterCheck->GetValue());
  // IsThisEnabled reads the control's own flag, not the page's, so the disabled state set on the
  // wrapper was carried over.
  EXPECT_FALSE(laterCheck->IsThisEnabled());
  EXPECT_EQ(laterLabel->GetLabel(), "LED1 =");
  EXPECT_FALSE(laterLabel->IsShown());
  EXPECT_EQ(nativeEvents.count, events) << "attaching raises no event";
}

// Boxes made before their sizers show and hide the wrappers inside them, and a box made later takes
// what they were last told, in the order they were told it: the controls inside come out as a real
// box's controls do.
TEST_F(ViewWrapperGuiTest, PendingBoxesShowAndHideWhatIsInside) {
  // Builds the same layout on a given parent: an outer box holding an inner box with a and a label
  // that has no wrapper, and b directly in the outer box. Each control's parent is its box's
  // static box.
  auto build = [&](wxWindow* parent, wxStaticBoxSizer*& outer, wxStaticBoxSizer*& inner, wxCheckBox*& a, wxCheckBox*& b,
                   wxStaticText*& loose) {
    outer = new wxStaticBoxSizer(wxVERTICAL, parent, "outer");
    inner = new wxStaticBoxSizer(wxVERTICAL, outer->GetStaticBox(), "inner");
    a = new wxCheckBox(inner->GetStaticBox(), wxID_ANY, "a");
    inner->Add(a);
    loose = new wxStaticText(inner->GetStaticBox(), wxID_ANY, "no wrapper");
    inner->Add(loose);
    outer->Add(inner);
    b = new wxCheckBox(outer->GetStaticBox(), wxID_ANY, "b");
    outer->Add(b);
  };
  wxStaticBoxSizer *outerSizer, *innerSizer;
  wxCheckBox *a, *b;
  wxStaticText* loose;
  auto* first = new wxPanel(panel);
  build(first, outerSizer, innerSizer, a, b, loose);
  first->SetSizer(outerSizer);
  wStaticBoxSizer* outer = factory.New(outerSizer);
  wStaticBoxSizer* inner = factory.New(innerSizer);
  wCheckBox* wa = factory.New(a);
  wCheckBox* wb = factory.New(b);

  // Pending boxes have no sizer. AddPendingBox and AddPendingMember record what lies inside each
  // box, so Show and Hide can reach it before any sizer exists.
  wStaticBoxSizer* pOuter = factory.NewPendingBox();
  wStaticBoxSizer* pInner = factory.NewPendingBox();
  auto* second = new wxPanel(panel);
  wCheckBox* pa = factory.NewPendingCheckBox({second, nullptr, 1});
  wCheckBox* pb = factory.NewPendingCheckBox({second, nullptr, 2});
  // pa is a member of both pending boxes, as a lies in the inner box inside the outer one.
  pOuter->AddPendingBox(pInner, true);
  pOuter->AddPendingMember(pa);
  pOuter->AddPendingMember(pb);
  pInner->AddPendingMember(pa);
  // This box is not inside pInner, so Hide on it returns false after the loop.
  wStaticBoxSizer unrelated(wStaticBoxSizer::Pending{});

  const std::pair<const char*, std::function<void(wStaticBoxSizer*, wStaticBoxSizer*, wCheckBox*, wCheckBox*)>> steps[] = {
      {"hide the outer box", [](wStaticBoxSizer* o, wStaticBoxSizer*, wCheckBox*, wCheckBox*) { o->Show(false); }},
      {"show the inner box", [](wStaticBoxSizer*, wStaticBoxSizer* i, wCheckBox*, wCheckBox*) { i->Show(true); }},
      {"hide a", [](wStaticBoxSizer*, wStaticBoxSizer*, wCheckBox* x, wCheckBox*) { x->Hide(); }},
      {"the outer hides the inner", [](wStaticBoxSizer* o, wStaticBoxSizer* i, wCheckBox*, wCheckBox*) {
         EXPECT_TRUE(o->Hide(i, false));
       }},
      {"show b", [](wStaticBoxSizer*, wStaticBoxSizer*, wCheckBox*, wCheckBox* y) { y->Show(true); }},
  };
  // Each step runs on the real wrappers, then on the pending ones. The shown state of a, b and the
  // inner box must match after every step.
  for (const auto& step : steps) {
    SCOPED_TRACE(step.first);
    step.second(outer, inner, wa, wb);
    step.second(pOuter, pInner, pa, pb);
    EXPECT_EQ(pa->IsShown(), a->IsShown());
    EXPECT_EQ(pb->IsShown(), b->IsShown());
    EXPECT_EQ(pInner->IsShown(), inner->IsShown());
  }
  EXPECT_FALSE(pInner->Hide(&unrelated, true));

  wxStaticBoxSizer *outer2, *inner2;
  wxCheckBox *a2, *b2;
  wxStaticText* loose2;
  build(second, outer2, inner2, a2, b2, loose2);
  second->SetSizer(outer2);
  std::vector<wStaticBoxSizer*> boxes = {pOuter, pInner};
  // The boxes are sorted by LastShowOrder, so the box told last is attached last and its state is
  // applied after the other's, as it was told.
  std::sort(boxes.begin(), boxes.end(), [](auto* x, auto* y) { return x->LastShowOrder() < y->LastShowOrder(); });
  for (wStaticBoxSizer* box : boxes) box->Attach(box == pOuter ? outer2 : inner2);
  // Members are attached after their boxes, so their own shown state is applied last.
  pa->Attach(a2);
  pb->Attach(b2);
  EXPECT_EQ(a2->IsShown(), a->IsShown());
  EXPECT_EQ(b2->IsShown(), b->IsShown());
  EXPECT_EQ(loose2->IsShown(), loose->IsShown()) << "a control without a wrapper follows its boxes";
  EXPECT_EQ(inner2->GetStaticBox()->IsShown(), innerSizer->GetStaticBox()->IsShown());
  EXPECT_EQ(outer2->GetStaticBox()->IsShown(), outerSizer->GetStaticBox()->IsShown());
}

}  // namespace
