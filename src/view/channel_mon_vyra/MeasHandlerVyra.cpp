// The Vyra path's registration manager: registrations, record routing, record file, request masks.
#include "MeasHandlerVyra.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>
#include <mutex>

#include <wx/app.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/timer.h>

#include "AppEnv.h"
#include "BusyWait.h"
#include "CHMCapInProgress.h"
#include "CHMReUnregisterMeasVyraBase.h"
#include "DeploymentManager.h"
#include "EndRequest.h"
#include "LetGoWrites.h"
#include "MeasRecordWriter.h"
#include "PaintHold.h"
#include "StatusBarHelper.h"
#include "VyraStaActions.h"
#include "VyraViewerTable.h"
#include "files/meas_file_common.h"
#include "utils/utils.h"
#include "wxPlotCtrlFrameBase.h"

namespace {

MeasHandlerVyra* s_instance = nullptr;
std::atomic<uint64_t> s_serials{0};
// The live manager's record file writer, for the threads that receive records.
std::mutex s_writerLock;
std::shared_ptr<live_meas::MeasRecordWriter> s_writer;
size_t s_recordBytesMax = live_meas::MeasRecordWriter::kBytesMax;
std::chrono::milliseconds s_recordHoldMax = live_meas::MeasRecordWriter::kHoldMax;
// A stop that has written for this long shows that it is still writing; one that has written for the
// longer one offers to leave the rest out ("Stop").
constexpr auto kStopQuietFor = std::chrono::milliseconds(200);
constexpr auto kStopOfferAfter = std::chrono::seconds(3);
constexpr int kDone = 1;
MeasHandlerVyra::AdapterLogin s_login;
MeasHandlerVyra::Clock s_clock;
const void* s_feedOwner = nullptr;
MeasHandlerVyra::WaitFeed s_feed;

std::chrono::steady_clock::time_point Now() { return s_clock ? s_clock() : std::chrono::steady_clock::now(); }

// Firmware request code of each measurement type, indexed by type.
constexpr chmon::DatadumpMeasureType kAppEngineReqToDatadumpReq[chmon::kChannelMeasureTypeCount] = {
    chmon::DATADUMP_SNR,           // SNR_MEASURE
    chmon::DATADUMP_CFR,           // CFR_MODULE_MEASURE
    chmon::DATADUMP_CFR,           // CFR_PHASE_MEASURE
    chmon::DATADUMP_FFT,           // FFT_MEASURE
    chmon::DATADUMP_LLR,           // LLR_MEASURE
    chmon::DATADUMP_COV,           // COV_MEASURE
    chmon::DATADUMP_PRCD,          // PRCD_MEASURE
    chmon::DATADUMP_BL_RX,         // BL_RX_MEASURE
    chmon::DATADUMP_BL_TX,         // BL_TX_MEASURE
    chmon::DATADUMP_PRECO_TM_RX,   // PRECO_TM_RX_MEASURE
    chmon::DATADUMP_PRECO_TM_TX,   // PRECO_TM_TX_MEASURE
    chmon::DATADUMP_BLER,          // BLER_MEASURE
    chmon::DATADUMP_SNR_FILT,      // SNR_FILT_MEASURE
    chmon::DATADUMP_PRCD_FILT,     // PRCD_FILT_MEASURE
    chmon::DATADUMP_DATA,          // DATA_HISTO_MEASURE
    chmon::DATADUMP_DATA,          // DATA_CURVE_MEASURE
    chmon::DATADUMP_DATA,          // DATA_LOG_MEASURE
    chmon::DATADUMP_OVERVIEW,      // OVERVIEW_MEASURE
    chmon::DATADUMP_SNIFFER,       // SNIFFER_MEASURE
    chmon::DATADUMP_SNR_VARIANCE,  // SNR_VARIANCE_MEASURE
    chmon::DATADUMP_SNR_ALTER,     // SNR_ALTER_MEASURE
    chmon::DATADUMP_FLR_STATS,     // FLR_STATS_MEASURE
    chmon::DATADUMP_AMAP,          // AMAP_MEASURE
};

// The capture-progress window made hidden with every registration.
wxFrame* MakeProgressWindow() { return new CHMCapInProgress(nullptr, -1, wxDefaultPosition, wxDefaultSize); }

std::string ProgramFolder(IDeploymentManager* deployment) {
  if (!deployment) return std::string();
  wxFileName path;
  deployment->GetAppPath(path);
  return utils::tostdString(path.GetPath(wxPATH_GET_VOLUME));
}

}  // namespace

