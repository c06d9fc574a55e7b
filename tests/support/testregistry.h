#pragma once
// The registry of the tests of one program (testmain.h).

namespace testmain {
using Runner = int (*)(int argc, char** argv);
// Registers `run` under the base name of `sourceFile` (its __FILE__).
bool add(const char* sourceFile, Runner run);
}
