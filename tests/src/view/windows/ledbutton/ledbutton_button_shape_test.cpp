// The shared shape of the button pages on control wrappers without windows: a press-time window
// filled from, and collected into, its register fields; the K3 input pin refusal; and the K7 per-LED
// indication's availability, collection and group field.
#include <gtest/gtest.h>

#include "ButtonPageShape.h"
#include "FMODEHandler.h"
#include "UIWrappersFactory.h"

namespace {

using Regs = ButtonsHelper::tS_Regs;
using ledbutton::ChoiceField;

struct Wrappers {
  UIWrappersFactory f;
  wChoice* choice() { return f.New(static_cast<wxChoice*>(nullptr)); }
  wCheckBox* check() { return f.New(static_cast<wxCheckBox*>(nullptr)); }
  wStaticText* text() { return f.New(static_cast<wxStaticText*>(nullptr)); }
  wStaticBoxSizer* box() { return f.New(static_cast<wxStaticBoxSizer*>(nullptr)); }
};

// The factory reset button's window: 64 minima of 0.4 s, minimum bits 7-12, period bits 13-15.
TEST(ButtonShapePressTime, FillsRangesAndCollectsItsOwnFieldsOnly) {
  Wrappers w;
  const ledbutton::PressTime press{w.choice(), w.choice(), ChoiceField{7, 6}, ChoiceField{13, 3}, 0.4};
  press.Build(64, "None");
  ASSERT_EQ(press.min->GetCount(), 64u);
  EXPECT_EQ(press.min->GetString(63), "25.2");
  const uint32_t stored = (5u << 7) | (3u << 13) | 0x7Fu;  // other bits set too
  press.Fill(stored);
  EXPECT_EQ(press.min->GetSelection(), 5);
  EXPECT_EQ(press.max->GetCount(), 8u);
  EXPECT_EQ(press.max->GetSelection(), 3);
  EXPECT_STREQ(press.ReleaseOrHold(), "Press and Release");
  BtnLedTabBase::btn_trigger_range_t range;
  press.Range(range);
  EXPECT_DOUBLE_EQ(range.min, 2.0);
  EXPECT_DOUBLE_EQ(range.max, 5.0);
  // Only the two fields are the window's; the rest of the running value passes through.
  EXPECT_EQ(press.Collect(0xFFFF0000u, stored), 0xFFFF0000u | (5u << 7) | (3u << 13));
  // A maximum without a selection keeps the stored period.
  press.max->SetSelection(-1);
  EXPECT_EQ(press.Collect(0, stored), (5u << 7) | (3u << 13));
  EXPECT_STREQ(press.ReleaseOrHold(), "Press and Hold");
  // A new minimum rebuilds the maximum list and keeps its index.
  press.max->SetSelection(2);
  press.min->SetSelection(10);
  press.OnMinChosen();
  EXPECT_EQ(press.max->GetSelection(), 2);
  EXPECT_EQ(press.max->GetString(1), "5.0");
}

TEST(ButtonShapeHardware, K3InputRefusesReservedAndFreesTheLevelOnlyOnTheUnstrappedPin) {
  Wrappers w;
  const ledbutton::ButtonHardware hw{w.choice(), w.choice(), ChoiceField{2, 1}, ChoiceField{8, 4}};
  hw.Build();
  FMODEHandler straps(FMODEHandler::ui_controls_t{nullptr, hw.level, nullptr, nullptr});
  hw.input->SetSelection(6);  // "RESERVED"
  hw.OnK3InputChosen(nullptr, straps);
  EXPECT_EQ(hw.input->GetSelection(), 0);
  EXPECT_TRUE(hw.level->IsEnabled());
  hw.input->SetSelection(3);
  hw.OnK3InputChosen(nullptr, straps);
  EXPECT_FALSE(hw.level->IsEnabled());
  hw.input->SetSelection(7);
  hw.OnK3InputChosen(nullptr, straps);
  EXPECT_TRUE(hw.level->IsEnabled());
  // Collecting: a selection goes into the field; none keeps what the image held.
  Regs stored;
  stored.button_input_sel = {true, 5u << 8};
  EXPECT_EQ(hw.CollectInput(0xF0FF, stored), 0xF7FF);
  hw.input->SetSelection(-1);
  EXPECT_EQ(hw.CollectInput(0, stored), 5u << 8);
}

TEST(ButtonShapePerLed, AvailabilityFollowsTheLinksAndOnlyEnabledRowsAreCollected) {
  Wrappers w;
  wCheckBox* boxes[6];
  wChoice* choices[6];
  for (int i = 0; i < 6; ++i) {
    boxes[i] = w.check();
    choices[i] = w.choice();
    for (const char* s : {"Off", "On", "Blink", "Default"}) choices[i]->Append(s);
  }
  wChoice* group = w.choice();
  for (const char* s : {"NONE", "LED1", "LED2"}) group->Append(s);
  ledbutton::PerLedIndication ind({boxes, choices, w.box(), group, w.text()});

  // Before a per-LED fill a link change does nothing.
  ind.SetPresent(true);
  ind.OnLinkChanged(LED_2, 3, true);
  EXPECT_FALSE(ind.Available(LED_2));

  Regs regs;  // no LED linked to a GPIO: only the power LED is usable
  const uint32_t conf = 0x1u | (2u << 8) | (1u << 2) | (3u << 12);  // power: on, Blink; LED2: on, Default
  ind.ShowPerLed(regs, conf);
  ind.ApplyAll(true);
  EXPECT_TRUE(ind.Active());
  EXPECT_FALSE(group->IsShown());
  EXPECT_TRUE(boxes[0]->IsChecked());
  EXPECT_EQ(choices[0]->GetSelection(), 2);
  EXPECT_TRUE(boxes[0]->IsEnabled());
  EXPECT_TRUE(choices[0]->IsEnabled());
  EXPECT_TRUE(boxes[2]->IsChecked());
  EXPECT_FALSE(boxes[2]->IsEnabled());

  // Disabled rows pass through: changing LED2 collects nothing for it.
  boxes[2]->SetValue(false);
  choices[0]->SetSelection(1);
  EXPECT_EQ(ind.Collect(conf, conf), (conf & ~(3u << 8)) | (1u << 8));

  // Linking LED2 makes it usable, its behaviour only while its box is checked.
  ind.OnLinkChanged(LED_2, 3, true);
  EXPECT_TRUE(boxes[2]->IsEnabled());
  EXPECT_FALSE(choices[2]->IsEnabled());
  EXPECT_EQ(ind.Collect(conf, conf) & (1u << 2), 0u);
  // Not usable (the page's own switch is off): box and behaviour greyed whatever the link.
  ind.Apply(LED_2, false);
  EXPECT_FALSE(boxes[2]->IsEnabled());

  // The group field: as stored in per-LED mode, from the list otherwise.
  const ChoiceField field{21, 4};
  const uint32_t sel = 9u << 21;
  group->SetSelection(1);
  EXPECT_EQ(ind.CollectGroup(0, sel, field), sel);
  ind.SetPresent(false);
  ind.ShowGroupList({"NONE", "LED1", "LED2"}, 2u << 21, field);
  EXPECT_TRUE(group->IsShown());
  EXPECT_EQ(group->GetSelection(), 2);
  EXPECT_EQ(ind.CollectGroup(0, sel, field), 2u << 21);
}

}  // namespace
