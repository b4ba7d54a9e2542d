// Saved K3 measurement files accepted and refused, shared by the reader's tests and the viewer's:
// one smallest document per case, named for what it holds or for its defect.
#pragma once

#include <vector>

namespace k3meastest {

struct FileCase {
  const char* name;
  const char* text;
};

// What the live plot frame writes for an SNR record on HPAV (header lines, then the points).
constexpr const char* kSavedSnrHpav =
    "<meas>\n<band>HPAV</band>\n<type>SNR_MEASURE</type>\n<MC>02:5a:00:00:00:09</MC>\n<rx_gain>-6</rx_gain>\n"
    "<auth_node>02:16:0c:00:00:02</auth_node>\n<date>12/12/26 10:00:00</date>\n<chip_id>HVTK3A</chip_id>\n"
    "<val x=\"1.8066\" y=\"2.0000\"/>\n<val x=\"1.8311\" y=\"4.5000\"/>\n<val x=\"1.8555\" y=\"-1.2500\"/>\n</meas>\n";

inline const std::vector<FileCase>& Refused() {
  static const std::vector<FileCase> cases = {
      {"empty_file", ""},
      {"not_well_formed", "<meas><band>HPAV</band>"},
      {"root_other_than_meas", "<measure><band>HPAV</band></measure>"},
      {"k7_file_with_interval", "<meas><band>HPAV</band><type>SNR_MEASURE</type><interval>3</interval></meas>"},
      {"k7_file_with_path", "<meas><type>CFR_MODULE_MEASURE</type><path>1</path></meas>"},
      {"type_not_drawn_here", "<meas><type>BLER_MEASURE</type></meas>"},
      {"type_lower_case", "<meas><type>snr_measure</type></meas>"},
      {"point_attribute_z", "<meas><val x=\"1\" y=\"2\" z=\"3\"/></meas>"},
      {"point_without_y", "<meas><val x=\"1\"/></meas>"},
      {"minimum_without_x", "<meas><val_min y=\"1\"/></meas>"},
      {"maximum_y_not_a_number", "<meas><val_max x=\"1\" y=\"high\"/></meas>"},
      {"x_with_trailing_text", "<meas><val x=\"1.5MHz\" y=\"1\"/></meas>"},
      {"y_not_a_number_nan", "<meas><val x=\"1\" y=\"nan\"/></meas>"},
      {"rx_gain_not_a_number", "<meas><rx_gain>12dB</rx_gain></meas>"},
      {"rx_gain_beyond_32_bits", "<meas><rx_gain>4294967296</rx_gain></meas>"},
      {"rx_gain_empty", "<meas><rx_gain/></meas>"},
      {"unknown_element", "<meas><comment>x</comment></meas>"},
  };
  return cases;
}

}  // namespace k3meastest
