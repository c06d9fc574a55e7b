/*
 * Keeps a table from benchmark name to main function and runs the entry named by the program's
 * file name, else the one its first argument names, else prints every name and returns 2.
 */
#include "benchmain.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <string>

namespace bench {
namespace {
std::map<std::string, Main>& mains()
{
    // A function-local static, built on first use, so that registrations made during static
    // initialization find it ready.
    static std::map<std::string, Main> all;
    return all;
}
} // namespace

bool addMain(const char* name, Main main)
{
    mains()[name] = main;
    return true;
}
} // namespace bench

int main(int argc, char* argv[])
{
    const auto& all = bench::mains();
    const char* slash = std::strrchr(argv[0], '/');
    auto found = all.find(slash ? slash + 1 : argv[0]);
    if (found != all.end())
        return found->second(argc, argv);
    // "benchmarks bench_list --option": the name first, then its options.
    if (argc >= 2 && (found = all.find(argv[1])) != all.end())
        return found->second(argc - 1, argv + 1);
    std::fprintf(stderr, "Usage: %s BENCHMARK [options], or run build/bench/BENCHMARK\nBenchmarks:\n", argv[0]);
    for (const auto& entry : all)
        std::fprintf(stderr, "  %s\n", entry.first.c_str());
    return 2;
}
