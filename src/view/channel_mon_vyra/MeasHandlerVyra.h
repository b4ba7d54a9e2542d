// MeasHandlerVyra: the Vyra (K7) path's measurement registrations. Keeps the measurements registered on
// adapters with one viewer frame each, decides for every received record which registrations accept
// it, appends accepted records to the record file while recording, hands them to the viewers, and
// keeps the interval mask last sent to an adapter per firmware request code. GUI thread only, but for
// RecordFromAnyThread: the record file is fed by the thread that receives the records, as they come,
// and written on a thread of its own, so that neither a GUI thread far behind nor a slow disk loses a
// record or holds the GUI thread.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <wx/string.h>

#include "LiveMeasQueue.h"
#include "MeasRecordWriter.h"
#include "meas_data.h"

class wxFrame;
class wxPlotCtrlFrameBase;
class wxTimer;
namespace paint_hold {
class Hold;
}
class IDeploymentManager;
class IVyraStaActions;
class MeasHandlerVyra {
 public:
  // One registered measurement; copied member by member.
  struct tS_MeasVyraRegistered {
    chmon::ChannelMeasureType type = chmon::SNR_MEASURE;
    wxString remoteMac;  // peer of the measured link; for a sniffer the host receiving its reports
    wxString targetMac;  // the adapter that measures (authenticated when the registration was made)
    wxPlotCtrlFrameBase* viewer = nullptr;  // owned through the list entry
    wxFrame* progressFrame = nullptr;       // hidden capture-progress window, owned likewise
    uint64_t remoteMacKey = 0;              // remoteMac as a number, set when the entry is added
    uint64_t targetMacKey = 0;
    uint8_t intervalMask = 0;   // bit k: records of interval k are wanted
    uint16_t reportPeriod = 0;  // ms between indications
    uint8_t addPath2 = 0;       // 1: path-2 records are wanted as well
  };

  // Made on first use.
  static MeasHandlerVyra* GetInstance();
  // Deletes it (every registration removed, see destroyActiveMeas); a later GetInstance makes a new one.
  static void Destroy();

  // The first call in the manager's life removes every registration (and closes a record file); every
  // call re-reads the authenticated adapter's MAC.
  void Reset();

  // Adds the registration (and its viewer) unless an equal one is listed. The request has already
  // been sent to the adapter.
  void Register(tS_MeasVyraRegistered& registration);
  // Removes the registration equal to `key`, destroying its viewer and progress window. Sends nothing.
  void UnRegister(const tS_MeasVyraRegistered& key);
  // The first registration with the key's MAC keys, type, interval mask and path-2 flag (the report
  // period takes no part); end of the list when none.
  std::vector<tS_MeasVyraRegistered>::iterator FindMeas(const tS_MeasVyraRegistered& key);
  void GetRegisteredMeasures(std::vector<tS_MeasVyraRegistered>& out) const;

  // Delivers one record: recorded once (queued for the record file's writer, dated now) and shown by
  // every accepting registration's viewer.
  void OnMeasDataRecv(const chmon::tS_MeasData& meas);
  // Any thread, as a live record comes: while recording, a copy of a Vyra record goes to the record
  // file's writer, dated now (into `date`), which keeps it when a registration accepts it (or, as the
  // GUI thread hands it on, when one listed since does); the copy is returned to be shared with the
  // viewers. Null when not recording (or not a Vyra record).
  static live_meas::Record RecordFromAnyThread(const chmon::tS_MeasData& meas, std::string& date);
  // Any thread, where records lost before they were decoded would have come (`count` of the measurement
  // `name` names): while recording, Vyra records that a registration accepts are counted in the record
  // file where they would have been, and said as records not recorded.
  static void LostFromAnyThread(const chmon::tS_MeasData& name, uint64_t count);
  // The same for a live record as the GUI thread hands it on: shown by every accepting registration's
  // viewer (and settled for the record file when it went there as it came). Live records come in
  // batches (the GUI thread's slice of them): each viewer takes every record at once and draws once,
  // when EndLiveBatch ends the batch, with what the last one left. The toolkit paints every window drawn
  // in one turn of the event loop together, after that turn: of the viewers that drew, the first paints
  // then, and each other one in a turn of its own (see PaintNextViewer).
  void OnLiveMeas(const live_meas::Record& meas);
  void EndLiveBatch();
  // Viewers that drew and wait for their turn to paint, in turn order.
  size_t ViewersWaitingToPaint() const { return paintsWaiting.size(); }
  // Tells every accepting registration's viewer (shown again when hidden) that `count` records of the
  // measurement `meas` names could not be taken; the record file's writer keeps those lost before they came
  // that wait for a registration, or lets them go.
  void NoteNotTaken(const chmon::tS_MeasData& meas, uint64_t count);
  // Copies of the registrations that accept the record, in list order.
  std::vector<tS_MeasVyraRegistered> AcceptMeas(const chmon::tS_MeasData& meas) const;
  // The accepting rules over any list: positions of the accepting registrations, in order.
  static std::vector<size_t> AcceptingPositions(const std::vector<tS_MeasVyraRegistered>& list,
                                                const chmon::tS_MeasData& meas);