MeasHandlerVyra* MeasHandlerVyra::GetInstance() {
  if (!s_instance) s_instance = new MeasHandlerVyra();
  return s_instance;
}

void MeasHandlerVyra::Destroy() {
  delete s_instance;
  s_instance = nullptr;
}

// The manager holds the application environment for its whole life: the deployment manager is the
// environment's. The record file's writer is bounded on its own terms (what waits for the disk, and how
// long a receiving thread is held for room in all), apart from the live records' queue: a GUI thread
// far behind costs the file nothing, and a slow disk costs the viewers nothing.
MeasHandlerVyra::MeasHandlerVyra()
    : staActions(VyraStaActions()),
      writer(std::make_shared<live_meas::MeasRecordWriter>(live_meas::MeasRecordWriter::kUnbounded, s_recordBytesMax,
                                                           s_recordHoldMax)),
      serial(++s_serials) {
  deploymentManager = AppEnv::GetInstance()->GetDeploymentManager();
  snapshotDir = utils::towxString(ProgramFolder(deploymentManager));
  PublishRegistrations();
  // A write that a stop let go may fail long after the stop (its disk was slow): told on the GUI thread.
  live_meas::SetLetGoFailureNotice([] {
    if (wxTheApp)
      wxTheApp->CallAfter([] {
        if (s_instance) s_instance->TellLetGoFailures();
      });
  });
  std::lock_guard<std::mutex> lock(s_writerLock);
  s_writer = writer;
}

MeasHandlerVyra::~MeasHandlerVyra() {
  if (paintTurn) paintTurn->Stop();
  {
    std::lock_guard<std::mutex> lock(s_writerLock);
    if (s_writer == writer) s_writer.reset();
  }
  destroyActiveMeas();
  // Failures that come from now on are told at the program's end.
  live_meas::SetLetGoFailureNotice(nullptr);
  AppEnv::ReleaseInstance();
}

live_meas::Record MeasHandlerVyra::RecordFromAnyThread(const chmon::tS_MeasData& meas, std::string& date) {
  if (meas.family != chmon::kFamilyVyra) return nullptr;
  std::shared_ptr<live_meas::MeasRecordWriter> live;
  {
    std::lock_guard<std::mutex> lock(s_writerLock);
    live = s_writer;
  }
  if (!live || !live->Recording()) return nullptr;
  live_meas::Record copy = std::make_shared<const chmon::tS_MeasData>(meas);
  date = chmon::measfile::DateText();
  live->Offer(copy, date);
  return copy;
}

void MeasHandlerVyra::LostFromAnyThread(const chmon::tS_MeasData& name, uint64_t count) {
  if (name.family != chmon::kFamilyVyra) return;
  std::shared_ptr<live_meas::MeasRecordWriter> live;
  {
    std::lock_guard<std::mutex> lock(s_writerLock);
    live = s_writer;
  }
  if (live) live->LeaveOutLost(name, count);
}

void MeasHandlerVyra::PublishRegistrations() {
  auto copies = std::make_shared<std::vector<tS_MeasVyraRegistered>>(registrations);
  for (tS_MeasVyraRegistered& r : *copies) {
    r.viewer = nullptr;
    r.progressFrame = nullptr;
  }
  writer->SetRule([copies](const chmon::tS_MeasData& meas) { return !AcceptingPositions(*copies, meas).empty(); });
}

