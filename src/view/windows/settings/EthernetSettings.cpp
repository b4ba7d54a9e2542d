// The "Ethernet Settings" window: layout, and its K3 and K7 page classes filling and reading controls.
#include "EthernetSettings.h"

#include <initializer_list>
#include <vector>

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "AppEnv.h"
#include "BoardOptions.h"
#include "BoardOptions2.h"
#include "EthernetSettingsRules.h"
#include "IEngineWrapper.h"
#include "utils.h"

// wxNewId gives each id its own value when the program starts. The ids must differ within the
// frame because InitTabs finds each control again through FindWindow by id.
const long EthernetSettings::ID_NOTEBOOK1 = wxNewId();
const long EthernetSettings::ID_PANEL2 = wxNewId();
const long EthernetSettings::ID_CHOICE1 = wxNewId();
const long EthernetSettings::ID_CHECKBOX1 = wxNewId();
const long EthernetSettings::ID_STATICTEXT2 = wxNewId();
const long EthernetSettings::ID_TEXTCTRL2 = wxNewId();
const long EthernetSettings::ID_CHECKBOX3 = wxNewId();
const long EthernetSettings::ID_CHECKBOX2 = wxNewId();
const long EthernetSettings::ID_STATICTEXT1 = wxNewId();
const long EthernetSettings::ID_TEXTCTRL1 = wxNewId();
const long EthernetSettings::ID_CHECKBOX4 = wxNewId();
const long EthernetSettings::ID_CHOICE_LINK_SPEED_LIMIT = wxNewId();
const long EthernetSettings::ID_PANEL3 = wxNewId();
const long EthernetSettings::ID_CHOICE_STATUS_K7_INT_PHY = wxNewId();
const long EthernetSettings::ID_CHOICE_RXBUFFER_BASED_K7_INT_PHY = wxNewId();
const long EthernetSettings::ID_CHECKBOX_ENABLE_1000BT_INT_PHY = wxNewId();
const long EthernetSettings::ID_STATICTEXT4 = wxNewId();
const long EthernetSettings::ID_TEXTCTRL_MAX_FRAME_LEN_INT_PHY = wxNewId();
const long EthernetSettings::ID_CHECKBOX_WIRESPEED = wxNewId();
const long EthernetSettings::ID_CHOICE_STATUS_K7_MII0 = wxNewId();
const long EthernetSettings::ID_CHOICE_RXBUFFER_BASED_K7_MII0 = wxNewId();
const long EthernetSettings::ID_CHECKBOX_ENABLE_1000BT_ETH0 = wxNewId();
const long EthernetSettings::ID_STATICTEXT5 = wxNewId();
const long EthernetSettings::ID_TEXTCTRL_MAX_FRAME_XMII0 = wxNewId();
const long EthernetSettings::ID_CHECKBOX_UNIMACSETTINGS_K7_VALID = wxNewId();
const long EthernetSettings::ID_CHECKBOX_UNIMACSETTINGS_K7_LINKFORCED = wxNewId();
const long EthernetSettings::ID_CHECKBOX_UNIMACSETTINGS_K7_TX_ID = wxNewId();
const long EthernetSettings::ID_STATICTEXT3 = wxNewId();
const long EthernetSettings::ID_TEXTCTRL_UNIMACSETTINGS_K7_RX_ID = wxNewId();

namespace {

using namespace ethernet_rules;

// The Rx Id field takes at most this many characters ("0x" and four digits).
constexpr size_t kRxIdChars = 6;

// A null container supports nothing, so every control tied to a parameter reads as unsupported
// when no image is loaded.
bool Supported(CustomParamContainer* c, t_param p) { return c && c->IsParamSupportedInTheFlash(p); }

// The value starts at 0, so a null container yields 0. If GetParamValue leaves the value
// untouched, the result is also 0.
template <typename T>
T Stored(CustomParamContainer* c, t_param p) {
  T value = 0;
  if (c) c->GetParamValue(p, value);
  return value;
}

// A null container gives an empty vector, which callers read as "no byte for any port".
std::vector<uint8_t> StoredBytes(CustomParamContainer* c, t_param p) {
  std::vector<uint8_t> bytes;
  if (c) c->GetParamValue(p, bytes);
  return bytes;
}

// The field's text as a std::string, converted by utils::tostdString, for the text readers in the
// rules header.
std::string Text(const wxTextCtrl* field) { return utils::tostdString(field->GetValue()); }
// Reads the rules' std::string as UTF-8 bytes into a wxString.
wxString Wx(const std::string& text) { return wxString::FromUTF8(text.c_str()); }

// Builds the item list that a wxChoice constructor takes. The items keep the order given, and that
// order is each choice's index mapping.
wxArrayString Items(std::initializer_list<wxString> texts) {
  wxArrayString items;
  for (const wxString& t : texts) items.Add(t);
  return items;
}

}  // namespace

