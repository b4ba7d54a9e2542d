// viewApp_Engine: the engine-notification sink.
#include "viewApp_Engine.h"

#include "Log.h"
#include "Logger.h"

viewApp_Engine::viewApp_Engine(chmon::INotifier* receiver, char* interfaceName, bool forceProtocol)
    : m_logger(Logger::GetInstance()), m_engine(nullptr), m_receiver(receiver) {
  engine_app::Engine* engine = engine_app::Engine::GetInstance(interfaceName);
  // Forcing pins every session to the first (encrypted) message version; the program never does.
  if (forceProtocol) engine->ForceL2ConfigProtocolVersion(engine_app::L2_CONFIG_PROTOCOL_V1);
  engine->ConfigureWaitTimeBeforeMarkANodeAsDisconnected(kDisconnectWaitSeconds);
  m_engine = engine;
  engine->Register(this);
}

viewApp_Engine::~viewApp_Engine() {
  m_receiver = nullptr;
  DestroyTVKEngine();
  // Also when this sink never had an engine of its own to destroy.
  engine_app::Engine::Destroy();
}

void viewApp_Engine::StopDeliveries() {
  engine_app::Engine* engine = m_engine.load();
  if (!engine || m_unregistered.exchange(true)) return;
  // Waits for deliveries to this sink under way on other threads (not for the one it is called from).
  engine->Unregister(this);
}

void viewApp_Engine::DestroyTVKEngine() {
  StopDeliveries();
  engine_app::Engine* engine = m_engine.exchange(nullptr);
  if (!engine) return;
  // At the program's shutdown, on the GUI thread: no call of the GUI is in flight any more.
  engine_app::Engine::Destroy();
}

void viewApp_Engine::OnNetworkDiscovered(const engine_app::tS_DiscoveredNetwork& network) {
  m_logger->OnNetworkDiscovered(network);
  Log::NotifyNewEvents();
}

void viewApp_Engine::OnStationConnected(const engine_app::tS_DiscoveredSTA& station) {
  m_logger->OnStationConnected(station);
  Log::NotifyNewEvents();
}

void viewApp_Engine::OnStationDisconnected(const engine_app::tS_DiscoveredSTA& station) {
  m_logger->OnStationDisconnected(station);
  Log::NotifyNewEvents();
}

void viewApp_Engine::LinkDown(std::string) {}

void viewApp_Engine::OnStationDiscoveredIfaceChanged(const engine_app::tS_DiscoveredSTA&) {}

void viewApp_Engine::ChannelMeasureRecv(const chmon::tS_MeasData& meas) {
  if (chmon::INotifier* receiver = m_receiver.load()) receiver->ChannelMeasureRecv(meas);
}

void viewApp_Engine::RecordsLost(const chmon::tS_MeasData& name, uint64_t count) {
  if (chmon::INotifier* receiver = m_receiver.load()) receiver->RecordsLost(name, count);
}

void viewApp_Engine::OnErrorFatal(const char* file, long line, const char* message) {
  if (chmon::INotifier* receiver = m_receiver.load()) receiver->OnErrorFatal(file, line, message);
  // Nothing more reaches the application; the engine itself stays until the program's shutdown
  // destroys it, because the GUI thread may be inside an exchange right now.
  StopDeliveries();
}
