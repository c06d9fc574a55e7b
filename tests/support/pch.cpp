// Makes the tests' precompiled header (tests/CMakeLists.txt); nothing else.
