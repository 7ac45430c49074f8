# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the fuzz scripts: seed folders for one target, those that exist.
# The kept corpus in fuzz/corpus/<target> comes first, then the public pictures.
fuzz_seeds() {
    local name=$1 root data
    root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
    data=$root/tests/data
    local dirs=("$root/fuzz/corpus/$name")
    case $name in
        fuzz_bmp) dirs+=("$data/pictures/bmpsuite") ;;
        fuzz_ico) dirs+=("$data/pictures/ico") ;;
        fuzz_metafile*) dirs+=("$data/pictures/metafile" "$data/pictures/metafiles-recorded" "$data/pictures/metafile-external") ;;
    esac
    for d in "${dirs[@]}"; do [ -d "$d" ] && echo "$d"; done
}

# The libFuzzer flags every run shares: bounded memory, a hang is a finding.
FUZZ_FLAGS=(-rss_limit_mb=2048 -timeout="${FUZZ_TIMEOUT:-10}" -max_len=1048576)

fuzz_build() {
    CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DHUABU_FUZZ=ON -DHUABU_TESTS=OFF -DHUABU_BENCH=OFF "$@" >/dev/null
    cmake --build build-fuzz --parallel "$(nproc)" --target fuzz_targets
}
