// The panes the tone-map viewers build their frames from: splitters, plots set up as every viewer plot
// is, and read-only info texts, each with the window name the viewers give it.
#pragma once

class wxPlotCtrl;
class wxSplitterWindow;
class wxTextCtrl;
class wxWindow;

namespace viewerpanes {

// A splitter named "splitter" with the 3D sash and border style.
wxSplitterWindow* NewSplitter(wxWindow* parent, int minimumPaneSize, double sashGravity);
// A plot named "wxPlotCtrl": no symbols, lines, grid, both axes and their labels, key and title shown.
wxPlotCtrl* NewPlot(wxWindow* parent);
// An empty multi-line read-only text named "text", never made smaller than the size it needs.
wxTextCtrl* NewInfoText(wxWindow* parent);

}  // namespace viewerpanes
