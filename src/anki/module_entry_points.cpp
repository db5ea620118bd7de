// The functions of the Anki package module, the only ones it shows: every failure inside it
// becomes a status and a message, as no exception may leave it.

#include <cstdlib>
#include <cstring>
#include <exception>
#include <new>
#include <string>
#include <string_view>

#include "anki/module_interface.hpp"
#include "anki/package_reader.hpp"
#include "anki/package_wire.hpp"
#include "anki/package_writer.hpp"

namespace wordlark {
namespace {

// The bytes handed over in memory of malloc's, which the module's free function gives back.
int handedOver(int status, std::string_view bytes, WordlarkModuleBytes* answer) {
    answer->data = static_cast<char*>(std::malloc(bytes.size() + 1));
    answer->size = 0;
    if (answer->data == nullptr) {
        return wordlarkModuleOutOfMemory;
    }
    std::memcpy(answer->data, bytes.data(), bytes.size());
    answer->data[bytes.size()] = '\0';
    answer->size = bytes.size();
    return status;
}

template <typename Work>
int answered(WordlarkModuleBytes* answer, const Work& work) noexcept {
    answer->data = nullptr;
    answer->size = 0;
    try {
        return handedOver(wordlarkModuleDone, work(), answer);
    } catch (const AnkiPackageRefused& refused) {
        return handedOver(wordlarkModuleRefusedPackage, refused.what(), answer);
    } catch (const std::bad_alloc&) {
        return wordlarkModuleOutOfMemory;
    } catch (const std::exception& failure) {
        return handedOver(wordlarkModuleFailed, failure.what(), answer);
    } catch (...) {
        return handedOver(wordlarkModuleFailed, "the Anki package module failed", answer);
    }
}

}  // namespace
}  // namespace wordlark

extern "C" {

__attribute__((visibility("default"))) int wordlark_anki_read_1(const char* input,
                                                                std::size_t size,
                                                                WordlarkModuleBytes* answer) {
    using namespace wordlark;
    return answered(answer, [&] {
        return wireOf(readAnkiPackage(std::string_view(input, size)));
    });
}

__attribute__((visibility("default"))) int wordlark_anki_write_1(const char* input,
                                                                 std::size_t size,
                                                                 WordlarkModuleBytes* answer) {
    using namespace wordlark;
    return answered(answer, [&] {
        return ankiPackageOf(contentsFromWire(std::string_view(input, size)));
    });
}

__attribute__((visibility("default"))) void wordlark_anki_free_1(WordlarkModuleBytes* bytes) {
    std::free(bytes->data);
    bytes->data = nullptr;
    bytes->size = 0;
}

}  // extern "C"
