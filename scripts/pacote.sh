#!/usr/bin/env bash
# Builds the Debian package of the program (build/plkova_*.deb) and checks it
# with lintian.
set -euo pipefail
raiz="$(cd "$(dirname "$0")/.." && pwd)"
"$raiz/scripts/compila.sh"
cd "$raiz/build"
cpack -G DEB
pacote="$(ls -t plkova_*.deb | head -n 1)"
echo "Pacote: build/$pacote"
if ! command -v lintian >/dev/null 2>&1; then
  sudo_cmd=""
  [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq --no-install-recommends lintian >/dev/null
fi
lintian --fail-on error "$pacote"
