// ParamFlash: the parameter image through which the rest of the system reads and writes values in a
// parameter-configuration image or a full flash image, with the file-kind detection, the CRC and
// byte-swap helpers of the image builders, and saving.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ParamConfigFlash.h"

// Detects the kind of an image file: a parameter-configuration file is K3 (0) when byte 2 or 3 is not
// zero, else K7 (6); a full flash file is K3 (1) when it begins 99 00 00 FF, else K7 (7). False when
// the file cannot be read whole, is larger than kParamFlashMaxFileSize, is shorter than four bytes,
// or the file kind is neither 0 nor 1.
bool ParamFlashGetFlashType(const std::string& path, const t_bin_img_file_type& fileKind, t_flash_type& kind);

// CRC-32 (IEEE 802.3) and byte reversal for the dumpers and image builders.
uint32_t ParamFlashCRC32(const uint8_t* data, uint32_t length);
uint16_t ParamFlashU16Swap(uint16_t value);
uint32_t ParamFlashU32Swap(uint32_t value);
// Image encryption is not implemented: nothing changes and the result is false.
bool ParamFlashEncryptBuffer(uint8_t* data, uint32_t length);

class ParamFlash {
 public:
  // Reads the whole file. A file that cannot be read whole (or is larger than
  // kParamFlashMaxFileSize), or a kind outside 0 to 7, gives kind 14 with no image.
  ParamFlash(const t_flash_type& kind, const std::string& path);
  // The same over a copy of a buffer.
  ParamFlash(const t_flash_type& kind, const uint8_t* bytes, uint32_t size);
  ~ParamFlash();
  ParamFlash(const ParamFlash&) = delete;
  ParamFlash& operator=(const ParamFlash&) = delete;

  // The header's check; false without an image.
  bool integrityCheck() const;
  // The check with its reason (IMAGE_CHECK_NO_HEADER without an image).
  tE_ImageCheck check() const;
  // The revision the header names; 0 without an image or when the image ends before it.
  uint32_t getSvnRev() const;
  t_flash_type getFlashType() const { return m_kind; }
  bool hasImage() const { return m_image != nullptr; }

  // One 32-bit value per item; empty without an image, without a descriptor for the image's family
  // and revision, or when the value does not lie inside the image's data block.
  std::vector<uint32_t> readParameterValue(const t_param& param) const;
  // Writes the items and refreshes both CRCs; the result is the check after the refresh. False, the
  // image unchanged, without an image or descriptor, with fewer items than the parameter holds, when
  // the value does not lie inside the data block, or when the image failed its check beforehand.
  bool writeParameterValue(const t_param& param, const std::vector<uint32_t>& items);
  // The same at the place the given descriptor names.
  bool writeParameterValue(const t_param& param, const t_ParamDescriptorAttributes& descriptor,
                           const std::vector<uint32_t>& items);
  // Seals the image as it stands: stores fresh CRCs over its data block (for an image being built).
  bool updateHeader();

  // Writes every byte of the image to the file; the old file is replaced only once the new one is
  // complete. False without an image or when the file cannot be written; `why` then says which.
  bool save(const std::string& path, std::string* why = nullptr) const;
  // Copies the image into a new buffer (an old one given is released first); false without an image.
  bool save(unsigned char*& buffer, unsigned int& size) const;
  // A copy of the image bytes (size 0 without an image).
  IParamConfigFlash::t_paramconfig_binary getParamConfigBinary() const;
  // For two K4 full flash images (kinds 4 and 5, in either role): writes this image with `length`
  // bytes at `offset` taken from the other image. False, nothing written, when the other image is
  // missing, either kind is not 4 or 5, the span lies outside either image, or the file cannot be
  // written; `why` then says which.
  bool mergeAndSave(const std::string& path, const ParamFlash* other, uint32_t offset, uint32_t length,
                    std::string* why = nullptr) const;

  // Why the file could not be loaded or the last value operation failed ("" after a success).
  std::string lastError() const;

 private:
  void load(std::vector<uint8_t> bytes);

  t_flash_type m_kind;
  std::unique_ptr<IParamConfigFlash> m_image;
  std::string m_loadError;
};

// Reads a whole file of at most maxSize bytes; false with a reason when it cannot. A regular file larger
// than that is refused from its size, before any of it is read; one that grows past the limit while it
// is read (or a pipe, whose size is not known) is refused when the limit is reached. tooLarge makes the
// refusal's text from the size: the file's size in bytes, or "more than <maxSize>".
bool ReadFileWithin(const std::string& path, uint64_t maxSize, std::vector<uint8_t>& bytes, std::string* why,
                    const std::function<std::string(const std::string& size)>& tooLarge);
