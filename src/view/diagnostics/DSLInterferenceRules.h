// The DSL-interference tool's arithmetic, without a display: the FW 3.1.6 amplitude map, the linear
// sum of an encoded map and the TX gain it allows, the secondary-path gain field, and the band and
// secondary-path fields' rounding, reading and stepping (always with "." as decimal separator).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace dsl_rules {

// Bytes of an encoded amplitude map: 80 (count, value) pairs, value in 0.5 dB units.
constexpr size_t kAmapBytes = 160;

// The "FW 3.1.6" amplitude map.
const std::vector<uint8_t>& FW316Amap();

// Sum over the 80 pairs of count x 10^(-value/20). False (sum 0) for a map shorter than 160 bytes,
// and false, sum at its last finite value, when the sum would leave the finite doubles.
bool SumAMAP(const std::vector<uint8_t>& map, double& sum);
bool SumAMAP(const uint8_t* map, size_t size, double& sum);

// The TX gain (dsp_reference_rms_tdmult) for the sum: k = floor(S / 128); k <= 7: 108, k = 8: 122,
// k = 9: 137; false for k > 9 (and for a sum that is not a number).
bool TxGainForSum(double sum, uint8_t& gain);

// dsp_lb_tdmult_factor_mimo with the secondary-path field (bits 10 to 19) set for the attenuation:
// bits 10 to 17 get (181 x 10^(-dB/20)) truncated, low 8 bits; bits 18 and 19 are cleared; the other
// bits are kept.
uint32_t SecondPathValue(double attenuation_dB, uint32_t value);

// The band fields' rounding to 0.5 dB: true with the new text when the text must change.
bool RoundBandText(const std::string& text, std::string& rounded);

// A field's number: the whole text as a decimal number with "." as separator; empty or anything else
// counts as 0.
double FieldNumber(const std::string& text);
// "%2.1f" with "." as separator.
std::string FieldText(double value);

// A band spin button: +0.5 capped at 63.5, or -0.5 floored at 0.
std::string SpinBand(const std::string& text, bool up);
// The secondary-path spin button: +0.1 while below 9,999,999,999.9, -0.1 while above 0 (never below 0).
std::string SpinSecondPath(const std::string& text, bool up);

// Whether a typed band or secondary-path text is acceptable: a number from 0 to `max` with at most
// one decimal digit, "." as separator (empty and a lone "." while typing are acceptable).
bool AcceptsFieldText(const std::string& text, double max);

}  // namespace dsl_rules