void MeasHandlerVyra::SetMeasRecordFile(FILE* file) {
  if (recordFile) StopRecording();
  recordFile = file;
  if (!file) return;
  const uint64_t mine = serial;
  // The notices come on the writer's thread and on the receiving one: the GUI thread stops the recording
  // and tells the user, or has the viewers say what was left out.
  recordingNumber = writer->Start(
      file,
      [mine](uint64_t number, int error) {
        if (wxTheApp)
          wxTheApp->CallAfter([mine, number, error] {
            if (s_instance && s_instance->serial == mine) s_instance->OnRecordFailed(number, error);
          });
      },
      [mine](uint64_t) {
        if (wxTheApp)
          wxTheApp->CallAfter([mine] {
            if (s_instance && s_instance->serial == mine) s_instance->TellNotRecorded();
          });
      });
}

void MeasHandlerVyra::StopRecording() {
  // Every record kept is written before the file is closed; a disk that takes its time shows it, and
  // how much is left. One that takes long may be left: the user's Stop, or the program's end, leaves out
  // what is left (counted in the file), and the stop does not wait for the write under way.
  std::unique_ptr<BusyWait> busy;
  unsigned total = 0, shownLeft = 0;
  bool fed = false, stoppable = false, leftOut = false;
  const auto start = std::chrono::steady_clock::now();
  const int error = writer->Stop([&] {
    if (end_request::Asked()) {
      leftOut = true;
      return false;
    }
    if (!wxTheApp) return true;
    // The viewers go on taking the records that come meanwhile; only the record file is waited for.
    if (s_feed) {
      fed = true;
      s_feed(true);
    }
    const auto now = std::chrono::steady_clock::now();
    if (!busy && now < start + kStopQuietFor) return true;
    // The records written of those that were left when the window came: "12 of 170".
    const unsigned left = static_cast<unsigned>(std::min<size_t>(writer->GetCounts().waiting, UINT_MAX));
    if (!busy) {
      total = left;
      busy.reset(new BusyWait("Writing the record file...", total));
    } else if (left != shownLeft) {
      busy->SetProgress(total - std::min(left, total), total);
    }
    shownLeft = left;
    if (!stoppable && now >= start + kStopOfferAfter) {
      stoppable = true;
      BusyWait::OfferStop();
    }
    BusyWait::Pump();
    if (stoppable && BusyWait::StopRequested()) leftOut = true;
    return !leftOut;
  });
  // Written to the end: the count reaches its total before the window goes.
  if (busy && !error && !leftOut) busy->SetProgress(total, total);
  busy.reset();
  if (fed && s_feed) s_feed(false);
  if (error) {
    TellRecordFailure(error);
    failureToldAtStop = true;
  } else if (leftOut) {
    leftOutAtStop += TellNotRecorded();
  }
}

uint64_t MeasHandlerVyra::TellNotRecorded() {
  uint64_t unshown = 0;
  for (const auto& notice : writer->TakeNotRecorded()) {
    const std::vector<wxPlotCtrlFrameBase*> viewers = ShownViewersOf(notice.first);
    if (viewers.empty()) unshown += notice.second;
    for (wxPlotCtrlFrameBase* viewer : viewers) viewer->NoteRecordsNotRecorded(notice.second);
  }
  if (unshown)
    StatusBar_SetStatusText(wxString::FromUTF8(("Recording: " + live_meas::NotRecordedText(unshown)).c_str()));
  return unshown;
}

void MeasHandlerVyra::OnRecordFailed(uint64_t number, int error) {
  // Told already when the recording stopped since.
  if (!recordFile || number != recordingNumber) return;
  writer->Stop();
  live_meas::CloseRecordFile(recordFile);
  recordFile = nullptr;
  TellRecordFailure(error);
}

void MeasHandlerVyra::TellLetGoFailures() {
  // The program ends: no box shows any more. The failures stay for the end to say.
  if (end_request::Asked()) return;
  // One box a file: its write, its count and its close may all fail.
  std::vector<std::string> told;
  for (const live_meas::LetGoFailure& failure : live_meas::TakeLetGoFailures()) {
    if (std::find(told.begin(), told.end(), failure.path) != told.end()) continue;
    told.push_back(failure.path);
    const wxString text = wxString::FromUTF8(live_meas::LetGoFailureText(failure).c_str());
    StatusBar_SetStatusText(text);
    StatusBar_MsgBoxFailed(text);
  }
}

