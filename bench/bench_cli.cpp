// Whole lexoria-cli processes on the KWIC benchmark's corpus built from text files: start-up, the build, fresh
// KWIC searches, the fresh word list and the other tools, each beside the engine's own run in this process.
// BENCH_CLI_TOKENS sets the corpus size (default 10 million; 100000000 for the large run, not part of make
// bench); BENCH_CLI_BASE names another lexoria-cli (an earlier build) that runs every command alternately with
// this one, so that each figure has its before beside it and the outputs are compared byte for byte.
#include "bench_registry.h"
#include "synthetic_kwic_corpus.h"
#include "bench_corpus_texts.h"

#include "db/database.h"
#include "engines/file/file_engine.h"
#include "engines/kwic/kwic_engine.h"
#include "engines/kwic/kwic_lines.h"
#include "engines/search_run.h"
#include "engines/wordlist/wordlist_engine.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace {

// One finished process: wall seconds, exit status, and a hash and size of its output.
struct ProcessRun {
    double seconds = 0;
    int exit = -1;
    quint32 hash = 0;
    qint64 bytes = 0;
};

// Runs `program args` with stdout written to a file beside `errorFile` and stderr into `errorFile`, timing it
// from the spawn to its end (as a command whose output goes to a file); then hashes the output (FNV-1a folded to
// 32 bits) and removes the file. Read through a pipe instead, the reading and hashing took the command's cores
// from it.
ProcessRun runProcess(const QString &program, const QStringList &args, const QString &errorFile)
{
    ProcessRun run;
    std::vector<std::string> words{program.toStdString()};
    for (const QString &a : args)
        words.push_back(a.toStdString());
    std::vector<char *> argv;
    for (std::string &w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);
    const std::string out = (errorFile + QStringLiteral(".out")).toStdString();
    const std::string err = errorFile.toStdString();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    QElapsedTimer timer;
    timer.start();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return run;
    int status = 0;
    waitpid(pid, &status, 0);
    run.seconds = double(timer.nsecsElapsed()) / 1e9;
    run.exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    quint64 hash = 14695981039346656037ULL;
    if (const int fd = open(out.c_str(), O_RDONLY); fd >= 0) {
        std::vector<unsigned char> buffer(1 << 16);
        for (ssize_t n; (n = read(fd, buffer.data(), buffer.size())) > 0;) {
            run.bytes += n;
            for (ssize_t i = 0; i < n; ++i)
                hash = (hash ^ buffer[size_t(i)]) * 1099511628211ULL;
        }
        close(fd);
    }
    (void)unlink(out.c_str());
    run.hash = quint32(hash ^ (hash >> 32));
    return run;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

double seconds(const QElapsedTimer &timer) { return double(timer.nsecsElapsed()) / 1e9; }

// Drops the stored results of the tools the commands write, so that the next command runs fresh.
void dropResults(const QString &path)
{
    auto db = Database::open(path, OpenMode::ReadWrite);
    if (!db)
        return;
    for (const char *table : {"kwic_info", "kwic", "wordlist_info", "wordlist", "plots_info", "plots",
                              "collocates_info", "collocates", "clusters_info", "clusters"})
        (void)db->exec(std::string("DROP TABLE IF EXISTS ") + table);
}

// The in-process engine runs the commands are set against.
double inProcessKwic(const QString &path, const QString &query)
{
    KwicParams p = synthetic_kwic_params(path, query, 10);
    p.sort_option = QStringLiteral("Sort to right");
    dropResults(path);
    RunContext run;
    QElapsedTimer timer;
    timer.start();
    const KwicLinesPtr lines = run_kwic(p, ContextParams(), SQLParams(), run);
    return lines ? seconds(timer) : 0;
}

// The mid word right after the frequent one, timed to the moment its lines are handed out (the frequent word's
// million lines are freed after that) and to the end of the run.
double inProcessAfterFrequent(const QString &path, double *wholeRun)
{
    dropResults(path);
    RunContext first;
    (void)run_kwic(synthetic_kwic_params(path, QStringLiteral("the"), 10), ContextParams(), SQLParams(), first);
    RunContext run;
    QElapsedTimer timer;
    double handedOut = 0;
    run.onResult = [&] { handedOut = seconds(timer); };
    timer.start();
    (void)run_kwic(synthetic_kwic_params(path, QStringLiteral("middling"), 10), ContextParams(), SQLParams(), run);
    *wholeRun = seconds(timer);
    return handedOut;
}

// The frequent word with "No sort": the time to its first lines (the first page) and to its whole result.
std::pair<double, double> inProcessFirstLines(const QString &path)
{
    KwicParams p = synthetic_kwic_params(path, QStringLiteral("the"), 10);
    p.sort_option = QStringLiteral("No sort");
    dropResults(path);
    RunContext run;
    QElapsedTimer timer;
    double first = 0;
    run.onPartialResult = [&](const QVariant &) { first = seconds(timer); };
    timer.start();
    (void)run_kwic(p, ContextParams(), SQLParams(), run);
    return {first, seconds(timer)};
}

double inProcessWordList(const QString &path)
{
    WordListParams p;
    p.corpus_path = path;
    p.list_type = QStringLiteral("type");
    p.list_types = {QStringLiteral("type")};
    p.sort_by = QStringLiteral("freq");
    dropResults(path);
    RunContext run;
    QElapsedTimer timer;
    timer.start();
    (void)run_wordlist(p, {}, {}, run);
    return seconds(timer);
}

double inProcessFileView(const QString &path, qint64 docId)
{
    FileParams p;
    p.corpus_path = path;
    p.search_query = QStringLiteral("middling");
    p.search_with_words = true;
    p.list_type = QStringLiteral("type");
    p.list_types = {QStringLiteral("type")};
    p.doc_id = docId;
    RunContext run;
    QElapsedTimer timer;
    timer.start();
    (void)run_file(p, {}, {}, run);
    return seconds(timer);
}

} // namespace

