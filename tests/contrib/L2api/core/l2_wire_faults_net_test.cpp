// Faults over the wire, by message version, with several threads asking at once: the simulated adapter
// drops answers, sends error confirms, answers late (within the try, or after the requester gave up),
// with the previous or an unrelated message id, with a bad CRC, cut short, loses 30 % of its answers,
// or mixes all of these. Every request either gets its own answer or fails cleanly within the bound of
// its tries, never with the answer to another request.
#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "main.h"
#include "n2/l2_layer.h"
#include "n3/apfw_get_param.h"
#include "support/netns.h"
#include "support/simadapter/sim_adapter.h"

namespace {

using simadapter::Bytes;
using simadapter::Faults;
using simadapter::Mac;

const Mac kSta = {0x02, 0x5A, 0x00, 0x00, 0x00, 0x41};
const char* kStaText = "02:5a:00:00:00:41";
const char* kHostText = "02:00:00:00:ab:41";
const char* kPassword = "FAULTS-STATION-PASSWORD";
constexpr uint16_t kGetParam = 0xA05C;

constexpr int kThreads = 3;
constexpr int kRequestsPerThread = 6;
constexpr int kTryMs = 100;   // per try, where failures are expected (two tries for this type)
constexpr int kSlackMs = 3000;  // scheduling on a loaded machine; only a hang runs into it

enum class Expect { kAllAnswered, kNoneAnswered, kAny };

struct FaultCase {
  const char* name;
  Faults faults;
  Expect v1;
  Expect v2;
};

Faults Make(void (*set)(Faults&)) {
  Faults f;
  set(f);
  return f;
}

Faults Mix() {
  Faults f;
  f.mix = {
      Faults{},
      Make([](Faults& x) { x.drop = true; }),
      Make([](Faults& x) { x.error_confirm = true; }),
      Make([](Faults& x) { x.delay_ms = 30; }),
      Make([](Faults& x) { x.until_next_request = true; }),
      Make([](Faults& x) { x.id = Faults::ID_LATE; }),
      Make([](Faults& x) { x.id = Faults::ID_WRONG; }),
      Make([](Faults& x) { x.bad_crc = true; }),
      Make([](Faults& x) { x.short_frame = true; }),
      Make([](Faults& x) { x.loss_percent = 30; }),
  };
  return f;
}

const FaultCase kCases[] = {
    {"Clean", Faults{}, Expect::kAllAnswered, Expect::kAllAnswered},
    {"Drop", Make([](Faults& f) { f.drop = true; }), Expect::kNoneAnswered, Expect::kNoneAnswered},
    {"ErrorConfirm", Make([](Faults& f) { f.error_confirm = true; }), Expect::kNoneAnswered, Expect::kNoneAnswered},
    {"DelayWithinTheTry", Make([](Faults& f) { f.delay_ms = 30; }), Expect::kAllAnswered, Expect::kAllAnswered},
    // Every answer comes after its requester gave up, while a later request waits: the adapter holds
    // it until that request comes, so no delay of either side can bring it within the tries.
    {"DelayBeyondAllTries", Make([](Faults& f) { f.until_next_request = true; }), Expect::kNoneAnswered,
     Expect::kNoneAnswered},
    {"PreviousId", Make([](Faults& f) { f.id = Faults::ID_LATE; }), Expect::kNoneAnswered, Expect::kNoneAnswered},
    {"WrongId", Make([](Faults& f) { f.id = Faults::ID_WRONG; }), Expect::kNoneAnswered, Expect::kNoneAnswered},
    // Only a version-1 body carries a CRC.
    {"BadCrc", Make([](Faults& f) { f.bad_crc = true; }), Expect::kNoneAnswered, Expect::kAllAnswered},
    {"ShortFrame", Make([](Faults& f) { f.short_frame = true; }), Expect::kNoneAnswered, Expect::kNoneAnswered},
    {"Loss30Percent", Make([](Faults& f) { f.loss_percent = 30; }), Expect::kAny, Expect::kAny},
    {"MixOfAll", Mix(), Expect::kAny, Expect::kAny},
};

struct Param {
  const FaultCase* c;
  uint8_t mmv;
};

std::string Name(const ::testing::TestParamInfo<Param>& info) {
  return std::string(info.param.c->name) + "_V" + std::to_string(info.param.mmv);
}

std::vector<Param> AllParams() {
  std::vector<Param> out;
  for (const FaultCase& c : kCases)
    for (uint8_t mmv : {1, 2}) out.push_back({&c, mmv});
  return out;
}

class L2WireFaults : public ::testing::TestWithParam<Param> {
 protected:
  void SetUp() override {
    REQUIRE_PRIVATE_NETNS();
    pair_ = std::make_unique<testsupport::VethPair>("wfh0", "wfa0");
    testsupport::VethPair::SetMac("wfh0", kHostText);
    sim_ = std::make_unique<simadapter::SimAdapter>("wfa0");
    sim_->AddStation(kSta, kPassword);
    // The answer names the parameter asked for: values {id, ~id} of two bytes each.
    sim_->SetHandler(kGetParam, [](simadapter::Station&, const simadapter::Request& req, simadapter::Reply& reply) {
      if (req.payload.size() < 2) return false;
      const uint8_t lo = req.payload[0], hi = req.payload[1];
      reply.payload = {2, 2, 0, lo, hi, static_cast<uint8_t>(~lo), static_cast<uint8_t>(~hi)};
      return true;
    });
    std::string why;
    ASSERT_TRUE(sim_->Start(&why)) << why;
    ASSERT_NE(l2driver_ini(), nullptr);
    l2driver_set_mmv(GetParam().mmv);
    ASSERT_TRUE(l2driver_open_by_MAC(kHostText, kStaText, kPassword));
  }
  void TearDown() override {
    TL2Layer::SetTimeoutOverrideForTesting(-1);
    l2driver_close();
    l2driver_set_mmv(2);
    sim_.reset();
    pair_.reset();
  }