void MeasHandlerVyra::TellRecordFailure(int error) {
  // The user learns that the recording stopped instead of believing it goes on; the file keeps every
  // whole record before the failed one.
  const wxString text = wxString::Format("Recording Stopped: the record file refused a write (%s)",
                                         wxString::FromUTF8(std::strerror(error ? error : EIO)));
  StatusBar_SetStatusText(text);
  StatusBar_MsgBoxFailed(text);
}

uint64_t MeasHandlerVyra::RecordsWritten() const { return writer->GetCounts().written; }

size_t MeasHandlerVyra::MostRecordsWaiting() const { return writer->GetCounts().mostWaiting; }

live_meas::MeasRecordWriter::Counts MeasHandlerVyra::RecordCounts() const { return writer->GetCounts(); }

uint64_t MeasHandlerVyra::MacKey(const wxString& text) { return static_cast<uint64_t>(utils::ToLongLong(text)); }

chmon::DatadumpMeasureType MeasHandlerVyra::GetfwReqType(chmon::ChannelMeasureType type) {
  if (type < 0 || type >= chmon::kChannelMeasureTypeCount) return chmon::DATADUMP_SNR;
  return kAppEngineReqToDatadumpReq[type];
}

uint8_t MeasHandlerVyra::GetfwReqIntervalMask(chmon::ChannelMeasureType type) const {
  return fwReqIntervalMask[GetfwReqType(type)];
}

void MeasHandlerVyra::SetfwReqIntervalMask(chmon::ChannelMeasureType type, uint8_t mask) {
  fwReqIntervalMask[GetfwReqType(type)] = mask;
}

uint8_t MeasHandlerVyra::BuildAndGetNewReqIntervalMask(chmon::ChannelMeasureType type, const wxString& targetMac,
                                                       const wxString& /*remoteMac*/) {
  const chmon::DatadumpMeasureType code = GetfwReqType(type);
  const uint64_t target = MacKey(targetMac);
  uint8_t mask = 0;
  for (const tS_MeasVyraRegistered& r : registrations)
    if (GetfwReqType(r.type) == code && r.targetMacKey == target) mask = static_cast<uint8_t>(mask | r.intervalMask);
  fwReqIntervalMask[code] = mask;
  return mask;
}

void MeasHandlerVyra::Reset() {
  ++resets;
  if (!resetDone) {
    destroyActiveMeas();
    resetDone = true;
  }
  staActions = VyraStaActions();
  uint8_t mac[6] = {};
  authMacText.clear();
  if (staActions->GetMacAddress(mac) == kDone) utils::ConvertMACAddress(mac, authMacText);
}

std::vector<MeasHandlerVyra::tS_MeasVyraRegistered>::iterator MeasHandlerVyra::FindMeas(
    const tS_MeasVyraRegistered& key) {
  const uint64_t remote = MacKey(key.remoteMac), target = MacKey(key.targetMac);
  for (auto it = registrations.begin(); it != registrations.end(); ++it)
    if (it->remoteMacKey == remote && it->targetMacKey == target && it->type == key.type &&
        it->intervalMask == key.intervalMask && it->addPath2 == key.addPath2)
      return it;
  return registrations.end();
}

void MeasHandlerVyra::Register(tS_MeasVyraRegistered& registration) {
  if (!registrations.empty() && FindMeas(registration) != registrations.end()) return;
  addMeasure(registration);
}

void MeasHandlerVyra::addMeasure(tS_MeasVyraRegistered& registration) {
  staActions = VyraStaActions();
  uint8_t mac[6] = {};
  if (staActions->GetMacAddress(mac) != kDone) return;
  authMacText.clear();
  utils::ConvertMACAddress(mac, authMacText);
  if (authMacText.empty()) return;
  // A type without a viewer adds nothing: no registration without its window.
  if (!HasVyraViewer(registration.type)) return;
  tS_MeasVyraRegistered copy = registration;
  copy.viewer = nullptr;
  copy.progressFrame = nullptr;
  registration.viewer = MakeVyraViewer(copy, authMacText, false);
  if (!registration.viewer) return;
  registration.progressFrame = MakeProgressWindow();
  registration.remoteMacKey = MacKey(registration.remoteMac);
  registration.targetMacKey = MacKey(registration.targetMac);
  registration.viewer->Show(true);
  registrations.push_back(registration);
  PublishRegistrations();
}