  // Firmware request code of a measurement type (types outside 0 to 22 give code 0).
  static chmon::DatadumpMeasureType GetfwReqType(chmon::ChannelMeasureType type);
  uint8_t GetfwReqIntervalMask(chmon::ChannelMeasureType type) const;
  void SetfwReqIntervalMask(chmon::ChannelMeasureType type, uint8_t mask);
  // OR of the interval masks of the registrations with the type's request code on that target
  // adapter; stored for the code and returned (0 when none). The remote text is not used.
  uint8_t BuildAndGetNewReqIntervalMask(chmon::ChannelMeasureType type, const wxString& targetMac,
                                        const wxString& remoteMac);

  // The record file (null: not recording). The caller opens it; the manager's writer appends to it until
  // it is set to null (every record queued until then is written first) or replaced. Once set the
  // manager closes it when it removes everything, and when an append fails: recording then stops and
  // the user is told on the status bar and in a box (also when the failure is found as recording stops).
  void SetMeasRecordFile(FILE* file);
  FILE* GetMeasRecordFile() const { return recordFile; }
  // Records the last stop of the recording left out that no viewer shows any more (a later status text
  // says it again, so that "Recording Stopped" does not hide it); 0 after it is taken.
  uint64_t TakeLeftOutAtStop() { return std::exchange(leftOutAtStop, 0); }
  // The last stop of the recording found a failed append (or close) and told it (the status text says it
  // then, not "Recording Stopped"); false after it is taken.
  bool TakeFailureToldAtStop() { return std::exchange(failureToldAtStop, false); }
  // Tells the failures of writes that stops let go (a box and the status text each); GUI thread. Once the
  // program's end is asked no box shows: they are left for the end to say.
  static void TellLetGoFailures();
  // Records appended to record files, and records queued to be appended at most at once.
  uint64_t RecordsWritten() const;
  size_t MostRecordsWaiting() const;
  // What the record file's writer counted (records kept, left out, the bytes waiting at most).
  live_meas::MeasRecordWriter::Counts RecordCounts() const;

  // Screenshot folder shared by all viewers (the program folder at first).
  void SetMeasSnapshotDir(const wxString& folder) { snapshotDir = folder; }
  wxString GetMeasSnapshotDir() const { return snapshotDir; }

  // The authenticated adapter's MAC text as last read (by addMeasure and Reset).
  const std::string& GetAuthMacText() const { return authMacText; }
  // Registrations held; how often Reset ran.
  size_t Count() const { return registrations.size(); }
  unsigned ResetCount() const { return resets; }

  // MAC text without its colons read as a hexadecimal number; 0 when empty or unreadable.
  static uint64_t MacKey(const wxString& text);

  // The device login (1: logged in) through which registrations made on other adapters are withdrawn
  // on their own adapter when everything is removed. The program sets it when the engine has started;
  // without one only the authenticated adapter's registrations are withdrawn.
  using AdapterLogin = std::function<int(const std::string& mac)>;
  static void SetAdapterLogin(AdapterLogin login);
  // How long the removal keeps sending to one adapter after reaching it: a silent adapter holds the
  // shutdown no longer than this (plus the request under way and the login).
  static constexpr std::chrono::milliseconds kUnregisterTimePerAdapter{3000};
  using Clock = std::function<std::chrono::steady_clock::time_point()>;
  // Null restores the steady clock.
  static void SetClockForTesting(Clock clock);
  // The live records that come while a stop of the recording waits for the record file's disk go on to
  // their viewers: `feed` is called on the GUI thread every few milliseconds during that wait (true), and
  // once after it (false). The main frame (`owner`) sets it and forgets it as it goes.
  using WaitFeed = std::function<void(bool waiting)>;
  static void SetLiveFeedForWaits(const void* owner, WaitFeed feed);
  static void ForgetLiveFeedForWaits(const void* owner);
  // Tests: the bounds of the record file's writer of the managers made from now on (what the records
  // waiting for the disk may hold, the allowance of the hold for room); 0 bytes restores the program's.
  static void SetRecordBoundsForTesting(size_t bytesMax, std::chrono::milliseconds holdMax);

