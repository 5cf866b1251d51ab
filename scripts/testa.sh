#!/usr/bin/env bash
# Builds and runs the whole test suite.
set -euo pipefail
raiz="$(cd "$(dirname "$0")/.." && pwd)"
"$raiz/scripts/compila.sh"
cd "$raiz/build"
ctest --output-on-failure --parallel "$(nproc)" "$@"
