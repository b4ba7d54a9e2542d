// viewMeasuresManager: the K3 path's registrations and the routing of received K3 records.
#include "viewMeasuresManager.h"

#include <wx/weakref.h>

#include "CHMCapInProgress.h"
#include "interface/Engine.h"
#include "interface/StaActions.h"
#include "utils/utils.h"
#include "wxPlotCtrlFrame.h"

namespace {

// Created on the first GetInstance; after Destroy the next call makes a fresh, empty manager.
viewMeasuresManager* s_instance = nullptr;
// When set, this factory replaces the program's real plot and progress windows.
std::shared_ptr<viewMeasuresManager::IWindowFactory> s_factory;
// When set, this reader replaces the engine lookup in ReadAuthMac.
viewMeasuresManager::AuthMacReader s_macReader;

class ProgressWindow : public IK3ProgressWindow {
 public:
  ProgressWindow() : frame_(new CHMCapInProgress(nullptr, wxID_ANY)) {}
  // After "delete this" the holder must not be touched again. The private destructor allows
  // deletion only through here. The weak reference is null if the frame was already destroyed
  // elsewhere, so the frame is then skipped.
  void HideAndDestroy() override {
    // The frame deletes itself (deferred); this holder goes at once.
    if (frame_) {
      frame_->Show(false);
      frame_->Destroy();
    }
    delete this;
  }

 private:
  ~ProgressWindow() override = default;
  wxWeakRef<CHMCapInProgress> frame_;
};

class ProgramWindows : public viewMeasuresManager::IWindowFactory {
 public:
  IK3PlotWindow* CreatePlotWindow(const viewMeasuresManager::tS_MeasRegistered& reg,
                                  const std::string& targetMac) override {
    return new wxPlotCtrlFrame(reg, targetMac);
  }
  IK3ProgressWindow* CreateProgressWindow() override { return new ProgressWindow(); }
};

// A single program factory is built on first use and serves whenever no factory was set.
viewMeasuresManager::IWindowFactory& Factory() {
  static ProgramWindows program;
  return s_factory ? *s_factory : program;
}

// The engine's handle on the authenticated station. The engine is not started from here: without a
// running engine no adapter is authenticated.
int ReadEngineAuthMac(uint8_t (&mac)[6]) {
  engine_app::Engine* engine = engine_app::Engine::Current();
  if (!engine) return 0;
  engine_app::StaActions* actions = engine->GetAuthStationHandler();
  // This passes on GetMacAddress's result unchanged; ReadAuthMac treats only 1 as success.
  return actions ? actions->GetMacAddress(mac) : 0;
}

// Registrations match on this number, not on the text, so two MAC texts that convert to the same
// value count as one station.
uint64_t KeyOf(const wxString& mac) { return static_cast<uint64_t>(utils::ToLongLong(mac)); }

}  // namespace

viewMeasuresManager* viewMeasuresManager::GetInstance() {
  if (!s_instance) s_instance = new viewMeasuresManager();
  return s_instance;
}

void viewMeasuresManager::Destroy() {
  delete s_instance;
  s_instance = nullptr;
}

void viewMeasuresManager::SetWindowFactory(std::shared_ptr<IWindowFactory> factory) { s_factory = std::move(factory); }

void viewMeasuresManager::SetAuthMacReader(AuthMacReader reader) { s_macReader = std::move(reader); }

viewMeasuresManager::viewMeasuresManager() = default;

viewMeasuresManager::~viewMeasuresManager() {
  // The windows go as in Reset; at shutdown there is no MAC worth reading.
  for (tS_MeasRegistered& r : registrations_) DestroyWindows(r);
}

// Any result other than 1 is a failure and leaves text untouched.
bool viewMeasuresManager::ReadAuthMac(std::string& text) {
  uint8_t mac[6] = {0};
  const int result = s_macReader ? s_macReader(mac) : ReadEngineAuthMac(mac);
  if (result != 1) return false;
  utils::ConvertMACAddress(mac, text);
  return true;
}