// --- HVTK3A

void EthernetSettingsK3Tab::Reset() {
  // Clears what an earlier image left. ChangeValue (unlike SetValue) raises no text event, so no
  // handler runs on the cleared fields.
  m_ui.flowControl->SetSelection(wxNOT_FOUND);
  for (wxCheckBox* box : {m_ui.mii0Enable, m_ui.mii1Enable, m_ui.mii0Promiscuous, m_ui.mii1Promiscuous})
    box->SetValue(false);
  m_ui.mii0Address->ChangeValue(wxEmptyString);
  m_ui.mii1Address->ChangeValue(wxEmptyString);
}

bool EthernetSettingsK3Tab::UpdateUI(CustomParamContainer* container) {
  // The stored byte is the item index directly. For example, 2 selects "Enabled Unless QoS", and 5
  // (not below the 3 items) selects nothing.
  const uint8_t flow = Stored<uint8_t>(container, flow_control_config);
  // A stored mode without an item leaves the choice without a selection (and a save keeps it).
  m_ui.flowControl->SetSelection(flow < m_ui.flowControl->GetCount() ? static_cast<int>(flow) : wxNOT_FOUND);
  // One 16-bit word holds both MII ports. Each helper is called with the port number, 0 or 1, to
  // take out that port's part.
  const uint16_t mdio = Stored<uint16_t>(container, mdio_slave_conf);
  m_ui.mii0Enable->SetValue(MiiEnabled(mdio, 0));
  m_ui.mii1Enable->SetValue(MiiEnabled(mdio, 1));
  m_ui.mii0Address->ChangeValue(Wx(MiiAddressText(mdio, 0)));
  m_ui.mii1Address->ChangeValue(Wx(MiiAddressText(mdio, 1)));
  m_ui.mii0Promiscuous->SetValue(MiiPromiscuous(mdio, 0));
  m_ui.mii1Promiscuous->SetValue(MiiPromiscuous(mdio, 1));
  // Filled apart from the rest because this choice is enabled only where the image holds the
  // parameter.
  UpdateLinkSpeedLimit(container);
  return true;
}

void EthernetSettingsK3Tab::UpdateLinkSpeedLimit(CustomParamContainer* container) {
  const bool supported = Supported(container, linkspeed_limit);
  m_ui.linkSpeedLimit->Enable(supported);
  // The stored byte is a speed, not an index. For example, 10 selects item 1 "10M", 100 selects
  // item 2 "100M", and 0 selects "Disabled". Any other value, such as 50, selects nothing.
  switch (Stored<uint8_t>(container, linkspeed_limit)) {
    case 0: m_ui.linkSpeedLimit->SetSelection(0); break;
    case 10: m_ui.linkSpeedLimit->SetSelection(1); break;
    case 100: m_ui.linkSpeedLimit->SetSelection(2); break;
    default: m_ui.linkSpeedLimit->SetSelection(wxNOT_FOUND); break;
  }
}

