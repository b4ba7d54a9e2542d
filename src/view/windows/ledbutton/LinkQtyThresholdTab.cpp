/*
 * Drives the five-level PLC link quality threshold page. The constructor gives each level's
 * threshold, LED and blink-period controls their starting lists. UpdateUILeds (K3) copies an
 * image's present flags and register values into the controls. The get* methods write the controls
 * back into the register word they are passed, returning it unchanged when the image lacks that
 * register. CopyFlags must run in a fill before any getter, because the getters test the flags and
 * the stored output-select words it records. The activity-period lists depend on each level's LED
 * choices and on two periods from another page, so UpdatePLCActBlinkPerSel rebuilds them and
 * remembers the wanted selections while "OFF" is chosen.
 */
#include "LinkQtyThresholdTab.h"

#include <string>

#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/msgdlg.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>

#include "ButtonWnds.h"
#include "ButtonsLedsTabsUtils.h"
#include "LedButtonRules.h"
#include "LedQtyOutputSel.h"
#include "LedQtyThreshold.h"
#include "LedTiming.h"

namespace {

// Maps a row index to the level enum the register classes take: row 0 is "LEVEL 1", row 4 is
// "LEVEL 5".
const threshold_level_t kLevel[LinkQtyThresholdTab::kLevels] = {QTY_LEVEL_1, QTY_LEVEL_2, QTY_LEVEL_3, QTY_LEVEL_4,
                                                                 QTY_LEVEL_5};
// The item index equals the LED number, with "NONE" at 0, so a choice's selection index is written
// straight into an LED field and a field value is selected straight back.
const std::vector<const char*> kK3Leds = {"NONE", "LED1", "LED2", "LED3", "LED4", "LED5", "LED6"};

// Both conversions go through UTF-8, so non-ASCII text survives the round trip between wxString
// and std::string.
std::string Std(const wxString& text) { return std::string(text.utf8_str()); }
wxString W(const std::string& text) { return wxString::FromUTF8(text.c_str()); }

template <typename C>
void Select(C* control, long index) {
  // An index outside 0 to count-1 clears the selection with -1 instead of passing a bad index. For
  // example, a field value of 7 on the 7-item LED list leaves the choice with no selection.
  if (control) control->SetSelection(index >= 0 && static_cast<unsigned long>(index) < control->GetCount() ? static_cast<int>(index) : -1);
}
template <typename C>
int Selection(const C* control) {
  // A null wrapper reads as "no selection", the same as an empty choice.
  return control ? control->GetSelection() : -1;
}
// A field from a control's selection: no selection gives -1, whose low bits the setters keep.
uint8_t Index(int selection) { return static_cast<uint8_t>(selection); }
void Enable(wBase* w, bool on) {
  if (w) w->Enable(on);
}
// A null wrapper counts as disabled, so the getters that test it leave their field as passed in.
bool Enabled(const wBase* w) { return w && w->IsEnabled(); }
// A level's LED field from its choice. A choice without a selection (its list has no item for the
// stored LED) keeps the stored LED rather than writing LED7.
led_t LedOf(const wChoice* choice, led_t stored) {
  const int selection = Selection(choice);
  return selection >= 0 ? static_cast<led_t>(selection) : stored;
}

}  // namespace

// Four passes fill the per-role vectors in row order, so index i of every vector belongs to level
// i+1. The handlers and getters index these vectors from 0 to 4 without bounds checks, relying on
// there being kLevels rows.
LinkQtyThresholdTab::LinkQtyThresholdTab(const ui_controls_t& controls) : m_ui(controls) {
  for (const level_controls_t& row : m_ui.level) {
    m_thresholdBoxes.push_back(row.threshold);
    InitQTYThresholdLevelChoice(row.threshold);
  }
  for (const level_controls_t& row : m_ui.level) {
    m_levelLeds.push_back({row.led1, row.led2});
    InitQTYLevelLedChoice(row.led1);
    InitQTYLevelLedChoice(row.led2);
  }
  // The link choices come from m_ui.link, not from the level rows, but they keep the same row
  // order.
  for (wChoice* link : m_ui.link) {
    m_linkBlinkChoices.push_back(link);
    InitLevQtyPLCLinkBlinkPerChoice(link);
  }
  for (const level_controls_t& row : m_ui.level) {
    m_actBlinkChoices.push_back(row.activity);
    InitLevQtyPLCActBlinkPerChoice(row.activity);
  }
}