// This is a linear search on the key, type and band triple; it returns the index or -1.
long viewMeasuresManager::Find(const wxString& remoteMac, int32_t type, int32_t band) const {
  const uint64_t key = KeyOf(remoteMac);
  for (size_t i = 0; i < registrations_.size(); ++i) {
    const tS_MeasRegistered& r = registrations_[i];
    if (r.remoteMacKey == key && r.type == type && r.band == band) return static_cast<long>(i);
  }
  return -1;
}

void viewMeasuresManager::Register(tS_MeasRegistered& reg) {
  // A second registration of the same station, type and band is ignored.
  if (Find(reg.remoteMac, reg.type, reg.band) >= 0) return;
  addMeasure(reg);
}

// Without an authenticated adapter nothing is created or stored. The caller's reg receives the
// window pointers and key too, and the vector keeps its own copy.
void viewMeasuresManager::addMeasure(tS_MeasRegistered& reg) {
  std::string text;
  if (!ReadAuthMac(text)) return;
  authMacText_ = text;
  if (authMacText_.empty()) return;
  reg.plotFrame = Factory().CreatePlotWindow(reg, authMacText_);
  reg.progressFrame = Factory().CreateProgressWindow();
  reg.remoteMacKey = KeyOf(reg.remoteMac);
  registrations_.push_back(reg);
}

// The pointers are cleared so a second call on the same registration does nothing.
void viewMeasuresManager::DestroyWindows(tS_MeasRegistered& reg) {
  if (reg.plotFrame) reg.plotFrame->HideAndDestroy();
  if (reg.progressFrame) reg.progressFrame->HideAndDestroy();
  reg.plotFrame = nullptr;
  reg.progressFrame = nullptr;
}

// Matching uses reg's MAC, type and band only; the window pointers it carries play no part.
void viewMeasuresManager::UnRegister(const tS_MeasRegistered& reg) {
  const long at = Find(reg.remoteMac, reg.type, reg.band);
  if (at < 0) return;
  DestroyWindows(registrations_[static_cast<size_t>(at)]);
  registrations_.erase(registrations_.begin() + at);
}

void viewMeasuresManager::Reset() {
  for (tS_MeasRegistered& r : registrations_) DestroyWindows(r);
  // Swapping with an empty vector also releases the old capacity.
  std::vector<tS_MeasRegistered>().swap(registrations_);
  ++resets_;
  // With no adapter authenticated the text is cleared: every registration reads the MAC again anyway.
  std::string text;
  // An authenticated adapter keeps its text; otherwise the text is cleared.
  authMacText_ = ReadAuthMac(text) ? text : std::string();
}

// A record with no registration is dropped. A hidden plot window is shown again when a matching
// record arrives.
IK3PlotWindow* viewMeasuresManager::ShownPlotOf(const chmon::tS_MeasData& rec) {
  const long at = Find(utils::towxString(rec.MC), rec.type, rec.band);
  if (at < 0) return nullptr;
  IK3PlotWindow* plot = registrations_[static_cast<size_t>(at)].plotFrame;
  if (plot && !plot->IsPlotShown()) plot->ShowPlot(true);
  return plot;
}

void viewMeasuresManager::OnMeasDataRecv(const chmon::tS_MeasData& rec) {
  if (IK3PlotWindow* plot = ShownPlotOf(rec)) plot->SetMeas(rec);
}

void viewMeasuresManager::NoteNotTaken(const chmon::tS_MeasData& rec, uint64_t count) {
  if (IK3PlotWindow* plot = ShownPlotOf(rec)) plot->NoteRecordsNotTaken(count);
}

// Only the plot pointer is cleared; the registration and its progress window stay, and
// DestroyWindows then skips the plot.
void viewMeasuresManager::PlotWindowGone(const IK3PlotWindow* plot) {
  if (!s_instance || !plot) return;
  for (tS_MeasRegistered& r : s_instance->registrations_)
    if (r.plotFrame == plot) r.plotFrame = nullptr;
}

// out is replaced by a copy; it is not appended to.
void viewMeasuresManager::GetRegisteredMeasures(std::vector<tS_MeasRegistered>& out) const { out = registrations_; }
