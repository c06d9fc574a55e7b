#pragma once
// The benchmarks are one program, build/bench/benchmarks, compiled as one
// unity batch: each file registers its main function under its name, and
// the program runs the one it is called as (build/bench/bench_list is a
// link to it) or the one its first argument names.
namespace bench {
using Main = int (*)(int argc, char* argv[]);
bool addMain(const char* name, Main main);
}

// In a benchmark, instead of "int main(int argc, char* argv[])":
//     JIAMING_BENCH_MAIN(bench_list) { ... }
#define JIAMING_BENCH_MAIN(name)                                                                       \
    static int name##Main([[maybe_unused]] int argc, [[maybe_unused]] char* argv[]);                   \
    [[maybe_unused]] static const bool name##Registered = bench::addMain(#name, name##Main);           \
    static int name##Main([[maybe_unused]] int argc, [[maybe_unused]] char* argv[])