void LinkQtyThresholdTab::InitQTYThresholdLevelChoice(wComboBox* box) {
  if (!box) return;
  // Set replaces any items already present. This lets the K3 fill restore the list after a
  // typed-threshold fill has cleared the box.
  box->Set(ListItems(ledbutton::QtyThresholdItems(ledbutton::kQtyThreshold4BitMax)));
}

void LinkQtyThresholdTab::InitQTYLevelLedChoice(wChoice* choice) {
  if (!choice) return;
  // Clearing first keeps repeated refills from stacking duplicate items. It also drops the current
  // selection, so callers must select again afterwards.
  choice->Clear();
  for (const char* s : kK3Leds) choice->Append(s);
}

void LinkQtyThresholdTab::InitLevQtyPLCLinkBlinkPerChoice(wChoice* choice) {
  if (!choice) return;
  choice->Clear();
  // A single placeholder item; no selection is made here, so Selection reads -1 until a fill
  // selects it.
  choice->Append("0000");
}

void LinkQtyThresholdTab::InitLevQtyPLCActBlinkPerChoice(wChoice* choice) {
  if (!choice) return;
  choice->Clear();
  choice->Append("0000");
}

// Records which optional registers the image has; each getter returns its input unchanged when its
// flag is false. The two stored output-select words let LedOf fall back to the image's value for a
// choice left without a selection.
void LinkQtyThresholdTab::CopyFlags(const ButtonsHelper::tS_Regs& regs) {
  m_ledTiming2Present = regs.led_timing_2.present;
  m_ledTiming3Present = regs.led_timing_3.present;
  m_qtyOutputSel2Present = regs.led_qty_output_sel2.present;
  m_newQtyThresholdPresent = regs.led_new_qty_threshold1.present;
  m_ledTiming4Present = regs.led_timing_4.present;
  m_qtyThreshold2Present = regs.led_qty_threshold2.present;
  m_qtyThreshold3Present = regs.led_qty_threshold3.present;
  // Read by the text-updated handler to choose the maximum threshold for this image.
  m_hpavVersion = regs.hpav_ver;
  m_storedQtyOutputSel = regs.led_qty_output_sel.value;
  m_storedQtyOutputSel2 = regs.led_qty_output_sel2.value;
}

// --- typed thresholds and the check

bool LinkQtyThresholdTab::QTYThresholdLevelChoiceIsEmpty(wComboBox* box) const { return !box || box->GetValue().empty(); }

uint8_t LinkQtyThresholdTab::GetLedQtyThreshold2ChoiceValue(wComboBox* box) const {
  // A missing box is coded like a box with no selection and no text.
  if (!box) return ledbutton::QtyThresholdCode(-1, std::string());
  // The helper receives both the selected index and the selected text, so it can decide the code
  // from either.
  return ledbutton::QtyThresholdCode(box->GetSelection(), Std(box->GetStringSelection()));
}

uint8_t LinkQtyThresholdTab::GetFormattedNumFromNewQtyThresholdUIControl(const wxString& text) const {
  // Typed text becomes one byte for the typed-threshold registers.
  return ledbutton::NewQtyThresholdByte(Std(text));
}

void LinkQtyThresholdTab::OnQTYThresholdLevelChoiceTextUpdated(wComboBox* box) {
  if (!box) return;
  // Runs on every text change, so an out-of-range number is replaced as soon as it is typed rather
  // than at save time.
  if (ledbutton::QtyThresholdTextAboveMax(Std(box->GetValue()), ledbutton::QtyThresholdMax(m_hpavVersion)))
    box->SetValue("DISABLED");
}

// Each level's handler forwards its own box; the index is the row, so level 1 uses box 0.
void LinkQtyThresholdTab::OnQTYThresholdLevel1ChoiceTextUpdated() { OnQTYThresholdLevelChoiceTextUpdated(m_thresholdBoxes[0]); }
void LinkQtyThresholdTab::OnQTYThresholdLevel2ChoiceTextUpdated() { OnQTYThresholdLevelChoiceTextUpdated(m_thresholdBoxes[1]); }
void LinkQtyThresholdTab::OnQTYThresholdLevel3ChoiceTextUpdated() { OnQTYThresholdLevelChoiceTextUpdated(m_thresholdBoxes[2]); }
void LinkQtyThresholdTab::OnQTYThresholdLevel4ChoiceTextUpdated() { OnQTYThresholdLevelChoiceTextUpdated(m_thresholdBoxes[3]); }
void LinkQtyThresholdTab::OnQTYThresholdLevel5ChoiceTextUpdated() { OnQTYThresholdLevelChoiceTextUpdated(m_thresholdBoxes[4]); }

