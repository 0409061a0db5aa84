// Implements `lexoria-cli export` over the shared data-tables export.
#include "export_command.h"

#include "cli_command.h"

#include "engines/save_file_tables.h"

#include <QFileInfo>
#include <cstdio>

namespace {

// Checks the arguments and the database path, then leaves the export itself to
// SaveFileTables::save_datatables() and turns its Status into an exit code and a message.
const char *kUsage =
    "usage: lexoria-cli export DB ZIP TABLE...\n"
    "Writes each named table of the corpus database DB as TABLE.csv into the zip file ZIP\n"
    "(replaced when it exists). Tables that do not exist are skipped.\n";

} // namespace

int run_export_command(const QStringList &args)
{
    if (args.contains(QStringLiteral("--help")) || args.contains(QStringLiteral("-h"))) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    // A database, a zip path and at least one table name are required.
    if (args.size() < 3) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    const QString &db = args[0];
    if (!QFileInfo(db).isFile()) {
        std::fprintf(stderr, "lexoria-cli export: no database file: %s\n", qPrintable(db));
        return 1;
    }
    // The names start at index 2, after DB and ZIP, and are passed as the second argument, ahead
    // of the zip path.
    const Status st = SaveFileTables::save_datatables(db, args.mid(2), args[1]);
    if (!st) {
        std::fprintf(stderr, "lexoria-cli export: %s\n", qPrintable(st.errorText()));
        return 1;
    }
    // On success stdout holds just the zip path, so a script can capture it.
    std::printf("%s\n", qPrintable(args[1]));
    return 0;
}

namespace {
const cli::CommandRegistration kRegistration({"export", "write tables of a corpus database as a zip of CSV files",
                                              &run_export_command});
} // namespace
