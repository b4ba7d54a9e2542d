// TreeItem: the data of one network-tree node (one station). The status texts and the device actions
// need only its station MAC text.
#pragma once

#include <string>

class TreeItem {
 public:
  TreeItem() = default;
  explicit TreeItem(const std::string& mac) : m_mac(mac) {}
  virtual ~TreeItem() = default;

  // Six two-digit lower-case hexadecimal bytes separated by colons.
  const std::string& GetMACAddr() const { return m_mac; }
  void SetMACAddr(const std::string& mac) { m_mac = mac; }

 private:
  std::string m_mac;
};
