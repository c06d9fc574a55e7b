#pragma once
// The benchmarks are one program, build/bench/benchmarks, compiled as one
// unity batch: each file registers its main function under the file's name
// (tests/support/testregistry.h, the main of the test programs too), and
// the program runs the one it is called as (build/bench/bench_list is a
// link to it) or the one its first argument names.
#include "support/testregistry.h"

// In a benchmark, instead of "int main(int argc, char* argv[])":
//     JIAMING_BENCH_MAIN(bench_list) { ... }
#define JIAMING_BENCH_MAIN(name)                                                                       \
    static int name##Main([[maybe_unused]] int argc, [[maybe_unused]] char* argv[]);                   \
    [[maybe_unused]] static const bool name##Registered = testmain::add(__FILE__, name##Main);         \
    static int name##Main([[maybe_unused]] int argc, [[maybe_unused]] char* argv[])