bool EthernetSettingsK3Tab::GetUIValues(CustomParamContainer* container) {
  // Without a container there is nothing to write to. The call still reports success, so OK is not
  // refused.
  if (!container) return true;
  const int flow = m_ui.flowControl->GetSelection();
  // A choice with no selection (-1) writes nothing, so a stored mode that had no item survives the
  // save unchanged.
  if (flow >= 0) container->SetParamValue(flow_control_config, static_cast<uint8_t>(flow));
  if (Supported(container, mdio_slave_conf)) {
    const MiiPort mii0{m_ui.mii0Enable->GetValue(), m_ui.mii0Promiscuous->GetValue(), Text(m_ui.mii0Address)};
    const MiiPort mii1{m_ui.mii1Enable->GetValue(), m_ui.mii1Promiscuous->GetValue(), Text(m_ui.mii1Address)};
    // The stored word is passed in together with both ports' controls, and the composed word
    // replaces it.
    container->SetParamValue(mdio_slave_conf, ComposeMdio(Stored<uint16_t>(container, mdio_slave_conf), mii0, mii1));
  }
  GetLinkSpeedLimitUIValues(container);
  return true;
}

void EthernetSettingsK3Tab::GetLinkSpeedLimitUIValues(CustomParamContainer* container) {
  // IsThisEnabled checks this control's own state, which UpdateLinkSpeedLimit set from support. So
  // an unsupported limit is never written, whatever the choice shows.
  if (!m_ui.linkSpeedLimit->IsThisEnabled()) return;
  const int index = m_ui.linkSpeedLimit->GetSelection();
  // A stored speed without an item shows no selection and stays as stored.
  if (index < 0) return;
  // Turns the index back into the stored speed: 1 becomes 10, 2 becomes 100, and 0 becomes 0. This
  // is the reverse of the switch in UpdateLinkSpeedLimit.
  container->SetParamValue(linkspeed_limit, static_cast<uint8_t>(index == 1 ? 10 : index == 2 ? 100 : 0));
}

// --- HVTK7A family

void EthernetSettingsK7Tab::Reset() {
  // Only the four choices are cleared here. The checkboxes and text fields are written over by
  // UpdateUI.
  for (wxChoice* choice : {m_ui.flowIntPhy, m_ui.flowMii0, m_ui.rxBufferIntPhy, m_ui.rxBufferMii0})
    choice->SetSelection(wxNOT_FOUND);
}

int EthernetSettingsK7Tab::getBpressureConfigHVTK7A(CustomParamContainer* container, int port) {
  const std::vector<uint8_t> bytes = StoredBytes(container, flow_control_config);
  // Port indexes the parameter's bytes. With two stored bytes, port 1 reads byte 1. With one byte,
  // port 1 gives -1. With an empty parameter, both ports give -1.
  return port >= 0 && static_cast<size_t>(port) < bytes.size() ? K7FlowMode(bytes[port]) : -1;
}

int EthernetSettingsK7Tab::getRxBufferBasedHVTK7A(CustomParamContainer* container, int port) {
  const std::vector<uint8_t> bytes = StoredBytes(container, flow_control_config);
  return port >= 0 && static_cast<size_t>(port) < bytes.size() ? K7RxBuffer(bytes[port]) : -1;
}

bool EthernetSettingsK7Tab::UpdateUI(CustomParamContainer* container) {
  // FlowChoice and RxChoice map port 0 to the xMII 0 controls and port 1 to the internal PHY
  // controls.
  for (int port = 0; port < kPorts; ++port) {
    const int mode = getBpressureConfigHVTK7A(container, port);
    const int rx = getRxBufferBasedHVTK7A(container, port);
    // A port the parameter holds no byte for cannot be edited.
    FlowChoice(port)->Enable(mode >= 0);
    // Each choice is enabled on its own decoded value, though both values come from the same byte.
    RxChoice(port)->Enable(rx >= 0);
    if (rx >= 0) RxChoice(port)->SetSelection(rx);
    // A mode beyond the three items keeps the no-selection that Reset left. GetUIValues then
    // passes -1 for that port.
    if (mode >= 0 && mode < static_cast<int>(FlowChoice(port)->GetCount())) FlowChoice(port)->SetSelection(mode);
  }
  // Support decides whether the four RGMII controls are enabled. When the parameter is present,
  // updateK7TabUnimacSettings then narrows three of them to the state of the Valid box.
  enableUnimacSettingsUIControls(Supported(container, haleth_enet_core_0_config));
  if (Supported(container, haleth_enet_core_0_config)) updateK7TabUnimacSettings(container);
  updateK7_1000BaseT_Settings(container);
  updateK7_MaxEthFrameLen(container);
  updateK7_WireSpeed(container);
  return true;
}

