// The image dumpers over the running engine and the engine bridge against simulated adapters: a K3
// adapter of revision 32596 and a K7 adapter of revision 9045 give the images their stored values
// make, passing the header check, with every read on the authenticated station; an adapter whose
// firmware holds a 1-byte parameter as 2-byte items aborts the dump.
#include <string>
#include <vector>

#include "CEngineWrapper.h"
#include "EngineDumpBridge.h"
#include "ParamConfigDumper.h"
#include "ParamFlash.h"
#include "src/app_engine/src/interface/engine_net_fixture.h"
#include "support/simadapter/sim_wire_monitor.h"
#include "t_param.h"

namespace enginetest {
namespace {

using namespace std::chrono_literals;

// Each MAC names one simulated adapter, and the read check in Authenticate tells stations apart by
// comparing against one of these, so the two must differ.
const Mac kK3 = {0x02, 0x16, 0x0D, 0, 0, 0x13};
const Mac kK7 = {0x02, 0x16, 0x0D, 0, 0, 0x17};
const char kK3Password[] = "dumper-k3-device-pw";
const char kK7Password[] = "dumper-k7-device-pw";
// The revision picks the descriptor table that both FromStored and the dumper walk: the K3 table
// gives 2995 data bytes and the K7 table 2748, as the first test checks.
constexpr uint32_t kK3Rev = 32596, kK7Rev = 9045;

// Start must run before Authenticate, because Authenticate installs its monitor on the segment
// that Start creates.
class ViewParamDumperNet : public EngineNetBase {
 protected:
  // Both adapters on one segment; `k3Layout` replaces the K3 adapter's own layout when given.
  void Start(const std::vector<simadapter::FlashSlot>* k3Layout = nullptr) {
    MakeSegments("vpd", {{{kK3, "Cellar", kK3Password, simadapter::kChipWordK3, kK3Rev, 1},
                          {kK7, "Attic", kK7Password, simadapter::kChipWordK7, kK7Rev, 1}}});
    // The profile is added before StartEngine, so it is in place when the engine starts talking to
    // the adapters.
    if (k3Layout) {
      simadapter::DeviceProfile k3;
      k3.chip_word = simadapter::kChipWordK3;
      k3.revision = kK3Rev;
      k3.layout = *k3Layout;
      devices_.AddDevice(*segments_[0]->sim, kK3, kK3Password, k3);
    }
    StartEngine(nullptr);
    // A failed ASSERT here returns only from Start, not from the calling test.
    ASSERT_TRUE(sink_.WaitUntil(
        [](const std::vector<RecordingSink::Event>& ev) {
          return RecordingSink::Count(ev, "connected", kK3) > 0 && RecordingSink::Count(ev, "connected", kK7) > 0;
        },
        10s));
  }

  // Authenticates the station and guards every parameter read to reach it alone.
  void Authenticate(const Mac& mac, const char* password) {
    // A fresh monitor is made on each call, so authenticating K7 after K3 swaps the K3 check for a
    // K7 one, and the final Refused count covers only the reads made after that swap.
    monitor_ = std::make_unique<simadapter::SimWireMonitor>(1);
    // An empty string passes the request, and any other string refuses it and is recorded. Only
    // kGetParam requests are checked, so discovery and authentication traffic may reach any
    // station.
    monitor_->SetCheck([mac](const simadapter::Station& st, const simadapter::Request& req) -> std::string {
      if (req.type != simadapter::SimFlashDevices::kGetParam) return "";
      return st.mac == mac ? "" : "a parameter read reached another station";
    });
    devices_.Install(*segments_[0]->sim, monitor_.get());
    // The engine takes the MAC as a raw 6-byte array.
    uint8_t m[6];
    ToArray(mac, m);
    ASSERT_EQ(engine_->AuthenticateStation(m, password), engine_app::Engine::kAuthAuthenticated);
  }

  // The image the adapter's stored values make: fill, every value of the table at its offset
  // (big-endian for K3, as stored for K7, plconfig_prev_state 0), and the data length.
  std::vector<uint8_t> FromStored(const Mac& mac, t_param_channel channel, uint32_t revision, uint32_t* length) {
    std::vector<uint8_t> img(4096, 0xFF);
    // The four trailing zeros of a K3 image match what the first test checks in the dumped buffer.
    if (channel == PARAM_CHANNEL_K3) std::fill(img.begin() + 4092, img.end(), 0);
    *length = 0;
    for (t_param p : ParamDescriptorLibGetParamOrderedByFlashIndex(channel, revision)) {
      const t_ParamDescriptorAttributes d = txntest::DescriptorOf(channel, p, revision);
      Bytes raw;
      // If this read fails, the test is marked failed, but the loop goes on with an empty raw, so
      // that parameter keeps the fill.
      EXPECT_TRUE(devices_.Stored(mac, d.flashIndex, &raw));
      const unsigned size = d.elementSize;
      for (size_t i = 0; i < raw.size(); ++i) {
        const size_t item = i / size, b = i % size;
        // The prev-state value is written as zeros whatever the adapter holds. The first test
        // checks that the stored value is non-zero, so this difference is visible.
        const uint8_t v = p == plconfig_prev_state ? 0 : raw[i];
        // at() throws if the table places a byte outside the 4096-byte image.
        img.at(d.offset + item * size + (channel == PARAM_CHANNEL_K3 ? size - 1 - b : b)) = v;
      }
      *length += d.elementCount * size;
    }
    return img;
  }

