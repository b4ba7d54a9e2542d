// The Vyra path's registration manager: registrations, record routing, record file, request masks.
#include "MeasHandlerVyra.h"

#include <stdio_ext.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <wx/filename.h>
#include <wx/frame.h>

#include "AppEnv.h"
#include "CHMCapInProgress.h"
#include "CHMReUnregisterMeasVyraBase.h"
#include "DeploymentManager.h"
#include "StatusBarHelper.h"
#include "VyraStaActions.h"
#include "VyraViewerTable.h"
#include "files/meas_csv_file.h"
#include "utils/utils.h"
#include "wxPlotCtrlFrameBase.h"

namespace {

MeasHandlerVyra* s_instance = nullptr;
constexpr int kDone = 1;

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
// environment's.
MeasHandlerVyra::MeasHandlerVyra() : staActions(VyraStaActions()) {
  deploymentManager = AppEnv::GetInstance()->GetDeploymentManager();
  snapshotDir = utils::towxString(ProgramFolder(deploymentManager));
}

MeasHandlerVyra::~MeasHandlerVyra() {
  destroyActiveMeas();
  AppEnv::ReleaseInstance();
}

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
  DestroyWindows(*it);
  registrations.erase(it);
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

void MeasHandlerVyra::OnMeasDataRecv(const chmon::tS_MeasData& meas) {
  const std::vector<size_t> positions = AcceptingPositions(registrations, meas);
  if (positions.empty()) return;
  if (recordFile && !AppendToRecordFile(recordFile, meas)) {
    // The first failed append ends the recording: the file keeps every whole record before it, and
    // the user learns that the recording stopped instead of believing it goes on.
    const int e = errno;
    std::fclose(recordFile);
    recordFile = nullptr;
    const wxString text = wxString::Format("Recording Stopped: the record file refused a write (%s)",
                                           wxString::FromUTF8(std::strerror(e ? e : EIO)));
    StatusBar_SetStatusText(text);
    StatusBar_MsgBoxFailed(text);
  }
  for (size_t i : positions) {
    wxPlotCtrlFrameBase* viewer = registrations[i].viewer;
    if (!viewer) continue;
    if (!viewer->IsShown()) viewer->Show(true);
    viewer->SetMeas(meas);
  }
}

bool MeasHandlerVyra::AppendToRecordFile(FILE* file, const chmon::tS_MeasData& meas) {
  errno = 0;
  const long start = std::ftell(file);
  if (chmon::SaveMeasToCsvFile(file, meas)) return true;
  const int e = errno;
  // Cut the file back to the end of the last whole record: what stdio still holds is dropped, so
  // closing the file writes no more of the refused record.
  __fpurge(file);
  if (start >= 0) (void)::ftruncate(fileno(file), start);
  errno = e;
  return false;
}

void MeasHandlerVyra::destroyActiveMeas() {
  for (tS_MeasVyraRegistered& r : registrations) {
    const std::string remote = utils::tostdString(r.remoteMac);
    if (r.type == chmon::SNIFFER_MEASURE)
      CHMReUnregisterMeasVyraBase::UnregisterSnifferMeasurement(remote);
    else
      CHMReUnregisterMeasVyraBase::UnregisterMeasurement(chmon::HPAV, remote, r.type);
    DestroyWindows(r);
  }
  registrations.clear();
  registrations.shrink_to_fit();
  if (recordFile) {
    std::fclose(recordFile);
    recordFile = nullptr;
  }
}
