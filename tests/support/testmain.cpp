#include "testregistry.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace testmain {
namespace {
std::map<std::string, Runner>& registry()
{
    static std::map<std::string, Runner> tests;
    return tests;
}

std::string baseName(const char* path)
{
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
    registry()[baseName(sourceFile)] = run;
    return true;
}
} // namespace testmain

int main(int argc, char* argv[])
{
    const auto& tests = testmain::registry();
    const auto found = argc >= 2 ? tests.find(argv[1]) : tests.end();
    if (found == tests.end()) {
        std::fprintf(stderr, "Usage: %s TEST [QTest's options]\nTests:\n", argc > 0 ? argv[0] : "tests");
        for (const auto& [name, run] : tests)
            std::fprintf(stderr, "  %s\n", name.c_str());
        return 2;
    }
    // The test sees itself as the program it names (its application name,
    // QTest's output), with its own options after it.
    std::string self(argv[0]);
    const auto slash = self.find_last_of('/');
    self = (slash == std::string::npos ? std::string() : self.substr(0, slash + 1)) + found->first;
    std::vector<char*> args;
    args.push_back(self.data());
    for (int i = 2; i < argc; ++i)
        args.push_back(argv[i]);
    args.push_back(nullptr);
    int count = argc - 1;
    return found->second(count, args.data());
}
