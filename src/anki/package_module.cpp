/*
 * Loads the Anki package module from a path relative to the program and turns its C calls into C++
 * results and exceptions. The constructor finds the module and looks up its functions, so an
 * object that exists can make every call. Reading and writing share one path: bytes go in, a
 * status and a buffer come back, and the buffer is converted before the module frees it.
 */
#include "anki/package_module.hpp"

#include <dlfcn.h>

#include <filesystem>
#include <memory>
#include <new>
#include <stdexcept>
#include <system_error>

#include "anki/package_wire.hpp"
#include "text/text_error.hpp"

namespace wordlark {
namespace {

// Where the module is installed, from the directory of the program's file (which /proc names
// even when the program was started through a link).
std::filesystem::path modulePath() {
    // With an error code the failed lookup does not throw by itself, and the message below can say
    // what it means for the user.
    std::error_code failure;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", failure);
    if (failure) {
        throw std::runtime_error("cannot read Anki packages: the program's own file is not "
                                 "known, as /proc/self/exe is not there to tell it");
    }
    // The path is tidied as text alone: from /usr/bin, a setting of ../lib/m.so would give
    // /usr/lib/m.so.
    return (self.parent_path() / WORDLARK_ANKI_MODULE).lexically_normal();
}

[[noreturn]] void refuseModule(const std::string& why) {
    throw std::runtime_error("cannot read or write Anki packages: " + why +
                             " (the module comes with the wordlark package)");
}

template <typename Function>
Function functionOf(void* handle, const char* name, const std::filesystem::path& path) {
    void* found = dlsym(handle, name);
    if (found == nullptr) {
        refuseModule("the module " + path.string() + " is of another version: it lacks " + name);
    }
    // Nothing checks the cast: Function must match the signature the module gives that name.
    return reinterpret_cast<Function>(found);
}

}  // namespace

AnkiPackageModule::AnkiPackageModule() {
    const std::filesystem::path path = modulePath();
    // Loaded once for the run: the module's own C++ runtime and OpenSSL's are not unloaded.
    handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (handle_ == nullptr) {
        // Reading dlerror also clears it, so its answer is kept and not asked for twice.
        const char* why = dlerror();
        // dlerror names the file.
        refuseModule(why != nullptr ? why : path.string() + " cannot be loaded");
    }
    // The destructor does not run for a constructor that throws, so the handle is closed here.
    try {
        read_ = functionOf<WordlarkModuleCall>(handle_, moduleReadFunction, path);
        write_ = functionOf<WordlarkModuleCall>(handle_, moduleWriteFunction, path);
        free_ = functionOf<WordlarkModuleFree>(handle_, moduleFreeFunction, path);
    } catch (...) {
        dlclose(handle_);
        throw;
    }
}

AnkiPackageModule::~AnkiPackageModule() { dlclose(handle_); }

// The result of use must own its data, as the view it is given ends with this call.
template <typename Use>
auto AnkiPackageModule::called(WordlarkModuleCall function, std::string_view input,
                               const Use& use) const {
    WordlarkModuleBytes answer{nullptr, 0};
    const int status = function(input.data(), input.size(), &answer);
    const auto freed = [this](WordlarkModuleBytes* bytes) { free_(bytes); };
    // Frees the buffer on return and on every throw below, once the result or the message has been
    // copied. Only the bytes are released; the struct itself is on the stack.
    const std::unique_ptr<WordlarkModuleBytes, decltype(freed)> held(&answer, freed);
    const std::string_view bytes =
        answer.data == nullptr ? std::string_view() : std::string_view(answer.data, answer.size);
    // A refused package becomes a TextError, which lets a caller tell bad input from a failing
    // module.
    switch (status) {
    case wordlarkModuleDone: return use(bytes);
    case wordlarkModuleRefusedPackage:
        throw TextError(std::nullopt, std::nullopt, std::string(bytes));
    case wordlarkModuleOutOfMemory: throw std::bad_alloc();
    default:
        throw std::runtime_error(bytes.empty() ? "the Anki package module failed"
                                               : std::string(bytes));
    }
}

AnkiCollection AnkiPackageModule::read(std::string_view package) const {
    return called(read_, package, collectionFromWire);
}

std::string AnkiPackageModule::written(const PackageContents& contents) const {
    // The wire is a temporary that lasts until this whole expression ends, so it outlives the
    // call.
    return called(write_, wireOf(contents), [](std::string_view bytes) {
        return std::string(bytes);
    });
}

}  // namespace wordlark