void EthernetSettingsK7Tab::enableUnimacSettingsUIControls(const bool& enable) {
  m_ui.valid->Enable(enable);
  m_ui.linkForced->Enable(enable);
  m_ui.txId->Enable(enable);
  m_ui.rxId->Enable(enable);
}

void EthernetSettingsK7Tab::updateK7TabUnimacSettings(CustomParamContainer* container) {
  const uint32_t core = Stored<uint32_t>(container, haleth_enet_core_0_config);
  // Each flag is one bit of the 32-bit core word, at a position named in the rules header.
  const bool valid = (core >> HALETH_CORE_0_CONFIG_VALID_BIT) & 1u;
  m_ui.valid->SetValue(valid);
  m_ui.linkForced->Enable(valid);
  m_ui.txId->Enable(valid);
  m_ui.rxId->Enable(valid);
  // Shown also while not valid (greyed): OK writes the three as they show, so they must show the image.
  m_ui.linkForced->SetValue((core >> HALETH_CORE_0_CONFIG_LINK_FORCED_BIT) & 1u);
  m_ui.txId->SetValue((core >> HALETH_CORE_0_CONFIG_TXID_BIT) & 1u);
  m_ui.rxId->ChangeValue(Wx(RxIdText(core)));
}

// Runs when the user toggles Valid. It keeps the three dependent controls in step, as
// updateK7TabUnimacSettings does on fill.
void EthernetSettingsK7Tab::OnCheckBoxUnicMacSettingsK7ValidClick() {
  const bool valid = m_ui.valid->GetValue();
  m_ui.linkForced->Enable(valid);
  m_ui.txId->Enable(valid);
  m_ui.rxId->Enable(valid);
}

void EthernetSettingsK7Tab::updateK7_1000BaseT_Settings(CustomParamContainer* container) {
  const BoardOptions options(container);
  // The boxes show "enabled", so each is the inverse of the stored "disabled" flag.
  m_ui.enable1000BaseTIntPhy->SetValue(!options.GPHY1000BaseTIsDisabled());
  m_ui.enable1000BaseTMii0->SetValue(!options.ETH01000BaseTIsDisabled());
}

void EthernetSettingsK7Tab::updateK7_MaxEthFrameLen(CustomParamContainer* container) {
  // The uint16_t is promoted to int for "%d". For example, 1518 shows as "1518", and an absent
  // parameter shows as "0".
  m_ui.maxFrameLenIntPhy->ChangeValue(wxString::Format("%d", Stored<uint16_t>(container, max_eth_frame_len_eth0)));
  m_ui.maxFrameLenMii0->ChangeValue(wxString::Format("%d", Stored<uint16_t>(container, max_eth_frame_len_eth1)));
}

void EthernetSettingsK7Tab::updateK7_WireSpeed(CustomParamContainer* container) {
  m_ui.wirespeed->SetValue(BoardOptions2(container).GetWirespeed());
}

bool EthernetSettingsK7Tab::GetUIValues(CustomParamContainer* container) {
  if (!container) return true;
  // The bytes are read again at save time, so bytes beyond the two ports are written back as
  // stored. A one-byte parameter gets only port 0 written.
  std::vector<uint8_t> bytes = StoredBytes(container, flow_control_config);
  // Only the bytes the parameter holds are written; each port byte loses the software pause bit.
  for (size_t port = 0; port < bytes.size() && port < kPorts; ++port)
    bytes[port] = ComposeK7Port(bytes[port], FlowChoice(static_cast<int>(port))->GetSelection(),
                                RxChoice(static_cast<int>(port))->GetSelection());
  // An empty parameter is not written, so a missing flow-control parameter is not created by the
  // save.
  if (!bytes.empty()) container->SetParamValue(flow_control_config, bytes);
  // Whether Valid is enabled (that is, whether the image holds the core parameter) goes in with
  // the stored word, together with all three dependent values as they show.
  container->SetParamValue(haleth_enet_core_0_config,
                           ComposeCore0(Stored<uint32_t>(container, haleth_enet_core_0_config),
                                        m_ui.valid->IsThisEnabled(), m_ui.valid->GetValue(),
                                        m_ui.linkForced->GetValue(), m_ui.txId->GetValue(), Text(m_ui.rxId)));
  GetUIValues_1000BaseT_Settings(container);
  GetUIValues_MaxEthFrameLen(container);
  GetUIValues_WireSpeed(container);
  return true;
}

