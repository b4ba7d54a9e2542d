// The transmit amplitude map of a K7-family adapter: one attenuation in dB for every carrier from 74
// to 3527, decoded from and encoded into the amplitude-map parameter (tonemapboss_lb_amap, 18) of the
// parameter container, with the carrier frequencies, the fixed notch bands, the DSL band plan and the
// four editing ranges of the amplitude-map window. It never talks to an adapter.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

class CustomParamContainer;

class AMAPK7Model {
 public:
  // An inclusive carrier range.
  struct t_carrier_range_data {
    uint16_t first;
    uint16_t last;
  };
  // The four editing ranges of the amplitude-map window.
  enum tE_carrier_range : int { CARRIER_RANGE_1 = 0, CARRIER_RANGE_2 = 1, CARRIER_RANGE_3 = 2, CARRIER_RANGE_4 = 3 };
  // A run of carriers with equal attenuation, inclusive.
  struct carrier_vyra_range_t {
    int first;
    int last;
  };

  static constexpr double ATT_MAX = 63.5;
  static constexpr double ATT_MIN = 0.0;
  static constexpr uint16_t FIRST_CARRIER = 74;
  static constexpr uint16_t NUM_CARRIERS = 3454;
  static constexpr uint8_t MAX_GROUP_OF_CARRIERS = 80;        // most runs an encoded map may have
  static constexpr uint8_t MAX_NUM_CARRIERS_PER_GROUP = 255;  // longest run one pair can carry
  static constexpr double REFERENCED_AMPLITUDE_LEVEL = 128.0; // digital-gain code of 0 dB
  // Bytes of the amplitude-map parameter: up to 80 (count, value) pairs.
  static constexpr size_t AMAP_PARAM_BYTES = 160;
  // The DSL band plan (attenuated by the DSL-interference window).
  static constexpr t_carrier_range_data DS1_CARRIER_RANGE{74, 154};
  static constexpr t_carrier_range_data US1_CARRIER_RANGE{155, 214};
  static constexpr t_carrier_range_data DS2_CARRIER_RANGE{215, 349};
  static constexpr t_carrier_range_data US2_CARRIER_RANGE{350, 490};
  static constexpr t_carrier_range_data DS3_CARRIER_RANGE{491, 724};
  static constexpr t_carrier_range_data B1_CARRIER_RANGE{725, 1228};
  static constexpr t_carrier_range_data B2_CARRIER_RANGE{1229, 1434};

  // The frequency table and a flat map at 0 dB.
  AMAPK7Model();

  // By index (carrier - 74). An index past the map reads 0 and is not written.
  double GetCarrierAtt(uint16_t index) const;
  // Stores the value unchanged (no limit).
  void SetCarrierAtt(uint16_t index, double dB);
  // By carrier number: adds dB, a sum above 63.5 is stored as 63.5 (no lower limit). A carrier
  // outside 74..3527 is ignored.
  void IncreaseCarrierAtt(uint16_t carrier, double dB);
  // IncreaseCarrierAtt for every carrier of the range that is not in a DSL notch band.
  void IncreaseCarrierAttRange(const t_carrier_range_data& range, double dB);

  // One of the nine notch bands (bounds strict, the carrier's single-precision frequency).
  static bool isNotch(uint16_t carrier);
  // A notch band, or the band above 27.9296875 and below 30.0048828 MHz.
  static bool isDSLNotch(uint16_t carrier);
  // c * 100 / 4096 MHz, rounded to single precision.
  static float getFreq(uint16_t carrier);
  // 20 * log10(code / 128): the dB value of a digital-gain code (never called with 0).
  static double AmplitudeRatioTodBConversion(const uint8_t& code);
  // The editing range's carriers; any other value leaves out unchanged.
  static void GetCarrierRanges(tE_carrier_range range, t_carrier_range_data& out);
  // The frequency of the first carrier of the range above MHz (strictly), else of its first carrier.
  double OnComboBoxRangeVyraTextUpdated(double MHz, tE_carrier_range range) const;

  // Appends the runs of equal attenuation in carrier order; true when there are at most 80.
  bool getGroupOfCarriers(std::vector<carrier_vyra_range_t>& runs) const;

  // Parameter 18 of the container into the map; an absent or unsupported parameter changes nothing.
  void convertAMAParamInCarriers(CustomParamContainer* container);
  // The map into parameter 18 of the container; false, with nothing written, when it does not fit.
  bool convertCarriersInAMAParam(CustomParamContainer* container) const;

  // The parameter's bytes into the map: pairs from the first byte, never reading past `size`.
  void DecodeAMAP(const uint8_t* bytes, size_t size);
  // The map as 160 bytes of pairs ended by zeros; false (bytes untouched) when the map has more than
  // 80 runs or its runs need more than 80 pairs once those over 255 carriers are split.
  bool EncodeAMAP(std::vector<uint8_t>& bytes) const;
  // The value byte of an attenuation: dB * 2 truncated toward zero, modulo 256 (0 for a value that
  // is not a number or is infinite).
  static uint8_t AttToValueByte(double dB);

 private:
  std::array<double, NUM_CARRIERS> m_freqs;  // carrier frequencies in MHz (single precision, widened)
  std::array<double, NUM_CARRIERS> m_att;    // attenuation in dB by index
};
