#!/usr/bin/env bash
# Tries the program against simulated adapters: builds it and corvanta_simnet (in the build of
# "./scripts/setup.sh run"), which makes a private network namespace with the program's simulated
# network (the local adapter behind the Ethernet port, logged in at start; K3 and K7 adapters; a K4
# TR-069 board with its entity; a version-1 adapter whose device password, asked for when it is chosen
# in the tree, is "Sim-V1-Secret-Key") and two more veth pairs with N plain stations each (3 by default, at
# most 32), all of one power-line network, enables those interfaces in a private settings file, and
# runs the program there as the full edition (--full-menus: every window within reach), where it sees
# only these interfaces (no frame reaches the machine's own network). Close the window or press Ctrl+C
# to end.
#
#   ./scripts/try-simulated.sh [--stations N] [interface]
#
# Needs a display, and root or unprivileged user namespaces; as root keep the display, e.g.
#   sudo --preserve-env=DISPLAY,XAUTHORITY ./scripts/try-simulated.sh
set -euo pipefail
cd "$(dirname "$0")/.."

args=()
if [ "${1:-}" = "--stations" ]; then
  args+=(--stations "${2:?--stations needs a number}")
  shift 2
fi

# The build of "./scripts/setup.sh run", with the simulator beside the program.
source scripts/release-build.sh
release_build corvanta corvanta_simnet
exec "$release_dir/tests/support/simnet/corvanta_simnet" "${args[@]}" "$PWD/$release_dir/src/view/corvanta" --full-menus "$@"
