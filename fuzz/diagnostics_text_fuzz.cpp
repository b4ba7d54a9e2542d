// The texts the diagnostics read from outside: a Read Memory input file (its encoding, lines and each
// line's request, and the output line built from it) and the DSL-interference fields (the band
// rounding, the number reading, the spins and the keystroke check).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "DSLInterferenceRules.h"
#include "DiagnosisFormats.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<uint8_t> bytes(data, data + size);
  std::vector<std::string> lines;
  if (diagnosis_formats::DecodeTextLines(bytes, lines)) {
    std::vector<std::string> output;
    for (const std::string& line : lines) {
      diagnosis_formats::tS_ReadMemLine request;
      if (!diagnosis_formats::ParseReadMemLine(line, request)) {
        output.emplace_back();
        continue;
      }
      std::vector<uint32_t> words;
      if (diagnosis_formats::CountFitsOneRead(request.count))
        for (uint32_t i = 0; i < request.count && i < 4; ++i) words.push_back(request.address + 4 * i);
      output.push_back(diagnosis_formats::ReadMemOutputLine(request, words));
    }
    diagnosis_formats::ReadMemOutputBytes(output);
  }
  // The raw bytes as one field's text, and each decoded line as well.
  const std::string text(reinterpret_cast<const char*>(data), size);
  lines.push_back(text);
  for (const std::string& field : lines) {
    std::string rounded = field, next;
    // The handler runs again after each rewrite; it must settle.
    for (int runs = 0; dsl_rules::RoundBandText(rounded, next); ++runs) {
      if (runs > 4) __builtin_trap();
      rounded = next;
    }
    dsl_rules::FieldNumber(field);
    dsl_rules::SpinBand(field, true);
    dsl_rules::SpinBand(field, false);
    dsl_rules::SpinSecondPath(field, true);
    dsl_rules::SpinSecondPath(field, false);
    dsl_rules::AcceptsFieldText(field, 63.5);
    dsl_rules::AcceptsFieldText(field, 10000000000.0);
  }
  double sum = 0;
  dsl_rules::SumAMAP(bytes, sum);
  uint8_t gain = 0;
  dsl_rules::TxGainForSum(sum, gain);
  return 0;
}
