// The translation unit that carries the precompiled header of qtpch.h
// (cmake/QtPch.cmake); it has no code of its own.