void MeasHandlerVyra::DestroyWindows(tS_MeasVyraRegistered& registration) {
  if (registration.viewer) {
    registration.viewer->Show(false);
    registration.viewer->Destroy();
    registration.viewer = nullptr;
  }
  if (registration.progressFrame) {
    registration.progressFrame->Destroy();
    registration.progressFrame = nullptr;
  }
}

void MeasHandlerVyra::UnRegister(const tS_MeasVyraRegistered& key) {
  if (registrations.empty()) return;
  auto it = FindMeas(key);
  if (it == registrations.end()) return;
  batched.erase(std::remove(batched.begin(), batched.end(), it->viewer), batched.end());
  DropWaitingPaint(it->viewer);
  DestroyWindows(*it);
  registrations.erase(it);
  PublishRegistrations();
}

void MeasHandlerVyra::GetRegisteredMeasures(std::vector<tS_MeasVyraRegistered>& out) const { out = registrations; }

std::vector<size_t> MeasHandlerVyra::AcceptingPositions(const std::vector<tS_MeasVyraRegistered>& list,
                                                        const chmon::tS_MeasData& meas) {
  std::vector<size_t> positions;
  const chmon::ChannelMeasureType t = meas.type;
  chmon::ChannelMeasureType normalised = t;
  if (t == chmon::SNR_FILT_MEASURE || t == chmon::SNR_VARIANCE_MEASURE || t == chmon::SNR_ALTER_MEASURE)
    normalised = chmon::SNR_MEASURE;
  else if (t == chmon::PRCD_FILT_MEASURE)
    normalised = chmon::PRCD_MEASURE;
  // The path of a precoding record does not count; any other non-zero path is the alternate path.
  const bool path2 = meas.path != 0 && t != chmon::PRCD_MEASURE;
  const uint64_t sender = MacKey(wxString::FromUTF8(meas.auth_node.c_str()));
  const uint64_t remote = MacKey(wxString::FromUTF8(meas.MC.c_str()));
  // A bit number outside the mask (records read from files carry any interval) counts as clear.
  const bool intervalKnown = meas.interval < 8;
  for (size_t i = 0; i < list.size(); ++i) {
    const tS_MeasVyraRegistered& g = list[i];
    const bool pathOk = g.addPath2 == 1 || !path2;
    bool selected = false;
    // Data and amplitude-map records: every registration of their type on the sending adapter.
    if ((normalised == chmon::DATA_HISTO_MEASURE || normalised == chmon::DATA_CURVE_MEASURE ||
         normalised == chmon::DATA_LOG_MEASURE || normalised == chmon::AMAP_MEASURE) &&
        g.type == normalised && g.targetMacKey == sender)
      selected = true;
    // FFT: any remote and interval; path 2 only when asked for.
    else if (normalised == chmon::FFT_MEASURE && g.type == chmon::FFT_MEASURE && g.targetMacKey == sender && pathOk)
      selected = true;
    // Full match: link, type, interval and path.
    else if (g.remoteMacKey == remote && g.targetMacKey == sender && g.type == normalised && intervalKnown &&
             ((g.intervalMask >> meas.interval) & 1u) && pathOk)
      selected = true;
    // Sniffer: the registration on the sending adapter.
    else if (g.type == chmon::SNIFFER_MEASURE && normalised == chmon::SNIFFER_MEASURE && g.targetMacKey == sender)
      selected = true;
    if (selected) positions.push_back(i);
  }
  return positions;
}

