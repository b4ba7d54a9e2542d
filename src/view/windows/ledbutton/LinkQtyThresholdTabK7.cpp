/*
 * Fills the K7 "PLC Link Qty Thresholds" page from an image's registers and merges parts of it
 * back into the values written on save. The page creates four handlers in its constructor and
 * deletes them in its destructor: thresholds, the LED choices of each level, activity blink
 * periods and link blink periods. Each handler keeps its own copies of the control pointers it
 * works on. UpdateUILeds records what the save path needs and then runs the handlers' Update in a
 * fixed order. Control events are forwarded to the handlers, and the get overrides put stored
 * register fields back where the controls could not show them.
 */
#include "LinkQtyThresholdTabK7.h"

#include <string>

#include <wx/choice.h>
#include <wx/combobox.h>

#include "ButtonsLedsTabsUtils.h"
#include "LedButtonRules.h"
#include "LedQtyOutputSel.h"
#include "LedQtyThreshold.h"
#include "LedTiming.h"

namespace {

// Maps a row index (0 to 4) to its threshold level, so every register accessor below is called
// with kLevel[row] rather than the row itself.
const threshold_level_t kLevel[LinkQtyThresholdTab::kLevels] = {QTY_LEVEL_1, QTY_LEVEL_2, QTY_LEVEL_3, QTY_LEVEL_4,
                                                                 QTY_LEVEL_5};

// Converts through UTF-8 so a label is passed to PeriodBase as the same text the control shows.
std::string Std(const wxString& text) { return std::string(text.utf8_str()); }

template <typename C>
void Select(C* control, long index) {
  // A negative or out-of-range index selects -1 (nothing) rather than reaching the control. For
  // example, index 15 on a 10-item list leaves the control with no selection. A null control is
  // ignored.
  if (control) control->SetSelection(index >= 0 && static_cast<unsigned long>(index) < control->GetCount() ? static_cast<int>(index) : -1);
}
template <typename C>
int Selection(const C* control) {
  // A null control reads as -1, the same "nothing" that Select writes for a bad index, so a kept
  // selection round-trips.
  return control ? control->GetSelection() : -1;
}
void Enable(wBase* w, bool on) {
  if (w) w->Enable(on);
}

// Builds the multiples of the global period of LED1 to LED3 into the choices; false (the choices
// empty and disabled) while it shows "DISABLED".
bool BuildPeriodLists(const std::vector<wChoice*>& choices, const wChoice* period) {
  // A null period control is read as an empty label; when PeriodBase yields no base (as for
  // "DISABLED"), every list is emptied and then disabled.
  const std::optional<unsigned long> base = ledbutton::PeriodBase(period ? Std(period->GetStringSelection()) : std::string());
  if (!base) {
    for (wChoice* c : choices)
      if (c) c->Clear();
    for (wChoice* c : choices) Enable(c, false);
    return false;
  }
  // One item list is built and given to every choice, so all rows offer the same multiples.
  const std::vector<wxString> items = ListItems(ledbutton::MultiplePeriodItems(*base));
  for (wChoice* c : choices)
    if (c) c->Set(items);
  return true;
}

// Rebuilds the lists and selects the indices they had.
void RebuildKeepingSelections(const std::vector<wChoice*>& choices, const wChoice* period) {
  // Selections are captured before the rebuild, because Set and Clear drop them.
  std::vector<int> kept;
  for (wChoice* c : choices) kept.push_back(Selection(c));
  BuildPeriodLists(choices, period);
  // Indices are restored, not values: index 2 stays index 2 even though its period changes with
  // the new base. An index past the new list, or any index after the lists were cleared, becomes
  // -1 through Select.
  for (size_t i = 0; i < choices.size(); ++i) Select(choices[i], kept[i]);
}

}  // namespace

// --- thresholds

void LinkQtyThresholdTabK7ThresholdHandler::InitializeControl(wComboBox* box, const ButtonsHelper::tE_hpav_ver& hpavVersion) {
  if (!box) return;
  // HPAV version 2 images get threshold lists up to 1800; any other version gets lists up to 1000.
  const unsigned max = hpavVersion == ButtonsHelper::HPAV_VER_2 ? 1800 : 1000;
  box->Set(ListItems(ledbutton::QtyThresholdItems(max)));
}

