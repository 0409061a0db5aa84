// The sub-command table of lexoria-cli: each command registers itself from its own file.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdio>

namespace cli {

// Exit codes shared by every command.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;
inline constexpr int kExitUsage = 2;

struct Command {
    const char *name;
    const char *summary;                 // one line for the command list
    int (*run)(const QStringList &args); // args after the command name
    bool needs_fonts = false;            // runs under a QGuiApplication (offscreen), which fonts need
};

// Adds a command to the table; used through a static CommandRegistration in the command's file.
struct CommandRegistration {
    explicit CommandRegistration(const Command &command);
};
// The registered commands, sorted by name.
QList<Command> commands();

// Output helpers: UTF-8 text to stdout or stderr.
void out(const QString &text);
void err(const QString &text);

} // namespace cli
