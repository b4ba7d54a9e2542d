// The front of the channel-monitor core: receives channel-monitor indications through the layer-2
// library's rich subscription, hands them to the measurement handler, and sends measurement
// registrations to adapters.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "meas_handler.h"
#include "n3/apchannel_monitor.h"
#include "notifier.h"

namespace chmon {

// What the monitor needs of the layer-2 library; the default is the library itself, tests give
// fakes.
class IChannelMonitorLink {
 public:
  virtual ~IChannelMonitorLink() = default;
  // False when the subscription could not be made (the library is not started).
  virtual bool SubscribeIndications(tL2RichIndicationCallback callback) = 0;
  virtual void UnsubscribeIndications(tL2RichIndicationCallback callback) = 0;
  virtual void Exec(const tS_APCHANNEL_MONITOR_REQ& request, tS_APCHANNEL_MONITOR_Result* result) = 0;
  virtual void Exec(const tS_APCHANNEL_MONITOR_SNIFFER_REQ& request, tS_APCHANNEL_MONITOR_Result* result) = 0;
};

// The layer-2 library: Suscribe_Rich_APCHANNEL_MONITOR_IND, Exec_APCHANNEL_MONITOR and kin.
IChannelMonitorLink& LayerTwoChannelMonitorLink();

// Sends one channel-monitor request; stateless.
class ChannelMonitorCommand {
 public:
  static bool exec(IChannelMonitorLink& link, const tS_APCHANNEL_MONITOR_REQ& request,
                   tS_APCHANNEL_MONITOR_Result* result);
  static bool exec(IChannelMonitorLink& link, const tS_APCHANNEL_MONITOR_SNIFFER_REQ& request,
                   tS_APCHANNEL_MONITOR_Result* result);
};

// The subscribed indication callback: passes the body, its length and the source MAC address to
// the live handler (none once the monitor is gone).
void Cb_pktRecv(const uint8_t* data, uint16_t length, const uint8_t* mac);

// A lock that the monitor's owner hands it, held around every request.
class IRequestLock {
 public:
  virtual ~IRequestLock() = default;
  virtual void lock() = 0;
  virtual void unlock() = 0;
};

class Monitor {
 public:
  static Monitor* GetInstance();
  // Unsubscribes, stops and joins the handler thread, then deletes the monitor.
  static void Destroy();

  // Creates the measurement handler for `notifier` and subscribes to the indications. A null
  // notifier is reported ("Notify to null?" on stderr, an assertion record in the log) and the core
  // still runs. The first call creates the handler; a later one only subscribes again when the
  // subscription failed before. False when the monitor is not subscribed: no measurement would ever
  // arrive, and the log says so.
  bool Init(INotifier* notifier);
  bool Init(INotifier* notifier, IChannelMonitorLink& link,
            size_t queueCapacity = MeasHandler::kDefaultQueueCapacity);

  // Every request holds this lock of the owner's (the transactions manager's), so that it never
  // interleaves with another exchange or a session switch on the wire. Set it before requests are
  // made; the lock must outlive the monitor or be cleared first.
  template <typename Lockable>
  void SetRequestLock(Lockable& lockable) {
    SetRequestLockImpl(std::make_shared<LockRef<Lockable>>(lockable));
  }
  void ClearRequestLock() { SetRequestLockImpl(nullptr); }

  // Sends a registration or unregistration with the owner's lock and the monitor's mutex held;
  // the adapter's answer is left in `result`. Returns true in every case.
  bool ChannelMonitorRequest(const tS_APCHANNEL_MONITOR_REQ& request, tS_APCHANNEL_MONITOR_Result* result);
  bool ChannelMonitorRequest(const tS_APCHANNEL_MONITOR_SNIFFER_REQ& request,
                             tS_APCHANNEL_MONITOR_Result* result);

  // Replaces `mask` with the Pensa decoder's expanded HomePlug AV tone mask (1216 entries, 1 for a
  // masked carrier); empty before Init. A constant: it never waits for a request in progress.
  void GetHPAVToneMask(std::vector<uint8_t>& mask);

  // Indications dropped because the handler's queue was full.
  uint64_t DroppedIndications() const;
  MeasHandler* Handler() { return m_handler.get(); }

 private:
  template <typename Lockable>
  class LockRef : public IRequestLock {
   public:
    explicit LockRef(Lockable& l) : m_lockable(l) {}
    void lock() override { m_lockable.lock(); }
    void unlock() override { m_lockable.unlock(); }

   private:
    Lockable& m_lockable;
  };

  Monitor() = default;
  ~Monitor();
  void SetRequestLockImpl(std::shared_ptr<IRequestLock> lock);
  std::shared_ptr<IRequestLock> RequestLock() const;
  template <typename Request>
  bool Send(const Request& request, tS_APCHANNEL_MONITOR_Result* result);

  std::mutex m_mutex;  // serialises the monitor's requests
  mutable std::mutex m_configMutex;
  std::shared_ptr<IRequestLock> m_requestLock;
  IChannelMonitorLink* m_link = nullptr;
  std::unique_ptr<MeasHandler> m_handler;
  bool m_subscribed = false;            // under m_mutex
  std::atomic<bool> m_initialised{false};  // the handler exists (read without the mutex)
};

}  // namespace chmon