void LinkQtyThresholdTabK7ThresholdHandler::SetControlValue(wComboBox* box, unsigned char code) {
  if (!box) return;
  // Any other code is used directly as a list index; a code beyond the list selects nothing.
  if (code == ledbutton::kQtyThresholdCodeDisabled)
    box->SetStringSelection("DISABLED");
  else
    Select(box, code);
}

void LinkQtyThresholdTabK7ThresholdHandler::Update(const ButtonsHelper::tS_Regs& regs) {
  // The boxes are made read-only on every fill, whichever list type follows.
  for (wComboBox* box : m_choices)
    if (box) box->SetEditable(false);
  // A non-zero led_qty_threshold2 selects the 10-Mbps lists; zero falls through to the 4-bit
  // fields of led_qty_threshold.
  if (regs.led_qty_threshold2.value != 0) {
    for (wComboBox* box : m_choices) InitializeControl(box, regs.hpav_ver);
    const LedQtyThreshold2 thresholds(regs.led_qty_threshold2.value);
    // Rows 0 to 2 read their byte codes from led_qty_threshold2.
    for (int row = 0; row < 3; ++row) SetControlValue(m_choices[row], thresholds.getLevelQtyThreshold(kLevel[row]));
    if (regs.led_qty_threshold3.present) {
      // Level 4 also comes from led_qty_threshold2, while level 5 comes from led_qty_threshold3,
      // so both rows need that register to be present.
      SetControlValue(m_choices[3], thresholds.getLevelQtyThreshold(QTY_LEVEL_4));
      SetControlValue(m_choices[4], LedQtyThreshold3(regs.led_qty_threshold3.value).getLevelQtyThreshold(QTY_LEVEL_5));
      Enable(m_choices[3], true);
      Enable(m_choices[4], true);
    } else {
      // Without led_qty_threshold3, rows 3 and 4 show "DISABLED" and are locked.
      for (int row : {4, 3}) {
        if (m_choices[row]) m_choices[row]->SetStringSelection("DISABLED");
        Enable(m_choices[row], false);
      }
    }
    // Returns here so the 4-bit path below does not overwrite the 10-Mbps fill.
    return;
  }
  // The 0 to 140 Mbps lists of led_qty_threshold (rebuilt: an earlier fill may have left longer ones).
  const std::vector<wxString> items = ListItems(ledbutton::QtyThresholdItems(ledbutton::kQtyThreshold4BitMax));
  for (wComboBox* box : m_choices)
    if (box) box->Set(items);
  // Rows 0 to 2 take their 4-bit fields as list indices.
  const LedQtyThreshold thresholds(regs.led_qty_threshold.value);
  for (int row = 0; row < 3; ++row) SetControlValue(m_choices[row], thresholds.getLevel(kLevel[row]));
  // Rows 3 and 4 have no field on this path: they are set to index 15 (nothing if the list is
  // shorter) and locked.
  for (int row : {3, 4}) {
    Select(m_choices[row], 15);
    Enable(m_choices[row], false);
  }
}

// --- link periods

void LinkQtyThresholdTabK7LinkBlinkHandler::InitializeControlValues() { BuildPeriodLists(m_choices, m_periodChoice); }

// Only empties the lists; their enabled state is left as it is.
void LinkQtyThresholdTabK7LinkBlinkHandler::ClearControlValues() {
  for (wChoice* c : m_choices)
    if (c) c->Clear();
}

// Enabling follows led_timing_4's presence first. BuildPeriodLists then disables every list again
// while the period shows "DISABLED", so that case wins.
void LinkQtyThresholdTabK7LinkBlinkHandler::InitializeControl(const ButtonsHelper::tS_Regs& regs) {
  for (wChoice* c : m_choices) Enable(c, regs.led_timing_4.present);
  InitializeControlValues();
}

void LinkQtyThresholdTabK7LinkBlinkHandler::Update(const ButtonsHelper::tS_Regs& regs) {
  InitializeControl(regs);
  // Without led_timing_4, the lists stay built but disabled, with no selection.
  if (!regs.led_timing_4.present) return;
  const LedTiming4 timing(regs.led_timing_4.value);
  // Each level's link period field is used as an index into the multiples list.
  for (int row = 0; row < LinkQtyThresholdTab::kLevels; ++row)
    Select(m_choices[row], timing.getPLCLinkBlinkPeriodForQtyThreshold(kLevel[row]));
}

