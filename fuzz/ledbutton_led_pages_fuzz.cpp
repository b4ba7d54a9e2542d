// Random stored registers of both chip families through the pages of the "Leds and Buttons" window
// that have helpers (GPIO mapping, General, Standby Led, Standby Button, Factory Reset, RedezoZazizod
// Button, RedezoZazizod Led, Generate New NMK, PLC Link Quality, PLC Link Qty Thresholds, Special
// Options; the others stand in as in the window), on control wrappers without windows: fill (possibly
// after an earlier fill of other registers), check, collect as the window does on OK; then fill with
// the set the save writes, on the same pages and on fresh ones, and
// collect again, which must give the same set. The input picks the family, which registers the image
// holds, the adapter's firmware revision (or none) and every register's value.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>

#include <fuzzer/FuzzedDataProvider.h>

#include "ButtonRegisterSet.h"
#include "FactoryResetTab.h"
#include "GPIOMappingTab.h"
#include "GenerateNewEncrypKeyTab.h"
#include "GeneralTab.h"
#include "KeptRegistersPage.h"
#include "LinkQtyTab.h"
#include "LinkQtyThresholdTabK7.h"
#include "SCButtonTab.h"
#include "SCLedTab.h"
#include "SpecialOptionsTab.h"
#include "StandbyButtonTab.h"
#include "StandbyLedTab.h"
#include "UIWrappersFactory.h"