std::vector<MeasHandlerVyra::tS_MeasVyraRegistered> MeasHandlerVyra::AcceptMeas(const chmon::tS_MeasData& meas) const {
  std::vector<tS_MeasVyraRegistered> accepted;
  for (size_t i : AcceptingPositions(registrations, meas)) accepted.push_back(registrations[i]);
  return accepted;
}

void MeasHandlerVyra::OnMeasDataRecv(const chmon::tS_MeasData& meas) { Deliver(meas, nullptr); }

void MeasHandlerVyra::OnLiveMeas(const live_meas::Record& meas) {
  if (meas) Deliver(*meas, meas);
}

void MeasHandlerVyra::EndLiveBatch() {
  std::vector<wxPlotCtrlFrameBase*> viewers;
  viewers.swap(batched);
  // A viewer whose registration went meanwhile left the batch with it. One that still waits to paint
  // keeps its place in the line (it paints what it drew now).
  bool paintsNow = paintsWaiting.empty();
  for (wxPlotCtrlFrameBase* viewer : viewers) {
    const bool waits = std::any_of(paintsWaiting.begin(), paintsWaiting.end(),
                                   [viewer](const WaitingPaint& w) { return w.viewer == viewer; });
    if (!viewer->EndLiveBatch() || waits) continue;
    if (paintsNow) {
      paintsNow = false;
      continue;
    }
    paintsWaiting.push_back({viewer, std::make_unique<paint_hold::Hold>(viewer)});
  }
  if (paintsWaiting.empty()) return;
  if (!paintTurn) {
    paintTurn = std::make_unique<wxTimer>();
    paintTurn->Bind(wxEVT_TIMER, [this](wxTimerEvent&) { PaintNextViewer(); });
  }
  if (!paintTurn->IsRunning()) paintTurn->StartOnce(1);
}

void MeasHandlerVyra::PaintNextViewer() {
  if (paintsWaiting.empty()) return;
  wxPlotCtrlFrameBase* viewer = paintsWaiting.front().viewer;
  paintsWaiting.pop_front();
  // Painted in this turn, not with whatever else the toolkit paints next.
  viewer->Update();
  if (!paintsWaiting.empty()) paintTurn->StartOnce(1);
}

void MeasHandlerVyra::DropWaitingPaint(wxPlotCtrlFrameBase* viewer) {
  paintsWaiting.erase(std::remove_if(paintsWaiting.begin(), paintsWaiting.end(),
                                     [viewer](const WaitingPaint& w) { return w.viewer == viewer; }),
                      paintsWaiting.end());
}

void MeasHandlerVyra::Deliver(const chmon::tS_MeasData& meas, const live_meas::Record& live) {
  const bool accepted = !AcceptingPositions(registrations, meas).empty();
  // A live record went to the record file's writer as it came, kept when a registration accepted it
  // then; one that none did waits there undecided until now, in its place: a registration listed since
  // (the adapter answered and sent before the panel listed it) has its records in the file from its
  // first one on.
  if (live) writer->Settle(live.get(), accepted);
  if (!accepted) return;
  if (recordFile && !live) writer->Append(std::make_shared<const chmon::tS_MeasData>(meas));
  ShowMeas(meas, live != nullptr);
}

std::vector<wxPlotCtrlFrameBase*> MeasHandlerVyra::ShownViewersOf(const chmon::tS_MeasData& meas) {
  std::vector<wxPlotCtrlFrameBase*> viewers;
  for (size_t i : AcceptingPositions(registrations, meas)) {
    wxPlotCtrlFrameBase* viewer = registrations[i].viewer;
    if (!viewer) continue;
    if (!viewer->IsShown()) viewer->Show(true);
    viewers.push_back(viewer);
  }
  return viewers;
}

void MeasHandlerVyra::ShowMeas(const chmon::tS_MeasData& meas, bool live) {
  for (wxPlotCtrlFrameBase* viewer : ShownViewersOf(meas)) {
    if (live && !viewer->InLiveBatch()) {
      viewer->BeginLiveBatch();
      batched.push_back(viewer);
    }
    viewer->SetMeas(meas);
  }
}

