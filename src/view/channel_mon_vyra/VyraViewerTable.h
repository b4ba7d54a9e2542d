// The viewer frame of each measurement type: the registration manager makes live viewers through it
// and the View Measure dialog offline ones. Each viewer puts its constructor in VyraViewerTable.cpp.
#pragma once

#include <functional>
#include <string>

#include "MeasHandlerVyra.h"
#include "meas_data.h"

class wxPlotCtrlFrameBase;

// Makes a viewer from a copy of the registration, the target MAC text and the offline flag.
using VyraViewerMaker = std::function<wxPlotCtrlFrameBase*(MeasHandlerVyra::tS_MeasVyraRegistered registration,
                                                           const std::string& targetMac, bool offline)>;

// Whether the type has a viewer.
bool HasVyraViewer(chmon::ChannelMeasureType type);
// A new viewer of the registration's type (hidden), or null for a type without one.
wxPlotCtrlFrameBase* MakeVyraViewer(const MeasHandlerVyra::tS_MeasVyraRegistered& registration,
                                    const std::string& targetMac, bool offline);

// Closes every offline viewer (those View Measure opens): no registration keeps them, and they go with the
// main window. Their destruction follows at the next idle time, as for any closed frame.
void CloseOfflineViewers();

// Tests put viewers of their own in the table; an empty maker restores the type's own.
void SetVyraViewerMakerForTesting(chmon::ChannelMeasureType type, VyraViewerMaker maker);