void EthernetSettingsK7Tab::GetUIValues_1000BaseT_Settings(CustomParamContainer* container) {
  // The options are read from the container, the two flags are changed, and Update writes them
  // back.
  BoardOptions options(container);
  options.DisableGPHY1000BaseT(!m_ui.enable1000BaseTIntPhy->GetValue());
  options.DisableETH01000BaseT(!m_ui.enable1000BaseTMii0->GetValue());
  options.Update(container);
}

void EthernetSettingsK7Tab::GetUIValues_MaxEthFrameLen(CustomParamContainer* container) {
  // FrameLength turns the typed text into the stored length. The fields' tooltip states the
  // accepted range.
  container->SetParamValue(max_eth_frame_len_eth0, FrameLength(Text(m_ui.maxFrameLenIntPhy)));
  container->SetParamValue(max_eth_frame_len_eth1, FrameLength(Text(m_ui.maxFrameLenMii0)));
}

void EthernetSettingsK7Tab::GetUIValues_WireSpeed(CustomParamContainer* container) {
  // Read from the container, changed in the wirespeed setting only, then written back by Update.
  BoardOptions2 options(container);
  options.SetWirespeed(m_ui.wirespeed->GetValue());
  options.Update(container);
}

// --- The window

EthernetSettings::EthernetSettings(wxWindow* parent, IMyCustomHelper* helper, int, const wxPoint&, const wxSize&)
    : CustomWndFrame(parent, helper, _("Ethernet Settings")) {
  // The notebook is a child of the frame's shared panel. Each page panel is a child of the
  // notebook.
  m_notebook = new wxNotebook(GetPanel(), ID_NOTEBOOK1);
  // Shared item lists for the two K7 ports. Each wxChoice takes its own copy of the items.
  const wxArrayString k7Flow = Items({_("disabled"), _("enabled"), _("enabled unless QoS")});
  const wxArrayString k7Rx = Items({_("disabled"), _("enabled")});

  // HVTK3A
  m_k3Panel = new wxPanel(m_notebook, ID_PANEL2);
  auto* k3 = new wxBoxSizer(wxVERTICAL);
  auto* flow = new wxStaticBoxSizer(wxVERTICAL, m_k3Panel, _("Flow Control"));
  flow->Add(new wxChoice(flow->GetStaticBox(), ID_CHOICE1, wxDefaultPosition, wxDefaultSize,
                         Items({_("Disabled"), _("Enabled"), _("Enabled Unless QoS")})),
            0, wxALL, 5);
  k3->Add(flow, 0, wxALL | wxEXPAND, 5);
  auto* phy = new wxStaticBoxSizer(wxHORIZONTAL, m_k3Panel, _("PHY mode settings"));
  // Builds one MII port's box. The ids passed in are how InitTabs later finds the enable box, the
  // address field and the promiscuous box.
  const auto mii = [&](const wxString& label, long enableId, long labelId, long addressId, long promiscuousId) {
    auto* box = new wxStaticBoxSizer(wxVERTICAL, phy->GetStaticBox(), label);
    wxWindow* parentBox = box->GetStaticBox();
    box->Add(new wxCheckBox(parentBox, enableId, _("Enable")), 0, wxALL, 3);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticText(parentBox, labelId, _("PHY Address")), 0, wxALL | wxALIGN_CENTER_VERTICAL, 3);
    row->Add(new wxTextCtrl(parentBox, addressId, wxEmptyString), 0, wxALL, 3);
    box->Add(row, 0, wxALL, 0);
    box->Add(new wxCheckBox(parentBox, promiscuousId, _("Promiscuous")), 0, wxALL, 3);
    phy->Add(box, 1, wxALL | wxEXPAND, 3);
  };
  mii(_("MII 0"), ID_CHECKBOX1, ID_STATICTEXT2, ID_TEXTCTRL2, ID_CHECKBOX3);
  mii(_("MII 1"), ID_CHECKBOX2, ID_STATICTEXT1, ID_TEXTCTRL1, ID_CHECKBOX4);
  k3->Add(phy, 0, wxALL | wxEXPAND, 5);
  auto* speed = new wxStaticBoxSizer(wxVERTICAL, m_k3Panel, _("Link Speed Limit"));
  speed->Add(new wxChoice(speed->GetStaticBox(), ID_CHOICE_LINK_SPEED_LIMIT, wxDefaultPosition, wxDefaultSize,
                          Items({_("Disabled"), _("10M"), _("100M")})),
             0, wxALL, 5);
  k3->Add(speed, 0, wxALL | wxEXPAND, 5);
  m_k3Panel->SetSizer(k3);
  // Pages are added in order: HVTK3A is page 0 and HVTK7A is page 1, the indexes UpdateUI passes
  // to ChangeSelection.
  m_notebook->AddPage(m_k3Panel, _("HVTK3A"));

  // HVTK7A family
  m_k7Panel = new wxPanel(m_notebook, ID_PANEL3);
  auto* k7 = new wxBoxSizer(wxVERTICAL);
  const wxString frameTip = _("Valid values 1519 to 9126, other values ignored and will set len at 1518");
  // Builds one K7 port box and returns it, so the caller can nest more controls inside. Only the
  // call with wirespeed set creates the single wirespeed box, which covers both ports.
  const auto port = [&](const wxString& label, long flowId, const wxString& rxLabel, long rxId, long gigId,
                        long lenLabelId, long lenId, bool wirespeed) {
    auto* box = new wxStaticBoxSizer(wxVERTICAL, m_k7Panel, label);
    wxWindow* b = box->GetStaticBox();
    auto* choices = new wxBoxSizer(wxHORIZONTAL);
    auto* flowBox = new wxStaticBoxSizer(wxVERTICAL, b, _("Flow Control"));
    flowBox->Add(new wxChoice(flowBox->GetStaticBox(), flowId, wxDefaultPosition, wxDefaultSize, k7Flow), 0, wxALL, 3);
    choices->Add(flowBox, 1, wxALL | wxEXPAND, 3);
    auto* rxBox = new wxStaticBoxSizer(wxVERTICAL, b, rxLabel);
    rxBox->Add(new wxChoice(rxBox->GetStaticBox(), rxId, wxDefaultPosition, wxDefaultSize, k7Rx), 0, wxALL, 3);
    choices->Add(rxBox, 1, wxALL | wxEXPAND, 3);
    box->Add(choices, 0, wxEXPAND, 0);
    box->Add(new wxCheckBox(b, gigId, _("Enable 1000BASET")), 0, wxALL, 3);
    auto* len = new wxBoxSizer(wxHORIZONTAL);
    len->Add(new wxStaticText(b, lenLabelId, _("Max frame length")), 0, wxALL | wxALIGN_CENTER_VERTICAL, 3);
    auto* lenField = new wxTextCtrl(b, lenId, wxEmptyString);
    lenField->SetToolTip(frameTip);
    len->Add(lenField, 0, wxALL, 3);
    box->Add(len, 0, wxALL, 0);
    if (wirespeed) box->Add(new wxCheckBox(b, ID_CHECKBOX_WIRESPEED, _("Wirespeed (applies in both ethernets)")), 0, wxALL, 3);
    return box;
  };
  k7->Add(port(_("Internal PHY"), ID_CHOICE_STATUS_K7_INT_PHY, _("Rx buffer based flow control "),
               ID_CHOICE_RXBUFFER_BASED_K7_INT_PHY, ID_CHECKBOX_ENABLE_1000BT_INT_PHY, ID_STATICTEXT4,
               ID_TEXTCTRL_MAX_FRAME_LEN_INT_PHY, true),
          0, wxALL | wxEXPAND, 5);
  // The xMII 0 box is kept in a variable because the RGMII settings go inside it before it is
  // added to the page.
  wxStaticBoxSizer* xmii = port(_("xMII 0"), ID_CHOICE_STATUS_K7_MII0, _("Rx buffer based flow control"),
                                ID_CHOICE_RXBUFFER_BASED_K7_MII0, ID_CHECKBOX_ENABLE_1000BT_ETH0, ID_STATICTEXT5,
                                ID_TEXTCTRL_MAX_FRAME_XMII0, false);
  auto* rgmii = new wxStaticBoxSizer(wxHORIZONTAL, xmii->GetStaticBox(), _("RGMII settings"));
  wxWindow* r = rgmii->GetStaticBox();
  rgmii->Add(new wxCheckBox(r, ID_CHECKBOX_UNIMACSETTINGS_K7_VALID, _("Valid")), 0, wxALL, 3);
  rgmii->Add(new wxCheckBox(r, ID_CHECKBOX_UNIMACSETTINGS_K7_LINKFORCED, _("Link Forced")), 0, wxALL, 3);
  rgmii->Add(new wxCheckBox(r, ID_CHECKBOX_UNIMACSETTINGS_K7_TX_ID, _("Tx Id")), 0, wxALL, 3);
  rgmii->Add(new wxStaticText(r, ID_STATICTEXT3, _("Rx Id:")), 0, wxALL | wxALIGN_CENTER_VERTICAL, 3);
  // The field starts as "0x". LimitLength keeps it at kRxIdChars characters; for example, a pasted
  // "0x12345" keeps "0x1234".
  auto* rxIdField = new wxTextCtrl(r, ID_TEXTCTRL_UNIMACSETTINGS_K7_RX_ID, "0x");
  LimitLength(rxIdField, kRxIdChars);
  rgmii->Add(rxIdField, 0, wxALL, 3);
  xmii->Add(rgmii, 0, wxALL | wxEXPAND, 3);
  k7->Add(xmii, 0, wxALL | wxEXPAND, 5);
  m_k7Panel->SetSizer(k7);
  m_notebook->AddPage(m_k7Panel, _("HVTK7A family"));

  GetContentSizer()->Add(m_notebook, 1, wxALL | wxEXPAND, 5);
  // The checkbox event travels up to the frame, which passes it on to the K7 page class.
  Bind(wxEVT_CHECKBOX, &EthernetSettings::OnCheckBoxUnicMacSettingsK7ValidClick, this,
       ID_CHECKBOX_UNIMACSETTINGS_K7_VALID);
  // Must follow the creation of every control, because InitTabs looks each one up by id. An
  // earlier call would store null pointers.
  InitTabs();
  // Called before the first show, so CustomWndFrame::DoSetClientSize sizes the whole frame for a
  // 550 by 600 client area.
  SetClientSize(550, 600);
  FinishLayout();
}