void MeasHandlerVyra::NoteNotTaken(const chmon::tS_MeasData& meas, uint64_t count) {
  // Records of the measurement lost before they came wait undecided in the record file's writer when no
  // registration kept them then: as their viewers are told, they are kept or not, as a record is.
  writer->SettleLost(meas, !AcceptingPositions(registrations, meas).empty());
  for (wxPlotCtrlFrameBase* viewer : ShownViewersOf(meas)) viewer->NoteRecordsNotTaken(count);
}

void MeasHandlerVyra::SetAdapterLogin(AdapterLogin login) { s_login = std::move(login); }

void MeasHandlerVyra::SetClockForTesting(Clock clock) { s_clock = std::move(clock); }

void MeasHandlerVyra::SetLiveFeedForWaits(const void* owner, WaitFeed feed) {
  s_feedOwner = owner;
  s_feed = std::move(feed);
}

void MeasHandlerVyra::ForgetLiveFeedForWaits(const void* owner) {
  if (s_feedOwner != owner) return;
  s_feedOwner = nullptr;
  s_feed = nullptr;
}

void MeasHandlerVyra::SetRecordBoundsForTesting(size_t bytesMax, std::chrono::milliseconds holdMax) {
  s_recordBytesMax = bytesMax ? bytesMax : live_meas::MeasRecordWriter::kBytesMax;
  s_recordHoldMax = bytesMax ? holdMax : live_meas::MeasRecordWriter::kHoldMax;
}

void MeasHandlerVyra::UnregisterOnTheirAdapters() {
  if (registrations.empty()) return;
  std::string start;
  uint8_t mac[6] = {};
  if (VyraStaActions()->GetMacAddress(mac) == kDone) utils::ConvertMACAddress(mac, start);
  const uint64_t startKey = start.empty() ? 0 : MacKey(utils::towxString(start));

  // The adapters that measure, the authenticated one first (no login needed), then in list order.
  std::vector<uint64_t> adapters;
  auto listed = [&adapters](uint64_t key) {
    return std::find(adapters.begin(), adapters.end(), key) != adapters.end();
  };
  for (const tS_MeasVyraRegistered& r : registrations)
    if (!start.empty() && r.targetMacKey == startKey && !listed(startKey)) adapters.push_back(startKey);
  for (const tS_MeasVyraRegistered& r : registrations)
    if (!listed(r.targetMacKey)) adapters.push_back(r.targetMacKey);

  uint64_t current = startKey;
  bool moved = false;
  for (uint64_t adapter : adapters) {
    if (start.empty() || adapter != current) {
      // A registration is withdrawn on the adapter that measures, never on another one.
      const auto first = std::find_if(registrations.begin(), registrations.end(),
                                      [adapter](const tS_MeasVyraRegistered& r) { return r.targetMacKey == adapter; });
      if (!s_login || s_login(utils::tostdString(first->targetMac)) != kDone) continue;
      current = adapter;
      moved = true;
    }
    const auto until = Now() + kUnregisterTimePerAdapter;
    for (const tS_MeasVyraRegistered& r : registrations) {
      if (r.targetMacKey != adapter) continue;
      if (Now() >= until) break;  // the adapter does not answer: its other registrations are left
      const std::string remote = utils::tostdString(r.remoteMac);
      if (r.type == chmon::SNIFFER_MEASURE)
        CHMReUnregisterMeasVyraBase::UnregisterSnifferMeasurement(remote);
      else
        CHMReUnregisterMeasVyraBase::UnregisterMeasurement(chmon::HPAV, remote, r.type);
    }
  }
  if (moved && !start.empty() && current != startKey && s_login) s_login(start);
}

void MeasHandlerVyra::destroyActiveMeas() {
  UnregisterOnTheirAdapters();
  batched.clear();
  paintsWaiting.clear();
  if (paintTurn) paintTurn->Stop();
  for (tS_MeasVyraRegistered& r : registrations) DestroyWindows(r);
  registrations.clear();
  registrations.shrink_to_fit();
  PublishRegistrations();
  if (recordFile) {
    StopRecording();
    live_meas::CloseRecordFile(recordFile);
    recordFile = nullptr;
  }
}
