#!/usr/bin/env bash
# Fuzzes the structure analysis for a bounded time (seconds; default 120).
# Builds a separate clang tree with AddressSanitizer in build-fuzz/; the
# corpus stays in build-fuzz/corpus-analise between runs. Not part of the tests.
set -euo pipefail
raiz="$(cd "$(dirname "$0")/.." && pwd)"
segundos="${1:-120}"
dir="$raiz/build-fuzz"
CC=clang CXX=clang++ cmake -S "$raiz" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKOVA_FUZZ=ON -DBUILD_TESTING=OFF -DKOVA_BENCH=OFF \
  -DCMAKE_C_FLAGS="-fsanitize=address,undefined,fuzzer-no-link" \
  -DCMAKE_CXX_FLAGS="-fsanitize=address,undefined,fuzzer-no-link" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
  -DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
cmake --build "$dir" --target fuzz_analise_estrutura -j 2
corpus="$dir/corpus-analise"
mkdir -p "$corpus"
export ASAN_OPTIONS="detect_leaks=0:${ASAN_OPTIONS:-}"
KOVA_FUZZ_SEMENTES="$corpus" "$dir/bin/fuzz_analise_estrutura" -max_total_time="$segundos" -timeout=20 \
  -max_len=8000 -rss_limit_mb=2048 "$corpus"
