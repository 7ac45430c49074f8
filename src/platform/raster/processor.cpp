// SPDX-License-Identifier: GPL-3.0-or-later
#include "processor.h"

namespace raster {

#if defined(__x86_64__)
// Each answer is computed in the initialiser of a function-local static, so concurrent first calls
// run the query once and later calls only read the stored result.
bool processorHasSsse3() {
    static const bool has = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("ssse3") != 0;
    }();
    return has;
}

bool processorHasAvx2() {
    static const bool has = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
    }();
    return has;
}
#else
bool processorHasSsse3() { return false; }
bool processorHasAvx2() { return false; }
#endif

}  // namespace raster