bool LinkQtyThresholdTab::IntegrityCheck() {
  // Without typed thresholds the boxes only hold list selections, so there is no text to check.
  if (!m_newQtyThresholdPresent) return true;
  for (wComboBox* box : m_thresholdBoxes) {
    // Missing and disabled boxes are skipped.
    if (!box || !box->IsEnabled()) continue;
    // The range was enforced while typing; here only the form.
    if (QTYThresholdLevelChoiceIsEmpty(box) || !ledbutton::QtyThresholdTextValid(Std(box->GetValue()))) {
      // The check stops at the first bad box, so at most one message appears. With no message
      // wrapper it fails silently.
      if (m_ui.message) m_ui.message->Print(_("Wrong 'Threshold PHY' value"), _("PLC Link Qty Thresholds"), wxICON_ERROR | wxCENTRE);
      return false;
    }
  }
  return true;
}

void LinkQtyThresholdTab::SendEvent(event_t event) {
  // Only the message matters here; a failed check does not stop the page from being shown.
  if (event == PAGE_SHOWN) IntegrityCheck();
}

// Refills every level's LED choices; each refill loses the selection, see
// InitializeLedChoiceControl.
void LinkQtyThresholdTab::OnGPIOMappingChoiceLed4LinkToGpioSelect(const bool& led4Linked) {
  for (const levelLeds_t& pair : m_levelLeds) {
    InitializeLedChoiceControl(pair.led1, led4Linked);
    InitializeLedChoiceControl(pair.led2, led4Linked);
  }
}

// --- getters

uint32_t LinkQtyThresholdTab::getLedQtyOutputSel(const uint32_t& v) {
  // The word starts from v, so bits this method does not set keep v's value. Levels 1 to 3 are
  // written here; levels 4 and 5 go through getLedQtyOutputSel2.
  LedQtyOutputSel sel(v);
  const LedQtyOutputSel stored(m_storedQtyOutputSel);
  for (int row = 2; row >= 0; --row) {
    // LED2 goes to the combined field and LED1 to the plain field. A choice with no selection
    // writes the stored field back instead of LED7 from -1.
    sel.setCombinedPLCLinkQtyLed(kLevel[row], LedOf(m_levelLeds[row].led2, stored.getCombinedPLCLinkQtyLed(kLevel[row])));
    sel.setPLCLinkQtyLed(kLevel[row], LedOf(m_levelLeds[row].led1, stored.getPLCLinkQtyLed(kLevel[row])));
  }
  return sel.getParam();
}

uint32_t LinkQtyThresholdTab::getLedQtyOutputSel2(const uint32_t& v) {
  // Without the register, levels 4 and 5 keep whatever v holds.
  if (!m_qtyOutputSel2Present) return v;
  LedQtyOutputSel2 sel(v);
  const LedQtyOutputSel2 stored(m_storedQtyOutputSel2);
  for (int row = 4; row >= 3; --row) {
    sel.setCombinedPLCLinkQtyLed(kLevel[row], LedOf(m_levelLeds[row].led2, stored.getCombinedPLCLinkQtyLed(kLevel[row])));
    sel.setPLCLinkQtyLed(kLevel[row], LedOf(m_levelLeds[row].led1, stored.getPLCLinkQtyLed(kLevel[row])));
  }
  return sel.getParam();
}

uint32_t LinkQtyThresholdTab::getLedQtyThreshold(const uint32_t& v) {
  LedQtyThreshold thresholds(v);
  // All five levels live in this register. A box without a selection gives -1, which Index turns
  // into 255 before the cast.
  for (int row = 4; row >= 0; --row)
    thresholds.setLevel(kLevel[row], static_cast<LedQtyThreshold::qty_threshold_t>(Index(Selection(m_thresholdBoxes[row]))));
  return thresholds.getParam();
}

uint32_t LinkQtyThresholdTab::getLedQtyThreshold2(const uint32_t& v) {
  if (!m_qtyThreshold2Present) return v;
  LedQtyThreshold2 thresholds(v);
  // Levels 1 to 3 always go in this register; level 4 only when led_qty_threshold3 is also
  // present. Otherwise level 4's field keeps v's bits.
  for (int row = 0; row < 3; ++row)
    thresholds.setLevelQtyThreshold(kLevel[row], GetLedQtyThreshold2ChoiceValue(m_thresholdBoxes[row]));
  if (m_qtyThreshold3Present) thresholds.setLevelQtyThreshold(QTY_LEVEL_4, GetLedQtyThreshold2ChoiceValue(m_thresholdBoxes[3]));
  return thresholds.getParam();
}

