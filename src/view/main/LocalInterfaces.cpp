// LocalInterfaces: construction, OK, Cancel and close.
#include "LocalInterfaces.h"

#include <wx/button.h>
#include <wx/checklst.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/statbox.h>

#include "common_ui.h"
#include "interface/Engine.h"
#include "utils.h"

// Each identifier comes from wxNewId when statics are set up, so its value can differ between
// runs; code has to compare against these constants, never against literal numbers.
const long LocalInterfaces::ID_PANEL1 = wxNewId();
const long LocalInterfaces::ID_CHECKLISTBOX1 = wxNewId();
const long LocalInterfaces::ID_BUTTON1 = wxNewId();
const long LocalInterfaces::ID_BUTTON2 = wxNewId();

namespace {
// The running engine, when there is one.
class RunningEngine : public ILocalInterfacesEngine {
 public:
  // The vector is filled only while an engine runs. With none it stays as passed in, which for
  // Build is empty, so the list then has no rows.
  void GetNetworkAdapters(std::vector<engine_app::tS_NetworkAdapter>& adapters) override {
    if (engine_app::Engine* engine = engine_app::Engine::Current()) engine->GetNetworkAdapters(adapters);
  }
  // With no engine running, the change is dropped and nothing reports it.
  void EnableNetworkAdapter(const engine_app::tS_NetworkAdapter& adapter, bool on) override {
    if (engine_app::Engine* engine = engine_app::Engine::Current()) engine->EnableNetworkAdapter(adapter, on);
  }
};
}  // namespace

// m_engine is set to the owned adapter in the body. Only this constructor sets m_ownEngine, so the
// destructor deletes only what the window made itself.
LocalInterfaces::LocalInterfaces(wxWindow* parent, int id, const wxPoint&, const wxSize&)
    : m_engine(nullptr), m_ownEngine(new RunningEngine) {
  m_engine = m_ownEngine;
  Build(parent, id);
}

// m_ownEngine keeps its default null here, so the destructor's delete never touches the caller's
// engine.
LocalInterfaces::LocalInterfaces(wxWindow* parent, int id, const wxPoint&, const wxSize&, ILocalInterfacesEngine* engine)
    : m_engine(engine) {
  Build(parent, id);
}

LocalInterfaces::~LocalInterfaces() { delete m_ownEngine; }

wxString LocalInterfaces::RowText(const engine_app::tS_NetworkAdapter& adapter) {
  // What the layer-2 library lists for an interface the capture library describes not at all (most
  // Ethernet interfaces on Linux): the device name alone tells them apart.
  static const wxString kNoDescription = "No description available";
  wxString description = utils::towxString(adapter.description);
  // The trailing blanks go first, so a padded placeholder still compares equal.
  description.Trim(true);
  if (description == kNoDescription) description.clear();
  wxString name = utils::towxString(adapter.device_name);
  if (name.empty())
    name = description;
  else if (!description.empty())
    name += " (" + description + ")";
  // Only the first IPv4 address shows, even when the adapter has several.
  const wxString address = adapter.ipv4.empty() ? wxString("No IP Address") : utils::towxString(adapter.ipv4.front());
  return wxString::Format("%u: ", static_cast<unsigned>(adapter.index)) + name + " - " + address;
}

void LocalInterfaces::Build(wxWindow* parent, int id) {
  // The adapters are read before the list exists, so row i of the list and m_adapters[i] describe
  // the same interface; OK relies on that pairing.
  if (m_engine) m_engine->GetNetworkAdapters(m_adapters);
  wxArrayString rows;
  for (const auto& adapter : m_adapters) rows.Add(RowText(adapter));

  Create(parent, id, "Local interfaces", wxDefaultPosition, wxDefaultSize, wxDEFAULT_FRAME_STYLE);
  m_panel = new wxPanel(this, ID_PANEL1, wxDefaultPosition, wxSize(128, 344), wxTAB_TRAVERSAL);
  auto* column = new wxBoxSizer(wxVERTICAL);
  auto* box = new wxStaticBoxSizer(wxHORIZONTAL, m_panel, "Local Interfaces");
  m_list = new wxCheckListBox(m_panel, ID_CHECKLISTBOX1, wxDefaultPosition, wxDefaultSize, rows);
  box->Add(m_list, 1, wxALL | wxEXPAND, 5);
  column->Add(box, 1, wxALL | wxEXPAND, 5);
  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  m_ok = new wxButton(m_panel, ID_BUTTON1, "Ok");
  m_cancel = new wxButton(m_panel, ID_BUTTON2, "Cancel");
  buttons->Add(m_ok, 1, wxALL | wxALIGN_CENTER_VERTICAL, 5);
  buttons->Add(m_cancel, 1, wxALL | wxALIGN_CENTER_VERTICAL, 5);
  column->Add(buttons, 0, wxALL | wxALIGN_RIGHT, 5);
  m_panel->SetSizer(column);
  column->Fit(m_panel);
  column->SetSizeHints(m_panel);
  Fit();
  Centre(wxBOTH);

  m_ok->Bind(wxEVT_BUTTON, &LocalInterfaces::OnButtonOkClick, this);
  m_cancel->Bind(wxEVT_BUTTON, &LocalInterfaces::OnButtonCancelClick, this);
  // Ahead of the modal base's own close handling: closing ends the run without a change.
  Bind(wxEVT_CLOSE_WINDOW, &LocalInterfaces::OnClose, this);

  // The marks copy the snapshot's enabled flags, and OK compares against these same flags later.
  for (size_t i = 0; i < m_adapters.size(); ++i)
    if (m_adapters[i].enabled) m_list->Check(static_cast<unsigned>(i), true);
  common_ui::SetWindowIcon(this);
}

void LocalInterfaces::OnButtonOkClick(wxCommandEvent&) {
  // Walking only the rows that both the list and the snapshot hold keeps every index inside both.
  const size_t rows = std::min(m_adapters.size(), static_cast<size_t>(m_list->GetCount()));
  for (size_t i = 0; i < rows; ++i) {
    const bool checked = m_list->IsChecked(static_cast<unsigned>(i));
    // Only rows whose mark differs from the snapshot reach the engine; unchanged rows make no
    // call.
    if (checked != m_adapters[i].enabled && m_engine) m_engine->EnableNetworkAdapter(m_adapters[i], checked);
  }
  // OK and Cancel both end with the current return code, so the caller cannot tell them apart by
  // the result.
  EndModal(GetReturnCode());
}

void LocalInterfaces::OnButtonCancelClick(wxCommandEvent&) { EndModal(GetReturnCode()); }

// While the window runs modally, closing ends the run like Cancel. Otherwise Skip hands the event
// on to the default close handling.
void LocalInterfaces::OnClose(wxCloseEvent& event) {
  if (IsModal()) {
    EndModal(GetReturnCode());
    return;
  }
  event.Skip();
}