  std::unique_ptr<testsupport::VethPair> pair_;
  std::unique_ptr<simadapter::SimAdapter> sim_;
};

TEST_P(L2WireFaults, EveryRequestGetsItsOwnAnswerOrFailsCleanlyInTime) {
  const FaultCase& c = *GetParam().c;
  const Expect expect = GetParam().mmv == 1 ? c.v1 : c.v2;
  sim_->SetFaults(kGetParam, c.faults);
  // Where every request is to be answered the type's own time-outs apply (they never run out);
  // elsewhere short tries keep failures quick.
  const int try_ms = expect == Expect::kAllAnswered ? 10000 : kTryMs;
  if (expect != Expect::kAllAnswered) TL2Layer::SetTimeoutOverrideForTesting(kTryMs);
  const auto bound = std::chrono::milliseconds(2 * try_ms + kSlackMs);

  std::mutex mutex;
  std::vector<std::string> problems;
  std::atomic<int> answered{0}, failed{0};
  auto report = [&](const std::string& what) {
    std::lock_guard<std::mutex> lock(mutex);
    problems.push_back(what);
  };
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int k = 0; k < kRequestsPerThread; ++k) {
        const uint16_t id = static_cast<uint16_t>(0x100 * (t + 1) + k);
        tS_APFW_GET_PARAM_Result r{};
        std::chrono::steady_clock::duration took;
        {
          // Timed from when this request has the wire: waiting behind the other threads is not its own.
          std::lock_guard<std::recursive_mutex> exchange(TL2Layer::GetInstance()->ExchangeMutex());
          const auto start = std::chrono::steady_clock::now();
          Exec_APFW_GET_PARAM(id, &r);
          took = std::chrono::steady_clock::now() - start;
        }
        const std::string who = "request " + std::to_string(id);
        if (took > bound) report(who + " took " + std::to_string(took.count() / 1000000) + " ms");
        if (r.status == L2_RESULT_CNF) {
          ++answered;
          if (r.cnf.count != 2 || !r.cnf.values || r.cnf.values[0] != id || r.cnf.values[1] != (~id & 0xFFFFu))
            report(who + " got the answer to another request");
        } else if (r.status == L2_RESULT_NO_ANSWER || r.status == L2_RESULT_ERROR_CNF ||
                   r.status == L2_RESULT_UNEXPECTED) {
          ++failed;
          if (r.cnf.count != 0 || r.cnf.values) report(who + " failed with values");
        } else {
          report(who + " ended with status " + std::to_string(r.status));
        }
        Free_APFW_GET_PARAM_CNF(&r.cnf);
      }
    });
  }
  for (std::thread& th : threads) th.join();

  for (const std::string& p : problems) ADD_FAILURE() << p;
  const int total = kThreads * kRequestsPerThread;
  EXPECT_EQ(answered + failed, total);
  switch (expect) {
    case Expect::kAllAnswered:
      EXPECT_EQ(answered.load(), total);
      break;
    case Expect::kNoneAnswered:
      EXPECT_EQ(failed.load(), total);
      break;
    case Expect::kAny:
      EXPECT_GT(answered.load(), 0) << "with some answers lost, the others still get through";
      break;
  }
  EXPECT_EQ(sim_->CountSeen(kGetParam) >= static_cast<size_t>(total), true) << "every request reached the adapter";
}

INSTANTIATE_TEST_SUITE_P(Table, L2WireFaults, ::testing::ValuesIn(AllParams()), Name);

}  // namespace
