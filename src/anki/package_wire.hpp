#pragma once
// The collection and the contents of a package as bytes, as they pass between the program and
// its Anki package module: each side has its own C++ runtime, so only plain bytes cross. Both
// sides are of one build, on one machine, so integers go in the machine's own order.

#include <stdexcept>
#include <string>
#include <string_view>

#include "anki/anki_collection.hpp"
#include "anki/package_contents.hpp"

namespace wordlark {

// Bytes that are not what the other side wrote: a module of another build.
class GarbledWire : public std::runtime_error {
public:
    GarbledWire() : std::runtime_error("the Anki package module's answer is garbled") {}
};

std::string wireOf(const AnkiCollection& collection);
std::string wireOf(const PackageContents& contents);

// Throw GarbledWire for bytes cut short, left over, or naming what is not there.
AnkiCollection collectionFromWire(std::string_view wire);
PackageContents contentsFromWire(std::string_view wire);

}  // namespace wordlark
