#pragma once
// The registry of one program of several mains: the tests of a folder
// (testmain.h), the benchmarks (bench/benchmain.h). Its main function
// (testmain.cpp) runs the one the program is called as (a link by that
// name), or the one its first argument names.

namespace testmain {
using Runner = int (*)(int argc, char** argv);
// Registers `run` under the base name of `sourceFile` (its __FILE__).
bool add(const char* sourceFile, Runner run);
}
