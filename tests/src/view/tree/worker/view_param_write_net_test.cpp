// The parameter-write worker against a simulated adapter through the running engine (and so under
// ThreadSanitizer too): parameter 68, the adapter name, written on the worker thread with result 0
// before any login, 1 for a value of its 64 items, 2 for a value of another length; a refused thread
// start gives 2 and writes nothing.
#include <string>

#include "ParamWriteWorker.h"
#include "src/app_engine/src/interface/engine_net_fixture.h"

namespace enginetest {
namespace {

using namespace std::chrono_literals;

const Mac kK7 = {0x02, 0x16, 0x0B, 0, 0, 0x07};
constexpr uint32_t kK7Rev = 12538;
const char kPassword[] = "param-write-device-pw";

class ViewParamWriteNet : public EngineNetBase {
 protected:
  int Write(ParamWriteWorker& worker, const std::string& value) {
    if (!worker.Start(statinfo_user_sta_hfid, value)) return -1;
    // The waiting side of the GUI: the flag only, then the result.
    const auto limit = std::chrono::steady_clock::now() + 20s;
    while (!worker.Done() && std::chrono::steady_clock::now() < limit) std::this_thread::sleep_for(5ms);
    EXPECT_TRUE(worker.Done());
    return worker.Result();
  }
};

TEST_F(ViewParamWriteNet, Parameter68ResultsZeroOneAndTwo) {
  static_assert(statinfo_user_sta_hfid == 68, "the adapter name is parameter 68");
  MakeSegments("vpw", {{{kK7, "Kitchen", kPassword, simadapter::kChipWordK7, kK7Rev, 0, 1}}});
  StartEngine(nullptr);
  ASSERT_TRUE(sink_.WaitFor("connected", kK7, 10s));
  const uint16_t index = txntest::DescriptorOf(PARAM_CHANNEL_K7, statinfo_user_sta_hfid, kK7Rev).flashIndex;

  ParamWriteWorker worker;
  const std::string name = std::string("Kitchen east") + std::string(52, '\0');
  EXPECT_EQ(Write(worker, name), 0);  // nobody logged in
  EXPECT_EQ(devices_.Writes(kK7), 0u);

  uint8_t mac[6];
  ToArray(kK7, mac);
  ASSERT_EQ(engine_->AuthenticateStation(mac, kPassword), 1);
  EXPECT_EQ(Write(worker, name), 1);
  simadapter::Bytes stored;
  ASSERT_TRUE(devices_.Stored(kK7, index, &stored));
  EXPECT_EQ(std::string(stored.begin(), stored.end()), name);

  EXPECT_EQ(Write(worker, "too short"), 2);  // not the parameter's 64 items
  EXPECT_EQ(devices_.Writes(kK7), 1u);

  ParamWriteWorker::FailNextThreadStartForTesting();
  EXPECT_EQ(Write(worker, name), -1);
  EXPECT_EQ(devices_.Writes(kK7), 1u);
}

}  // namespace
}  // namespace enginetest