LEXORIA_BENCH(cli)
{
    const qint64 tokens = qEnvironmentVariableIsSet("BENCH_CLI_TOKENS")
                              ? qEnvironmentVariable("BENCH_CLI_TOKENS").toLongLong()
                              : 10'000'000;
    // lexoria-cli beside this program (the benchmark runs without an application object).
    const QString cli = QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath())
                            .dir()
                            .filePath(QStringLiteral("lexoria-cli"));
    const QString base = qEnvironmentVariable("BENCH_CLI_BASE");
    const QString size =
        tokens % 1'000'000 == 0 ? QStringLiteral("%1m").arg(tokens / 1'000'000) : QString::number(tokens);
    const QString dir =
        QDir(ctx.out_dir.isEmpty() ? QDir::tempPath() : ctx.out_dir).filePath(QStringLiteral("cli_") + size);
    QElapsedTimer timer;
    timer.start();
    const QStringList files = synthetic_kwic_texts(QDir(dir).filePath(QStringLiteral("texts")), tokens);
    if (files.isEmpty()) {
        std::printf("cli: could not write the texts\n");
        return;
    }
    const QString errors = QDir(dir).filePath(QStringLiteral("stderr.txt"));
    const QString prefix = QStringLiteral("cli.%1.").arg(size);
    // Each program builds its own copy; the searches then run on the one this build made.
    struct Program {
        QString name, path, db;
    };
    QList<Program> programs{{QStringLiteral("new"), cli, QDir(dir).filePath(QStringLiteral("new/bench.db"))}};
    if (!base.isEmpty())
        programs.append({QStringLiteral("base"), base, QDir(dir).filePath(QStringLiteral("base/bench.db"))});
    // BENCH_CLI_TASKS: a comma-separated list of the task names to run ("build", "help", "kwic_rare", ...; all when
    // unset); the corpus is built when it is missing.
    const QStringList only = qEnvironmentVariable("BENCH_CLI_TASKS").split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const Program &program : programs) {
        if (!only.isEmpty() && !only.contains(QLatin1String("build")) && QFileInfo::exists(programs.first().db))
            break;
        QStringList args{QStringLiteral("build"), QStringLiteral("--name"), QStringLiteral("bench"),
                         QStringLiteral("--out"), QFileInfo(program.db).path()};
        args += files;
        // Through /usr/bin/time for the peak (see peakMiB below); its own start is nothing beside a build.
        const QString peakFile = QDir(dir).filePath(QStringLiteral("peak.txt"));
        const bool timed = QFileInfo(QStringLiteral("/usr/bin/time")).isExecutable();
        const ProcessRun build = timed ? runProcess(QStringLiteral("/usr/bin/time"),
                                                    QStringList{QStringLiteral("-f"), QStringLiteral("%M"),
                                                                QStringLiteral("-o"), peakFile, program.path}
                                                        + args,
                                                    errors)
                                       : runProcess(program.path, args, errors);
        if (build.exit != 0) {
            std::printf("cli: the %s build failed (see %s)\n", qPrintable(program.name), qPrintable(errors));
            return;
        }
        ctx.report(prefix + "build." + program.name + "_s", build.seconds, "s");
        QFile peak(peakFile);
        if (timed && peak.open(QIODevice::ReadOnly))
            ctx.report(prefix + "build." + program.name + "_peak_MiB", peak.readAll().trimmed().toDouble() / 1024.0,
                       "MiB");
        ctx.report(prefix + "build." + program.name + "_file_MiB", double(QFileInfo(program.db).size()) / 1048576.0,
                   "MiB");
    }
    if (programs.size() > 1 && QFileInfo::exists(programs[1].db)) {
        // The two builds' corpus_info rows, then the base's copy goes (the disk is shared).
        const ProcessRun a = runProcess(cli, {QStringLiteral("info"), programs[0].db}, errors);
        const ProcessRun b = runProcess(cli, {QStringLiteral("info"), programs[1].db}, errors);
        ctx.report(prefix + "build.info_identical", a.hash == b.hash ? 1 : 0, "bool");
        QFile::remove(programs[1].db);
    }
    const QString db = programs.first().db;

    // One command: fresh (the tool's stored results dropped first, outside the timing) unless `keep`; the
    // median of three runs, of nine when a run takes under half a second; each program in turn.
    struct Task {
        QString name;
        QStringList args; // DB stands for the corpus
        bool keep = false;
        std::function<void()> before; // runs before each timed run, outside the timing
        std::function<double()> inProcess;
    };
    // The word lists' corpus, built once (its build is not timed here: the corpus build benchmark times it).
    const QString words = QDir(dir).filePath(QStringLiteral("words/words.db"));
    if (!QFileInfo::exists(words) && tokens <= 10'000'000) {
        QStringList args{QStringLiteral("build"), QStringLiteral("--name"), QStringLiteral("words"),
                         QStringLiteral("--out"), QFileInfo(words).path()};
        (void)runProcess(cli, args + zipf_corpus_texts(ctx.out_dir, tokens), errors);
    }
    const auto withDb = [&](QStringList args, const QString &path) {
        for (QString &a : args) {
            if (a == QLatin1String("DB"))
                a = path;
            else if (a == QLatin1String("WORDS"))
                a = words;
        }
        return args;
    };
    const auto kwicTask = [&](const QString &name, const QString &query) {
        return Task{QStringLiteral("kwic_") + name,
                    {QStringLiteral("kwic"), QStringLiteral("DB"), query},
                    false,
                    nullptr,
                    [&, query] { return inProcessKwic(db, query); }};
    };
    QList<Task> tasks{
        {QStringLiteral("help"), {QStringLiteral("--help")}, true, nullptr, nullptr},
        kwicTask(QStringLiteral("rare"), QStringLiteral("rarity")),
        kwicTask(QStringLiteral("mid"), QStringLiteral("middling")),
        kwicTask(QStringLiteral("phrase"), QStringLiteral("of the")),
        kwicTask(QStringLiteral("frequent"), QStringLiteral("the")),
        {QStringLiteral("kwic_frequent_cached"),
         {QStringLiteral("kwic"), QStringLiteral("DB"), QStringLiteral("the")},
         true,
         nullptr,
         nullptr},
        // The mid word right after the frequent one: the frequent word's million lines are dropped first.
        {QStringLiteral("kwic_mid_after_frequent"),
         {QStringLiteral("kwic"), QStringLiteral("DB"), QStringLiteral("middling")},
         true,
         nullptr,
         [&] {
             double whole = 0;
             const double handedOut = inProcessAfterFrequent(db, &whole);
             ctx.report(prefix + "kwic_mid_after_frequent.in_process_whole_run_s", whole, "s");
             return handedOut;
         }},
        kwicTask(QStringLiteral("wildcard"), QStringLiteral("th*")),
        {QStringLiteral("wordlist"),
         {QStringLiteral("wordlist"), QStringLiteral("DB")},
         false,
         nullptr,
         [&] { return inProcessWordList(db); }},
        {QStringLiteral("wordlist_cached"), {QStringLiteral("wordlist"), QStringLiteral("DB")}, true, nullptr, nullptr},
        // The corpus build benchmark's texts of the same size: 50,000 forms with Zipf weights instead of 20,000.
        {QStringLiteral("wordlist_zipf"),
         {QStringLiteral("wordlist"), QStringLiteral("WORDS")},
         false,
         nullptr,
         [&] { return inProcessWordList(words); }},
        {QStringLiteral("plot_frequent"),
         {QStringLiteral("plot"), QStringLiteral("DB"), QStringLiteral("the")},
         false,
         nullptr,
         nullptr},
        {QStringLiteral("collocates_mid"),
         {QStringLiteral("collocates"), QStringLiteral("DB"), QStringLiteral("middling")},
         false,
         nullptr,
         nullptr},
        {QStringLiteral("clusters_frequent"),
         {QStringLiteral("clusters"), QStringLiteral("DB"), QStringLiteral("the")},
         false,
         nullptr,
         nullptr},
    };
    for (Task &task : tasks) {
        if (task.name == QLatin1String("kwic_mid_after_frequent"))
            task.before = [&, task] {
                dropResults(db);
                for (const Program &program : programs)
                    (void)runProcess(program.path,
                                     withDb({QStringLiteral("kwic"), QStringLiteral("DB"), QStringLiteral("the")}, db),
                                     errors);
            };
    }
    // A spawned process's own peak counts the spawning process's pages (it shares them until its exec), so the
    // peak is read by /usr/bin/time, which starts the program from its own small process, in a run of its own.
    const QString peakFile = QDir(dir).filePath(QStringLiteral("peak.txt"));
    const auto peakMiB = [&](const Task &task, const QString &program) {
        if (!QFileInfo(QStringLiteral("/usr/bin/time")).isExecutable())
            return 0.0;
        if (task.before)
            task.before();
        else if (!task.keep)
            dropResults(task.args.contains(QLatin1String("WORDS")) ? words : db);
        (void)runProcess(
            QStringLiteral("/usr/bin/time"),
            QStringList{QStringLiteral("-f"), QStringLiteral("%M"), QStringLiteral("-o"), peakFile, program}
                + withDb(task.args, db),
            errors);
        QFile f(peakFile);
        return f.open(QIODevice::ReadOnly) ? f.readAll().trimmed().toDouble() / 1024.0 : 0.0;
    };
    for (const Task &task : tasks) {
        if ((!only.isEmpty() && !only.contains(task.name))
            || (task.args.contains(QLatin1String("WORDS")) && !QFileInfo::exists(words)))
            continue;
        QHash<QString, std::vector<double>> times;
        QHash<QString, ProcessRun> last;
        bool failed = false;
        // At 100M tokens three rounds at most: the mid word after the frequent one runs the frequent word each time.
        const int rounds = tokens > 10'000'000 ? 3 : 9;
        for (int round = 0; round < rounds && !failed; ++round) {
            for (const Program &program : programs) {
                if (task.before)
                    task.before();
                else if (!task.keep)
                    dropResults(task.args.contains(QLatin1String("WORDS")) ? words : db);
                const ProcessRun run = runProcess(program.path, withDb(task.args, db), errors);
                if (run.exit != 0 && task.name != QLatin1String("help")) {
                    std::printf("cli: %s failed with %d (see %s)\n", qPrintable(task.name), run.exit,
                                qPrintable(errors));
                    failed = true;
                    break;
                }
                times[program.name].push_back(run.seconds);
                last[program.name] = run;
            }
            if (round == 2 && median(times[QStringLiteral("new")]) >= 0.5)
                break;
        }
        if (failed)
            continue;
        const QString name = prefix + task.name + ".";
        const double fresh = median(times[QStringLiteral("new")]);
        ctx.report(name + "new_s", fresh, "s");
        ctx.report(name + "new_peak_MiB", peakMiB(task, cli), "MiB");
        ctx.report(name + "output_MiB", double(last[QStringLiteral("new")].bytes) / 1048576.0, "MiB");
        if (!base.isEmpty()) {
            const double before = median(times[QStringLiteral("base")]);
            ctx.report(name + "base_s", before, "s");
            ctx.report(name + "new_over_base", fresh / before, "x");
            ctx.report(name + "output_identical",
                       last[QStringLiteral("new")].hash == last[QStringLiteral("base")].hash
                               && last[QStringLiteral("new")].bytes == last[QStringLiteral("base")].bytes
                           ? 1
                           : 0,
                       "bool");
        }
        if (task.inProcess) {
            std::vector<double> runs;
            for (int i = 0; i < 3; ++i)
                runs.push_back(task.inProcess());
            ctx.report(name + "in_process_s", median(runs), "s");
            ctx.report(name + "new_over_in_process", fresh / median(runs), "x");
        }
    }
    std::vector<double> floorRuns;
    for (int i = 0; i < 9; ++i)
        floorRuns.push_back(runProcess(QStringLiteral("/bin/true"), {}, errors).seconds);
    ctx.report(prefix + "process_floor_s", median(floorRuns), "s");
    ctx.report(prefix + "file_view_in_process_s", inProcessFileView(db, 0), "s");
    if (only.isEmpty() || only.contains(QLatin1String("kwic_frequent_no_sort"))) {
        const auto [first, whole] = inProcessFirstLines(db);
        ctx.report(prefix + "kwic_frequent_no_sort.first_lines_in_process_s", first, "s");
        ctx.report(prefix + "kwic_frequent_no_sort.whole_in_process_s", whole, "s");
    }
    dropResults(db);
    dropResults(words);
    ctx.report(prefix + "whole_s", seconds(timer), "s");
}
