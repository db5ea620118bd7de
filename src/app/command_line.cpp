#include "app/command_line.hpp"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>
#include <string>

#include "app/interactive_program.hpp"
#include "app/verb_commands.hpp"
#include "text/code_page.hpp"

namespace wordlark {

namespace {

constexpr const char* version = "wordlark 1.3";

std::string supportedCodePagesText() {
    std::string text;
    for (const int number : supportedCodePageNumbers()) {
        text += (text.empty() ? "" : ", ") + std::to_string(number);
    }
    return text;
}

CLI::Validator codePageValidator() {
    return CLI::Validator(
        [](const std::string& value) -> std::string {
            int number = 0;
            if (CLI::detail::lexical_cast(value, number) && findCodePage(number) != nullptr) {
                return {};
            }
            return value + " is not a code page Wordlark knows; it knows " +
                   supportedCodePagesText();
        },
        "");
}

// The options every form of the command line takes, before or after the verb.
struct CommonOptions {
    std::string directory;
    int codePage = 437;
};

// The options of the interactive program only.
struct InteractiveOptions {
    bool window = false;
    int scale = 1;
};

constexpr int largestScale = 8;

void addCommonOptions(CLI::App& app, CommonOptions& options) {
    app.add_option("-C", options.directory,
                   "Run as if started in DIR: test files and relative paths are found there")
        ->type_name("DIR");
    app.add_option("--codepage", options.codePage,
                   "The DOS code page of the test files: " + supportedCodePagesText() +
                       " (default 437)")
        ->envname("WORDLARK_CODEPAGE")
        ->check(codePageValidator())
        ->type_name("N");
}

void addInteractiveOptions(CLI::App& app, InteractiveOptions& options) {
    CLI::Option* window = app.add_flag(
        "--window", options.window,
        "Show the program in a window of its own, the PC's text screen, instead of the terminal");
    app.add_option("--scale", options.scale,
                   "With --window: the window's first size, 720x400 times N (default 1)")
        ->check(CLI::Range(1, largestScale))
        ->needs(window)
        ->type_name("N");
}

}  // namespace

int runCommandLine(int argc, char** argv, const WindowStart& startWindow) {
    CLI::App app{"Wordlark: learn questions and answers by heart. Without a verb it starts the "
                 "program on the terminal, or in a window with --window; see wordlark(1).",
                 "wordlark"};
    app.set_version_flag("--version", version);
    // Options of the whole line may also follow the verb, as in `wordlark list -C DIR`.
    app.fallthrough();
    CommonOptions options;
    addCommonOptions(app, options);
    InteractiveOptions interactive;
    addInteractiveOptions(app, interactive);
    VerbRun chosen;
    addListCommand(app, chosen);
    addHistoryCommand(app, chosen);
    addMissedCommand(app, chosen);
    addTestCommand(app, chosen);
    addImportCommand(app, chosen);
    addExportCommand(app, chosen);
    addReverseCommand(app, chosen);
    addEditCommand(app, chosen);
    app.require_subcommand(0, 1);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        // Help and version end well; every other parse error is wrong usage.
        return app.exit(error) == 0 ? exitDone : exitUsage;
    }
    if (chosen && interactive.window) {
        std::cerr << "wordlark: --window is for the program itself, not for a verb\n";
        return exitUsage;
    }
    if (!options.directory.empty() && chdir(options.directory.c_str()) != 0) {
        reportProblem(std::cerr, options.directory, std::nullopt, std::strerror(errno));
        return exitFailed;
    }
    const CodePage& codePage = *findCodePage(options.codePage);
    if (!chosen) {
        return interactive.window ? startWindow(WindowRequest{codePage, interactive.scale})
                                  : runInteractiveProgram(codePage);
    }
    return chosen(VerbContext{codePage, std::cin, std::cout, std::cerr});
}

}  // namespace wordlark