uint32_t LinkQtyThresholdTab::getLedQtyThreshold3(const uint32_t& v) {
  if (!m_qtyThreshold3Present) return v;
  LedQtyThreshold3 thresholds(v);
  // Only level 5 is carried in this register.
  thresholds.setLevelQtyThreshold(QTY_LEVEL_5, GetLedQtyThreshold2ChoiceValue(m_thresholdBoxes[4]));
  return thresholds.getParam();
}

uint32_t LinkQtyThresholdTab::getLedNewQtyThreshold1(const uint32_t& v) {
  if (!m_newQtyThresholdPresent) return v;
  LedNewQtyThreshold1 thresholds(v);
  // Levels 1 to 4 are written from the typed text. A disabled level 4 box leaves its field as v
  // had it, and a missing box is skipped.
  for (int row = 0; row < 4; ++row) {
    wComboBox* box = m_thresholdBoxes[row];
    if (!box || (row == 3 && !box->IsEnabled())) continue;
    thresholds.setLevelQtyThreshold(kLevel[row], GetFormattedNumFromNewQtyThresholdUIControl(box->GetValue()));
  }
  return thresholds.getParam();
}

uint32_t LinkQtyThresholdTab::getLedNewQtyThreshold2(const uint32_t& v) {
  wComboBox* box = m_thresholdBoxes[4];
  // Level 5's typed threshold is written only when its box exists and is enabled, matching the
  // level 4 rule above.
  if (!m_newQtyThresholdPresent || !Enabled(box)) return v;
  LedNewQtyThreshold2 thresholds(v);
  thresholds.setLevelQtyThreshold(QTY_LEVEL_5, GetFormattedNumFromNewQtyThresholdUIControl(box->GetValue()));
  return thresholds.getParam();
}

uint32_t LinkQtyThresholdTab::getLedTiming2(const uint32_t& v) {
  if (!m_ledTiming2Present) return v;
  LedTiming2 timing(v);
  // Activity periods of levels 1 to 3. A cleared list gives -1, which Index makes 255.
  for (int row = 2; row >= 0; --row)
    timing.setPLCActBlinkPeriodForQtyThreshold(kLevel[row], Index(Selection(m_actBlinkChoices[row])));
  return timing.getParam();
}

uint32_t LinkQtyThresholdTab::getLedTiming3(const uint32_t& v) {
  if (!m_ledTiming3Present) return v;
  LedTiming3 timing(static_cast<uint16_t>(v));
  timing.setPLCActBlinkPeriodForQtyThreshold(QTY_LEVEL_4, Index(Selection(m_actBlinkChoices[3])));
  timing.setPLCActBlinkPeriodForQtyThreshold(QTY_LEVEL_5, Index(Selection(m_actBlinkChoices[4])));
  // The register is 16 bits wide; the upper half passes through.
  return (v & 0xFFFF0000u) | timing.getParam();
}

uint32_t LinkQtyThresholdTab::getLedTiming4(const uint32_t& v) {
  if (!m_ledTiming4Present) return v;
  LedTiming4 timing(v);
  // All five link periods live in this register.
  for (int row = 0; row < kLevels; ++row)
    timing.setPLCLinkBlinkPeriodForQtyThreshold(kLevel[row], Index(Selection(m_linkBlinkChoices[row])));
  return timing.getParam();
}

// --- K3

void LinkQtyThresholdTabK3::InitializeLedChoiceControl(wChoice* choice, const bool&) { InitQTYLevelLedChoice(choice); }

wxString LinkQtyThresholdTabK3::GetFormattedStringFromNewQtyThresholdReg(unsigned char stored) const {
  // Shows a stored threshold byte as the text the typed-threshold boxes hold.
  return W(ledbutton::NewQtyThresholdText(stored));
}

