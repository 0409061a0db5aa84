// lexoria-cli library: lists the corpus library, downloads and deletes its corpora, exports and imports it.
#include "cli_command.h"
#include "delegated_commands.h"
#include "command_run.h"

#include "library/available_corpora.h"
#include "library/corpus_library_model.h"
#include "library/library_archive.h"
#include "library/library_update.h"

#include <QDir>

namespace {

QString help()
{
    return QStringLiteral(
               "usage: lexoria-cli library list [--available] [--library DIR] [--format tsv|json]\n"
               "       lexoria-cli library fetch-list [--host HOST] [--port N] [--library DIR]\n"
               "       lexoria-cli library download NAME... [--host HOST] [--port N] [--library DIR]\n"
               "       lexoria-cli library delete NAME... [--library DIR]\n"
               "       lexoria-cli library export ZIP [--library DIR]\n"
               "       lexoria-cli library import ZIP [--library DIR] [--format tsv|json]\n"
               "\n"
               "The corpus library: the corpora below \"default/\" (shipped with the program or downloaded from the\n"
               "library server) and \"user/\" (the user's own), each named by its path in the library, such as\n"
               "default/books/novel.db. list prints name, status (Ready, Available), size in bytes and size text;\n"
               "--available adds the corpora the list of available corpora offers. fetch-list downloads that list\n"
               "from the server; download fetches the named corpora (\"default/\" + their path on the server),\n"
               "each checked as a corpus database before it replaces anything; delete removes corpora; export\n"
               "writes the whole library to a zip archive; import unpacks one, refusing each entry that would\n"
               "leave the library or is not a corpus on its own, and prints name, result and reason per entry.\n"
               "--library DIR takes DIR as the library folder (DIR/default, DIR/user) in place of the program's.\n"
               "--host and --port name the library server (FTP, anonymous).\n")
           + QLatin1String(cli::kTsvHelp) + QLatin1String(cli::kJsonHelp)
           + QStringLiteral("Exit status: 0 done, 1 a failure (each said on stderr), 2 usage error.\n");
}

// The first positional word picks the action and the rest are its names or its zip file. Their
// number is checked for each action before a folder is touched, so a usage error leaves the
// library as it was.
int run(const QStringList &args)
{
    cli::CommandRun run("library", help());
    const QCommandLineOption available(QStringLiteral("available"));
    const QCommandLineOption library(QStringLiteral("library"), QString(), QStringLiteral("DIR"));
    const QCommandLineOption host(QStringLiteral("host"), QString(), QStringLiteral("HOST"),
                                  QString::fromLatin1(kLibraryServerHost));
    const QCommandLineOption port(QStringLiteral("port"), QString(), QStringLiteral("N"), QStringLiteral("21"));
    run.addOptions({available, library, host, port});
    run.addFormatOption();
    if (const auto exit = run.parse(args))
        return *exit;
    // readValues() gets the target and its inclusive bounds; 65535 is the highest TCP port. The
    // initial 21 repeats the default of the option.
    int portNumber = 21;
    if (const auto exit = run.readValues({}, {{port, portNumber, 1, 65535}}))
        return *exit;
    QStringList words = run.parser().positionalArguments();
    const QStringList actions = {"list", "fetch-list", "download", "delete", "export", "import"};
    // The empty test must come first, as first() on an empty list is not allowed.
    if (words.isEmpty() || !actions.contains(words.first()))
        return run.usageError(QStringLiteral("expected one of: ") + actions.join(QStringLiteral(", ")));
    // takeFirst() also removes the action, so from here on `words` holds only the names or the
    // file.
    const QString action = words.takeFirst();
    const bool oneFile = action == QLatin1String("export") || action == QLatin1String("import");
    if (oneFile && words.size() != 1)
        return run.usageError(QStringLiteral("%1 expects exactly one zip file").arg(action));
    if ((action == QLatin1String("download") || action == QLatin1String("delete")) && words.isEmpty())
        return run.usageError(QStringLiteral("%1 expects the names of corpora").arg(action));
    if ((action == QLatin1String("list") || action == QLatin1String("fetch-list")) && !words.isEmpty())
        return run.usageError(QStringLiteral("%1 takes no names").arg(action));

    CorpusLibraryFolders folders = CorpusLibraryFolders::standard();
    if (run.parser().isSet(library)) {
        // A relative folder is resolved against the current directory: "lib" given in /data
        // becomes /data/lib, with /data/lib/user and /data/lib/default below it.
        const QString root = QDir(run.parser().value(library)).absolutePath();
        // The members are filled by position, root, user, default; swapping the last two would mix
        // up the user's corpora with the downloaded ones.
        folders = {root, root + QStringLiteral("/user"), root + QStringLiteral("/default")};
    }
    LibraryServer server;
    server.host = run.parser().value(host);
    server.port = portNumber;
    LibraryUpdateEvents events;
    // The lambda holds a reference to `run`, which outlives the update objects below as a local of
    // the same function. It is the only event set here.
    events.warning = [&run](const QString &text) { run.context().onWarning(text); };
    const QString listName = QStringLiteral("available_corpora.json");

    if (action == QLatin1String("list")) {
        // Without --available this list stays empty and the model is built from the folder scan
        // alone; the stored list of available corpora is then not even read, so its absence does
        // no harm.
        QList<OfferedCorpus> offered;
        if (run.parser().isSet(available)) {
            const auto list = read_available_corpora(folders.available_list(listName), true);
            if (!list)
                return run.failure(list.errorText());
            offered = list->corpora;
        }
        CorpusLibraryModel model;
        model.rebuild(folders.scan(), offered);
        cli::RowWriter writer(run.format(), {QStringLiteral("name"), QStringLiteral("status"), QStringLiteral("size"),
                                             QStringLiteral("size_text")});
        for (const LibraryEntry &e : model.entries())
            writer.write({e.path, library_status_text(e.status), e.size, corpus_size_text(e.size)});
        writer.finish();
    } else if (action == QLatin1String("fetch-list")) {
        // The update object lives only for this statement. Nothing is returned to this code, so
        // its messages reach the user through the warning event.
        LibraryUpdate(folders, server, events).download_list(listName, true);
    } else if (action == QLatin1String("download")) {
        LibraryUpdate(folders, server, events).download_corpora(words);
    } else if (action == QLatin1String("delete")) {
        LibraryUpdate(folders, server, events).delete_corpora(words);
    } else if (action == QLatin1String("export")) {
        if (Status st = export_library(folders, words.first(), Progress{}); !st)
            return run.failure(st.errorText());
    } else {
        // The last branch stands for import without testing for it. It relies on the check against
        // `actions` above: a new action added to that list without a branch of its own would run
        // an import.
        const auto report = import_library(folders, words.first(), listName, true, Progress{});
        // This covers an import that failed as a whole; entries refused one by one are part of a
        // successful report and get their own rows.
        if (!report)
            return run.failure(report.errorText());
        cli::RowWriter writer(run.format(),
                              {QStringLiteral("name"), QStringLiteral("result"), QStringLiteral("reason")});
        for (const QString &name : report->imported)
            writer.write({name, QStringLiteral("imported"), QString()});
        // A refusal is one text, name and reason joined by ": ". It is split at the first such
        // mark, so "user/a.db: broken: no table" gives the name "user/a.db" and the reason
        // "broken: no table".
        for (const QString &refused : report->refused)
            writer.write({refused.section(QStringLiteral(": "), 0, 0), QStringLiteral("refused"),
                          refused.section(QStringLiteral(": "), 1)});
        writer.finish();
        // The refusals are repeated as warnings once the table is finished, so that they are also
        // noticed when the output goes to a file or another program.
        for (const QString &refused : report->refused)
            run.context().onWarning(refused);
    }
    return run.finish();
}

// The summary comes from delegated_summary() rather than a literal, so its wording is kept in one
// place outside this command.
const cli::CommandRegistration kRegistration({"library", cli::delegated_summary("library"), &run});

} // namespace
