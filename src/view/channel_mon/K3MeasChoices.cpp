// The names and codes of the K3 measurement path.
#include "K3MeasChoices.h"

namespace k3meas {

namespace {
struct TypeName {
  chmon::ChannelMeasureType type;
  const char* item;   // radio item and grid label
  uint8_t kind;       // kind byte of the adapter's request
};
// Radio items in window order; the last one also stands for any text not listed.
const TypeName kTypes[] = {
    {chmon::SNR_MEASURE, "SNR", 0},
    {chmon::FFT_MEASURE, "FFT", 2},
    {chmon::CFR_MODULE_MEASURE, "CFR Module", 1},
    {chmon::CFR_PHASE_MEASURE, "CFR Phase", 1},
};
}  // namespace

chmon::ChannelMeasureType TypeFromItem(const std::string& item) {
  for (const TypeName& t : kTypes)
    if (item == t.item) return t.type;
  return chmon::CFR_PHASE_MEASURE;
}

chmon::Band BandFromItem(const std::string& item) { return item == "HPAV" ? chmon::HPAV : chmon::MX; }

uint8_t KindOfType(chmon::ChannelMeasureType type) {
  for (const TypeName& t : kTypes)
    if (type == t.type) return t.kind;
  return 2;  // as the engine maps any type beyond CFR (the windows make only the four above)
}

const char* TypeLabel(int32_t type) {
  for (const TypeName& t : kTypes)
    if (type == t.type) return t.item;
  return "Unsupported";
}

const char* BandLabel(int32_t band) { return band != chmon::HPAV ? "MX" : "HPAV"; }

}  // namespace k3meas