void LinkQtyThresholdTabK3::UpdateUILeds(const ButtonsHelper::tS_Regs& regs) {
  // The flags are copied first because every later step, and the getters, read them.
  CopyFlags(regs);
  for (wComboBox* box : m_thresholdBoxes)
    if (box) box->SetEditable(false);
  // The LED lists are refilled before any Select, since refilling clears the selection.
  for (const levelLeds_t& pair : m_levelLeds) {
    InitializeLedChoiceControl(pair.led1, false);
    InitializeLedChoiceControl(pair.led2, false);
  }
  for (wChoice* link : m_linkBlinkChoices) {
    // Link choices can be edited only on images with led_timing_4.
    Enable(link, m_ledTiming4Present);
    // Without led_timing_4 (every K3 image) they stay disabled showing "0000".
    if (link && !m_ledTiming4Present && link->GetSelection() < 0 && link->GetCount() > 0) link->SetSelection(0);
  }
  // Levels 4 and 5 LED choices are enabled for every K3 fill.
  for (int row = 3; row < kLevels; ++row) {
    Enable(m_levelLeds[row].led1, true);
    Enable(m_levelLeds[row].led2, true);
  }
  const LedQtyOutputSel2 sel2(regs.led_qty_output_sel2.value);
  // Levels 4 and 5 LEDs come from led_qty_output_sel2, levels 1 to 3 from led_qty_output_sel
  // further down.
  for (int row = 4; row >= 3; --row) {
    Select(m_levelLeds[row].led2, sel2.getCombinedPLCLinkQtyLed(kLevel[row]));
    Select(m_levelLeds[row].led1, sel2.getPLCLinkQtyLed(kLevel[row]));
  }
  UpdateQTYThresholdLevels_Pensa(regs);
  const LedQtyOutputSel sel(regs.led_qty_output_sel.value);
  for (int row = 2; row >= 0; --row) {
    Select(m_levelLeds[row].led2, sel.getCombinedPLCLinkQtyLed(kLevel[row]));
    Select(m_levelLeds[row].led1, sel.getPLCLinkQtyLed(kLevel[row]));
  }
  // Every fill shows the image's periods: what an "OFF" of an earlier fill remembered is dropped.
  enable_plc_act = true;
  const LedTiming2 timing2(regs.led_timing_2.value);
  // Only the low 16 bits of led_timing_3 are read, matching getLedTiming3.
  const LedTiming3 timing3(static_cast<uint16_t>(regs.led_timing_3.value));
  // The activity lists are rebuilt last because SetPLCActBlinkPerItems reads each level's LED
  // selections set above.
  UpdatePLCActBlinkPerSel(timing2.getPLCActBlinkPeriodForQtyThreshold(QTY_LEVEL_1),
                          timing2.getPLCActBlinkPeriodForQtyThreshold(QTY_LEVEL_2),
                          timing2.getPLCActBlinkPeriodForQtyThreshold(QTY_LEVEL_3),
                          timing3.getPLCActBlinkPeriodForQtyThreshold(QTY_LEVEL_4),
                          timing3.getPLCActBlinkPeriodForQtyThreshold(QTY_LEVEL_5));
}

void LinkQtyThresholdTabK3::UpdateQTYThresholdLevels_Pensa(const ButtonsHelper::tS_Regs& regs) {
  // Typed thresholds: the box items are removed so each box shows only its value as free text.
  if (regs.led_new_qty_threshold1.present) {
    // Typed thresholds, one byte each in Mbps.
    for (wComboBox* box : m_thresholdBoxes) {
      if (!box) continue;
      box->SetEditable(true);
      box->Clear();
    }
    const LedNewQtyThreshold1 first(regs.led_new_qty_threshold1.value);
    const LedNewQtyThreshold2 second(regs.led_new_qty_threshold2.value);
    // Levels 1 to 4 come from the first register, level 5 from the second, in the same layout that
    // getLedNewQtyThreshold1 and getLedNewQtyThreshold2 write.
    for (int row = 0; row < 3; ++row)
      if (m_thresholdBoxes[row])
        m_thresholdBoxes[row]->SetValue(GetFormattedStringFromNewQtyThresholdReg(first.getLevelQtyThreshold(kLevel[row])));
    Enable(m_thresholdBoxes[3], true);
    if (m_thresholdBoxes[3])
      m_thresholdBoxes[3]->SetValue(GetFormattedStringFromNewQtyThresholdReg(first.getLevelQtyThreshold(QTY_LEVEL_4)));
    Enable(m_thresholdBoxes[4], true);
    if (m_thresholdBoxes[4])
      m_thresholdBoxes[4]->SetValue(GetFormattedStringFromNewQtyThresholdReg(second.getLevelQtyThreshold(QTY_LEVEL_5)));
    // Returning here skips the list path, which would otherwise reselect list items over the typed
    // values.
    return;
  }
  // The 4-bit thresholds of led_qty_threshold as list indices (i x 10 Mbps, 15 "DISABLED"). A box a
  // typed-threshold fill left without items gets its list back first.
  for (wComboBox* box : m_thresholdBoxes)
    if (box && box->GetCount() == 0) InitQTYThresholdLevelChoice(box);
  const LedQtyThreshold thresholds(regs.led_qty_threshold.value);
  // Each field value is used directly as a list index. A value beyond the list leaves the box
  // without a selection, see Select.
  for (int row = 2; row >= 0; --row) Select(m_thresholdBoxes[row], thresholds.getLevel(kLevel[row]));
  Enable(m_thresholdBoxes[4], true);
  Enable(m_thresholdBoxes[3], true);
  // Levels 4 and 5 are enabled before they are selected.
  Select(m_thresholdBoxes[4], thresholds.getLevel(QTY_LEVEL_5));
  Select(m_thresholdBoxes[3], thresholds.getLevel(QTY_LEVEL_4));
}

