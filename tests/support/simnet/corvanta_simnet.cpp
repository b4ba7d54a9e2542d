// corvanta_simnet: runs the program against simulated adapters. It enters a private network
// namespace (as root, or as a user where unprivileged user namespaces are allowed), makes the
// program's simulated network (the local adapter behind the Ethernet port, K3 and K7 adapters, a K4
// TR-069 board and a version-1 adapter whose device password is "Sim-V1-Secret", see
// sim_program_network.h) and two more veth pairs with a simulated adapter and its plain stations
// behind each, enables the host ends in a private settings file, and runs the program there with the
// given arguments; the program sees only these interfaces. Ctrl+C or SIGTERM is passed on to the program, which then shuts down in order.
//
//   corvanta_simnet [--stations N] <program> [interface]
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "support/netns.h"
#include "support/simnet/sim_network_rig.h"
#include "support/simnet/sim_program_network.h"

namespace {
volatile sig_atomic_t g_child = 0;

void PassOn(int sig) {
  if (g_child > 0) ::kill(g_child, sig);
}

int Usage() {
  std::fprintf(stderr, "usage: corvanta_simnet [--stations N] <program> [interface]\n");
  return 2;
}
}  // namespace

int main(int argc, char** argv) {
  size_t perSegment = 3;
  int first = 1;
  if (argc > 2 && std::strcmp(argv[1], "--stations") == 0) {
    perSegment = static_cast<size_t>(std::strtoul(argv[2], nullptr, 10));
    if (perSegment < 1 || perSegment > 32) return Usage();
    first = 3;
  }
  if (first >= argc) return Usage();

  std::string why;
  if (!testsupport::EnterPrivateNetns(&why)) {
    std::fprintf(stderr, "corvanta_simnet: no private network namespace: %s\n", why.c_str());
    return 1;
  }
  simnet::ProgramNetwork program;
  if (!program.Start("simp", &why)) {
    std::fprintf(stderr, "corvanta_simnet: the simulated network did not start: %s\n", why.c_str());
    return 1;
  }
  simnet::SimNetworkRig rig;
  if (!rig.Start("sim", 2, perSegment, &why)) {
    std::fprintf(stderr, "corvanta_simnet: the simulated adapters did not start: %s\n", why.c_str());
    return 1;
  }

  // A private home for this run: settings (with the host ends enabled), the single-instance lock and
  // the program folder (view.log) and the working folder (engine.log, layer-2 logs).
  char tmpl[] = "/tmp/corvanta_simnet.XXXXXX";
  const char* home = ::mkdtemp(tmpl);
  if (!home) {
    std::perror("corvanta_simnet: mkdtemp");
    return 1;
  }
  const std::string config = std::string(home) + "/config";
  ::mkdir(config.c_str(), 0700);
  ::mkdir((config + "/Halvetic").c_str(), 0700);
  {
    std::ofstream settings(config + "/Halvetic/Corvanta.conf");
    settings << "EnableAdapters=" << program.EnableAdaptersText() << rig.EnableAdaptersText() << "\n";
  }
  ::chmod((config + "/Halvetic/Corvanta.conf").c_str(), 0600);

  std::printf("corvanta_simnet: the simulated network behind %s (local adapter %s, version-1 adapter %s)\n",
              program.host().c_str(), simnet::SimNetworkRig::MacText(simnet::ProgramNetwork::Local()).c_str(),
              simnet::SimNetworkRig::MacText(simnet::ProgramNetwork::Version1()).c_str());
  std::printf("corvanta_simnet: simulated adapters behind");
  for (const auto& seg : rig.segments()) {
    std::printf(" %s (", seg->host.c_str());
    for (size_t i = 0; i < seg->stations.size(); ++i)
      std::printf("%s%s", i ? " " : "", simnet::SimNetworkRig::MacText(seg->stations[i]).c_str());
    std::printf(")");
  }
  std::printf("\ncorvanta_simnet: logs and settings of this run in %s\n", home);
  std::fflush(stdout);

  struct sigaction sa {};
  sa.sa_handler = PassOn;
  ::sigaction(SIGINT, &sa, nullptr);
  ::sigaction(SIGTERM, &sa, nullptr);

  const pid_t pid = ::fork();
  if (pid < 0) {
    std::perror("corvanta_simnet: fork");
    return 1;
  }
  if (pid == 0) {
    ::setenv("HOME", home, 1);
    ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    ::setenv("MYAPPDIR", home, 1);
    if (::chdir(home) != 0) _exit(127);
    std::vector<char*> args(argv + first, argv + argc);
    args.push_back(nullptr);
    ::execv(args[0], args.data());
    std::perror("corvanta_simnet: exec");
    _exit(127);
  }
  g_child = pid;
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  rig.Stop();
  program.Stop();
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  return 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}
