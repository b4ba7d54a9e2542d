// What the K7 amplitude-map window decides, apart from its controls: the texts it shows (carrier
// frequencies, gains, digital-gain codes), how a typed frequency snaps to a carrier, how the
// attenuation label of an editing panel steps, which carriers an "Apply" changes and the PSD ramp
// laid over a span of carriers. Plain code over the model, reached by tests without a display.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "AMAPK7Model.h"

namespace amapk7_rules {

// One editing panel: its range of the model and the index (carrier - 74) of its first carrier.
struct tS_Panel {
  AMAPK7Model::tE_carrier_range range;
  int base;   // index of the first carrier
  int count;  // carriers in the panel
};
constexpr int kPanels = 4;
// Panel 0..3; any other number gives panel 0.
tS_Panel Panel(int panel);
// The panel whose range holds the index, -1 outside the map.
int PanelOfIndex(int index);

// "%.4f": 1.8066 for carrier 74.
std::string FormatFreq(double MHz);
// A gain cell or label: "0" for no attenuation, else the attenuation as "-%.1f" (3.5 -> "-3.5").
std::string FormatGain(double attenuation);
// A digital-gain code as "0x%.2X" and its dB value as "%.6f".
std::string FormatCode(uint8_t code);
std::string FormatDb(double dB);
// A code text read in base 16 (with or without "0x"); false unless the whole text is a code 1..255.
bool ParseCode(const std::string& text, uint8_t& code);
// The MPA item (0..7) of a dsp_control_bits value: bits 1 to 3.
int MpaIndex(uint8_t dspControlBits);

// The whole text as a finite decimal number (leading blanks allowed); false otherwise.
bool ReadNumber(const std::string& text, double& value);
// The number a text begins with, 0 when it begins with none (the ramp dialog's fields).
double LeadingNumber(const std::string& text);

// A typed frequency acts only when the part after its first "." is exactly two characters and the
// whole text is a number: "12.34" and ".34" act, "12", "12.3", "12.345" and "1.2.34" do not.
bool TypedFrequencyActs(const std::string& text, double& MHz);
// The text a typed frequency becomes: the first carrier of the panel above it, else its first.
std::string SnapTypedFrequency(const AMAPK7Model& model, double MHz, int panel);

// The attenuation label's spin button. Up adds 0.5 dB (nothing at "-63.5" or on a text that is not
// a number); down takes 0.5 dB away (nothing at "0"; a text that is not a number counts as "0").
std::string AttLabelUp(const std::string& label);
std::string AttLabelDown(const std::string& label);

// "Apply" of a panel: the start and end items and what stops it.
enum class tE_ApplyCheck {
  OK,
  NO_FREQUENCIES,  // a list without selection and an empty field
  START_UNKNOWN,   // the end is known, the typed start is none of the panel's frequencies
  START_AFTER_END,
  TOO_FEW_CARRIERS,  // fewer than 8 carriers
  BAD_LABEL,         // the label is not a number: stops without a message
};
// The message of an Error box, empty for OK and BAD_LABEL.
std::string ApplyMessage(tE_ApplyCheck check);
// Resolves the start and end items: the lists' selections (-1 for none), else the typed texts found
// among the items (first match); then checks the span. On OK, 0 <= s <= e < items.
tE_ApplyCheck ResolveApplyRange(int& s, int& e, const std::string& startText, const std::string& endText,
                                const std::vector<std::string>& items);
// Carriers of the notch bands kept by "Keep Notch Depth".
bool KeptNotch(bool keepNotchDepth, int carrier);
// Sets the attenuation of the panel's items s..e (kept notch carriers are left as they are).
void ApplyAttenuation(AMAPK7Model& model, int panel, int s, int e, double attenuation, bool keepNotchDepth);
// The whole "Apply": resolve, read the label (attenuation = minus its value), change the model.
tE_ApplyCheck Apply(AMAPK7Model& model, int panel, int s, int e, const std::string& startText,
                    const std::string& endText, const std::vector<std::string>& items, const std::string& label,
                    bool keepNotchDepth);

// The PSD ramp from index a (gain A dB) to index b (gain B dB), in 0.5 dB steps over whole decibels.
enum class tE_RampResult {
  APPLIED,
  NO_START,   // cancelled, or no start frequency: nothing changes
  TOO_CLOSE,  // start and end less than 1 dB apart
  NOT_A_RAMP, // values not finite, or a difference beyond what an int holds
};
std::string RampMessage(tE_RampResult result);
// Values are stored between 0 and 63.5 dB.
tE_RampResult ApplyRamp(AMAPK7Model& model, int a, int b, double A, double B, bool keepNotchDepth);

// What OK does with the map (parameter 18): keep the stored bytes while the map is the one the window
// was filled with (a stored encoding the window would write differently stays as it is), write the
// edited map, or refuse when it does not fit the parameter (more than 80 runs of equal attenuation, or
// more than 80 pairs once runs longer than 255 carriers are split).
enum class tE_MapSave { KEEP, WRITE, TOO_MANY_RUNS };
tE_MapSave MapSave(const AMAPK7Model& filled, const AMAPK7Model& edited);
// The refusal's message.
extern const char kTooManyRunsMessage[];

}  // namespace amapk7_rules
