#!/usr/bin/env bash
# Configures and builds the project in build/ (after installing its packages).
set -euo pipefail
raiz="$(cd "$(dirname "$0")/.." && pwd)"
"$raiz/scripts/instala-pacotes.sh"
refs=""
[ -d "$raiz/../shared/data" ] && refs="$(cd "$raiz/../shared/data" && pwd)"
cmake -S "$raiz" -B "$raiz/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKOVA_REFERENCIAS="$refs" >/dev/null
cmake --build "$raiz/build" --parallel "$(nproc)"
