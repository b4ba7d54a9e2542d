// Unpacking of TVK packages into private temporary folders, and their removal.
//
// The package is read by the layer-2 library's tar reader, which refuses hostile member names, applies
// extended headers and caps sizes and member counts; this file only decides where the members go and
// makes sure nothing is left behind.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

#include <wx/filename.h>

#include "untar.h"
#include "utils.h"

namespace utils {

namespace {

// Folders made by ExtractTVKfile and not yet removed.
std::mutex g_foldersMutex;
std::set<std::string> g_folders;

struct FileCloser {
  void operator()(FILE* f) const {
    if (f) std::fclose(f);
  }
};
using UniqueFile = std::unique_ptr<FILE, FileCloser>;

std::string ToFileName(const wxString& path) {
  wxCharBuffer bytes = path.fn_str();
  return bytes.data() ? std::string(bytes.data()) : std::string();
}

// "" when the bytes cannot be shown as a path in the file-name character set.
wxString FromFileName(const std::string& path) { return wxString(path.c_str(), *wxConvFileName); }

// A new folder of mode 0700 below the system's temporary folder.
std::string MakePrivateFolder() {
  std::error_code ec;
  std::filesystem::path base = std::filesystem::temp_directory_path(ec);
  if (ec) base = "/tmp";
  std::string templ = (base / "tvk_prefix_XXXXXX").string();
  std::vector<char> name(templ.begin(), templ.end());
  name.push_back('\0');
  if (!::mkdtemp(name.data())) return std::string();
  return name.data();
}

void RemoveFolder(const std::string& folder) {
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);  // removes links themselves, never what they point to
}

// After a failed extraction: the paths of the regular-file members whose headers were read, up to the
// one that failed. Stops at the first header that cannot be read or whose name is unsafe, so that no
// listed path points outside the folder.
void ListTriedMembers(const std::string& package, const std::string& folder, wxArrayString& files) {
  UniqueFile archive(std::fopen(package.c_str(), "rb"));
  if (!archive) return;
  TTarFileSource source(archive.get());
  TTarReader reader(source);
  tS_TarMember member;
  for (size_t count = 0; count < kUntarMaxMembers; ++count) {
    if (reader.Next(&member) != tE_TarResult::Member) break;
    if (!IsSafeMemberName(member.name)) break;
    if (member.kind != tE_TarMemberKind::File) continue;
    wxString path = FromFileName(folder + "/" + member.name);
    if (path.empty()) break;
    files.Add(path);
  }
}

}  // namespace

bool ExtractTVKfile(const wxString& package, wxArrayString& files) {
  const std::string packagePath = ToFileName(package);
  if (packagePath.empty()) return false;
  UniqueFile archive(std::fopen(packagePath.c_str(), "rb"));
  if (!archive) return false;
  {
    // A package without a first member makes no folder.
    TTarFileSource source(archive.get());
    TTarReader reader(source);
    tS_TarMember first;
    if (reader.Next(&first) != tE_TarResult::Member) return false;
  }
  std::rewind(archive.get());

  const std::string folder = MakePrivateFolder();
  if (folder.empty()) return false;

  std::vector<tS_UntarMember> members;
  bool ok = untar(archive.get(), packagePath.c_str(), folder, &members) > 0;
  archive.reset();

  wxArrayString extracted;
  if (ok) {
    for (const tS_UntarMember& m : members) {
      if (m.kind != tE_TarMemberKind::File || m.path.empty()) continue;
      wxString path = FromFileName(m.path);
      if (path.empty()) {
        ok = false;  // a name the program could not hand on to the file functions
        break;
      }
      extracted.Add(path);
    }
    // A package that yields no file (only folders or skipped links) gives nothing to install.
    if (extracted.empty()) ok = false;
  }
  if (!ok) {
    ListTriedMembers(packagePath, folder, files);
    RemoveFolder(folder);
    return false;
  }
  {
    std::lock_guard<std::mutex> lock(g_foldersMutex);
    g_folders.insert(folder);
  }
  for (const wxString& path : extracted) files.Add(path);
  return true;
}

void RemoveExtractedFiles(const wxArrayString& files) {
  for (const wxString& file : files) {
    std::string path = ToFileName(file);
    if (!path.empty()) ::unlink(path.c_str());
  }
  if (files.empty()) return;
  const std::string folder = ToFileName(wxFileName(files[0]).GetPath());
  if (folder.empty()) return;

  // A file below a folder of ExtractTVKfile: that whole folder goes (sub-folders of the package too).
  std::string root;
  {
    std::lock_guard<std::mutex> lock(g_foldersMutex);
    for (const std::string& made : g_folders) {
      if (folder == made || folder.compare(0, made.size() + 1, made + "/") == 0) {
        root = made;
        break;
      }
    }
    if (!root.empty()) g_folders.erase(root);
  }
  if (!root.empty()) {
    RemoveFolder(root);
    return;
  }
  ::rmdir(folder.c_str());  // succeeds only when empty
}

}  // namespace utils
