#include "ButtonRegisterSet.h"

#include "BoardOptions2.h"
#include "ParamDescriptorLib.h"

namespace ButtonRegisterSet {

namespace {

using Regs = ButtonsHelper::tS_Regs;
using Entry = ButtonsHelper::tS_Param;

// A 16-bit getter of every page in turn over the low half of one register, stored zero-extended.
template <typename Getter>
void Pass16(const BtnLedTabs& tabs, Entry& entry, Getter getter) {
  // Only the low 16 bits reach each getter; for example, a value of 0x12345 goes in as 0x2345, and
  // the result is stored zero-extended.
  for (const auto& tab : tabs) {
    const uint16_t in = static_cast<uint16_t>(entry.value);
    entry.value = (tab.second->*getter)(in);
  }
}

template <typename Getter>
void Pass32(const BtnLedTabs& tabs, Entry& entry, Getter getter) {
  // Each page receives the previous page's output, so a later page in map order can overwrite bits
  // an earlier one set.
  for (const auto& tab : tabs) {
    const uint32_t in = entry.value;
    entry.value = (tab.second->*getter)(in);
  }
}

// The registers read one by one, in reading order (entry 16 and the derived values come after).
struct ReadItem {
  // Pairs a container parameter with the Regs member that holds its value.
  t_param param;
  Entry Regs::*entry;
};
// led_qty_output_sel2 is left out here because LedQtyOutputSel2Hack reads it under either of its
// two parameter names.
const ReadItem kReadOrder[] = {
    {button_gpio_map, &Regs::button_gpio_map},
    {led_qty_threshold2, &Regs::led_qty_threshold2},
    {led_new_qty_threshold1, &Regs::led_new_qty_threshold1},
    {led_new_qty_threshold2, &Regs::led_new_qty_threshold2},
    {led_gpio_map, &Regs::led_gpio_map},
    {led_ctrl_power_aon, &Regs::led_ctrl_power_aon},
    {led_ctrl_stdby_aon, &Regs::led_ctrl_stdby_aon},
    {led_ctrl_poweronpairing_aon, &Regs::led_ctrl_poweronpairing_aon},
    {led_qty_threshold3, &Regs::led_qty_threshold3},
    {led_timing_4, &Regs::led_timing_4},
    {led_timing_2, &Regs::led_timing_2},
    {led_timing_3, &Regs::led_timing_3},
    {board_options2, &Regs::board_options2},
    {avlnmgr_uke_control, &Regs::avlnmgr_uke_control},
    {button_control, &Regs::button_control},
    {button_options, &Regs::button_options},
    {button_input_sel, &Regs::button_input_sel},
    {button_sc_trig_time_set, &Regs::button_sc_trig_time_set},
    {button_gen_encryp_key_fr_trig_time_set, &Regs::button_gen_encryp_key_fr_trig_time_set},
    {button_stdby_trig_time_set, &Regs::button_stdby_trig_time_set},
    {led_control, &Regs::led_control},
    {led_options, &Regs::led_options},
    {led_timing, &Regs::led_timing},
    {led_output_sel, &Regs::led_output_sel},
    {led_qty_threshold, &Regs::led_qty_threshold},
    {led_qty_output_sel, &Regs::led_qty_output_sel},
    {led_fr_ind_configured, &Regs::led_fr_ind_configured},
    {led_nmk_ind_configured, &Regs::led_nmk_ind_configured},
    {led_dimming, &Regs::led_dimming},
    {led_period_noconnect_ind, &Regs::led_period_noconnect_ind},
    {led_ctrl_poweronfr_aon, &Regs::led_ctrl_poweronfr_aon},
};

// Writing order: entry 16 goes to both of its parameters; board_options2 is written on its own.
const ReadItem kWriteOrder[] = {
    {button_gpio_map, &Regs::button_gpio_map},
    {led_qty_threshold2, &Regs::led_qty_threshold2},
    {led_qty_output_sel_2, &Regs::led_qty_output_sel2},
    {led_qty_output_sel2, &Regs::led_qty_output_sel2},
    {led_new_qty_threshold1, &Regs::led_new_qty_threshold1},
    {led_new_qty_threshold2, &Regs::led_new_qty_threshold2},
    {led_gpio_map, &Regs::led_gpio_map},
    {led_ctrl_power_aon, &Regs::led_ctrl_power_aon},
    {led_ctrl_stdby_aon, &Regs::led_ctrl_stdby_aon},
    {led_ctrl_poweronpairing_aon, &Regs::led_ctrl_poweronpairing_aon},
    {led_qty_threshold3, &Regs::led_qty_threshold3},
    {led_timing_4, &Regs::led_timing_4},
    {led_timing_2, &Regs::led_timing_2},
    {led_timing_3, &Regs::led_timing_3},
    {avlnmgr_uke_control, &Regs::avlnmgr_uke_control},
    {button_control, &Regs::button_control},
    {button_options, &Regs::button_options},
    {button_input_sel, &Regs::button_input_sel},
    {button_sc_trig_time_set, &Regs::button_sc_trig_time_set},
    {button_gen_encryp_key_fr_trig_time_set, &Regs::button_gen_encryp_key_fr_trig_time_set},
    {button_stdby_trig_time_set, &Regs::button_stdby_trig_time_set},
    {led_control, &Regs::led_control},
    {led_options, &Regs::led_options},
    {led_timing, &Regs::led_timing},
    {led_output_sel, &Regs::led_output_sel},
    {led_qty_threshold, &Regs::led_qty_threshold},
    {led_qty_output_sel, &Regs::led_qty_output_sel},
    {led_fr_ind_configured, &Regs::led_fr_ind_configured},
    {led_nmk_ind_configured, &Regs::led_nmk_ind_configured},
    {led_dimming, &Regs::led_dimming},
    {led_period_noconnect_ind, &Regs::led_period_noconnect_ind},
    {led_ctrl_poweronfr_aon, &Regs::led_ctrl_poweronfr_aon},
};

// LED4 mounting is bit 2 of board_options2.
constexpr uint32_t kLed4MountedBit = 1u << 2;
// What avlnmgr_uke_control reads as when the image does not hold it.
constexpr uint32_t kUkeControlNotInImage = 12;

}  // namespace

// `present` follows the flash support. The value is replaced only when the parameter is supported
// and readable, so otherwise the entry's earlier value stays.
void GetCustomContainerData(CustomParamContainer* container, t_param param, Entry& entry) {
  if (!container) return;
  entry.present = container->IsParamSupportedInTheFlash(param);
  const CustomParam* p = container->GetCustomParam(param);
  uint32_t value = 0;
  if (p && p->IsSupported() && p->GetValue(value)) entry.value = value;
}

// Stays HPAV_VER_NOT_IN_IMAGE unless the flash holds tonemapboss_tx_mode. A mode that cannot be
// read stays 0 and gives HPAV_VER_1.
void GetHPAVverSupported(CustomParamContainer* container, Regs& regs) {
  regs.hpav_ver = ButtonsHelper::HPAV_VER_NOT_IN_IMAGE;
  if (!container) return;
  uint8_t mode = 0;
  const CustomParam* p = container->GetCustomParam(tonemapboss_tx_mode);
  if (p && p->IsSupported()) p->GetValue(mode);
  if (container->IsParamSupportedInTheFlash(tonemapboss_tx_mode))
    regs.hpav_ver = mode != 0 ? ButtonsHelper::HPAV_VER_2 : ButtonsHelper::HPAV_VER_1;
}

// An image without board_options2 always reads as LED4 not mounted.
void GetVyraLED4Mounted(Regs& regs) {
  regs.led4_mounted = regs.board_options2.present && (regs.board_options2.value & kLed4MountedBit) != 0;
}

// Both parameter names fill one entry. When the image holds both, the second read
// (led_qty_output_sel2) wins.
void LedQtyOutputSel2Hack(CustomParamContainer* container, Regs& regs) {
  if (!container) return;
  const bool old = container->IsParamSupportedInTheFlash(led_qty_output_sel_2);
  const bool replacement = container->IsParamSupportedInTheFlash(led_qty_output_sel2);
  if (old) GetCustomContainerData(container, led_qty_output_sel_2, regs.led_qty_output_sel2);
  if (replacement) GetCustomContainerData(container, led_qty_output_sel2, regs.led_qty_output_sel2);
  regs.led_qty_output_sel2.present = old || replacement;
}

// The derived values are computed after the loop because they read entries it fills, such as
// board_options2.
Regs Read(CustomParamContainer* container) {
  Regs regs;
  for (const ReadItem& item : kReadOrder) GetCustomContainerData(container, item.param, regs.*item.entry);
  GetHPAVverSupported(container, regs);
  GetVyraLED4Mounted(regs);
  LedQtyOutputSel2Hack(container, regs);
  if (!regs.avlnmgr_uke_control.present) regs.avlnmgr_uke_control.value = kUkeControlNotInImage;
  return regs;
}

void UpdateTriggerText(const BtnLedTabs& tabs) {
  for (const auto& tab : tabs) tab.second->UpdateTriggerText();
}

// Trigger texts are refreshed after every page has adjusted its controls to the led_options value.
void SpecialConsiderationSettings(const BtnLedTabs& tabs, const uint32_t& ledOptions) {
  for (const auto& tab : tabs) tab.second->SpecialConsiderationSettings(ledOptions);
  UpdateTriggerText(tabs);
}

// Chains every page's getLedOptions starting from a default-constructed entry, so only bits some
// page sets come from the controls.
uint32_t LedOptionsFromControls(const BtnLedTabs& tabs) {
  Entry e;
  Pass32(tabs, e, &BtnLedTabBase::getLedOptions);
  return e.value;
}

// Buttons are filled before led_options adjustments and pin straps, and LEDs after them; each
// phase covers all pages before the next one starts.
void Fill(const BtnLedTabs& tabs, const Regs& regs) {
  for (const auto& tab : tabs) tab.second->UpdateUIBtns(regs);
  SpecialConsiderationSettings(tabs, regs.led_options.value);
  for (const auto& tab : tabs) tab.second->RunFMODE(regs);
  for (const auto& tab : tabs) tab.second->UpdateUILeds(regs);
  for (const auto& tab : tabs) tab.second->UpdateUIUKECtrl(regs);
  for (const auto& tab : tabs) tab.second->UpdateAllUI(regs);
}

// For each page in turn, every LED getter runs once. led_dimming and led_period_noconnect_ind are
// cut to 16 bits on the way in.
void GetLedRegisters(const BtnLedTabs& tabs, Regs& regs) {
  for (const auto& tab : tabs) {
    BtnLedTabBase* p = tab.second;
    regs.led_control.value = p->getLedControl(regs.led_control.value);
    regs.led_options.value = p->getLedOptions(regs.led_options.value);
    regs.led_timing.value = p->getLedTiming(regs.led_timing.value);
    regs.led_qty_threshold.value = p->getLedQtyThreshold(regs.led_qty_threshold.value);
    regs.led_timing_2.value = p->getLedTiming2(regs.led_timing_2.value);
    regs.led_timing_3.value = p->getLedTiming3(regs.led_timing_3.value);
    regs.led_qty_threshold2.value = p->getLedQtyThreshold2(regs.led_qty_threshold2.value);
    regs.led_qty_output_sel2.value = p->getLedQtyOutputSel2(regs.led_qty_output_sel2.value);
    regs.led_qty_output_sel.value = p->getLedQtyOutputSel(regs.led_qty_output_sel.value);
    regs.led_new_qty_threshold1.value = p->getLedNewQtyThreshold1(regs.led_new_qty_threshold1.value);
    regs.led_new_qty_threshold2.value = p->getLedNewQtyThreshold2(regs.led_new_qty_threshold2.value);
    regs.led_ctrl_power_aon.value = p->getLedCtrlPowerAon(regs.led_ctrl_power_aon.value);
    regs.led_ctrl_stdby_aon.value = p->getLedCtrlStdbyAon(regs.led_ctrl_stdby_aon.value);
    regs.led_ctrl_poweronpairing_aon.value = p->getLedCtrlPowerOnPairingAon(regs.led_ctrl_poweronpairing_aon.value);
    regs.led_qty_threshold3.value = p->getLedQtyThreshold3(regs.led_qty_threshold3.value);
    regs.led_timing_4.value = p->getLedTiming4(regs.led_timing_4.value);
    regs.led_output_sel.value = p->getLedOutputSel(regs.led_output_sel.value);
    regs.led_fr_ind_configured.value = p->getLedFRIndConfigured(regs.led_fr_ind_configured.value);
    regs.led_nmk_ind_configured.value = p->getLedNMKIndConfigured(regs.led_nmk_ind_configured.value);
    regs.led_dimming.value = p->getLedDimming(static_cast<uint16_t>(regs.led_dimming.value));
    regs.led_period_noconnect_ind.value =
        p->getPeriodNoConnectInd(static_cast<uint16_t>(regs.led_period_noconnect_ind.value));
    regs.led_ctrl_poweronfr_aon.value = p->getLedctrPowerOnFrAON(regs.led_ctrl_poweronfr_aon.value);
  }
}

namespace {

// The getters of every page, over the registers as they are in `regs`: buttons, LEDs, the UKE control.
void PassGetters(const BtnLedTabs& tabs, Regs& regs) {
  // Button getters take and return 16 bits; the lambda stores the result zero-extended in the
  // 32-bit entry.
  for (const auto& tab : tabs) {
    BtnLedTabBase* page = tab.second;
    auto pass = [](Entry& e, uint16_t v) { e.value = v; };
    pass(regs.button_control, page->getButtonControl(static_cast<uint16_t>(regs.button_control.value)));
    pass(regs.button_options, page->getButtonOptions(static_cast<uint16_t>(regs.button_options.value)));
    pass(regs.button_input_sel, page->getButtonInputSel(static_cast<uint16_t>(regs.button_input_sel.value)));
    pass(regs.button_stdby_trig_time_set,
         page->getButtonStdbyTrigTimeSet(static_cast<uint16_t>(regs.button_stdby_trig_time_set.value)));
    pass(regs.button_sc_trig_time_set,
         page->getButtonSCTrigTimeSet(static_cast<uint16_t>(regs.button_sc_trig_time_set.value)));
    pass(regs.button_gen_encryp_key_fr_trig_time_set,
         page->getButtonGenEncrypKeyFRTrigTimeSet(static_cast<uint16_t>(regs.button_gen_encryp_key_fr_trig_time_set.value)));
  }
  GetLedRegisters(tabs, regs);
  Pass16(tabs, regs.avlnmgr_uke_control, &BtnLedTabBase::getAvlnMgrUkeControl);
}

// The registers the getters rebuild.
Entry Regs::* const kGetterRegisters[] = {
    &Regs::button_control, &Regs::button_options, &Regs::button_input_sel, &Regs::button_stdby_trig_time_set,
    &Regs::button_sc_trig_time_set, &Regs::button_gen_encryp_key_fr_trig_time_set, &Regs::led_control,
    &Regs::led_options, &Regs::led_timing, &Regs::led_qty_threshold, &Regs::led_timing_2, &Regs::led_timing_3,
    &Regs::led_qty_threshold2, &Regs::led_qty_output_sel2, &Regs::led_qty_output_sel, &Regs::led_new_qty_threshold1,
    &Regs::led_new_qty_threshold2, &Regs::led_ctrl_power_aon, &Regs::led_ctrl_stdby_aon,
    &Regs::led_ctrl_poweronpairing_aon, &Regs::led_qty_threshold3, &Regs::led_timing_4, &Regs::led_output_sel,
    &Regs::led_fr_ind_configured, &Regs::led_nmk_ind_configured, &Regs::led_dimming, &Regs::led_period_noconnect_ind,
    &Regs::led_ctrl_poweronfr_aon, &Regs::avlnmgr_uke_control};

}  // namespace

// Starts from default registers, so bits no getter sets come out as those defaults. The first page
// that refuses stops the AllUI step for the pages after it.
bool GetUIControlValues(const BtnLedTabs& tabs, Regs& regs) {
  regs = Regs();
  regs.avlnmgr_uke_control.value = 0;
  PassGetters(tabs, regs);
  for (const auto& tab : tabs)
    if (!tab.second->GetUIControlValuesAllUI(regs)) return false;
  return true;
}

namespace {

// The bits of every getter register that the pages of `tabs` set: they come out of the getters the same
// whatever goes in, the other bits pass through.
Regs SetBits(const BtnLedTabs& tabs) {
  // Example: a getter that returns (v & ~0xF) | 0x5 gives 0x5 from zeros and 0xFFFFFFF5 from ones.
  // The XOR is 0xFFFFFFF0, so the owned mask is 0xF.
  Regs zeros, ones, owned;
  for (Entry Regs::*e : kGetterRegisters) {
    (zeros.*e).value = 0;
    (ones.*e).value = 0xFFFFFFFFu;
  }
  PassGetters(tabs, zeros);
  PassGetters(tabs, ones);
  for (Entry Regs::*e : kGetterRegisters) (owned.*e).value = ~((zeros.*e).value ^ (ones.*e).value);
  return owned;
}

}  // namespace

// Owned bits come from the controls; every other bit keeps the value the image holds.
void KeepBitsNoPageSets(const BtnLedTabs& tabs, const Regs& stored, Regs& collected) {
  const Regs owned = SetBits(tabs);
  for (Entry Regs::*e : kGetterRegisters) {
    const uint32_t mask = (owned.*e).value;
    (collected.*e).value = ((collected.*e).value & mask) | ((stored.*e).value & ~mask);
  }
}

// Nothing is written when the flash lacks the parameter or its attributes cannot be found. The
// value is cut to 1 or 2 bytes by element size, and any other size writes nothing.
void UpdateCustomContainerData(CustomParamContainer* container, t_param param, const Entry& entry) {
  if (!container || !container->IsParamSupportedInTheFlash(param)) return;
  t_ParamDescriptorAttributes d;
  if (!ParamDescriptorLibGetParamAttribs(container->GetFlashChannel(), param, container->GetFlashSVNRev(), d)) return;
  switch (static_cast<int>(d.elementSize)) {
    case 1:
      container->SetParamValue(param, static_cast<uint8_t>(entry.value));
      break;
    case 2:
      container->SetParamValue(param, static_cast<uint16_t>(entry.value));
      break;
    case 4:
      container->SetParamValue(param, entry.value);
      break;
    default:
      break;
  }
}

// Board options are updated first through BoardOptions2, with only the LED4 flag set from `regs`.
// Each write-order parameter the flash lacks is skipped, including either name of
// led_qty_output_sel2.
void Write(CustomParamContainer* container, const Regs& regs) {
  if (!container) return;
  BoardOptions2 board(container);
  board.SetLED4IsMounted(regs.led4_mounted);
  board.Update(container);
  for (const ReadItem& item : kWriteOrder) UpdateCustomContainerData(container, item.param, regs.*item.entry);
}

void KeepUntouchedRegisters(const BtnLedTabs& tabs, const Regs& atFill, const Regs& collected, const Regs& stored,
                            Regs& saved) {
  // The bits each page sets in a register are its share of it: a share whose bits the controls give as
  // after the fill is saved as stored, a share with a changed bit as the controls give it, all of it.
  Regs rewritten;
  // Starts empty: a register where no page changed a bit is saved wholly as stored.
  for (Entry Regs::*e : kGetterRegisters) (rewritten.*e).value = 0;
  for (const auto& tab : tabs) {
    // Each page is probed alone, so its share is its own bits and not those of the pages chained
    // with it.
    const Regs share = SetBits(BtnLedTabs{{tab.first, tab.second}});
    for (Entry Regs::*e : kGetterRegisters) {
      const uint32_t mask = (share.*e).value;
      // Example: share 0xF, 0x5 at fill and 0x7 collected differ, so the whole share is saved as
      // 0x7, with other bits from stored.
      if (((collected.*e).value ^ (atFill.*e).value) & mask) (rewritten.*e).value |= mask;
    }
  }
  for (Entry Regs::*e : kGetterRegisters) {
    const uint32_t mask = (rewritten.*e).value;
    (saved.*e).value = ((collected.*e).value & mask) | ((stored.*e).value & ~mask);
  }
  // The GPIO maps and led4_mounted have no getter; each is compared as a whole and kept as stored
  // when unchanged.
  for (Entry Regs::*e : {&Regs::led_gpio_map, &Regs::button_gpio_map})
    if ((collected.*e).value == (atFill.*e).value) (saved.*e).value = (stored.*e).value;
  if (collected.led4_mounted == atFill.led4_mounted) saved.led4_mounted = stored.led4_mounted;
}

// Returns false without reading or writing when the container is null or a page refuses.
// collectedOut receives the control values before any merge.
bool Save(CustomParamContainer* container, const BtnLedTabs& tabs, const Regs* atFill, Regs* collectedOut) {
  if (!container) return false;
  Regs regs;
  if (!GetUIControlValues(tabs, regs)) return false;
  if (collectedOut) *collectedOut = regs;
  const Regs stored = Read(container);
  // Untouched is judged on what the controls give, before any stored bit is put back.
  const Regs collected = regs;
  // Without a fill snapshot, the owned-bits merge is used instead of the untouched-share rule.
  if (atFill)
    KeepUntouchedRegisters(tabs, *atFill, collected, stored, regs);
  else
    KeepBitsNoPageSets(tabs, stored, regs);
  Write(container, regs);
  return true;
}

bool IntegrityCheck(const BtnLedTabs& tabs) {
  bool ok = true;
  // The call comes before && so every page is checked, and can show its message, even after an
  // earlier page has failed.
  for (const auto& tab : tabs) ok = tab.second->IntegrityCheck() && ok;
  return ok;
}

}  // namespace ButtonRegisterSet