void LinkQtyThresholdTabK3::UpdatePLCActBlinkItems(unsigned long period, wChoice* choice) {
  if (!choice) return;
  // Without led_timing_2 the list is emptied and disabled, so its selection reads -1 afterwards.
  if (!m_ledTiming2Present) {
    choice->Clear();
    choice->Enable(false);
    return;
  }
  choice->Enable(true);
  // The list is rebuilt from the period each time, so a changed global period changes every item.
  choice->Set(ListItems(ledbutton::MultiplePeriodItems(period)));
}

void LinkQtyThresholdTabK3::SetPLCActBlinkPerItems(unsigned short led1, unsigned short led2, unsigned short selection,
                                                   wChoice* choice) {
  if (!choice) return;
  wxString base;
  // Which page-level period applies depends on the row's two LEDs; a missing wrapper leaves the
  // base text empty.
  switch (ledbutton::ActivityPeriodSourceOf(led1, led2)) {
    case ledbutton::ActivityPeriodSource::LEDS_1_TO_3:
      if (m_ui.periodLeds1to3) base = m_ui.periodLeds1to3->GetStringSelection();
      break;
    case ledbutton::ActivityPeriodSource::LEDS_4_TO_6:
      if (m_ui.periodLeds4to6) base = m_ui.periodLeds4to6->GetStringSelection();
      break;
    case ledbutton::ActivityPeriodSource::NONE:
      break;
  }
  // When PeriodBase yields no value, the row falls through to the single "DISABLED" item below.
  const std::optional<unsigned long> period = ledbutton::PeriodBase(Std(base));
  if (period) {
    UpdatePLCActBlinkItems(*period, choice);
    // Without led_timing_2 the list was just emptied, so selecting 0 still leaves it without a
    // selection.
    Select(choice, m_ledTiming2Present ? static_cast<long>(selection) : 0L);
    return;
  }
  // No LED, or its global period is "DISABLED".
  choice->Clear();
  choice->Append("DISABLED");
  // The placeholder is selected so that Selection reads 0 rather than -1.
  choice->SetSelection(0);
}

void LinkQtyThresholdTabK3::UpdatePLCActBlinkPerSel(unsigned long s1, unsigned long s2, unsigned long s3,
                                                    unsigned long s4, unsigned long s5) {
  // Pointers let one loop both read and write the five remembered selections.
  unsigned long* const old[kLevels] = {&old_lev1_selection, &old_lev2_selection, &old_lev3_selection,
                                       &old_lev4_selection, &old_lev5_selection};
  unsigned long s[kLevels] = {s1, s2, s3, s4, s5};
  // After an "OFF", the remembered values replace the passed ones. For example: "OFF" is chosen
  // with level 1 on item 3, so old is 3 and the list is cleared. Choosing "ON" then passes
  // ULONG_MAX from the empty list, but s1 becomes 3 again.
  if (!enable_plc_act)
    for (int row = 0; row < kLevels; ++row) s[row] = *old[row];
  // "OFF": each wanted selection is remembered and every activity list is emptied and disabled
  // until "ON".
  if (m_ui.blinkOff && m_ui.blinkOff->GetValue()) {
    for (int row = 0; row < kLevels; ++row) {
      *old[row] = s[row];
      if (!m_actBlinkChoices[row]) continue;
      m_actBlinkChoices[row]->Clear();
      m_actBlinkChoices[row]->Enable(false);
    }
    enable_plc_act = false;
    return;
  }
  auto setRow = [&](int row) {
    SetPLCActBlinkPerItems(static_cast<unsigned short>(Selection(m_levelLeds[row].led1)),
                           static_cast<unsigned short>(Selection(m_levelLeds[row].led2)),
                           static_cast<unsigned short>(s[row]), m_actBlinkChoices[row]);
  };
  if (m_ledTiming2Present) {
    for (int row = 0; row < 3; ++row) Enable(m_actBlinkChoices[row], true);
    // The flag is set before the rows are filled, so a later call uses the passed values rather
    // than the remembered ones.
    enable_plc_act = true;
    for (int row = 0; row < 3; ++row) setRow(row);
    if (m_ledTiming3Present) {
      for (int row = 3; row < kLevels; ++row) Enable(m_actBlinkChoices[row], true);
      for (int row = 3; row < kLevels; ++row) setRow(row);
    } else {
      // Without led_timing_3, levels 4 and 5 keep their wanted values for later and stay empty and
      // disabled.
      for (int row = 3; row < kLevels; ++row) {
        *old[row] = s[row];
        if (!m_actBlinkChoices[row]) continue;
        m_actBlinkChoices[row]->Enable(false);
        m_actBlinkChoices[row]->Clear();
      }
    }
    return;
  }
  // Without led_timing_2 every row is still filled: the row becomes "DISABLED" when PeriodBase
  // yields no value, and empty and disabled otherwise.
  for (wChoice* c : m_actBlinkChoices) Enable(c, false);
  enable_plc_act = true;
  for (int row = 0; row < kLevels; ++row) setRow(row);
}

