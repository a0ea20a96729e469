#!/usr/bin/env bash
# Installs the Debian packages the build needs, then configures and builds the default preset.
set -euo pipefail
cd "$(dirname "$0")"

packages=(
  build-essential cmake ninja-build pkg-config clang libclang-rt-14-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  rapidjson-dev zlib1g-dev libminizip-dev libcurl4-openssl-dev libssl-dev openssl
  libpugixml-dev libcairo2-dev libpng-dev libjpeg62-turbo-dev
  libfreetype-dev libfontconfig-dev fonts-wqy-microhei
  libchipmunk-dev libsdl2-dev libsdl2-mixer-dev libcpp-httplib-dev
  libmp3lame-dev libvorbis-dev libogg-dev
  libavformat-dev libavcodec-dev libswscale-dev libswresample-dev libavutil-dev
  xvfb xauth zip unzip gzip tzdata
)

missing=()
for p in "${packages[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
if [ "${#missing[@]}" -gt 0 ]; then
  sudo_cmd=""
  [ "$(id -u)" -eq 0 ] || sudo_cmd="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo_cmd apt-get update
  $sudo_cmd apt-get install -y --no-install-recommends "${missing[@]}"
fi

cmake --preset default
cmake --build --preset default
