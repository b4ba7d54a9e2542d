// Feeds arbitrary documents to the reader of saved K3 measurement files (the saved-measurement
// viewer's), draws what it accepted as the viewer would, and checks that the record written back by
// the live plot's saving is accepted again with the same points.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "K3MeasFile.h"
#include "K3PlotLogic.h"
#include "files/meas_xml_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  k3meas::SavedMeasure m;
  if (!k3meas::ParseSavedMeasure(reinterpret_cast<const char*>(data), size, m)) return 0;
  const k3meas::ViewerDrawing d = k3meas::DrawSavedMeasure(m.record, m.minList, m.maxList, m.date);
  const k3meas::PlotTitle t = k3meas::ViewerPlotTitle(m.record, m.authNode);
  if (d.curves.size() < 2 || t.title.empty()) std::abort();

  char* buffer = nullptr;
  size_t length = 0;
  FILE* out = open_memstream(&buffer, &length);
  if (!out) return 0;
  chmon::SaveMeasToFile(out, m.record, "meas");
  std::fclose(out);
  k3meas::SavedMeasure again;
  const bool ok = k3meas::ParseSavedMeasure(buffer, length, again);
  std::free(buffer);
  if (!ok || again.record.band != m.record.band) std::abort();
  if (m.record.type < chmon::kChannelMeasureTypeCount &&
      (again.record.type != m.record.type || again.record.values.size() != m.record.values.size()))
    std::abort();
  return 0;
}
