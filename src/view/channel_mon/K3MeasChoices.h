// The names and codes of the K3 measurement path: what the register window's radio items mean, the
// kind a register request carries for each measurement type, and the texts the unregister grid shows.
#pragma once

#include <cstdint>
#include <string>

#include "meas_data.h"

namespace k3meas {

// The "Measurement Type" item text to the measurement type: "SNR", "FFT", "CFR Module", and any other
// text "CFR Phase".
chmon::ChannelMeasureType TypeFromItem(const std::string& item);
// The "Measure Band" item text to the band: "HPAV" 0, any other MX.
chmon::Band BandFromItem(const std::string& item);
// The kind byte a K3 adapter's channel-monitor request carries for a measurement type: SNR 0, CFR
// module and CFR phase 1 (one CFR measurement gives both records), FFT 2. An unregistration names
// the same kind the registration sent.
uint8_t KindOfType(chmon::ChannelMeasureType type);
// Grid texts: "SNR", "CFR Module", "CFR Phase", "FFT", "Unsupported" for other types; "HPAV" or "MX".
const char* TypeLabel(int32_t type);
const char* BandLabel(int32_t band);

}  // namespace k3meas