void LinkQtyThresholdTabK3::UpdatePLCActBlinkPerSelFromControls() {
  unsigned long s[kLevels];
  // An empty list gives -1, which becomes ULONG_MAX. It is replaced by the remembered value after
  // an "OFF"; otherwise it narrows to 65535 and Select clears that row.
  for (int row = 0; row < kLevels; ++row) s[row] = static_cast<unsigned long>(Selection(m_actBlinkChoices[row]));
  UpdatePLCActBlinkPerSel(s[0], s[1], s[2], s[3], s[4]);
}

void LinkQtyThresholdTabK3::OnQTYPLCActIndSolidRadioButtonSelect() {
  // On GTK the group has already cleared "ON"; a wrapper without a control is cleared here.
  if (m_ui.blinkOn) m_ui.blinkOn->SetValue(false);
  UpdatePLCActBlinkPerSelFromControls();
}

void LinkQtyThresholdTabK3::OnQTYPLCActIndBlinkRadioButtonSelect() {
  if (m_ui.blinkOff) m_ui.blinkOff->SetValue(false);
  UpdatePLCActBlinkPerSelFromControls();
}

void LinkQtyThresholdTabK3::OnCTRL_PLC_ACT_BLINK_PER_ChoiceSelect() { UpdatePLCActBlinkPerSelFromControls(); }
void LinkQtyThresholdTabK3::OnCTRL_PLC_ACT_GPIO_BLINK_PER_ChoiceSelect() { UpdatePLCActBlinkPerSelFromControls(); }

void LinkQtyThresholdTabK3::OnLevelLedChoiceSelect(int row) {
  // After an LED change the row's list follows the new LEDs' period and tries to keep its current
  // item.
  SetPLCActBlinkPerItems(static_cast<unsigned short>(Selection(m_levelLeds[row].led1)),
                         static_cast<unsigned short>(Selection(m_levelLeds[row].led2)),
                         static_cast<unsigned short>(Selection(m_actBlinkChoices[row])), m_actBlinkChoices[row]);
}

// --- the page's controls

