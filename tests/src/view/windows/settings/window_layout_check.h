// The layout check of the program's windows on a real display: what a user cannot see whole of a window
// as it shows now (its title in a title bar, a control outside its page or the scrolled area that holds
// it, smaller than the size it asks for, covering another, a read-only text or a grid's cell cut), GTK's
// warnings while a window is open, and the size a window opens with. Shared by the layout tests of the
// parameter windows and of the measurement, viewer and diagnostics windows (one program: GLib takes one
// log writer per process).
#pragma once

#include <dlfcn.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/bookctrl.h>
#include <wx/control.h>
#include <wx/dcscreen.h>
#include <wx/grid.h>
#include <wx/scrolwin.h>
#include <wx/settings.h>
#include <wx/statbox.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>
#include <wx/toplevel.h>
#include <wx/window.h>

#include "param_window_driver.h"

namespace layoutcheck {

using settingstest::WaitFor;

// The messages GLib's logging gets at warning level and above while it lives (GTK's own warnings and
// failed checks among them), kept instead of printed. GLib takes one log writer per process: the
// program's is installed with the first of these and passes everything on to GLib's own writer while
// none lives. GLib's headers are not part of the build: the toolkit has GLib loaded, and the writer's
// hooks are taken from there.
class GLibWarnings {
 public:
  GLibWarnings() {
    if (Installed()) s_current = this;
  }
  ~GLibWarnings() {
    if (s_current == this) s_current = nullptr;
  }
  bool Hooked() const { return s_current == this; }
  std::vector<std::string> seen;

 private:
  // GLib's GLogField, and its level flags: error 1 << 2, critical 1 << 3, warning 1 << 4.
  struct Field {
    const char* key;
    const void* value;
    long length;
  };
  using Writer = int (*)(int level, const Field* fields, size_t count, void* data);
  static constexpr int kWarningOrWorse = (1 << 2) | (1 << 3) | (1 << 4);
  static constexpr int kHandled = 1;

  static bool Installed() {
    static const bool installed = [] {
      s_default = reinterpret_cast<Writer>(dlsym(RTLD_DEFAULT, "g_log_writer_default"));
      using SetWriter = void (*)(Writer, void*, void (*)(void*));
      auto set = reinterpret_cast<SetWriter>(dlsym(RTLD_DEFAULT, "g_log_set_writer_func"));
      if (!s_default || !set) return false;
      set(&GLibWarnings::Write, nullptr, nullptr);
      return true;
    }();
    return installed;
  }
  static std::string Value(const Field& f) {
    if (!f.value) return "";
    return f.length < 0 ? std::string(static_cast<const char*>(f.value))
                        : std::string(static_cast<const char*>(f.value), static_cast<size_t>(f.length));
  }
  static int Write(int level, const Field* fields, size_t count, void* data) {
    if (!s_current || !(level & kWarningOrWorse)) return s_default(level, fields, count, data);
    std::string domain, message;
    for (size_t i = 0; i < count; ++i) {
      const std::string key = fields[i].key ? fields[i].key : "";
      if (key == "GLIB_DOMAIN") domain = Value(fields[i]);
      if (key == "MESSAGE") message = Value(fields[i]);
    }
    s_current->seen.push_back(domain + ": " + message);
    return kHandled;
  }

