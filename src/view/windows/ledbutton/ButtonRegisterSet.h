// ButtonRegisterSet: how the "Leds and Buttons" window exchanges its registers with the parameter
// container, through its page helpers. No page touches the container: filling reads every register
// into one ButtonsHelper::tS_Regs and hands it to the pages; saving rebuilds every register from zero
// through the pages' getters, keeps stored what nobody touched since the fill and the bits no page
// sets, and writes back, by the element size the descriptor gives, only the registers the image holds.
// The window keeps only what the controls gave right after the fill.
#pragma once

#include "BtnLedTabBase.h"
#include "CustomParamContainer.h"

namespace ButtonRegisterSet {

// The entry's present flag: whether the image holds the parameter; its value: the first item when the
// container has the parameter and the image supports it (otherwise left as it was).
void GetCustomContainerData(CustomParamContainer* container, t_param param, ButtonsHelper::tS_Param& entry);
// HPAV version from tonemapboss_tx_mode, read as one byte.
void GetHPAVverSupported(CustomParamContainer* container, ButtonsHelper::tS_Regs& regs);
// LED4 mounted: board_options2 present with bit 2 set.
void GetVyraLED4Mounted(ButtonsHelper::tS_Regs& regs);
// The register of led_qty_output_sel_2 (K3) or led_qty_output_sel2 (K7); the latter wins when an
// image holds both.
void LedQtyOutputSel2Hack(CustomParamContainer* container, ButtonsHelper::tS_Regs& regs);
// The whole register set as the container holds it (avlnmgr_uke_control is 12 when not held).
ButtonsHelper::tS_Regs Read(CustomParamContainer* container);

// Hands the register set to every page: buttons, the led_options considerations and the trigger texts,
// the pin straps, then LEDs, the UKE control and the rest.
void Fill(const BtnLedTabs& tabs, const ButtonsHelper::tS_Regs& regs);
// Every page's SpecialConsiderationSettings, then every page's UpdateTriggerText.
void SpecialConsiderationSettings(const BtnLedTabs& tabs, const uint32_t& ledOptions);
// led_options as the controls give it, built from 0 through every page's getter.
uint32_t LedOptionsFromControls(const BtnLedTabs& tabs);
void UpdateTriggerText(const BtnLedTabs& tabs);

// Passes each LED register through the LED getters of every page, in key order, as a save does.
void GetLedRegisters(const BtnLedTabs& tabs, ButtonsHelper::tS_Regs& regs);
// Rebuilds the register set from zero through the pages; false when a page refuses in
// GetUIControlValuesAllUI (the pages after it are not asked).
bool GetUIControlValues(const BtnLedTabs& tabs, ButtonsHelper::tS_Regs& regs);
// The bits of the getters' registers that no page sets (they come out of the getters as they went in)
// take their stored values: no control shows them, so a save keeps them.
void KeepBitsNoPageSets(const BtnLedTabs& tabs, const ButtonsHelper::tS_Regs& stored, ButtonsHelper::tS_Regs& collected);
// Writes one entry back when the image holds the parameter: the low 8, 16 or 32 bits by the
// descriptor's element size, nothing for any other size. The present flag is not consulted.
void UpdateCustomContainerData(CustomParamContainer* container, t_param param, const ButtonsHelper::tS_Param& entry);
// board_options2's LED4-mounted bit and every register, in write order.
void Write(CustomParamContainer* container, const ButtonsHelper::tS_Regs& regs);
// What a page's getters set in a register is the page's share of it. A share the controls give
// (`collected`) as they gave it right after the fill (`atFill`, collected then) was not touched: it is
// saved with its stored value, also where the page could not show it as stored (a field without an
// item, options the pages keep apart, a code without a label); a share with a changed bit is saved as
// the controls give it. The bits no page sets keep their stored values. The GPIO maps and LED4 mounted
// are kept whole when they come out as after the fill.
void KeepUntouchedRegisters(const BtnLedTabs& tabs, const ButtonsHelper::tS_Regs& atFill,
                            const ButtonsHelper::tS_Regs& collected, const ButtonsHelper::tS_Regs& stored,
                            ButtonsHelper::tS_Regs& saved);
// Collect, keep (given the collection right after the fill) the shares nobody touched, else the bits
// no page sets, then write; false (nothing written) when the collection is refused or there is no
// container. `collectedOut`, when given, gets what the controls gave.
bool Save(CustomParamContainer* container, const BtnLedTabs& tabs, const ButtonsHelper::tS_Regs* atFill = nullptr,
          ButtonsHelper::tS_Regs* collectedOut = nullptr);

// Asks every page, also after one failed; false when any failed.
bool IntegrityCheck(const BtnLedTabs& tabs);

}  // namespace ButtonRegisterSet