// ReadFileWithin for images and the other bounded inputs: "<path> is larger than an image can be".
bool ParamFlashReadFile(const std::string& path, uint64_t maxSize, std::vector<uint8_t>& bytes, std::string* why);
// Saving a file the user named (ParamFlashFile.cpp). Symbolic links are followed to the file they name,
// folders included, except a link that another user put in a sticky folder that every user (such as
// /tmp) or a group may write to: only the user's own links and the folder owner's are followed there, as
// the kernel's rule for such folders has it; by its rule for files a file or pipe in such a folder is
// written only when it is the user's own or the folder owner's. A regular file, or none yet, gets a new
// file beside it, its owner's alone while it is written, that is renamed over it once every byte is on
// the disk, keeping the former file's mode, ACL and owner (in a shared folder it stays the user's) or
// taking the mode and ACL that the file system gives an ordinary new file of its folder (never wider; its
// owner's alone where that cannot be learnt); a failure leaves the former file as it was. The name beside it is cut short where the
// file's own name leaves no room for its ending. What a rename would destroy rather than replace has its
// contents replaced in place: a pipe or a device (opened without waiting: a pipe nobody reads is refused
// at once, one whose reader stops reading is refused as such; the whole save into it has a deadline,
// ParamFlashPipeDeadlineMs) and a file with other names,
// as does a file whose folder takes no new file. A socket is refused. A file written in place is refused
// untouched past the size limit, takes the room of its new contents before its first byte changes, and
// gets its former bytes back when the rest cannot be written. Whatever is opened is first checked to be
// what the save looked at (not, say, a file put in the stead of a pipe meanwhile); a name that stands for
// something else by the time it is opened or replaced, if only for that moment, or that is gone by the
// check before a save, is refused as "it was replaced while it was being saved".

// What a failed save left where it was aimed.
enum tE_SaveLeft {
  SAVE_LEFT_FORMER = 0,      // the former file holds its former bytes under every name (or there was none)
  SAVE_LEFT_DAMAGED = 1,     // the former bytes could not all be put back
  SAVE_LEFT_NOT_A_FILE = 2,  // a pipe or a device, which may have taken part of the bytes
};

// Writes the bytes so; false with a reason ("cannot write <path>: <why>") and what was left.
bool ParamFlashWriteFile(const std::string& path, const std::vector<uint8_t>& bytes, std::string* why,
                         tE_SaveLeft* left = nullptr);
// For a file written as it is produced: creates a new, empty file beside where a save of path lands
// (named after that file), readable and writable by its owner alone; returns its descriptor and its
// name, or -1 with errno set and a reason ("cannot write <path>: <why>"). Nothing is made when the save
// could not begin (ParamFlashCanSave). Where that folder takes no new file but the file of that name may
// be written, the new file is made in the temporary folder instead. ParamFlashFinishBeside then puts the
// finished and closed file in place as ParamFlashWriteFile would put its bytes (giving it the former
// file's mode and ACL, or those an ordinary new file of its folder gets), and removes it whatever
// happens; false with a reason.
int ParamFlashCreateBeside(const std::string& path, std::string& temp, std::string* why = nullptr);
bool ParamFlashFinishBeside(const std::string& temp, const std::string& path, std::string* why);
// Whether a save of path can begin, decided as the writer then goes: its links may be followed, what
// stands there may be written, and the folder takes the new file or the file is one the writer may
// replace in place (it may be read and written, and is not too large to keep meanwhile). False with the
// reason, as the end of the writer's own text ("its folder does not take new files" where it does not).
// What only the save can meet (a full disk, a pipe nobody reads) is told by the save.
bool ParamFlashCanSave(const std::string& path, std::string* why = nullptr);
// Opens the file a save of path lands on, its links followed as above, with open(2)'s flags (O_NOFOLLOW
// added) and the mode an ordinary new file gets; -1 with errno set (and why, when a link on the way is
// not followed, what stands there is not written, or what was opened is not what was looked at).
int ParamFlashOpenFollowing(const std::string& path, int flags, std::string* why);

// The whole save into a pipe or a device gives up after this long (10 s). Tests shorten it.
int ParamFlashPipeDeadlineMs();
void ParamFlashSetPipeDeadlineMs(int ms);
// Tests: whether that deadline has come, asked in the clock's stead every few milliseconds while a save
// waits for its reader (null, the start: the clock decides). The refusal still names the deadline.
void ParamFlashSetPipeDeadlineReachedForTesting(std::function<bool()> reached);

// Every save hands its work to the runner, on the thread that asked for the save; the runner runs it
// there, or on another thread while the asking one waits (a GUI keeps its busy window painted
// meanwhile). Null: the asking thread runs the work itself.
using ParamFlashWaitRunner = void (*)(const std::function<void()>& work);
void ParamFlashSetWaitRunner(ParamFlashWaitRunner runner);
