#pragma once
// How a verb gives up: a failure naming the file (and line) that it is about, turned into the
// message on standard error and exit status 2 in one place.

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

#include "commands/verbs/verb_context.hpp"

namespace wordlark {

class VerbFailure : public std::runtime_error {
public:
    VerbFailure(std::string file, std::optional<int> line, const std::string& what)
        : std::runtime_error(what), file_(std::move(file)), line_(line) {}

    const std::string& file() const { return file_; }
    std::optional<int> line() const { return line_; }

private:
    std::string file_;
    std::optional<int> line_;
};

// Runs `work` and returns its status; a VerbFailure or a StorageError that escapes it is
// reported and gives exitFailed.
int runReportingFailures(const VerbContext& context, const std::function<int()>& work);

}  // namespace wordlark
