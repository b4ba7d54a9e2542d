// Sizes of a grid that lists entries: it shows its labels, every column whole and a few rows, and
// scrolls to the rows beyond, so that the window around it keeps its own size whatever the grid lists.
#pragma once

#include <wx/gdicmn.h>

class wxGrid;

namespace gridsizing {

// The size that shows the grid's labels, every column at its present width and `rows` rows (rows the
// grid does not have counted at its default height), with room for the vertical scroll bar beside them.
wxSize ListingSize(wxGrid* grid, int rows);

}  // namespace gridsizing