// A change of the shared period rebuilds the link lists, keeping each row's index.
void LinkQtyThresholdTabK7LinkBlinkHandler::OnCTRL_PLC_ACT_BLINK_PER_ChoiceSelect() {
  RebuildKeepingSelections(m_choices, m_periodChoice);
}

// --- activity periods

void LinkQtyThresholdTabK7ActBlinkHandler::InitializeControlValues() {
  // Any build of the lists clears the flag, so KeepsStoredPeriods turns false and a save takes the
  // periods from the controls.
  m_listsAsFilled = false;
  BuildPeriodLists(m_choices, m_periodChoice);
}

void LinkQtyThresholdTabK7ActBlinkHandler::ClearControlValues() {
  for (wChoice* c : m_choices)
    if (c) c->Clear();
}

void LinkQtyThresholdTabK7ActBlinkHandler::InitializeControl(const ButtonsHelper::tS_Regs& regs) {
  // A missing radio button reads as not set.
  const bool off = m_blinkOffRadio && m_blinkOffRadio->GetValue();
  const bool on = m_blinkOnRadio && m_blinkOnRadio->GetValue();
  // "OFF" selected, or "ON" not selected, disables every list without rebuilding it. The flag is
  // set so that getLedTiming2 and getLedTiming3 write the stored periods back.
  if (off || !on) {
    for (wChoice* c : m_choices) Enable(c, false);
    m_listsAsFilled = true;
    return;
  }
  // Rows 0 to 2 depend on led_timing_2 and rows 3 and 4 on led_timing_3, since the periods live in
  // those two registers.
  for (int row = 0; row < 3; ++row) Enable(m_choices[row], regs.led_timing_2.present);
  for (int row = 3; row < LinkQtyThresholdTab::kLevels; ++row) Enable(m_choices[row], regs.led_timing_3.present);
  InitializeControlValues();
}

void LinkQtyThresholdTabK7ActBlinkHandler::Update(const ButtonsHelper::tS_Regs& regs) {
  // The registers are copied first; Stored() and OnQTYLevelLedChoiceSelect read this copy after
  // the fill.
  m_regs = regs;
  InitializeControl(regs);
  if (regs.led_timing_2.present) {
    const LedTiming2 timing(regs.led_timing_2.value);
    for (int row = 0; row < 3; ++row) Select(m_choices[row], timing.getPLCActBlinkPeriodForQtyThreshold(kLevel[row]));
  }
  if (regs.led_timing_3.present) {
    // Only the low 16 bits of led_timing_3 are passed on to LedTiming3.
    const LedTiming3 timing(static_cast<uint16_t>(regs.led_timing_3.value));
    for (int row = 3; row < LinkQtyThresholdTab::kLevels; ++row)
      Select(m_choices[row], timing.getPLCActBlinkPeriodForQtyThreshold(kLevel[row]));
  }
}

// Rebuilt lists follow the period again, so the stored periods are no longer kept on save.
void LinkQtyThresholdTabK7ActBlinkHandler::Rebuild() {
  m_listsAsFilled = false;
  RebuildKeepingSelections(m_choices, m_periodChoice);
}

void LinkQtyThresholdTabK7ActBlinkHandler::OnCTRL_PLC_ACT_BLINK_PER_ChoiceSelect() { Rebuild(); }

void LinkQtyThresholdTabK7ActBlinkHandler::OnQTYPLCActIndSolidRadioButtonSelect() {
  // Rebuild does not enable the lists, so they stay disabled after the rebuild.
  for (wChoice* c : m_choices) Enable(c, false);
  Rebuild();
}

void LinkQtyThresholdTabK7ActBlinkHandler::OnQTYPLCActIndBlinkRadioButtonSelect() {
  // The lists are enabled first; a rebuild while the period shows "DISABLED" disables them again.
  for (wChoice* c : m_choices) Enable(c, true);
  Rebuild();
}

void LinkQtyThresholdTabK7ActBlinkHandler::OnQTYLevelLedChoiceSelect(LinkQtyThresholdTab::levelLeds_t& pair,
                                                                     threshold_level_t level, led_t) {
  // The level value is used as an index into the lists. A value past the end gives a null control,
  // which Select ignores.
  wChoice* activity = level < m_choices.size() ? m_choices[level] : nullptr;
  // Index 0 in both of the level's LED choices turns its activity period off.
  if (Selection(pair.led1) == 0 && Selection(pair.led2) == 0) {
    Select(activity, ledbutton::kPeriodIndexDisabled);
    return;
  }
  // Levels up to 3 restore their period from the led_timing_2 of the last Update; higher levels
  // restore it from led_timing_3.
  if (level <= QTY_LEVEL_3)
    Select(activity, LedTiming2(m_regs.led_timing_2.value).getPLCActBlinkPeriodForQtyThreshold(level));
  else
    Select(activity, LedTiming3(static_cast<uint16_t>(m_regs.led_timing_3.value)).getPLCActBlinkPeriodForQtyThreshold(level));
}