 private:
  MeasHandlerVyra();
  ~MeasHandlerVyra();
  MeasHandlerVyra(const MeasHandlerVyra&) = delete;
  MeasHandlerVyra& operator=(const MeasHandlerVyra&) = delete;

  void addMeasure(tS_MeasVyraRegistered& registration);
  // Accepted by a registration: recorded (while recording) and shown. `live`: the live record that the
  // record file's writer may hold since it came.
  void Deliver(const chmon::tS_MeasData& meas, const live_meas::Record& live);
  // Shows the record in every accepting viewer; in a live batch the viewers draw when it ends.
  void ShowMeas(const chmon::tS_MeasData& meas, bool live);
  // The viewers of the registrations that accept the record, in list order, each shown when hidden (a
  // live viewer hides when the user closes it; the next record of its registration shows it again).
  std::vector<wxPlotCtrlFrameBase*> ShownViewersOf(const chmon::tS_MeasData& meas);
  void destroyActiveMeas();
  // Hands the registrations, as they are now, to the record file's writer as the rule of what it keeps.
  void PublishRegistrations();
  // Stops the writer (every queued record written; when that takes a while, under a busy window that
  // counts the records written of those that were left, and the viewers go on taking the live records);
  // tells the user when an append failed. Once it has waited a while the busy window offers Stop, which
  // leaves the rest out, as the program's end does: they are counted in the file after the last record
  // written, and said as records not recorded.
  void StopRecording();
  // The writer left records out: the viewers of their measurements say how many (the status bar, for a
  // measurement no viewer shows any more); returns the count the status bar took.
  uint64_t TellNotRecorded();
  // The writer found a failed append while recording `recordingNumber`: recording stops, the user is told.
  void OnRecordFailed(uint64_t recordingNumber, int error);
  static void TellRecordFailure(int error);
  // Withdraws every registration on its own adapter (logging in to each, then back to the one logged in
  // at the start); results are not checked.
  void UnregisterOnTheirAdapters();
  static void DestroyWindows(tS_MeasVyraRegistered& registration);

  IVyraStaActions* staActions = nullptr;
  IDeploymentManager* deploymentManager = nullptr;
  std::string authMacText;
  FILE* recordFile = nullptr;
  uint64_t leftOutAtStop = 0;  // see TakeLeftOutAtStop
  bool failureToldAtStop = false;  // see TakeFailureToldAtStop
  std::shared_ptr<live_meas::MeasRecordWriter> writer;  // appends the accepted records to recordFile
  uint64_t recordingNumber = 0;            // the writer's number of the recording into recordFile
  const uint64_t serial;                   // tells this manager's failure notices from an earlier one's
  wxString snapshotDir;
  bool resetDone = false;
  uint8_t fwReqIntervalMask[chmon::kDatadumpMeasureTypeCount] = {};
  std::vector<tS_MeasVyraRegistered> registrations;
  unsigned resets = 0;
  std::vector<wxPlotCtrlFrameBase*> batched;  // the viewers in the live batch under way

  // A viewer that drew at the end of a batch and waits for its turn to paint: its painting is held
  // meanwhile (the screen shows what it showed; its figures and texts are those of its last record).
  struct WaitingPaint {
    wxPlotCtrlFrameBase* viewer;
    std::unique_ptr<paint_hold::Hold> hold;
  };
  // Paints the first viewer waiting (its hold ended, painted at once) and asks for the next turn when
  // more wait. A turn of the loop then paints one raw-data viewer of the largest records, not three.
  void PaintNextViewer();
  // A viewer that goes leaves the line without painting.
  void DropWaitingPaint(wxPlotCtrlFrameBase* viewer);
  std::deque<WaitingPaint> paintsWaiting;
  std::unique_ptr<wxTimer> paintTurn;  // the next turn of the loop, when viewers wait to paint
};
