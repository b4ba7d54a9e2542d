// The few capture-library calls of the raw device.
#include "n2/pcap_wrapper.h"

#include <atomic>
#include <cstring>

#include "n2/n2.h"

namespace {

// This holds the read time-out for buffered mode, shared across threads and read atomically at
// each open; 0 selects immediate mode.
std::atomic<int> g_bufferedTimeoutMs{0};

// Three activation codes get fixed texts. Any other code uses the handle's own error text when it
// is non-empty, and otherwise the library's description of the code.
std::string OpenFailure(const char* name, int rc, pcap_t* handle) {
  std::string dev = std::string("\"") + name + "\"";
  switch (rc) {
    case PCAP_ERROR_PERM_DENIED:
      return "Capturing on " + dev +
             " is not permitted: the program needs the CAP_NET_RAW capability (run it as root, or "
             "grant it with: setcap cap_net_raw+ep <program>)";
    case PCAP_ERROR_NO_SUCH_DEVICE:
      return "Capturing on " + dev + " failed: no such interface";
    case PCAP_ERROR_IFACE_NOT_UP:
      return "Capturing on " + dev + " failed: the interface is down";
    default:
      break;
  }
  const char* why = handle ? pcap_geterr(handle) : nullptr;
  return "Capturing on " + dev + " failed: " + (why && *why ? why : pcap_statustostr(rc));
}

}  // namespace

// A negative value is clamped to 0, which means immediate mode.
void pcapwrapper_SetBufferedModeForTesting(int read_timeout_ms) {
  g_bufferedTimeoutMs = read_timeout_ms < 0 ? 0 : read_timeout_ms;
}

// A null error is allowed; messages then go to a local string. The snap length, buffer,
// promiscuity and timing are set between pcap_create and pcap_activate, because the library
// accepts these settings only before activation.
pcap_t* pcapwrapper_OpenCapture(const char* name, std::string* error) {
  std::string ignored;
  std::string& err = error ? *error : ignored;
  err.clear();
  if (!name || !*name) {
    err = "Capturing failed: no interface name";
    return nullptr;
  }
  char errbuf[PCAP_ERRBUF_SIZE] = {0};
  pcap_t* handle = pcap_create(name, errbuf);
  if (!handle) {
    err = std::string("Capturing on \"") + name + "\" failed: " + errbuf;
    return nullptr;
  }
  int buffered = g_bufferedTimeoutMs.load();
  pcap_set_snaplen(handle, kCaptureSnapLen);
  pcap_set_buffer_size(handle, kCaptureBufferBytes);
  pcap_set_promisc(handle, 0);
  if (buffered > 0) {
    pcap_set_timeout(handle, buffered);
  } else {
    pcap_set_timeout(handle, 10);
    pcap_set_immediate_mode(handle, 1);
  }
  // A negative result is an error. A positive one is a warning on a handle that is already active,
  // so it is traced and the handle is kept.
  int rc = pcap_activate(handle);
  if (rc < 0) {
    err = OpenFailure(name, rc, handle);
    // Every failure after pcap_create closes the handle, so a null return leaves no open handle
    // behind.
    pcap_close(handle);
    return nullptr;
  }
  if (rc > 0) L2_TRACE("capture on %s: warning %s", name, pcap_statustostr(rc));
  if (pcap_setnonblock(handle, 1, errbuf) != 0) {
    err = std::string("Capturing on \"") + name + "\" failed: " + errbuf;
    pcap_close(handle);
    return nullptr;
  }
  // Our own requests need not come back to us through the capture.
  if (pcap_setdirection(handle, PCAP_D_IN) != 0)
    L2_TRACE("capture on %s: cannot restrict to inbound frames: %s", name, pcap_geterr(handle));
  // A failed direction setting is only traced, and the capture is still returned.
  return handle;
}

// The program is zeroed first, and zeroed again if compilation fails, so that CloseCapture can use
// bf_insns to tell whether there is code to free. After a failed pcap_setfilter the compiled code
// stays in program and is freed at close.
bool pcapwrapper_SetFilter(pcap_t* handle, struct bpf_program* program, std::string* error) {
  if (!handle || !program) return false;
  std::memset(program, 0, sizeof *program);
  if (pcap_compile(handle, program, kVendorCaptureFilter, 1, PCAP_NETMASK_UNKNOWN) != 0) {
    if (error) *error = std::string("compiling the capture filter failed: ") + pcap_geterr(handle);
    std::memset(program, 0, sizeof *program);
    return false;
  }
  if (pcap_setfilter(handle, program) != 0) {
    if (error) *error = std::string("installing the capture filter failed: ") + pcap_geterr(handle);
    return false;
  }
  return true;
}

// Either argument may be null. The program is zeroed after it is freed, so closing a second time
// does not free it again.
void pcapwrapper_CloseCapture(pcap_t* handle, struct bpf_program* program) {
  if (handle) pcap_close(handle);
  if (program && program->bf_insns) {
    pcap_freecode(program);
    std::memset(program, 0, sizeof *program);
  }
}

// A successful call that finds no devices returns null. In that case the error text is still set,
// so the caller gets the reason.
pcap_if_t* pcapwrapper_FindAllDevs(std::string* error) {
  char errbuf[PCAP_ERRBUF_SIZE] = {0};
  pcap_if_t* devices = nullptr;
  if (pcap_findalldevs(&devices, errbuf) != 0) {
    if (error) *error = std::string("listing the interfaces failed: ") + errbuf;
    return nullptr;
  }
  if (!devices && error) *error = "no interfaces found";
  return devices;
}

void pcapwrapper_FreeAllDevs(pcap_if_t* devices) {
  if (devices) pcap_freealldevs(devices);
}

const char* pcapwrapper_LibVersion() { return pcap_lib_version(); }
