# Shared by the README commands: installs what is missing, builds, starts a virtual display.
# Sourced, not run.

ZARVO_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# ZARVO_JOBS=N in the environment sets the number of parallel jobs; by default, every core.
ZARVO_JOBS="${ZARVO_JOBS:-$(nproc 2>/dev/null || echo 4)}"

zarvo_sudo() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# Installs the Debian packages of scripts/packages.txt that are not installed yet.
zarvo_setup() {
  local wanted missing=()
  wanted=$(grep -v -E '^[[:space:]]*(#|$)' "$ZARVO_ROOT/scripts/packages.txt")
  for pkg in $wanted; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$pkg")
    fi
  done
  if [ "${#missing[@]}" -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    zarvo_sudo env DEBIAN_FRONTEND=noninteractive apt-get update
    zarvo_sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y "${missing[@]}"
  fi
}

# zarvo_build DIR [cmake options...]: configures and builds into DIR.
zarvo_build() {
  local dir="$1"
  shift
  # A tree configured earlier with another generator cannot be reused by Ninja: start it afresh.
  if [ -f "$dir/CMakeCache.txt" ] && ! grep -q '^CMAKE_GENERATOR:INTERNAL=Ninja$' "$dir/CMakeCache.txt"; then
    rm -rf "$dir"
  fi
  cmake -S "$ZARVO_ROOT" -B "$dir" -G Ninja "$@"
  cmake --build "$dir" -j "$ZARVO_JOBS"
}

# Starts Xvfb on a free display and exports DISPLAY. -noreset keeps the server from resetting
# whenever its last client leaves, which otherwise refuses about one SDL start in ten.
zarvo_start_xvfb() {
  local fdfile
  fdfile=$(mktemp)
  Xvfb -displayfd 3 -noreset -screen 0 1280x1024x24 -nolisten tcp 3>"$fdfile" >/dev/null 2>&1 &
  ZARVO_XVFB_PID=$!
  local i
  for i in $(seq 1 100); do
    if [ -s "$fdfile" ]; then break; fi
    sleep 0.1
  done
  if [ ! -s "$fdfile" ]; then
    echo "Xvfb did not start" >&2
    return 1
  fi
  export DISPLAY=":$(tr -d '\n' <"$fdfile")"
  rm -f "$fdfile"
  trap 'kill "$ZARVO_XVFB_PID" 2>/dev/null' EXIT
}
