#pragma once

#include <QElapsedTimer>
#include <QString>
#include <cstdio>
#include <fstream>
#include <string>

namespace bench {

// Resident memory of this process, in MB.
inline double rssMb()
{
    std::ifstream f("/proc/self/status");
    std::string line;
    while (std::getline(f, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stod(line.substr(6)) / 1024.0;
    return 0;
}

inline void print(const char* what, double value, const char* unit)
{
    std::printf("%-58s %12.3f %s\n", what, value, unit);
    std::fflush(stdout);
}

} // namespace bench