  // The monitor stays owned here while it is installed on the segment.
  std::unique_ptr<simadapter::SimWireMonitor> monitor_;
};

TEST_F(ViewParamDumperNet, K3AndK7DumpsGiveTheImagesOfTheStoredValues) {
  Start();
  CEngineWrapper engine(nullptr);
  EngineDumpBridge bridge(engine);

  Authenticate(kK3, kK3Password);
  // The 0xAB fill differs from both the 0xFF and the zero fill of the expected image, so any byte
  // the dumper leaves unwritten shows up as a mismatch.
  std::vector<uint8_t> buffer(4096, 0xAB);
  unsigned int length = 0;
  ASSERT_TRUE(dumpParamsFromAdaptor(&bridge, buffer.data(), length));
  EXPECT_EQ(length, 4096u);
  uint32_t dataLength = 0;
  std::vector<uint8_t> expected = FromStored(kK3, PARAM_CHANNEL_K3, kK3Rev, &dataLength);
  EXPECT_EQ(dataLength, 2995u);
  // The header is built with the same helper, over the data length and revision, so the whole
  // 4096-byte buffer can be compared at once.
  dumper_utils::buildImgDataHeader(expected.data(), dataLength, kK3Rev);
  EXPECT_EQ(buffer, expected);
  // Every byte after the data, up to the four trailing zeros, keeps the 0xFF fill.
  for (size_t i = 3011; i < 4092; ++i) ASSERT_EQ(buffer[i], 0xFF) << i;
  EXPECT_EQ(std::vector<uint8_t>(buffer.begin() + 4092, buffer.end()), std::vector<uint8_t>(4, 0));
  // Parsing the dump back checks its header and revision independently of the byte comparison
  // above.
  ParamFlash k3(FLASH_TYPE_K3_PARAMCONFIG, buffer.data(), length);
  EXPECT_TRUE(k3.integrityCheck());
  EXPECT_EQ(k3.getSvnRev(), kK3Rev);
  // The adapter holds a non-zero prev-state while the image reads back 0, which shows that the
  // dumper clears it.
  Bytes prev;
  ASSERT_TRUE(devices_.Stored(kK3, txntest::DescriptorOf(PARAM_CHANNEL_K3, plconfig_prev_state, kK3Rev).flashIndex, &prev));
  EXPECT_NE(prev, Bytes{0});
  EXPECT_EQ(k3.readParameterValue(plconfig_prev_state), std::vector<uint32_t>{0});

  Authenticate(kK7, kK7Password);
  std::vector<uint8_t> k7buf(4096, 0xAB);
  // The same length variable is reused. For K7 it becomes 2780: the 32 header bytes plus 2748 data
  // bytes, which is shorter than the buffer.
  ASSERT_TRUE(dumpParamsFromAdaptor(&bridge, k7buf.data(), length));
  EXPECT_EQ(length, 2780u);
  const std::vector<uint8_t> k7expected = FromStored(kK7, PARAM_CHANNEL_K7, kK7Rev, &dataLength);
  EXPECT_EQ(dataLength, 2748u);
  // Only the data part is compared here, because FromStored builds no header for K7.
  EXPECT_TRUE(std::equal(k7buf.begin() + 32, k7buf.begin() + 2780, k7expected.begin() + 32));
  const std::vector<uint8_t> header(k7buf.begin(), k7buf.begin() + 32);
  EXPECT_EQ(header[0], 1);
  // Only these header bytes are pinned to zero; bytes 4–7, 12–17 and 28–31 are left to the parse
  // checks below.
  for (size_t i : {1, 2, 3, 8, 9, 10, 11, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27}) EXPECT_EQ(header[i], 0) << i;
  ParamFlash k7(FLASH_TYPE_K7_PARAMCONFIG, k7buf.data(), length);
  EXPECT_TRUE(k7.integrityCheck());
  EXPECT_EQ(k7.getSvnRev(), kK7Rev);
  EXPECT_EQ(k7.readParameterValue(plconfig_prev_state), std::vector<uint32_t>{0});

  // On failure, the first recorded problem is printed.
  EXPECT_EQ(monitor_->Refused(), 0u) << (monitor_->Problems().empty() ? "" : monitor_->Problems().front());
}

TEST_F(ViewParamDumperNet, TwoByteItemsWhereTheTableSaysOneAbort) {
  // The slot of the prev-state parameter is given 2-byte items, while the K3 table says 1.
  std::vector<simadapter::FlashSlot> layout = txntest::LayoutOf(PARAM_CHANNEL_K3, kK3Rev);
  const uint16_t index = txntest::DescriptorOf(PARAM_CHANNEL_K3, plconfig_prev_state, kK3Rev).flashIndex;
  for (simadapter::FlashSlot& s : layout)
    if (s.index == index) s.item_size = 2;
  Start(&layout);
  CEngineWrapper engine(nullptr);
  EngineDumpBridge bridge(engine);
  Authenticate(kK3, kK3Password);
  std::vector<uint8_t> buffer(4096, 0xAB);
  // A value of 9 serves as a sentinel: an aborted dump must leave the length untouched.
  unsigned int length = 9;
  EXPECT_FALSE(dumpParamsFromAdaptor(&bridge, buffer.data(), length));
  EXPECT_EQ(length, 9u);
  // The buffer is also untouched, so the abort happens before anything is copied out.
  EXPECT_EQ(buffer, std::vector<uint8_t>(4096, 0xAB));
}

TEST_F(ViewParamDumperNet, TR069DumpOfAK4Entity) {
  const Mac kEntity = {0x02, 0x16, 0x0D, 0, 0, 0x14};
  const char kEntityPassword[] = "dumper-k4-entity-pw";
  constexpr uint32_t kK4Rev = 33994;
  // The segment holds only the K3 adapter; the entity is added to it by hand below.
  MakeSegments("vpt", {{{kK3, "Cellar", kK3Password, simadapter::kChipWordK3, kK3Rev, 1}}});
  // The TR-069 entity keeps the family-1 parameters of its revision.
  simadapter::DeviceProfile k4;
  k4.chip_word = simadapter::kChipWordTR069Entity;
  k4.revision = kK4Rev;
  k4.layout = txntest::LayoutOf(PARAM_CHANNEL_K4_TR069, kK4Rev);
  devices_.AddDevice(*segments_[0]->sim, kEntity, kEntityPassword, k4);
  // The discovery responder answers for the entity, so the engine finds it and sends the
  // "connected" event waited for below.
  simadapter::DiscoveryResponder::RespondingStation r;
  r.mac = kEntity;
  r.hfid = "entity";
  r.interface = 1;
  segments_[0]->discovery->AddStation(r);
  StartEngine(nullptr);
  ASSERT_TRUE(sink_.WaitFor("connected", kEntity, 10s));
  Authenticate(kEntity, kEntityPassword);
  CEngineWrapper engine(nullptr);
  EngineDumpBridge bridge(engine);
  TR69ParamConfigDumper dumper(&bridge);
  // Exec runs both block dumps to completion before the images are taken.
  ASSERT_EQ(dumper.Exec(), TR69ParamConfigDumper::DONE);
  std::vector<uint8_t> a(4096), b(4096);
  dumper.getImageData(a.data(), TR69ParamConfigDumper::IMG_A);
  dumper.getImageData(b.data(), TR69ParamConfigDumper::IMG_B);
  // 174 at offset 4092 lands at byte 16 of image B, its items as the entity holds them.
  const t_ParamDescriptorAttributes d =
      txntest::DescriptorOf(PARAM_CHANNEL_K4_TR069, manufacturer_connection_request_username, kK4Rev);
  EXPECT_EQ(d.offset, 4092u);
  Bytes raw;
  ASSERT_TRUE(devices_.Stored(kEntity, d.flashIndex, &raw));
  // Image B holds the entity's bytes in stored order, unlike the reversed items of a K3 image.
  EXPECT_EQ(Bytes(b.begin() + 16, b.begin() + 16 + raw.size()), raw);
  // Both images pass the header check and read back every value of their block.
  ParamFlash imageA(FLASH_TYPE_K4_PARAMCONFIG_A, a.data(), 4096);
  ParamFlash imageB(FLASH_TYPE_K4_PARAMCONFIG_B, b.data(), 4096);
  EXPECT_TRUE(imageA.integrityCheck());
  EXPECT_TRUE(imageB.integrityCheck());
  for (t_param p : ParamDescriptorLibGetParamOrderedByFlashIndex(PARAM_CHANNEL_K4_TR069, kK4Rev)) {
    const t_ParamDescriptorAttributes pd = txntest::DescriptorOf(PARAM_CHANNEL_K4_TR069, p, kK4Rev);
    ASSERT_TRUE(devices_.Stored(kEntity, pd.flashIndex, &raw));
    // The offset decides the image: parameters below 4092 are read from A, and the rest from B.
    const std::vector<uint32_t> items = (pd.offset < 4092 ? imageA : imageB).readParameterValue(p);
    ASSERT_EQ(items.size(), pd.elementCount) << p;
    const unsigned size = pd.elementSize;
    for (unsigned i = 0; i < pd.elementCount; ++i) {
      uint32_t v = 0;
      // The items are rebuilt little-endian: with size 2, raw {0x34,0x12} gives 0x1234.
      for (unsigned k = 0; k < size; ++k) v |= uint32_t(raw[i * size + k]) << (8 * k);
      ASSERT_EQ(items[i], p == plconfig_prev_state ? 0u : v) << p << " item " << i;
    }
  }
  // A zero count means every parameter read after the authentication reached the entity.
  EXPECT_EQ(monitor_->Refused(), 0u) << (monitor_->Problems().empty() ? "" : monitor_->Problems().front());
}

}  // namespace
}  // namespace enginetest
