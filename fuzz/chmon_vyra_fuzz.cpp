// Feeds arbitrary bytes to the Vyra payload decoder as a run of indications, so that the state kept
// across payloads (boundary-list lengths per remote adapter) meets malformed input too.
//
// Input: records [len lo][len hi][len bytes]; each body is decoded with its first byte forced to
// 0xFF. Every field of every record is read. The records the body is named to give, left undecoded,
// must be those the decoder gives (none when it gives none), with the boundary-list lengths kept beside
// the decoder as the measurement handler keeps them for the indications it drops; those lengths, kept
// by naming each body or only noting it (as for a queued indication), must stay those of the decoder.
#include <cstddef>
#include <cstdlib>
#include <cstdint>
#include <vector>

#include "meas_decoder.h"

namespace {

volatile double g_sink;

void Touch(const chmon::tS_MeasData& r) {
  double s = r.band + r.type + r.rx_gain + r.family + r.generation + r.chip_id + r.interval + r.path + r.max_freq +
             r.bps + r.valid_tmi + r.is60Hz + r.angle + r.SNRType + r.MC.size() + r.auth_node.size();
  for (const auto& v : r.values) s += v.x + v.y;
  for (const auto& v : r.disabledCarriers) s += v.x + v.y;
  const chmon::tS_BLERData& d = r.BLERData;
  for (const std::vector<double>* series :
       {&d.BLERAverage, &d.BLERAllBlocks, &d.BLERFirstBlocks, &d.BLERFirstBlocksZoom, &d.NbAllBlocks,
        &d.NbFirstBlocks, &d.OkAllBlocks, &d.eoiBLERAllBlocks, &d.eoiBLERFirstBlocks, &d.eoiBLERFirstBlocksZoom,
        &d.eoiNbAllBlocks, &d.eoiNbFirstBlocks, &d.eoiOkAllBlocks, &d.eosBLERAllBlocks, &d.eosBLERFirstBlocks,
        &d.eosBLERFirstBlocksZoom, &d.eosNbAllBlocks, &d.eosNbFirstBlocks, &d.eosOkAllBlocks, &r.lostSOF,
        &r.lostSACK, &r.estimatedLostSACK})
    for (double v : *series) s += v;
  for (uint16_t v : d.bps_per_int) s += v;
  s += d.channel_info + d.total_BLER + d.effective_bps;
  for (const auto& i : r.remoteMacIntervalInfo) s += i.TMI + i.TMIBPS + i.bler + i.kbps + i.isSpotBeamformed;
  s += r.remoteMac_activeCarriers + r.channel_payloadLengthMean + r.remoteMac_pbo_tx_current;
  s += r.totalRxSACK + r.totalLostSACK + r.totalSACKlostRatio;
  s += r.snifferData.SOFRobo + r.snifferData.FLAVRobo + r.snifferData.SOFNonRobo + r.snifferData.FLAVNonRobo;
  s += r.SecRecv + r.nDisabledCarriers;
  g_sink = s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  chmon::MeasDecoder decoder;
  chmon::BoundaryLengths named, noted;
  const uint8_t source[6] = {0x02, 0, 0, 0, 0, 1};
  size_t pos = 0;
  while (pos + 2 <= size) {
    size_t len = data[pos] | (data[pos + 1] << 8);
    pos += 2;
    if (len > size - pos) len = size - pos;
    // An exact-size copy, so that any read past the body is caught.
    std::vector<uint8_t> body(data + pos, data + pos + len);
    pos += len;
    if (!body.empty()) body[0] = 0xFF;
    const std::vector<chmon::tS_MeasData> names =
        chmon::MeasDecoder::RecordNames(body.data(), body.size(), source, named, chmon::DecodeFamily::Vyra);
    chmon::MeasDecoder::NoteLengths(body.data(), body.size(), noted, chmon::DecodeFamily::Vyra);
    const std::vector<chmon::tS_MeasData> records =
        decoder.Decode(body.data(), body.size(), source, chmon::DecodeFamily::Vyra);
    if (!chmon::SameMeasurements(names, records)) std::abort();
    if (named != decoder.Vyra().BoundaryVectorLengths() || noted != named) std::abort();
    for (const chmon::tS_MeasData& r : records) Touch(r);
  }
  return 0;
}
