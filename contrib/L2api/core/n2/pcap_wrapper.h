// The few capture-library calls of the raw device, with the settings every capture session uses.
//
// A session's capture sees only vendor management frames ("ether proto 0x8912"), only those that
// arrive at the interface (not the ones this host sends), is not promiscuous, keeps up to 1980 bytes
// of each frame and runs in immediate mode: a frame is handed over as soon as it arrives instead of
// after a read time-out, so that a confirm is never held back behind a buffering delay.
#pragma once

#include <pcap/pcap.h>

#include <string>

// The kernel filter of every capture session.
constexpr const char* kVendorCaptureFilter = "ether proto 0x8912";
// Snap length. Every frame of this protocol fits in 1518 bytes, so nothing is cut. With immediate
// delivery each captured frame takes a ring slot of the snap length plus a 68-byte header, and the
// kernel packs slots into 4 KiB blocks: at 1980 bytes two slots fill a block exactly, while 65536 bytes
// took a 128 KiB block per frame (a 16 MiB buffer mapped a 32 MiB ring for some 250 frames).
constexpr int kCaptureSnapLen = 1980;
// Kernel capture buffer. A burst of channel-measurement indications (one round of every registration,
// dozens of frames) must fit while the receiving thread is briefly descheduled: 2 MiB of 2 KiB slots
// holds some 1000 frames, four times what the 32 MiB ring of 64 KiB slots held, at a sixteenth of
// its memory.
constexpr int kCaptureBufferBytes = 2 * 1024 * 1024;

// Opens and activates a live capture on the named interface, non-blocking, inbound only. Returns null
// on failure and, when error is non-null, a message for the user; a missing CAP_NET_RAW capability
// gets a message that says so.
pcap_t* pcapwrapper_OpenCapture(const char* name, std::string* error);

// Compiles kVendorCaptureFilter into program and installs it. A capture without it still works (the
// frame filter checks every frame again), so a failure is reported but need not be fatal to the
// capture. Does nothing on a null handle.
bool pcapwrapper_SetFilter(pcap_t* handle, struct bpf_program* program, std::string* error);

// Closes the handle (when non-null) and frees the compiled filter (when one was compiled).
void pcapwrapper_CloseCapture(pcap_t* handle, struct bpf_program* program);

// The capture library's device list, or null (with the reason) when it cannot be read or is empty.
pcap_if_t* pcapwrapper_FindAllDevs(std::string* error);
void pcapwrapper_FreeAllDevs(pcap_if_t* devices);

// The capture library's version text.
const char* pcapwrapper_LibVersion();

// Tests and benchmarks only: open the following captures with a buffering read time-out of the given
// milliseconds instead of immediate mode (0 restores immediate mode). Production never calls it.
void pcapwrapper_SetBufferedModeForTesting(int read_timeout_ms);
