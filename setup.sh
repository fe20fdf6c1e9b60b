#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the window run need, when missing.
# `./setup.sh --fuzz` also installs Debian's clang with its libFuzzer and sanitizer
# runtimes, which the fuzz targets need (fuzz/run.sh).
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libsdl2-ttf-dev fonts-dejavu-core libimgui-dev libstb-dev
  nlohmann-json3-dev libpugixml-dev libcurl4-openssl-dev libcpp-httplib-dev
  libsqlite3-dev libturbojpeg0-dev libjpeg62-turbo-dev libpng-dev zlib1g-dev libicu-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth locales
)
if [ "${1:-}" = "--fuzz" ]; then
  packages+=(clang libclang-rt-dev)
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "setup: installing ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
# A decimal-comma locale, so the tests prove numbers never follow the user's locale.
if ! locale -a 2>/dev/null | grep -qix 'de_DE.utf8'; then
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" localedef -i de_DE -f UTF-8 de_DE.UTF-8 || echo "setup: could not make the de_DE.UTF-8 locale; its test will skip"
fi
