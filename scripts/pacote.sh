#!/usr/bin/env bash
# Builds the Debian package of the program (build/plkova_*.deb), checks it
# with lintian (no warning allowed) and resolves what installing it on a
# Debian system holding none of its dependencies would pull in
# (apt-get install --simulate against an empty package status).
set -euo pipefail
raiz="$(cd "$(dirname "$0")/.." && pwd)"
"$raiz/scripts/compila.sh"
cd "$raiz/build"
cpack -G DEB
pacote="$(ls -t plkova_*.deb | head -n 1)"
echo "Pacote: build/$pacote"
sudo_cmd=""
[ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
if ! command -v lintian >/dev/null 2>&1; then
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq --no-install-recommends lintian >/dev/null
fi
lintian --fail-on warning "$pacote"

# An empty status file: apt resolves the package as on a machine that has
# nothing installed (the package lists of this machine are used).
vazio="$(mktemp -d)"
trap 'rm -rf "$vazio"' EXIT
: >"$vazio/status"
echo "Instalação simulada num sistema vazio:"
apt-get install --simulate -o Dir::State::status="$vazio/status" -o Debug::NoLocking=1 "./$pacote" \
  | grep -E '^Inst ' | sed 's/^Inst /  /' | sort | tee "$vazio/lista" | grep -E '^  (libqt6svg6|libqt6sql6-sqlite|qt6-qpa-plugins) '
echo "$(wc -l <"$vazio/lista") pacotes seriam instalados; nenhuma dependência ficou sem solução."
