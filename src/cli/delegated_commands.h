// The commands that need the document readers, the network, zip files or fonts live in lexoria-cli-full, so
// that lexoria-cli, which runs every command that reads a corpus, starts without loading those libraries.
#pragma once

#include <cstring>
#include <iterator>

namespace cli {

struct DelegatedCommand {
    const char *name;
    const char *summary; // the command list's line, the same in both programs
};

inline constexpr DelegatedCommand kDelegatedCommands[] = {
    {"build", "build a corpus database from text files or a word list"},
    {"chat", "put a prompt to a chat model and print its reply"},
    {"export", "write tables of a corpus database as a zip of CSV files"},
    {"library", "list, download, delete, export and import library corpora"},
    {"wordcloud", "draw a word cloud of a frequency list as PNG or SVG"},
};

// The entry of `name`, or nullptr when lexoria-cli runs that command itself.
inline const DelegatedCommand *find_delegated(const char *name)
{
    for (const DelegatedCommand &c : kDelegatedCommands)
        if (std::strcmp(c.name, name) == 0)
            return &c;
    return nullptr;
}

// The summary line of a delegated command, for its registration in lexoria-cli-full.
inline const char *delegated_summary(const char *name) { return find_delegated(name)->summary; }

} // namespace cli
