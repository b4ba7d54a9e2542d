// viewMeasuresManager: the registrations of the K3 measurement path. Keeps the measurements the user
// registered (remote adapter, type, band), owns one live plot window and one hidden capture-progress
// window per registration, and routes every received K3 record to the plot window of the registration
// it belongs to. GUI thread only; no lock.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <wx/string.h>

#include "meas_data.h"

// What the manager needs of a registration's live plot window (wxPlotCtrlFrame in the program).
class IK3PlotWindow {
 public:
  virtual ~IK3PlotWindow() = default;
  virtual bool IsPlotShown() const = 0;
  virtual void ShowPlot(bool show) = 0;
  virtual void SetMeas(const chmon::tS_MeasData& record) = 0;
  // Records of its measurement that the program could not take (it was too far behind): the window says
  // how many. A window that cannot say it ignores them.
  virtual void NoteRecordsNotTaken(uint64_t /*count*/) {}
  // Hides the window and has it destroyed (deferred, as top-level windows are).
  virtual void HideAndDestroy() = 0;
};

// What the manager needs of a registration's capture-progress window (CHMCapInProgress).
class IK3ProgressWindow {
 public:
  virtual ~IK3ProgressWindow() = default;
  virtual void HideAndDestroy() = 0;
};

class viewMeasuresManager {
 public:
  // One registered measurement; a value type. The creator fills type, band and remoteMac; the manager
  // fills the window pointers and the key. The windows belong to the manager's list entry: copies
  // never destroy them.
  struct tS_MeasRegistered {
    chmon::ChannelMeasureType type = chmon::SNR_MEASURE;
    chmon::Band band = chmon::HPAV;
    wxString remoteMac;
    IK3PlotWindow* plotFrame = nullptr;
    IK3ProgressWindow* progressFrame = nullptr;
    uint64_t remoteMacKey = 0;
  };

  // Makes a registration's windows; the program's makes wxPlotCtrlFrame and CHMCapInProgress.
  class IWindowFactory {
   public:
    virtual ~IWindowFactory() = default;
    // Hidden, no parent; reads the registration's type, band and remoteMac.
    virtual IK3PlotWindow* CreatePlotWindow(const tS_MeasRegistered& reg, const std::string& targetMac) = 0;
    virtual IK3ProgressWindow* CreateProgressWindow() = 0;
  };
  // Reads the authenticated adapter's MAC: 1 with the bytes, anything else when none is authenticated.
  using AuthMacReader = std::function<int(uint8_t (&mac)[6])>;

  // Made on first use.
  static viewMeasuresManager* GetInstance();
  // Deletes it (its registrations and their windows with it); a later GetInstance makes a new one.
  static void Destroy();

  // Seams for the tests: the window factory and the MAC reader of managers made from now on and of
  // the current one. Null restores the program's own (windows, and the engine's authenticated station).
  static void SetWindowFactory(std::shared_ptr<IWindowFactory> factory);
  static void SetAuthMacReader(AuthMacReader reader);

  // Adds the registration unless an equal one (same remote MAC key, type and band) is listed.
  void Register(tS_MeasRegistered& reg);
  // Makes the registration's windows and appends it; `reg` receives the windows and the key. Nothing
  // is made while no adapter is authenticated.
  void addMeasure(tS_MeasRegistered& reg);
  // Removes the equal registration and destroys its windows; the later entries move up.
  void UnRegister(const tS_MeasRegistered& reg);
  // A registration's plot window that went without the manager destroying it (the toolkit deleting
  // the remaining top-level windows at exit): the registration keeps no pointer to it.
  static void PlotWindowGone(const IK3PlotWindow* plot);

  // Forgets every registration and destroys their windows (after a login); sends nothing to any
  // adapter. Takes the authenticated adapter's MAC again.
  void Reset();
  // Hands the record to the plot window of the first equal registration (by its MC, type and band),
  // showing the window first when it is hidden; drops it when none is registered.
  void OnMeasDataRecv(const chmon::tS_MeasData& rec);
  // Tells the plot window of the registration a record would go to (shown first when hidden) that
  // `count` records of that measurement could not be taken.
  void NoteNotTaken(const chmon::tS_MeasData& rec, uint64_t count);
  // Replaces `out` with a copy of the registrations in the order they were added.
  void GetRegisteredMeasures(std::vector<tS_MeasRegistered>& out) const;

  size_t Count() const { return registrations_.size(); }
  // How often Reset ran since the manager was made.
  unsigned ResetCount() const { return resets_; }
  // The authenticated adapter's MAC text as last read ("" before any, or when the last read failed).
  const std::string& AuthMacText() const { return authMacText_; }

 private:
  viewMeasuresManager();
  ~viewMeasuresManager();
  viewMeasuresManager(const viewMeasuresManager&) = delete;
  viewMeasuresManager& operator=(const viewMeasuresManager&) = delete;

  // The index of the first registration equal to (key of remoteMac, type, band), or -1.
  long Find(const wxString& remoteMac, int32_t type, int32_t band) const;
  void DestroyWindows(tS_MeasRegistered& reg);
  // The plot window of the registration a record goes to, shown when it was hidden; null when none.
  IK3PlotWindow* ShownPlotOf(const chmon::tS_MeasData& rec);
  bool ReadAuthMac(std::string& text);

  std::string authMacText_;
  std::vector<tS_MeasRegistered> registrations_;
  unsigned resets_ = 0;
};
