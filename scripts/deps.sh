#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the game need.
# Idempotent: only what is missing is installed, with a single package-list update.
#   scripts/deps.sh [--sanitizer]
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config
  libsdl2-dev libsdl2-mixer-dev libsdl2-ttf-dev
  libepoxy-dev libgl1-mesa-dri libglx-mesa0 libegl-mesa0 xvfb xauth
  libimgui-dev libglm-dev libbullet-dev libstb-dev nlohmann-json3-dev
  libsqlite3-dev libcurl4-openssl-dev libcpp-httplib-dev libssl-dev libtweeny-dev
  libspdlog-dev libfmt-dev
  libgtest-dev libgmock-dev libbenchmark-dev libnanoflann-dev
  fonts-dejavu-core sox clang-format
)

# The sanitizer job and the fuzz harnesses (scripts/sanitize.sh) also need clang with its sanitizer and
# libFuzzer runtimes; the game itself builds with g++.
if [ "${1:-}" = "--sanitizer" ]; then
  packages+=(clang libclang-rt-dev)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "deps: installing ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