// --- LED choices

void LinkQtyThresholdTabK7LedChoiceHandler::InitializeControl(wChoice* choice, const bool& led4Mounted) {
  if (!choice) return;
  // The item list, which depends on led4_mounted, replaces the choice's items.
  choice->Set(ListItems(ledbutton::LedChoiceItems(led4Mounted)));
}

void LinkQtyThresholdTabK7LedChoiceHandler::InitializeLedChoiceControl(wChoice* choice, const bool& led4Linked) {
  updateLedChoices(led4Linked, choice);
}

void LinkQtyThresholdTabK7LedChoiceHandler::Update(const ButtonsHelper::tS_Regs& regs) {
  // Both choices of every level are rebuilt before any selection is made, so a selection never
  // lands in a list from an earlier image.
  for (const LinkQtyThresholdTab::levelLeds_t& pair : m_pairs) {
    InitializeControl(pair.led1, regs.led4_mounted);
    InitializeControl(pair.led2, regs.led4_mounted);
  }
  const LedQtyOutputSel sel(regs.led_qty_output_sel.value);
  for (int row = 0; row < 3; ++row) {
    // On each row, led2 takes the combined LED field and led1 the single LED field of
    // led_qty_output_sel.
    Select(m_pairs[row].led2, sel.getCombinedPLCLinkQtyLed(kLevel[row]));
    Select(m_pairs[row].led1, sel.getPLCLinkQtyLed(kLevel[row]));
  }
  // The presence of led_qty_threshold3 decides whether levels 4 and 5 have fields in
  // led_qty_output_sel2.
  if (regs.led_qty_threshold3.present) {
    const LedQtyOutputSel2 sel2(regs.led_qty_output_sel2.value);
    for (int row = 3; row < LinkQtyThresholdTab::kLevels; ++row) {
      Select(m_pairs[row].led2, sel2.getCombinedPLCLinkQtyLed(kLevel[row]));
      Select(m_pairs[row].led1, sel2.getPLCLinkQtyLed(kLevel[row]));
      // Usable again after a fill of an image without those levels.
      Enable(m_pairs[row].led1, true);
      Enable(m_pairs[row].led2, true);
    }
    return;
  }
  // Otherwise both choices of rows 3 and 4 are reset to index 0 and disabled.
  for (int row = 3; row < LinkQtyThresholdTab::kLevels; ++row)
    for (wChoice* c : {m_pairs[row].led1, m_pairs[row].led2}) {
      Select(c, 0);
      Enable(c, false);
    }
}

// --- the page

LinkQtyThresholdTabK7::LinkQtyThresholdTabK7(const ui_controls_t& controls)
    : LinkQtyThresholdTab(controls),
      m_thresholdHandler(new LinkQtyThresholdTabK7ThresholdHandler(m_thresholdBoxes)),
      m_linkBlinkHandler(new LinkQtyThresholdTabK7LinkBlinkHandler(m_linkBlinkChoices, m_ui.periodLeds1to3)),
      m_actBlinkHandler(
          new LinkQtyThresholdTabK7ActBlinkHandler(m_actBlinkChoices, m_ui.periodLeds1to3, m_ui.blinkOn, m_ui.blinkOff)),
      m_ledChoiceHandler(new LinkQtyThresholdTabK7LedChoiceHandler(m_levelLeds)) {}

// The page owns the four handlers it created in its constructor.
LinkQtyThresholdTabK7::~LinkQtyThresholdTabK7() {
  delete m_thresholdHandler;
  delete m_linkBlinkHandler;
  delete m_actBlinkHandler;
  delete m_ledChoiceHandler;
}

