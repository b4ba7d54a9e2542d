// Shared GUI helpers: text conversions, MAC texts and bytes, hexadecimal numbers, time stamps,
// screenshots and the unpacking of TVK packages into a private temporary folder.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>

#include <wx/arrstr.h>
#include <wx/string.h>

class wxWindow;

namespace utils {

// UTF-8 bytes of the text; empty when the text cannot be converted.
std::string tostdString(const wxString& text);
// The text read from UTF-8 bytes (empty when the bytes are not UTF-8).
wxString towxString(const std::string& text);

// MAC text to bytes: six colon-separated hexadecimal fields, the low byte of each; fields that cannot
// be read leave their bytes zero.
void ConvertMACAddress(const wxString& text, uint8_t mac[6]);
void ConvertMACAddress(const std::string& text, uint8_t mac[6]);
// MAC bytes to text: two lower-case hexadecimal digits per byte, separated by colons.
void ConvertMACAddress(const uint8_t mac[6], std::string& text);
void ConvertMACAddress(const uint8_t mac[6], wxString& text);

// Writes the low 48 bits of value into buffer[0..5], most significant first; false for a null buffer.
bool ToBuf(uint8_t* buffer, long long value);

// Removes every ':' and reads the rest as a hexadecimal number; 0 when nothing can be read.
long long ToLongLong(const wxString& text);
long long HexTextToLongLong(const std::string& text);

// "v1.0".
wxString GetAppVersionInfo();

// The local date and time as "YYYYMMDD_hhmmss".
void Now(wxString& out);
std::string FormatTimeStamp(const std::tm& when);

// Copies the window's client area into a bitmap and saves it to file as JPEG, made and written on a
// worker; when that takes long the busy window shows, which repaints until it ends. False with the
// reason when no picture was saved.
bool Screenshot(wxWindow* window, const wxString& file, std::string* why = nullptr);
// Screenshot of a window's own menu item: a picture that could not be saved is told in a box of that
// window, with the reason.
void TakeScreenshot(wxWindow* window, const wxString& file);

// Unpacks a TVK package (a tar archive) into a new private folder below the system's temporary folder.
// files receives the full path of every regular-file member tried, in archive order. On success the
// files stay until RemoveExtractedFiles; on failure the folder is removed at once and files still names
// the members tried (a hostile name is never listed).
bool ExtractTVKfile(const wxString& package, wxArrayString& files);

// Deletes every listed file; then removes the folder of the first file. A folder made by ExtractTVKfile
// goes with everything left in it; any other folder is removed only when empty.
void RemoveExtractedFiles(const wxArrayString& files);

}  // namespace utils
