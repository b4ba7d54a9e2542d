// The current Ethernet address of a host interface, asked of the kernel (SIOCGIFHWADDR).
//
// Only interfaces with an Ethernet address answer: the capture library also lists devices such as
// "any", "lo", "nflog" or USB and Bluetooth monitors, which have none; for those the query fails and
// callers skip the device.
#pragma once

#include <cstdint>

// Fills mac_out (6 bytes) with the interface's hardware address. False when the name is null, empty
// or too long for an interface name, the interface does not exist, or its address is not Ethernet.
bool GetInterfaceEthernetAddress(const char* device_name, uint8_t* mac_out);

// The interface's MAC as text "%02X:%02X:%02X:%02X:%02X:%02X" (17 characters and a terminator, so
// text_out holds at least 18 bytes). False, with text_out untouched, when GetInterfaceEthernetAddress
// fails or text_out is null.
bool l2driver_GetMacAddress(const char* device_name, char* text_out);