void LinkQtyThresholdTabK7::UpdateUILeds(const ButtonsHelper::tS_Regs& regs) {
  // CopyFlags runs first. The handlers then run in order: thresholds, LED choices, activity
  // periods, link periods. The activity handler's register copy is what later LED choice events
  // read.
  CopyFlags(regs);
  // The typed thresholds are the K3 family's: this page shows none, so it neither checks nor writes them.
  m_newQtyThresholdPresent = false;
  // These two values are used only by getLedQtyThreshold on save.
  m_tenMbpsLists = regs.led_qty_threshold2.value != 0;
  m_storedQtyThreshold = regs.led_qty_threshold.value;
  m_thresholdHandler->Update(regs);
  m_ledChoiceHandler->Update(regs);
  m_actBlinkHandler->Update(regs);
  m_linkBlinkHandler->Update(regs);
}

void LinkQtyThresholdTabK7::InitializeLedChoiceControl(wChoice* choice, const bool& led4Linked) {
  m_ledChoiceHandler->InitializeLedChoiceControl(choice, led4Linked);
}

void LinkQtyThresholdTabK7::OnQTYPLCActIndSolidRadioButtonSelect() { m_actBlinkHandler->OnQTYPLCActIndSolidRadioButtonSelect(); }
void LinkQtyThresholdTabK7::OnQTYPLCActIndBlinkRadioButtonSelect() { m_actBlinkHandler->OnQTYPLCActIndBlinkRadioButtonSelect(); }

// One period control feeds both the activity lists and the link lists, so both rebuild.
void LinkQtyThresholdTabK7::OnCTRL_PLC_ACT_BLINK_PER_ChoiceSelect() {
  m_actBlinkHandler->OnCTRL_PLC_ACT_BLINK_PER_ChoiceSelect();
  m_linkBlinkHandler->OnCTRL_PLC_ACT_BLINK_PER_ChoiceSelect();
}

void LinkQtyThresholdTabK7::OnLevelLedChoiceSelect(int row, led_t led) {
  // The row picks the pair of LED choices and, through kLevel, the level passed to the handler.
  m_actBlinkHandler->OnQTYLevelLedChoiceSelect(m_levelLeds[row], kLevel[row], led);
}

uint32_t LinkQtyThresholdTabK7::getLedTiming2(const uint32_t& v) {
  // The base class builds the value whenever led_timing_2 is absent or the activity lists have
  // been rebuilt since the fill.
  if (!m_ledTiming2Present || !m_actBlinkHandler->KeepsStoredPeriods()) return LinkQtyThresholdTab::getLedTiming2(v);
  const LedTiming2 stored(m_actBlinkHandler->Stored().led_timing_2.value);
  LedTiming2 timing(v);
  // Only the three activity period fields are overwritten with the stored ones; every other field
  // of v passes through.
  for (int row = 2; row >= 0; --row)
    timing.setPLCActBlinkPeriodForQtyThreshold(kLevel[row], stored.getPLCActBlinkPeriodForQtyThreshold(kLevel[row]));
  return timing.getParam();
}

uint32_t LinkQtyThresholdTabK7::getLedTiming3(const uint32_t& v) {
  if (!m_ledTiming3Present || !m_actBlinkHandler->KeepsStoredPeriods()) return LinkQtyThresholdTab::getLedTiming3(v);
  const LedTiming3 stored(static_cast<uint16_t>(m_actBlinkHandler->Stored().led_timing_3.value));
  LedTiming3 timing(static_cast<uint16_t>(v));
  for (threshold_level_t level : {QTY_LEVEL_4, QTY_LEVEL_5})
    timing.setPLCActBlinkPeriodForQtyThreshold(level, stored.getPLCActBlinkPeriodForQtyThreshold(level));
  // LedTiming3 holds 16 bits, so v's upper half is kept as it was. For example, v = 0x12340056
  // keeps 0x1234 above the rebuilt low half.
  return (v & 0xFFFF0000u) | timing.getParam();
}

uint32_t LinkQtyThresholdTabK7::getLedQtyThreshold(const uint32_t& v) {
  // With the 4-bit lists in the boxes, their indices fit the fields and the base class collects
  // them.
  if (!m_tenMbpsLists) return LinkQtyThresholdTab::getLedQtyThreshold(v);
  const LedQtyThreshold stored(m_storedQtyThreshold);
  LedQtyThreshold thresholds(v);
  // All five level fields are reset to the image's values; any bits of v outside them stay as they
  // were.
  for (int row = 4; row >= 0; --row) thresholds.setLevel(kLevel[row], stored.getLevel(kLevel[row]));
  return thresholds.getParam();
}