EthernetSettings::~EthernetSettings() {
  // The page classes belong to the window. The controls they point to belong to wx and are
  // destroyed with the frame.
  delete m_k3;
  delete m_k7;
}

void EthernetSettings::InitTabs() {
  // The braces fill ui_controls_t by position, so the ids must follow the struct's field order.
  // For example, the second entry, ID_CHECKBOX1, is MII 0's enable box.
  m_k3 = new EthernetSettingsK3Tab({Get<wxChoice>(ID_CHOICE1), Get<wxCheckBox>(ID_CHECKBOX1),
                                    Get<wxCheckBox>(ID_CHECKBOX2), Get<wxTextCtrl>(ID_TEXTCTRL2),
                                    Get<wxTextCtrl>(ID_TEXTCTRL1), Get<wxCheckBox>(ID_CHECKBOX3),
                                    Get<wxCheckBox>(ID_CHECKBOX4), Get<wxChoice>(ID_CHOICE_LINK_SPEED_LIMIT)});
  // The same positional filling applies here: Rx-buffer choices first, then flow choices, each
  // with the internal PHY before xMII 0.
  m_k7 = new EthernetSettingsK7Tab(
      {Get<wxChoice>(ID_CHOICE_RXBUFFER_BASED_K7_INT_PHY), Get<wxChoice>(ID_CHOICE_RXBUFFER_BASED_K7_MII0),
       Get<wxChoice>(ID_CHOICE_STATUS_K7_INT_PHY), Get<wxChoice>(ID_CHOICE_STATUS_K7_MII0),
       Get<wxCheckBox>(ID_CHECKBOX_UNIMACSETTINGS_K7_VALID), Get<wxCheckBox>(ID_CHECKBOX_UNIMACSETTINGS_K7_LINKFORCED),
       Get<wxCheckBox>(ID_CHECKBOX_UNIMACSETTINGS_K7_TX_ID), Get<wxTextCtrl>(ID_TEXTCTRL_UNIMACSETTINGS_K7_RX_ID),
       Get<wxCheckBox>(ID_CHECKBOX_ENABLE_1000BT_INT_PHY), Get<wxCheckBox>(ID_CHECKBOX_ENABLE_1000BT_ETH0),
       Get<wxTextCtrl>(ID_TEXTCTRL_MAX_FRAME_LEN_INT_PHY), Get<wxTextCtrl>(ID_TEXTCTRL_MAX_FRAME_XMII0),
       Get<wxCheckBox>(ID_CHECKBOX_WIRESPEED)});
}

