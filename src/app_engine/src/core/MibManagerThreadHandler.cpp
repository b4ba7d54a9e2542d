// The station database's refresh steps and refresh thread.
#include "core/MibManagerThreadHandler.h"

#include <chrono>
#include <utility>

#include "core/Sta.h"

namespace engine_app {

bool MibUpdater::Run(UPDATE_OP op) {
  if (!m_transactions) return false;
  return Run(op, m_transactions->GetAuthenticatedNode());
}

bool MibUpdater::Run(UPDATE_OP op, Sta* station) {
  // The pass belongs to the station it started with: once another one is authenticated, its steps
  // would record that one's answers as this station's. (Each query checks it again in the same hold
  // of the transactions mutex as its exchange.)
  if (!m_transactions || !station || m_transactions->GetAuthenticatedNode() != station) return false;
  bool linkDown = false;
  switch (op) {
    case UPDATE_VERSIONS: station->UpdateSTAVersioning(); break;
    case UPDATE_NETWORK_INFO: station->UpdateNetworkInfo(); break;
    case UPDATE_NETWORK_STATS: station->UpdateNetworkStats(linkDown); break;
    case UPDATE_DEBUG_STATUS: station->UpdateDebugStatus(); break;
    case UPDATE_PROD_TEST: station->UpdateProdTest(); break;
    case UPDATE_NEW_STATIONS: station->UpdateGetNewSta(); break;
  }
  if (linkDown) return false;
  return m_transactions->GetAuthenticatedNode() == station && station->GetAliveStatus();
}

void MibUpdater::RunAll(void (*between)()) {
  if (!m_transactions) return;
  Sta* station = m_transactions->GetAuthenticatedNode();
  for (int op = 0; op < kStepCount; ++op) {
    if (!Run(static_cast<UPDATE_OP>(op), station)) return;
    if (between && op + 1 < kStepCount) between();
  }
}

MibManagerThreadHandler::MibManagerThreadHandler(IMibToTransactionsManagerAdapter* transactions, Sleeper sleeper)
    : m_transactions(transactions), m_sleeper(std::move(sleeper)) {}

MibManagerThreadHandler::~MibManagerThreadHandler() {
  {
    std::lock_guard<std::mutex> g(m_lock);
    m_stop = true;
  }
  m_cv.notify_all();
  if (m_thread.joinable()) m_thread.join();
}

void MibManagerThreadHandler::Start() {
  if (m_thread.joinable()) return;
  m_updater.reset(new MibUpdater(m_transactions));
  m_thread = std::thread(&MibManagerThreadHandler::ThreadMain, this);
}

void MibManagerThreadHandler::Refresh() {
  // The post-login refresh may come before the thread was started: it needs no updater of the thread.
  MibUpdater updater(m_transactions);
  updater.RunAll();
}

void MibManagerThreadHandler::Wait(int ms) {
  if (m_sleeper) {
    m_sleeper(ms);
    return;
  }
  std::unique_lock<std::mutex> lk(m_lock);
  m_cv.wait_for(lk, std::chrono::milliseconds(ms), [this] { return m_stop; });
}

void MibManagerThreadHandler::ThreadMain() {
  for (;;) {
    {
      std::lock_guard<std::mutex> g(m_lock);
      if (m_stop) return;
    }
    // No wait before the first pass.
    if (!m_muted) {
      m_updater->RunAll();
      ++m_passes;
    }
    Wait(kPeriodMs);
  }
}

}  // namespace engine_app
