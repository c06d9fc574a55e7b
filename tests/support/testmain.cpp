/*
 * Serves as the single main for several registered runners. Each test file's static initializer
 * calls add() with its __FILE__, filling a name-to-function map before main runs. main picks a
 * runner by the program's own base name or by its first argument, and passes the remaining
 * arguments on.
 */
#include "testregistry.h"

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace testmain {
namespace {
std::map<std::string, Runner>& registry()
{
    // A function-local static exists by the time any other file's initializer calls add(),
    // whatever the order of static initialization.
    static std::map<std::string, Runner> programs;
    return programs;
}

std::string baseName(const char* path)
{
    // "/src/tests/tst_score.cpp" gives "tst_score". The cut is at the first dot, so "a.b.cpp"
    // gives "a".
    std::string name(path);
    const auto slash = name.find_last_of('/');
    if (slash != std::string::npos)
        name.erase(0, slash + 1);
    const auto dot = name.find('.');
    if (dot != std::string::npos)
        name.erase(dot);
    return name;
}
} // namespace

bool add(const char* sourceFile, Runner run)
{
    // A second file of the same base name replaces the earlier runner.
    registry()[baseName(sourceFile)] = run;
    return true;
}
} // namespace testmain

int main(int argc, char* argv[])
{
    const auto& programs = testmain::registry();
    // Called by a registered name (build/bench/bench_list, a link).
    const auto called = programs.find(testmain::baseName(argv[0]));
    if (called != programs.end())
        return called->second(argc, argv);
    const auto found = argc >= 2 ? programs.find(argv[1]) : programs.end();
    if (found == programs.end()) {
        std::fprintf(stderr, "Usage: %s NAME [options]\nNames:\n", argc > 0 ? argv[0] : "tests");
        for (const auto& [name, run] : programs)
            std::fprintf(stderr, "  %s\n", name.c_str());
        return 2;
    }
    // The one named sees itself as the program it names (its application
    // name, QTest's output), with its own options after it.
    std::string self(argv[0]);
    const auto slash = self.find_last_of('/');
    // Called as "build/tests_analysis tst_score", the runner sees argv[0] as "build/tst_score".
    self = (slash == std::string::npos ? std::string() : self.substr(0, slash + 1)) + found->first;
    std::vector<char*> args;
    args.push_back(self.data());
    for (int i = 2; i < argc; ++i)
        args.push_back(argv[i]);
    args.push_back(nullptr);
    // The name argument is dropped, leaving argc - 1 entries. The null entry ends the array, as
    // argv's convention requires.
    int count = argc - 1;
    return found->second(count, args.data());
}