std::vector<ledbutton::ControlRow> LinkQtyThresholdTab::Rows() {
  using namespace ledbutton;
  using B = ButtonWnds;
  // Pointers to the window's id members, one set per level, in the same order as the Controls
  // table.
  struct RowIds {
    const char* box;
    const long *thresholdLabel, *threshold, *led1Label, *led1, *led2Label, *led2, *linkLabel, *link, *actLabel, *act;
  };
  // The same ids must appear in Controls for each row, or the wrapped controls would not be the
  // ones drawn here.
  static const RowIds kRows[kLevels] = {
      {"LEVEL 1", &B::ID_STATICTEXT70, &B::ID_COMBOBOX1, &B::ID_STATICTEXT72, &B::ID_CHOICE53, &B::ID_STATICTEXT71,
       &B::ID_CHOICE52, &B::ID_STATICTEXT58, &B::ID_CHOICE22, &B::ID_STATICTEXT34, &B::ID_CHOICE38},
      {"LEVEL 2", &B::ID_STATICTEXT67, &B::ID_COMBOBOX2, &B::ID_STATICTEXT69, &B::ID_CHOICE50, &B::ID_STATICTEXT68,
       &B::ID_CHOICE49, &B::ID_STATICTEXT73, &B::ID_CHOICE23, &B::ID_STATICTEXT35, &B::ID_CHOICE39},
      {"LEVEL 3", &B::ID_STATICTEXT64, &B::ID_COMBOBOX3, &B::ID_STATICTEXT66, &B::ID_CHOICE47, &B::ID_STATICTEXT65,
       &B::ID_CHOICE46, &B::ID_STATICTEXT74, &B::ID_CHOICE29, &B::ID_STATICTEXT48, &B::ID_CHOICE54},
      {"LEVEL 4", &B::ID_STATICTEXT77, &B::ID_COMBOBOX4, &B::ID_STATICTEXT78, &B::ID_CHOICE57, &B::ID_STATICTEXT81,
       &B::ID_CHOICE58, &B::ID_STATICTEXT85, &B::ID_CHOICE45, &B::ID_STATICTEXT82, &B::ID_CHOICE59},
      {"LEVEL 5", &B::ID_STATICTEXT86, &B::ID_COMBOBOX5, &B::ID_STATICTEXT87, &B::ID_CHOICE61, &B::ID_STATICTEXT88,
       &B::ID_CHOICE62, &B::ID_STATICTEXT91, &B::ID_CHOICE48, &B::ID_STATICTEXT89, &B::ID_CHOICE63},
  };
  // The outer box opened here is closed by the final EndBoxRow after the loop.
  std::vector<ControlRow> rows = {BoxRow("PLC Link Quality Thresholds Configuration")};
  for (const RowIds& r : kRows) {
    rows.push_back(BoxRow(r.box));
    rows.push_back(LineRow());
    rows.push_back(
        Drawn(ComboRow(r.threshold, "Threshold PHY =", r.thresholdLabel, {"DISABLED"}, "Mbps  LED1 =", r.led1Label)));
    // LED1 has no label of its own; the threshold row's trailing "Mbps  LED1 =" text serves as its
    // label.
    rows.push_back(ChoiceRow(r.led1, nullptr, nullptr, {"NONE"}));
    rows.push_back(ChoiceRow(r.led2, "LED2 =", r.led2Label, {"NONE"}));
    rows.push_back(BoxRow("Blink Period (ms)"));
    rows.push_back(LineRow());
    rows.push_back(Drawn(ChoiceRow(r.link, "Link", r.linkLabel, {"0000"})));
    rows.push_back(Drawn(ChoiceRow(r.act, "Activity", r.actLabel, {"DISABLED"})));
    // The four EndBoxRow entries balance the two BoxRow and two LineRow entries opened for this
    // level.
    rows.push_back(EndBoxRow());
    rows.push_back(EndBoxRow());
    rows.push_back(EndBoxRow());
    rows.push_back(EndBoxRow());
  }
  rows.push_back(EndBoxRow());
  return rows;
}

LinkQtyThresholdTab::ui_controls_t LinkQtyThresholdTab::Controls(ButtonWnds& w) {
  using B = ButtonWnds;
  // The initializer order must follow level_controls_t: threshold, led1, led2, activity.
  auto level = [&w](long threshold, long led1, long led2, long act) -> level_controls_t {
    return {w.Wrap<wxComboBox>(threshold), w.Wrap<wxChoice>(led1), w.Wrap<wxChoice>(led2), w.Wrap<wxChoice>(act)};
  };
  // The initializer order follows ui_controls_t: levels, blinkOff, the two global period choices,
  // blinkOn, link choices, message.
  ui_controls_t ui = {{level(B::ID_COMBOBOX1, B::ID_CHOICE53, B::ID_CHOICE52, B::ID_CHOICE38),
                       level(B::ID_COMBOBOX2, B::ID_CHOICE50, B::ID_CHOICE49, B::ID_CHOICE39),
                       level(B::ID_COMBOBOX3, B::ID_CHOICE47, B::ID_CHOICE46, B::ID_CHOICE54),
                       level(B::ID_COMBOBOX4, B::ID_CHOICE57, B::ID_CHOICE58, B::ID_CHOICE59),
                       level(B::ID_COMBOBOX5, B::ID_CHOICE61, B::ID_CHOICE62, B::ID_CHOICE63)},
                      w.Wrap<wxRadioButton>(B::ID_RADIOBUTTON1),
                      w.Wrap<wxChoice>(B::ID_CHOICE44),
                      w.Wrap<wxChoice>(B::ID_CHOICE43),
                      w.Wrap<wxRadioButton>(B::ID_RADIOBUTTON2),
                      {w.Wrap<wxChoice>(B::ID_CHOICE22), w.Wrap<wxChoice>(B::ID_CHOICE23), w.Wrap<wxChoice>(B::ID_CHOICE29),
                       w.Wrap<wxChoice>(B::ID_CHOICE45), w.Wrap<wxChoice>(B::ID_CHOICE48)},
                      w.WrapMessageBox()};
  return ui;
}
