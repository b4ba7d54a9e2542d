// EndRequest: whether the program has been asked to end.
#include "EndRequest.h"

#include <atomic>

namespace end_request {

namespace {
std::atomic<bool> g_asked{false};
}  // namespace

void Ask() { g_asked = true; }
bool Asked() { return g_asked; }
void Clear() { g_asked = false; }

}  // namespace end_request