  static inline GLibWarnings* s_current = nullptr;
  static inline Writer s_default = nullptr;
};

inline std::string Text(const wxSize& s) { return std::to_string(s.x) + "x" + std::to_string(s.y); }
inline std::string Text(const wxRect& r) { return std::to_string(r.x) + "," + std::to_string(r.y) + " " + Text(r.GetSize()); }

inline std::string Describe(wxWindow* w) {
  std::string out = wxString(w->GetClassInfo()->GetClassName()).ToStdString();
  const wxString label = w->GetLabel();
  if (!label.empty()) out += " \"" + label.Left(40).ToStdString(wxConvUTF8) + "\"";
  return out;
}

inline bool Scrolls(wxWindow* w) { return dynamic_cast<wxScrollHelperBase*>(w) != nullptr; }

// The page of a control: the nearest scrolled area or notebook page it sits in, else the window.
inline wxWindow* PageOf(wxWindow* control) {
  for (wxWindow* w = control->GetParent(); w; w = w->GetParent()) {
    if (w->IsTopLevel() || Scrolls(w)) return w;
    if (dynamic_cast<wxBookCtrlBase*>(w->GetParent())) return w;
  }
  return nullptr;
}

// The control's rectangle in its page, and in `area` the page's: for a scrolled area, its whole
// scrollable extent. A position counts from the parent's client area (a static box's lies below its
// label), so the parent places it on the screen.
inline wxRect RectInPage(wxWindow* control, wxWindow* page, wxRect& area) {
  const wxPoint origin = page->ClientToScreen(wxPoint(0, 0));
  wxRect r(control->GetParent()->ClientToScreen(control->GetPosition()) - origin, control->GetSize());
  area = wxRect(wxPoint(0, 0), page->GetClientSize());
  if (auto* scrolled = dynamic_cast<wxScrollHelperBase*>(page)) {
    r.SetPosition(scrolled->CalcUnscrolledPosition(r.GetPosition()));
    area.SetSize(page->GetVirtualSize());
  }
  return r;
}

// A control whose contents scroll or turn inside it: its own size need not hold all of them at once.
inline bool ScrollsItsContents(wxWindow* w) {
  if (Scrolls(w) || dynamic_cast<wxBookCtrlBase*>(w)) return true;
  if (auto* text = dynamic_cast<wxTextCtrl*>(w)) return text->IsMultiLine() && text->IsEditable();
  return false;
}

// The window's controls a user sees now, in the order of the window tree. A frame's status bar lies
// below its client area, as the frame places it: it is no control of a page.
inline void Controls(wxWindow* window, std::vector<wxWindow*>& out) {
  for (wxWindow* child : window->GetChildren()) {
    if (child->IsTopLevel() || !child->IsShownOnScreen() || dynamic_cast<wxStatusBar*>(child)) continue;
    if (dynamic_cast<wxControl*>(child) || Scrolls(child)) out.push_back(child);
    Controls(child, out);
  }
}

// The rows a grid shows at least (all when it has fewer): a user sees what it lists, and that it goes on.
constexpr int kGridRowsSeen = 2;

// What a user cannot see of a grid's cells, from the top: every column shows whole, the first rows
// show whole, and the rest can be scrolled to.
inline std::vector<std::string> GridFaults(wxGrid* grid) {
  std::vector<std::string> faults;
  const wxSize seen = grid->GetGridWindow()->GetClientSize();
  int width = 0, height = 0, whole = 0;
  for (int col = 0; col < grid->GetNumberCols(); ++col) width += grid->GetColSize(col);
  for (int row = 0; row < grid->GetNumberRows(); ++row) {
    height += grid->GetRowSize(row);
    if (height <= seen.y) ++whole;
  }
  const std::string name = Describe(grid) + " of " + std::to_string(grid->GetNumberRows()) + " rows";
  // Each cell's text fits its column, inside a margin of two pixels on each side.
  wxScreenDC dc;
  for (int row = 0; row < grid->GetNumberRows(); ++row)
    for (int col = 0; col < grid->GetNumberCols(); ++col) {
      const wxString text = grid->GetCellValue(row, col);
      if (text.empty()) continue;
      dc.SetFont(grid->GetCellFont(row, col));
      wxCoord w = 0, h = 0;
      dc.GetMultiLineTextExtent(text, &w, &h);
      if (w + 4 > grid->GetColSize(col))
        faults.push_back(name + ": the cell " + std::to_string(row) + "," + std::to_string(col) + " \"" +
                         text.Left(40).ToStdString(wxConvUTF8) + "\" takes " + std::to_string(w) +
                         " pixels of its column's " + std::to_string(grid->GetColSize(col)));
    }
  if (width > seen.x)
    faults.push_back(name + " shows " + std::to_string(seen.x) + " of the " + std::to_string(width) +
                     " pixels its columns take");
  if (whole < std::min(grid->GetNumberRows(), kGridRowsSeen))
    faults.push_back(name + " shows " + std::to_string(whole) + " of them whole in its " + std::to_string(seen.y) +
                     " pixels");
  if (height > seen.y && grid->GetScrollRange(wxVERTICAL) <= grid->GetScrollThumb(wxVERTICAL))
    faults.push_back(name + " shows " + std::to_string(whole) + " of them and cannot scroll to the rest");
  return faults;
}

// The width a title bar needs to show the window's title whole: the title in the bold face of the
// toolkit's font (window managers draw titles in a font of their own, commonly no larger), beside the
// window's icon and three buttons and the bar's margins, six widths of a bar one and a half times the
// text's height in all.
inline int TitleNeeds(wxTopLevelWindow* window) {
  wxFont bold = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
  bold.MakeBold();
  wxScreenDC dc;
  dc.SetFont(bold);
  wxCoord w = 0, h = 0;
  dc.GetTextExtent(window->GetTitle(), &w, &h);
  return w + 6 * (h + h / 2);
}

// What a user cannot see whole of the window as it shows now.
inline std::vector<std::string> LayoutFaults(wxWindow* window) {
  std::vector<std::string> faults;
  if (auto* top = dynamic_cast<wxTopLevelWindow*>(window); top && !top->GetTitle().empty()) {
    const int needs = TitleNeeds(top);
    if (top->GetSize().x < needs)
      faults.push_back("the title \"" + top->GetTitle().ToStdString(wxConvUTF8) + "\" shows cut: the window is " +
                       std::to_string(top->GetSize().x) + " pixels wide, its title bar needs " + std::to_string(needs));
  }
  std::vector<wxWindow*> controls;
  Controls(window, controls);
  // Windows that hold a listed control: the others are the leaves, which must not cover each other.
  std::set<wxWindow*> holders;
  for (wxWindow* c : controls)
    for (wxWindow* w = c->GetParent(); w && w != window; w = w->GetParent()) holders.insert(w);
  struct Placed {
    wxWindow* control;
    wxWindow* page;
    wxRect rect;
  };
  std::vector<Placed> leaves;
  for (wxWindow* c : controls) {
    wxWindow* page = PageOf(c);
    if (!page) continue;
    wxRect area;
    const wxRect r = RectInPage(c, page, area);
    if (!area.Contains(r)) faults.push_back(Describe(c) + " at " + Text(r) + " lies outside its page " + Text(area));
    const wxSize need = c->GetEffectiveMinSize();
    if (!ScrollsItsContents(c) && (r.width < need.x || r.height < need.y))
      faults.push_back(Describe(c) + " is " + Text(r) + ", smaller than the " + Text(need) + " it needs");
    // A read-only text shows its last line whole without scrolling, inside the frame of a pixel drawn
    // around the text.
    if (auto* text = dynamic_cast<wxTextCtrl*>(c); text && text->IsMultiLine() && !text->IsEditable()) {
      const wxPoint last = text->PositionToCoords(text->GetLastPosition());
      if (last == wxDefaultPosition || last.y + text->GetCharHeight() > text->GetClientSize().y - 2)
        faults.push_back(Describe(c) + " shows its text cut: the last line at " + std::to_string(last.y) + " of " +
                         std::to_string(text->GetClientSize().y));
    }
    if (auto* grid = dynamic_cast<wxGrid*>(c))
      for (const std::string& f : GridFaults(grid)) faults.push_back(f);
    if (!dynamic_cast<wxStaticBox*>(c) && !holders.count(c)) leaves.push_back({c, page, r});
  }
  for (size_t i = 0; i < leaves.size(); ++i)
    for (size_t j = i + 1; j < leaves.size(); ++j)
      if (leaves[i].page == leaves[j].page && leaves[i].rect.Intersects(leaves[j].rect))
        faults.push_back(Describe(leaves[i].control) + " at " + Text(leaves[i].rect) + " and " +
                         Describe(leaves[j].control) + " at " + Text(leaves[j].rect) + " cover each other");
  return faults;
}

// Runs the toolkit until it has had nothing to do for a few rounds: what earlier cases left behind (a
// window's deferred deletion, a file dialog's folder still being read) is done before a case listens
// for GTK's warnings.
inline bool Quiesce() {
  int quiet = 0;
  return WaitFor([&] {
    quiet = wxTheApp->Pending() || wxTheApp->HasPendingEvents() ? 0 : quiet + 1;
    return quiet >= 3;
  });
}

// Runs the toolkit until the window shows and every control has held its place for a few rounds.
inline bool Settle(wxWindow* window) {
  const auto places = [window] {
    std::vector<wxWindow*> controls;
    Controls(window, controls);
    std::vector<wxRect> out;
    for (wxWindow* c : controls) out.push_back(wxRect(c->GetScreenPosition(), c->GetSize()));
    return out;
  };
  std::vector<wxRect> before;
  int still = 0;
  return WaitFor([&] {
    if (!window->IsShownOnScreen()) return false;
    const std::vector<wxRect> now = places();
    still = now == before ? still + 1 : 0;
    before = now;
    return still >= 3;
  });
}

inline std::vector<wxBookCtrlBase*> Notebooks(wxWindow* window) {
  std::vector<wxBookCtrlBase*> out;
  for (wxWindow* child : window->GetChildren()) {
    if (child->IsTopLevel()) continue;
    if (auto* book = dynamic_cast<wxBookCtrlBase*>(child)) out.push_back(book);
    for (wxBookCtrlBase* inner : Notebooks(child)) out.push_back(inner);
  }
  return out;
}

// The size a window opens with, as its opener leaves it: of its client area, of its client area at
// least (a window that grows where the toolkit's fonts need more), of its frame, of its frame at least
// (a window that grows to hold its row), or fitted to its contents.
struct Opens {
  enum Of { kClient, kClientAtLeast, kFrame, kFrameAtLeast, kFitted } of;
  wxSize size;
};

inline void ExpectOpensAt(wxWindow* wnd, const Opens& opens) {
  if (opens.of == Opens::kFitted) return;
  const bool client = opens.of == Opens::kClient || opens.of == Opens::kClientAtLeast;
  const wxSize size = client ? wnd->GetClientSize() : wnd->GetSize();
  const std::string what = client ? "client area" : "frame";
  if (opens.of == Opens::kClient || opens.of == Opens::kFrame)
    EXPECT_EQ(Text(size), Text(opens.size)) << what;
  else
    EXPECT_TRUE(size.x >= opens.size.x && size.y >= opens.size.y)
        << what << " " << Text(size) << ", less than " << Text(opens.size);
}

}  // namespace layoutcheck
