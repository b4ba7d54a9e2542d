/*
 * Reads the strap byte of the authenticated adapter and, for each of the four K3 buttons, fixes
 * and disables its active-level choice when the button's input pin is strapped. run decodes the
 * input-select and control values through ButtonInputSel and ButtonControl and keeps one strap bit
 * per pin in m_straps. It then hands each button's pin, choice and stored level to
 * SetUIFMODEStuff. Because the register values are remembered, run() with no arguments can repeat
 * the pass after an input changes.
 */
#include "FMODEHandler.h"

#include <optional>

#include "ButtonControl.h"
#include "ButtonInputSel.h"
#include "LedButtonRules.h"
#include "interface/Engine.h"
#include "interface/StaActions.h"

bool FMODEHandler::ReadFMODE(unsigned char& strap) {
  engine_app::Engine* engine = engine_app::Engine::Current();
  if (!engine) return false;
  engine_app::StaActions* actions = engine->GetAuthStationHandler();
  if (!actions) return false;
  uint32_t word = 0;
  // Only a return of 1 counts as a good read.
  if (actions->ReadMem(kStrapAddress, word) != 1) return false;
  // Only the low byte carries strap levels; the higher bits are dropped.
  strap = static_cast<unsigned char>(word & 0xFF);
  return true;
}

void FMODEHandler::run(const ButtonsHelper::tS_Regs& regs) {
  run(static_cast<unsigned short>(regs.button_input_sel.value), static_cast<unsigned short>(regs.button_control.value));
}

void FMODEHandler::run(const unsigned short& inputSel, const unsigned short& control) {
  m_inputSel = inputSel;
  m_control = control;
  unsigned char strap = 0;
  // The values are remembered even when the read fails, so a later run() still has them. m_straps
  // then keeps the bits of the last good read.
  if (!ReadFMODE(strap)) return;
  m_straps[0] = 0;
  for (uint8_t pin = 1; pin <= 6; ++pin) m_straps[pin] = ledbutton::StrapBit(strap, pin);
  const ButtonInputSel sel(m_inputSel);
  const ButtonControl ctl(m_control);
  auto apply = [&](button_t button, wChoice* choice) {
    // The button's stored press-active flag becomes 0 or 1 for the strap rule.
    SetUIFMODEStuff(sel.getInputPin(button), choice, ctl.getBtnPressActive(button) ? 1 : 0);
  };
  apply(BUTTON_STANDBY, m_controls.standby);
  apply(BUTTON_FACTORY_RESET, m_controls.factoryReset);
  apply(BUTTON_SIMPLE_CONNECT, m_controls.simpleConnect);
  apply(BUTTON_GEN_ENCRYP_KEY, m_controls.genNewNmk);
}

void FMODEHandler::run() { run(m_inputSel, m_control); }

void FMODEHandler::SetUIFMODEStuff(unsigned char pin, wChoice* choice, unsigned char active) {
  if (!choice || pin < 1 || pin > 6) return;
  // The table holds the strap bits; the byte they came from is rebuilt for the shared rule.
  uint8_t strap = 0;
  // ORs the masked per-pin bits back into one byte. Entry 0 is always 0 and adds nothing.
  for (uint8_t p = 1; p <= 6; ++p) strap |= m_straps[p];
  const std::optional<int> index = ledbutton::StrapActiveIndex(strap, pin, active);
  // When the rule gives no index, the pin fixes no level, and the choice keeps its selection and
  // its enabled state.
  if (!index) return;
  choice->SetSelection(*index);
  choice->Enable(false);
}
