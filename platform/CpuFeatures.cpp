// SPDX-License-Identifier: MIT
// CPU features as the C library found them at start, or by asking the CPU once.
#include "platform/CpuFeatures.h"

#include <cstddef>  // the C library's own macros, __GLIBC__ among them

#if defined(__x86_64__) || defined(__i386__)
#if defined(__GLIBC__) && __has_include(<sys/platform/x86.h>)
#include <sys/platform/x86.h>
#define ZRN_CPU_FROM_LIBC 1
#else
#include <cpuid.h>
#endif
#endif

namespace zrn {

#if defined(__x86_64__) || defined(__i386__)

// The compiler's own __builtin_cpu_supports would link a start-up routine
// that asks the CPU for every feature it knows, each question a trap under
// a hypervisor; the C library has asked already.
#ifdef ZRN_CPU_FROM_LIBC

bool CpuHasAvx2() {
    static const bool has = CPU_FEATURE_ACTIVE(AVX2);
    return has;
}

bool CpuHasSsse3() {
    static const bool has = CPU_FEATURE_ACTIVE(SSSE3);
    return has;
}

#else

namespace {

// AVX registers are usable only when the system saves them (OSXSAVE and
// the YMM state bits of XCR0).
bool SystemSavesAvxState() {
    unsigned a, b, c, d;
    if (!__get_cpuid(1, &a, &b, &c, &d) || !(c & bit_OSXSAVE) || !(c & bit_AVX)) return false;
    unsigned low, high;
    __asm__("xgetbv" : "=a"(low), "=d"(high) : "c"(0));
    return (low & 6) == 6;
}

}  // namespace

bool CpuHasAvx2() {
    static const bool has = [] {
        unsigned a, b, c, d;
        return SystemSavesAvxState() && __get_cpuid_count(7, 0, &a, &b, &c, &d) &&
               (b & bit_AVX2) != 0;
    }();
    return has;
}

bool CpuHasSsse3() {
    static const bool has = [] {
        unsigned a, b, c, d;
        return __get_cpuid(1, &a, &b, &c, &d) && (c & bit_SSSE3) != 0;
    }();
    return has;
}

#endif
#endif

}  // namespace zrn
