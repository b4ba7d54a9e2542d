// Sizes of listing grids.
#include "GridSizing.h"

#include <wx/grid.h>
#include <wx/settings.h>

namespace gridsizing {

wxSize ListingSize(wxGrid* grid, int rows) {
  int width = grid->GetRowLabelSize();
  for (int col = 0; col < grid->GetNumberCols(); ++col) width += grid->GetColSize(col);
  int height = grid->GetColLabelSize();
  // Rows the grid does not have count at its default height: asking for 3 rows of a grid holding
  // one 20-pixel row, with a default of 25, gives 20+25+25=70.
  for (int row = 0; row < rows; ++row)
    height += row < grid->GetNumberRows() ? grid->GetRowSize(row) : grid->GetDefaultRowSize();
  const wxSize border = grid->GetWindowBorderSize();
  // Only the width makes room for a vertical scroll bar, which shows for the rows beyond; the
  // window border is added on both axes.
  return wxSize(width + wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, grid) + border.x, height + border.y);
}

}  // namespace gridsizing
