#!/usr/bin/env bash
# Cold build time of the Python module on two cores: a scratch build folder is configured, the
# libraries the module links are built first (from the compiler cache, not timed), then the
# target Kovari alone (binding generation and every wrapper batch) with the cache off and -j2.
# Run by hand, not by CI:  bench/python/cold_build.sh [scratch folder]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
source "$here/scripts/build-env.sh"
# Inside the checkout by default, so that the libraries come from the cache (its paths are taken
# relative to the checkout).
scratch="${1:-$here/build-coldbuild}"
kova_configure "$scratch"
cmake --build "$scratch" -j2 --target KovaInterfaces KOVA_WIN > /dev/null
start=$(date +%s%N)
CCACHE_DISABLE=1 cmake --build "$scratch" -j2 --target Kovari > /dev/null
end=$(date +%s%N)
echo "cold build of the module Kovari (cache off, -j2): $(( (end - start) / 1000000000 )) s (aim under 300 s)"
[ $# -ge 1 ] || rm -rf "$scratch"
