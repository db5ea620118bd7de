#pragma once
// Anki's packages are read and written by a module of the program's own, loaded by the
// commands that need it: its libraries (libzip, which brings OpenSSL's libcrypto, SQLite and
// zstd) took every start of the program, whatever it did, a few milliseconds to map and bind.

#include <string>
#include <string_view>

#include "anki/anki_collection.hpp"
#include "anki/package_contents.hpp"
#include "anki/module_interface.hpp"

namespace wordlark {

class AnkiPackageModule {
public:
    // Loads the module installed with the program, at the same place from the program's own
    // file; throws std::runtime_error naming the module and what kept it from loading.
    AnkiPackageModule();
    ~AnkiPackageModule();
    AnkiPackageModule(const AnkiPackageModule&) = delete;
    AnkiPackageModule& operator=(const AnkiPackageModule&) = delete;

    // The collection in a package (.apkg, .colpkg): "collection.anki21b" (zstd, schema 18) when
    // it holds one, else "collection.anki21", else "collection.anki2" (schema 11), the newest
    // being the real one. Throws a TextError without a place for what is not such a package:
    // not a zip, no collection, a member named with ".." or an absolute path, a member or frame
    // that would uncompress past 2 GiB or 200 times its size, a database that SQLite finds
    // corrupt or truncated, a schema this reader does not know.
    AnkiCollection read(std::string_view package) const;

    // The bytes (a zip archive) of a package that every Anki and AnkiDroid imports: schema 11
    // in "collection.anki2", a "media" member holding "{}", one Basic note type (Front, Back),
    // one deck, one card per note.
    std::string written(const PackageContents& contents) const;

private:
    // What `use` makes of the module's answer while the module still holds it.
    template <typename Use>
    auto called(WordlarkModuleCall function, std::string_view input, const Use& use) const;

    void* handle_ = nullptr;
    WordlarkModuleCall read_ = nullptr;
    WordlarkModuleCall write_ = nullptr;
    WordlarkModuleFree free_ = nullptr;
};

}  // namespace wordlark