bool EthernetSettings::IsExtMemBoard(uint16_t hardwareCode) {
  AppEnv* env = AppEnv::GetInstance();
  IEngineWrapper* bridge = env->GetEngineWrapper();
  // With no engine bridge, the board counts as without external memory, so a K7 image still fills
  // its page.
  const bool extmem = bridge && bridge->Is_EXTMEM_ME(hardwareCode);
  // The instance taken above is released on the single return path.
  AppEnv::ReleaseInstance();
  return extmem;
}

bool EthernetSettings::UpdateUI(CustomParamContainer* container) {
  // Cleared first, so that a fill that ends without a page leaves GetUIValues writing nothing.
  m_filled = Filled::kNone;
  m_k3->Reset();
  m_k7->Reset();
  // A null container reads as no channel. The later use of container->GetHardwareCode() is reached
  // only on the K7 channel, where container is not null.
  const t_param_channel channel = container ? container->GetFlashChannel() : PARAM_CHANNEL_NONE;
  // The window opens on the page of the loaded image's family, not on a disabled one.
  if (channel == PARAM_CHANNEL_K3 || channel == PARAM_CHANNEL_K7)
    m_notebook->ChangeSelection(channel == PARAM_CHANNEL_K3 ? 0 : 1);
  if (channel == PARAM_CHANNEL_K3) {
    m_k7Panel->Enable(false);
    m_k3Panel->Enable(true);
    m_k3->UpdateUI(container);
    m_filled = Filled::kK3;
    return true;
  }
  m_k3Panel->Enable(false);
  // The K3 panel is already disabled here, so a K7 image leaves the K3 page greyed even when the
  // K7 page is used.
  if (channel == PARAM_CHANNEL_K7 && !IsExtMemBoard(container->GetHardwareCode())) {
    m_k7Panel->Enable(true);
    m_k7->UpdateUI(container);
    m_filled = Filled::kK7;
    return true;
  }
  // An external-memory K7 board, a K4 image or none: nothing to edit here.
  m_k7Panel->Enable(false);
  // False tells the caller that this image has nothing to edit in this window.
  return false;
}

bool EthernetSettings::GetUIValues(CustomParamContainer* container) {
  // Both checks are needed: m_filled tells which page holds the image's values, and the panel's
  // own enabled state catches a later EnableViewControls(false).
  if (m_filled == Filled::kK3 && m_k3Panel->IsThisEnabled())
    m_k3->GetUIValues(container);
  else if (m_filled == Filled::kK7 && m_k7Panel->IsThisEnabled())
    m_k7->GetUIValues(container);
  return true;
}

void EthernetSettings::EnableViewControls(bool enable) {
  // Enabling both panels can enable a page that was not filled. GetUIValues still writes only the
  // page that m_filled names.
  m_k3Panel->Enable(enable);
  m_k7Panel->Enable(enable);
}

void EthernetSettings::OnCheckBoxUnicMacSettingsK7ValidClick(wxCommandEvent&) {
  // Forwards to the page class, which holds the Valid box and its three dependent controls.
  m_k7->OnCheckBoxUnicMacSettingsK7ValidClick();
}
