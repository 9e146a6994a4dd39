#!/usr/bin/env bash
# Installs the Debian packages that building and testing Quorvix need, the
# missing ones only. scripts/demo.sh, scripts/test.sh and .ci/run all start
# here, so a fresh machine needs nothing done by hand first. With everything
# installed it does nothing (one dpkg-query call). Missing packages are
# installed with apt-get when running as root; anyone else is told which
# packages and the command, and the script fails.
set -euo pipefail

# One list for every build and test preset; add a package here.
packages=(
  cmake
  ninja-build
  g++
  make
  libgtest-dev
  libgmock-dev
  libbenchmark-dev
  nlohmann-json3-dev
  libsqlite3-dev
  clang
  libclang-rt-dev
  clang-format
  libzip-dev
  lld
  libpugixml-dev
  liblnk-dev
  # liblnk.h includes libbfio.h, which liblnk-dev does not bring along.
  libbfio-dev
  libxml2-dev
  pkgconf
)

if ! command -v dpkg-query >/dev/null 2>&1; then
  echo "scripts/deps.sh: no dpkg-query (not a Debian system); make sure these are installed: ${packages[*]}" >&2
  exit 0
fi

# A package dpkg has never heard of is not listed at all (dpkg-query then
# exits 1); one that was removed is listed as "config-files" or the like.
declare -A installed=()
while read -r status name; do
  [ "$status" = installed ] && installed[$name]=1
done < <(dpkg-query -W -f='${db:Status-Status} ${Package}\n' "${packages[@]}" 2>/dev/null || true)

missing=()
for p in "${packages[@]}"; do
  [ -n "${installed[$p]:-}" ] || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" != 0 ]; then
  {
    echo "scripts/deps.sh: these Debian packages are missing: ${missing[*]}"
    echo "Install them as root, then run this again:"
    echo "  apt-get update && apt-get install -y --no-install-recommends ${missing[*]}"
  } >&2
  exit 1
fi

echo "scripts/deps.sh: installing ${missing[*]}" >&2
export DEBIAN_FRONTEND=noninteractive
apt-get update
apt-get install -y --no-install-recommends "${missing[@]}"
