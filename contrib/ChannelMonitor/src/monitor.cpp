// The channel-monitor core's front.
#include "monitor.h"

#include <cstdio>

#include "error_handler.h"

namespace chmon {

namespace {

std::mutex g_instanceMutex;
Monitor* g_instance = nullptr;

// The handler that Cb_pktRecv feeds. The callback runs on the layer-2 queue thread; the monitor
// clears this under the same mutex before its handler goes, so a late callback finds nobody
// instead of a deleted handler.
std::mutex g_callbackMutex;
MeasHandler* g_callbackTarget = nullptr;

// Holds the owner's lock, if any, for one request.
class OptionalLock {
 public:
  explicit OptionalLock(std::shared_ptr<IRequestLock> lock) : m_lock(std::move(lock)) {
    if (m_lock) m_lock->lock();
  }
  ~OptionalLock() {
    if (m_lock) m_lock->unlock();
  }
  OptionalLock(const OptionalLock&) = delete;
  OptionalLock& operator=(const OptionalLock&) = delete;

 private:
  std::shared_ptr<IRequestLock> m_lock;
};

}  // namespace

bool ChannelMonitorCommand::exec(IChannelMonitorLink& link, const tS_APCHANNEL_MONITOR_REQ& request,
                                 tS_APCHANNEL_MONITOR_Result* result) {
  link.Exec(request, result);
  return true;
}

bool ChannelMonitorCommand::exec(IChannelMonitorLink& link, const tS_APCHANNEL_MONITOR_SNIFFER_REQ& request,
                                 tS_APCHANNEL_MONITOR_Result* result) {
  link.Exec(request, result);
  return true;
}

void Cb_pktRecv(const uint8_t* data, uint16_t length, const uint8_t* mac) {
  std::lock_guard<std::mutex> lock(g_callbackMutex);
  if (g_callbackTarget) g_callbackTarget->HandleReceive(data, length, mac);
}

Monitor* Monitor::GetInstance() {
  std::lock_guard<std::mutex> lock(g_instanceMutex);
  if (!g_instance) g_instance = new Monitor();
  return g_instance;
}

void Monitor::Destroy() {
  Monitor* monitor = nullptr;
  {
    std::lock_guard<std::mutex> lock(g_instanceMutex);
    monitor = g_instance;
    g_instance = nullptr;
  }
  delete monitor;
}

Monitor::~Monitor() {
  // Order: no new indications, no callback can reach the handler, then the handler's thread is
  // stopped and joined before the decoders and the queue go.
  if (m_link && m_subscribed) m_link->UnsubscribeIndications(&Cb_pktRecv);
  {
    std::lock_guard<std::mutex> lock(g_callbackMutex);
    if (g_callbackTarget == m_handler.get()) g_callbackTarget = nullptr;
  }
  m_handler.reset();
}

bool Monitor::Init(INotifier* notifier) { return Init(notifier, LayerTwoChannelMonitorLink()); }

bool Monitor::Init(INotifier* notifier, IChannelMonitorLink& link, size_t queueCapacity) {
  std::lock_guard<std::mutex> lock(m_mutex);
  if (!m_handler) {
    if (!notifier) std::fprintf(stderr, "Notify to null?\n");
    m_handler.reset(new MeasHandler(notifier, queueCapacity));
    m_link = &link;
    {
      std::lock_guard<std::mutex> callbackLock(g_callbackMutex);
      g_callbackTarget = m_handler.get();
    }
    m_initialised = true;
  }
  if (!m_subscribed) {
    m_subscribed = m_link->SubscribeIndications(&Cb_pktRecv);
    if (!m_subscribed)
      ErrorHandler::GetInstance()->error(
          "channel-monitor indications not subscribed (the layer-2 library is not started): no measurement will arrive");
  }
  return m_subscribed;
}

void Monitor::SetRequestLockImpl(std::shared_ptr<IRequestLock> lock) {
  std::lock_guard<std::mutex> guard(m_configMutex);
  m_requestLock = std::move(lock);
}

std::shared_ptr<IRequestLock> Monitor::RequestLock() const {
  std::lock_guard<std::mutex> guard(m_configMutex);
  return m_requestLock;
}

template <typename Request>
bool Monitor::Send(const Request& request, tS_APCHANNEL_MONITOR_Result* result) {
  // The owner's lock first, then the monitor's: an owner that already holds its lock when it
  // calls in takes them in the same order.
  OptionalLock owner(RequestLock());
  std::lock_guard<std::mutex> lock(m_mutex);
  IChannelMonitorLink& link = m_link ? *m_link : LayerTwoChannelMonitorLink();
  return ChannelMonitorCommand::exec(link, request, result);
}

bool Monitor::ChannelMonitorRequest(const tS_APCHANNEL_MONITOR_REQ& request, tS_APCHANNEL_MONITOR_Result* result) {
  return Send(request, result);
}

bool Monitor::ChannelMonitorRequest(const tS_APCHANNEL_MONITOR_SNIFFER_REQ& request,
                                    tS_APCHANNEL_MONITOR_Result* result) {
  return Send(request, result);
}

void Monitor::GetHPAVToneMask(std::vector<uint8_t>& mask) {
  // A constant of the format: no lock, so it never waits behind a request on the wire.
  if (m_initialised)
    mask = ProcessPensaMeas::HPAVToneMask();
  else
    mask.clear();
}

uint64_t Monitor::DroppedIndications() const { return m_handler ? m_handler->DroppedCount() : 0; }

}  // namespace chmon
