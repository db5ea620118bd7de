#pragma once
// What the program and its Anki package module say to each other. Plain C: each has a C++
// runtime of its own (the module's linked in and hidden), so no exception, string or allocation
// crosses, only bytes (package_wire) that the module allocates and frees.

#include <cstddef>

extern "C" {

struct WordlarkModuleBytes {
    char* data;
    std::size_t size;
};

// What a call gives back; the bytes it fills hold the answer when it is done, and the message
// otherwise.
enum WordlarkModuleStatus : int {
    wordlarkModuleDone = 0,
    wordlarkModuleRefusedPackage = 1,  // the package is not one that can be read
    wordlarkModuleOutOfMemory = 2,
    wordlarkModuleFailed = 3,  // anything else, said in the message
};

// Reading takes a package's bytes and answers with a collection's wire; writing takes a
// package's contents' wire and answers with the package's bytes.
using WordlarkModuleCall = int (*)(const char* input, std::size_t size,
                                   WordlarkModuleBytes* answer);
using WordlarkModuleFree = void (*)(WordlarkModuleBytes* bytes);

}  // extern "C"

namespace wordlark {

// The module's functions. The number in their names changes with the wire, so that a program
// and a module of different builds refuse each other instead of misreading what they say.
inline constexpr const char* moduleReadFunction = "wordlark_anki_read_1";
inline constexpr const char* moduleWriteFunction = "wordlark_anki_write_1";
inline constexpr const char* moduleFreeFunction = "wordlark_anki_free_1";

}  // namespace wordlark
