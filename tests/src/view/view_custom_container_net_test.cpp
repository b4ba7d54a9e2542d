// The parameter container writing to a simulated adapter through the running engine and the engine
// bridge: only the flagged parameters go, in list order, each to the authenticated station; a write
// the adapter refuses stops the rest and keeps their flags.
#include <string>
#include <vector>

#include "CEngineWrapper.h"
#include "CustomParamContainer.h"
#include "src/app_engine/src/interface/engine_net_fixture.h"
#include "src/view/custom/custom_container_support.h"
#include "support/simadapter/sim_wire_monitor.h"

namespace enginetest {
namespace {

using namespace std::chrono_literals;

const Mac kK7 = {0x02, 0x16, 0x0A, 0, 0, 0x17};
const Mac kK3 = {0x02, 0x16, 0x0A, 0, 0, 0x13};
constexpr uint32_t kK7Rev = customtest::kK7Rev;
const char kK7Password[] = "container-k7-device-pw";

class ViewCustomContainerNet : public EngineNetBase {};

// Little-endian items of a stored slot.
std::vector<uint32_t> Items(const Bytes& raw, unsigned size) {
  std::vector<uint32_t> out;
  for (size_t i = 0; i + size <= raw.size(); i += size) {
    uint32_t v = 0;
    for (unsigned b = 0; b < size; ++b) v |= uint32_t(raw[i + b]) << (8 * b);
    out.push_back(v);
  }
  return out;
}

TEST_F(ViewCustomContainerNet, WritesFlaggedParametersInOrderAndStopsAtTheRefusedOne) {
  MakeSegments("vcc", {{{kK7, "Hall", kK7Password, simadapter::kChipWordK7, kK7Rev, 0, 1},
                        {kK3, "Garage", "container-k3-device-pw", simadapter::kChipWordK3, 33994, 2}}});
  // The adapter's own layout holds board_options with another count, so it refuses that write.
  const t_ParamDescriptorAttributes refused = txntest::DescriptorOf(PARAM_CHANNEL_K7, board_options, kK7Rev);
  simadapter::DeviceProfile profile;
  profile.chip_word = simadapter::kChipWordK7;
  profile.revision = kK7Rev;
  profile.layout = txntest::LayoutOf(PARAM_CHANNEL_K7, kK7Rev);
  for (simadapter::FlashSlot& s : profile.layout)
    if (s.index == refused.flashIndex) s.count = 2;
  devices_.AddDevice(*segments_[0]->sim, kK7, kK7Password, profile);
  // Every parameter request must reach the authenticated K7 station.
  simadapter::SimWireMonitor monitor(1);
  monitor.SetCheck([](const simadapter::Station& st, const simadapter::Request& req) -> std::string {
    if (req.type != simadapter::SimFlashDevices::kSetParam && req.type != simadapter::SimFlashDevices::kGetParam) return "";
    return st.mac == kK7 ? "" : "a parameter request reached another station";
  });
  devices_.Install(*segments_[0]->sim, &monitor);

  StartEngine(nullptr);
  ASSERT_TRUE(sink_.WaitUntil(
      [](const std::vector<RecordingSink::Event>& ev) {
        return RecordingSink::Count(ev, "connected", kK7) > 0 && RecordingSink::Count(ev, "connected", kK3) > 0;
      },
      10s));
  // The engine announces itself to each new station with a short look that gives way to the next new
  // station before the answer came (on a loaded machine the first station's answer is then still due
  // when the second's request arrives): overlaps count from here, once both are connected.
  const size_t overlapsOfTheAnnouncements = monitor.Overlaps();
  uint8_t mac[6];
  ToArray(kK7, mac);
  ASSERT_EQ(engine_->AuthenticateStation(mac, kK7Password), engine_app::Engine::kAuthAuthenticated);

  CEngineWrapper bridge(nullptr);
  CustomParamContainer box(&bridge);
  const std::vector<uint8_t> buffer = customtest::Image(FLASH_TYPE_K7_PARAMCONFIG);
  engine_app::tS_ChipInfo chip;
  ASSERT_TRUE(bridge.GetChipType(chip));
  ASSERT_TRUE(box.Load(DATA_SOURCE_ADAPTER, buffer.data(), static_cast<uint32_t>(buffer.size()), chip));
  EXPECT_EQ(box.GetFlashChannel(), PARAM_CHANNEL_K7);

  const t_param list[] = {board_options3, watchdog_ctrl, board_options, board_options2, statinfo_user_sta_hfid};
  for (t_param p : list) ASSERT_TRUE(box.AddParam(p));
  uint32_t b3 = 0;
  ASSERT_TRUE(box.GetParamValue(board_options3, b3));
  ASSERT_TRUE(box.SetParamValue(board_options3, b3 ^ 0x30));
  uint8_t b1 = 0;
  ASSERT_TRUE(box.GetParamValue(board_options, b1));
  ASSERT_TRUE(box.SetParamValue(board_options, uint8_t(b1 ^ 0x02)));
  ASSERT_TRUE(box.SetParamValue(statinfo_user_sta_hfid, std::string("Hallway")));
  ASSERT_EQ(box.GetNumParamsModified(), 3);

  const t_ParamDescriptorAttributes d3 = txntest::DescriptorOf(PARAM_CHANNEL_K7, board_options3, kK7Rev);
  const t_ParamDescriptorAttributes dName = txntest::DescriptorOf(PARAM_CHANNEL_K7, statinfo_user_sta_hfid, kK7Rev);
  Bytes nameBefore;
  ASSERT_TRUE(devices_.Stored(kK7, dName.flashIndex, &nameBefore));

  int count = -1;
  EXPECT_FALSE(box.SaveContentToAdaptor(count));
  EXPECT_EQ(count, 1);
  // The first flagged parameter reached the adapter; the second was refused; the third never went.
  Bytes raw;
  ASSERT_TRUE(devices_.Stored(kK7, d3.flashIndex, &raw));
  EXPECT_EQ(Items(raw, 4), std::vector<uint32_t>{b3 ^ 0x30});
  EXPECT_EQ(devices_.Writes(kK7), 1u);
  EXPECT_EQ(devices_.RefusedWrites(kK7), 1u);
  EXPECT_EQ(devices_.Writes(kK3), 0u);
  ASSERT_TRUE(devices_.Stored(kK7, dName.flashIndex, &raw));
  EXPECT_EQ(raw, nameBefore);
  EXPECT_FALSE(box.GetCustomParam(board_options3)->IsAdaptorModified());
  EXPECT_TRUE(box.GetCustomParam(board_options)->IsAdaptorModified());
  EXPECT_TRUE(box.GetCustomParam(statinfo_user_sta_hfid)->IsAdaptorModified());
  EXPECT_EQ(box.GetNumParamsModified(), 2);
  EXPECT_EQ(monitor.Refused(), 0u) << (monitor.Problems().empty() ? "" : monitor.Problems().front());
  EXPECT_EQ(monitor.Overlaps(), overlapsOfTheAnnouncements)
      << (monitor.Problems().empty() ? "" : monitor.Problems().back());
}

}  // namespace
}  // namespace enginetest