namespace {

using Regs = ButtonsHelper::tS_Regs;
using Entry = ButtonsHelper::tS_Param;

Entry Regs::*const kEntries[] = {
    &Regs::led_control,        &Regs::led_options,           &Regs::led_timing,
    &Regs::led_output_sel,     &Regs::led_qty_threshold,     &Regs::led_qty_output_sel,
    &Regs::led_ctrl_power_aon, &Regs::led_ctrl_stdby_aon,    &Regs::led_ctrl_poweronpairing_aon,
    &Regs::led_qty_threshold3, &Regs::led_timing_4,          &Regs::led_timing_2,
    &Regs::led_gpio_map,       &Regs::led_new_qty_threshold1, &Regs::led_new_qty_threshold2,
    &Regs::led_qty_output_sel2, &Regs::led_qty_threshold2,   &Regs::led_timing_3,
    &Regs::board_options2,     &Regs::button_control,        &Regs::button_options,
    &Regs::button_input_sel,   &Regs::button_sc_trig_time_set, &Regs::button_gen_encryp_key_fr_trig_time_set,
    &Regs::button_stdby_trig_time_set, &Regs::button_gpio_map, &Regs::avlnmgr_uke_control,
    &Regs::led_fr_ind_configured, &Regs::led_nmk_ind_configured, &Regs::led_dimming,
    &Regs::led_period_noconnect_ind, &Regs::led_ctrl_poweronfr_aon,
};

// A register set as an image of the family may hold it, from the input.
// `image`: the registers the image holds (a further fill of one window reads the same image).
Regs Consume(FuzzedDataProvider& in, const Regs* image = nullptr) {
  Regs r;
  uint32_t present = 0;
  if (image) {
    int k = 0;
    for (Entry Regs::*e : kEntries) present |= ((image->*e).present ? 1u : 0u) << k++;
  } else {
    present = in.ConsumeIntegral<uint32_t>();
  }
  int i = 0;
  for (Entry Regs::*e : kEntries) {
    (r.*e).present = ((present >> i++) & 1u) != 0;
    (r.*e).value = (r.*e).present ? in.ConsumeIntegral<uint32_t>() : 0;
  }
  return r;
}

// The pages over wrappers without windows, owned by one factory.
struct Pages {
  explicit Pages(bool k7) {
    auto choice = [&] { return f.New(static_cast<wxChoice*>(nullptr)); };
    auto check = [&] { return f.New(static_cast<wxCheckBox*>(nullptr)); };
    auto combo = [&] { return f.New(static_cast<wxComboBox*>(nullptr)); };
    auto text = [&] { return f.New(static_cast<wxStaticText*>(nullptr)); };
    auto box = [&] { return f.New(static_cast<wxStaticBoxSizer*>(nullptr)); };
    auto field = [&] { return f.New(static_cast<wxTextCtrl*>(nullptr)); };
    wChoice* scActivePeriod = choice();
    const GPIOMappingTab::ui_controls_t gpio = {choice(), choice(), choice(), choice(), choice(), choice(),
                                                choice(), choice(), choice(), f.New(static_cast<wxPanel*>(nullptr)), nullptr};
    const GeneralTab::ui_controls_t general = {choice(), check(), check(), check(), check(), check(), check(),
                                               choice(), text(),  scActivePeriod, text(), text(), text(), combo(),
                                               text(),   text(),  choice(), box(), choice(), combo(), nullptr, box(),
                                               check(),  field(), check(), check(), field(), field()};
    wCheckBox* exitIndication = check();
    wChoice* exitBlink = choice();
    const StandbyLedTab::ui_controls_t standby = {choice(), combo(), combo(), check(), exitIndication, exitBlink, text(),
                                                  text(),   text(),  text(),  box(),   box(),   box(),   text(), nullptr};
    const StandbyButtonTab::ui_controls_t standbyButton = {
        choice(), choice(), check(), choice(), choice(), text(),   check(),        choice(),  choice(), text(), check(),
        check(),  check(),  box(),   box(),    choice(), choice(), choice(), exitIndication, exitBlink, nullptr};
    FactoryResetTab::ui_controls_t factoryReset = {
        choice(), choice(), choice(), choice(), choice(),  choice(), choice(), choice(), text(), check(), check(),
        check(),  standbyButton.level, standbyButton.factoryResetLevel, standbyButton.simpleConnectLevel,
        standbyButton.genNewNmkLevel,
        nullptr,  {},       {},       box(),    text(),    check()};
    for (int i = 0; i < 6; ++i) {
      factoryReset.behaviour[i] = choice();
      factoryReset.selected[i] = check();
    }
    wCheckBox* clearErrorDisabled = check();
    const SCButtonTab::ui_controls_t scButton = {
        choice(), choice(), choice(),           text(),  choice(), choice(), text(), check(), check(), check(), check(),
        check(),  clearErrorDisabled, standbyButton.level, standbyButton.factoryResetLevel,
        standbyButton.simpleConnectLevel, standbyButton.genNewNmkLevel, nullptr};
    GenerateNewEncrypKeyTab::ui_controls_t genNewNmk = {
        choice(), choice(), choice(), text(), check(), choice(), choice(), choice(), choice(), choice(),
        standbyButton.level, standbyButton.factoryResetLevel, standbyButton.simpleConnectLevel,
        standbyButton.genNewNmkLevel, nullptr, {}, {}, text(), box(), check()};
    for (int i = 0; i < 6; ++i) {
      genNewNmk.behaviour[i] = choice();
      genNewNmk.selected[i] = check();
    }
    const SCLedTab::ui_controls_t sc = {choice(), choice(), scActivePeriod, choice(), clearErrorDisabled, check(), check(), check(),
                                        choice(), check(),  check(),  check(), combo(), combo(), check(), check(),
                                        choice(), choice(), text(),   text(),  box(),   box(),   nullptr};
    auto radio = [&] { return f.New(static_cast<wxRadioButton*>(nullptr)); };
    const LinkQtyTab::ui_controls_t linkQty = {radio(),  radio(),  choice(), choice(), choice(), check(), choice(),
                                               check(),  choice(), choice(), choice(), text(),   text(),  gpio.led4};
    LinkQtyThresholdTab::ui_controls_t thresholds = {};
    for (auto& level : thresholds.level) level = {combo(), choice(), choice(), choice()};
    thresholds.blinkOff = linkQty.blinkOff;
    thresholds.periodLeds1to3 = linkQty.firstPeriod;
    thresholds.periodLeds4to6 = linkQty.secondPeriod;
    thresholds.blinkOn = linkQty.blinkOn;
    for (wChoice*& link : thresholds.link) link = choice();
    SpecialOptionsTab::ui_controls_t special;
    for (wCheckBox** b : {&special.allLedsOff, &special.allLedsOn, &special.lowPower, &special.invertLed1,
                          &special.invertLed3, &special.invertLed5, &special.invertLed2, &special.invertLed4,
                          &special.invertLed6, &special.forceEthPhyLeds, &special.bootBlink, &special.cco15s})
      *b = check();
    tabs[LedButtonPages::TAB_GPIO_MAPPING] = new GPIOMappingTab(gpio);
    tabs[LedButtonPages::TAB_GENERAL] = k7 ? static_cast<GeneralTab*>(new GeneralTabK7(general)) : new GeneralTabK3(general);
    tabs[LedButtonPages::TAB_STANDBY_LED] =
        k7 ? static_cast<StandbyLedTab*>(new StandbyLedTabK7(standby)) : new StandbyLedTabK3(standby);
    tabs[LedButtonPages::TAB_STANDBY_BUTTON] = k7 ? static_cast<StandbyButtonTab*>(new StandbyButtonTabK7(standbyButton))
                                                  : new StandbyButtonTabK3(standbyButton);
    tabs[LedButtonPages::TAB_FACTORY_RESET] = k7 ? static_cast<FactoryResetTab*>(new FactoryResetTabK7(factoryReset))
                                                 : new FactoryResetTabK3(factoryReset);
    tabs[LedButtonPages::TAB_SC_BUTTON] =
        k7 ? static_cast<SCButtonTab*>(new SCButtonTabK7(scButton)) : new SCButtonTabK3(scButton);
    tabs[LedButtonPages::TAB_GEN_NEW_NMK] = k7 ? static_cast<GenerateNewEncrypKeyTab*>(new GenerateNewEncrypKeyTabK7(genNewNmk))
                                               : new GenerateNewEncrypKeyTabK3(genNewNmk);
    tabs[LedButtonPages::TAB_SC_LED] = k7 ? static_cast<SCLedTab*>(new SCLedTabK7(sc)) : new SCLedTabK3(sc);
    tabs[LedButtonPages::TAB_LINK_QTY] = k7 ? static_cast<LinkQtyTab*>(new LinkQtyTabK7(linkQty)) : new LinkQtyTabK3(linkQty);
    tabs[LedButtonPages::TAB_LINK_QTY_THRESHOLDS] = k7 ? static_cast<LinkQtyThresholdTab*>(new LinkQtyThresholdTabK7(thresholds))
                                                       : new LinkQtyThresholdTabK3(thresholds);
    tabs[LedButtonPages::TAB_SPECIAL_OPTIONS] =
        k7 ? static_cast<SpecialOptionsTab*>(new SpecialOptionsTabK7(special)) : new SpecialOptionsTabK3(special);
    // The pages without helpers of their own stand in as in the window: they keep what no page owns.
    for (int k = 0; k < LedButtonPages::kTabCount; ++k)
      if (!tabs.count(static_cast<LedButtonPages::tE_Tab>(k)))
        tabs[static_cast<LedButtonPages::tE_Tab>(k)] = new ledbutton::KeptRegistersPage(&tabs);
  }
  ~Pages() {
    for (auto& t : tabs) delete t.second;
  }
  UIWrappersFactory f;
  BtnLedTabs tabs;
};

// What the window reads from an image: derived values as the register set computes them.
void Derive(Regs& r) {
  r.led4_mounted = r.board_options2.present && (r.board_options2.value & 4u) != 0;
  if (!r.avlnmgr_uke_control.present) r.avlnmgr_uke_control.value = 12;
}

// Fills, checks and collects as OK does; false when a page refuses.
bool Save(const BtnLedTabs& tabs, const Regs& in, Regs& out) {
  ButtonRegisterSet::Fill(tabs, in);
  if (!ButtonRegisterSet::IntegrityCheck(tabs)) return false;
  return ButtonRegisterSet::GetUIControlValues(tabs, out);
}

// What a save writes of the collected set: the bits no page sets keep their stored values, as in the
// window (no control shows them).
Regs Written(const BtnLedTabs& tabs, const Regs& stored, Regs collected) {
  ButtonRegisterSet::KeepBitsNoPageSets(tabs, stored, collected);
  return collected;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  const bool k7 = in.ConsumeBool();
  const bool logged = in.ConsumeBool();
  const uint32_t revision = in.ConsumeIntegral<uint32_t>();
  SCLedTab::SetRevisionSourceForTesting([&](uint32_t& r) {
    r = revision;
    return logged;
  });
  Regs stored = Consume(in);
  Derive(stored);
  // The HPAV version support comes from a parameter outside the set (3: a value no image gives).
  stored.hpav_ver = static_cast<ButtonsHelper::tE_hpav_ver>(in.ConsumeIntegralInRange<uint32_t>(0, 3));
  // A window filled before (a second fill of one opening) must show and save what a fresh one does.
  Regs before = Consume(in, &stored);
  const bool refilled = in.ConsumeBool();
  Derive(before);
  before.hpav_ver = stored.hpav_ver;
  Pages pages(k7);
  if (refilled) ButtonRegisterSet::Fill(pages.tabs, before);
  Regs first;
  const bool saved = Save(pages.tabs, stored, first);
  if (refilled) {
    Pages fresh(k7);
    Regs unfilled;
    if (Save(fresh.tabs, stored, unfilled) != saved) std::abort();
    for (Entry Regs::*e : kEntries)
      if (saved && (stored.*e).present && (first.*e).value != (unfilled.*e).value) std::abort();
  }
  if (saved) {
    // The image as the save left it: the written values where it holds them, then filled again. (A bit
    // no page sets, taken from the collected set instead, could turn the page to another layout: a K7
    // threshold byte of rows the image has no levels for decides which lists the page shows.)
    first = Written(pages.tabs, stored, first);
    Regs again = stored;
    for (Entry Regs::*e : kEntries)
      if ((again.*e).present) (again.*e).value = (first.*e).value;
    if (again.board_options2.present)
      again.board_options2.value = (again.board_options2.value & ~4u) | (first.led4_mounted ? 4u : 0u);
    Derive(again);
    Pages fresh(k7);
    for (const BtnLedTabs* tabs : {&pages.tabs, &fresh.tabs}) {
      Regs second;
      if (!Save(*tabs, again, second)) std::abort();
      second = Written(*tabs, again, second);
      int k = 0;
      for (Entry Regs::*e : kEntries) {
        if ((again.*e).present && (first.*e).value != (second.*e).value) {
          std::fprintf(stderr, "register %d saved 0x%08x, then 0x%08x\n", k, (first.*e).value, (second.*e).value);
          std::abort();
        }
        ++k;
      }
      if (again.board_options2.present && first.led4_mounted != second.led4_mounted) std::abort();
    }
  }
  SCLedTab::SetRevisionSourceForTesting(nullptr);
  return 0;
}
