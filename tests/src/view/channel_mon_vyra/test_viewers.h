// Viewers of the tests' own, derived from the viewer frame bases: they draw nothing and keep the
// records they were given and took, so that tests see which records reached which viewer.
#pragma once

#include <string>
#include <vector>

#include <wx/sizer.h>
#include <wx/stattext.h>

#include "VyraViewerTable.h"
#include "common_ui.h"
#include "wxPlotCtrlFrameBase.h"

namespace vyratest {

// A per-carrier viewer: the record test, the interval filter and the path-2 rule.
class IntFiltTestViewer : public wxPlotCtrlFrameBaseIntFilt {
 public:
  IntFiltTestViewer(MeasHandlerVyra::tS_MeasVyraRegistered registration, const std::string& targetMac, bool offline)
      : wxPlotCtrlFrameBaseIntFilt(registration, targetMac, offline) {
    Create(nullptr, wxID_ANY, "Test viewer " + PlotTitle(chmon::ChannelMeasureTypeName(measType)), wxDefaultPosition,
           wxSize(360, 160));
    label = new wxStaticText(this, wxID_ANY, PlotTitle(chmon::ChannelMeasureTypeName(measType)));
    CreateMenuStatusBars();
    AppendToMenuBar(false);
    AppendCustomToMenuBar(false);
    common_ui::SetWindowIcon(this);
  }
  void SetMeas(const chmon::tS_MeasData& meas) override {
    given.push_back(meas);
    if (!acceptMeas(meas) || !IntervalShown(meas.interval) || (meas.path != 0 && !addPath2)) return;
    taken.push_back(meas);
    ++measCount;
    label->SetLabel(wxString::Format("%s: %d records", chmon::ChannelMeasureTypeName(meas.type), measCount));
  }
  void SaveAllMeasurements() override { ++saves; }
  void ResetMinMax() override { ++resetMinMax; }

  std::vector<chmon::tS_MeasData> given, taken;
  int saves = 0, resetMinMax = 0;
  wxStaticText* label = nullptr;
};

// A viewer without interval filter (FFT, data, sniffer and the like).
class PlainTestViewer : public wxPlotCtrlFrameBase {
 public:
  PlainTestViewer(MeasHandlerVyra::tS_MeasVyraRegistered registration, const std::string& targetMac, bool offline)
      : wxPlotCtrlFrameBase(registration, targetMac, offline) {
    Create(nullptr, wxID_ANY, "Test viewer", wxDefaultPosition, wxSize(360, 160));
    label = new wxStaticText(this, wxID_ANY, PlotTitle(chmon::ChannelMeasureTypeName(measType)));
    CreateMenuStatusBars();
  }
  void SetMeas(const chmon::tS_MeasData& meas) override {
    given.push_back(meas);
    if (acceptMeas(meas)) taken.push_back(meas);
  }
  void SaveAllMeasurements() override {}

  std::vector<chmon::tS_MeasData> given, taken;
  wxStaticText* label = nullptr;
};

// Puts the tests' viewers in the type-to-viewer table while it exists.
class TestViewerTable {
 public:
  explicit TestViewerTable(std::vector<chmon::ChannelMeasureType> intFilt,
                           std::vector<chmon::ChannelMeasureType> plain)
      : m_types(intFilt) {
    m_types.insert(m_types.end(), plain.begin(), plain.end());
    for (chmon::ChannelMeasureType t : intFilt)
      SetVyraViewerMakerForTesting(t, [](MeasHandlerVyra::tS_MeasVyraRegistered r, const std::string& mac, bool off) {
        return new IntFiltTestViewer(r, mac, off);
      });
    for (chmon::ChannelMeasureType t : plain)
      SetVyraViewerMakerForTesting(t, [](MeasHandlerVyra::tS_MeasVyraRegistered r, const std::string& mac, bool off) {
        return new PlainTestViewer(r, mac, off);
      });
  }
  ~TestViewerTable() {
    for (chmon::ChannelMeasureType t : m_types) SetVyraViewerMakerForTesting(t, nullptr);
  }

 private:
  std::vector<chmon::ChannelMeasureType> m_types;
};

}  // namespace vyratest
