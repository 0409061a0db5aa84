// Builds a word-list corpus database from a frequency list, or from a corpus description, a list description and
// a list.
#include "creator/word_list_creator.h"

#include "creator/list_file.h"
#include "creator/word_list_columns.h"
#include "db/database.h"
#include "db/part_file.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <array>
#include <limits>
#include <optional>
#include <sqlite3.h>

namespace {

// Problems of one build listed with their line; the rest are counted.
constexpr int kListedLineProblems = 10;
// Rows between two looks at the cancel flag and two progress reports.
constexpr qint64 kRowsPerStep = 4096;

const QString kListReadFailure = QStringLiteral("The following word list file could not be read.");
const QString kCorpusInfoReadFailure = QStringLiteral("The following corpus info file could not be read.");
const QString kListInfoReadFailure = QStringLiteral("The following wordlist info file could not be read.");
const QString kListDataReadFailure = QStringLiteral("The following wordlist data file could not be read.");
const QString kListDataRefused = QStringLiteral("Error entering word list data into the database.");
const QString kListInfoRefused = QStringLiteral("Error entering word list information into the database.");
const QString kSeeBelow = QStringLiteral("See the error report below.");

QString native(const QString &path) { return QDir::toNativeSeparators(path); }

QString dbPathOf(const QString &folder, const QString &name) { return QDir(folder).filePath(name); }

// A non-zero result makes SQLite abort the running statement with an error, so a cancel also takes
// effect inside one long statement.
int cancelHandler(void *progress) { return static_cast<const Progress *>(progress)->cancelled() ? 1 : 0; }

// What went wrong in a build: problems of the input files (told together at the end) or one failure of the
// database or the file system (told at once).
struct Outcome {
    // Texts ready for the user, in the order found. They do not stop a build at once, so that
    // further files can still be checked.
    QStringList problems;
    std::optional<Error> failure;

    // Either kind prevents the commit. Code that should go on after file problems must test
    // `failure` alone, as fillComplex() does.
    bool failed() const { return !problems.isEmpty() || failure; }
    void readFailure(const QString &intro, const QString &path, const QString &error)
    {
        problems << QStringList{intro, native(path), kSeeBelow, error}.join(QLatin1Char('\n'));
    }
    void inFile(const QString &path, const QString &text) { problems << native(path) + QStringLiteral(": ") + text; }
    void atLine(const QString &path, qint64 line, const QString &text)
    {
        problems << QStringLiteral("%1, line %2: %3").arg(native(path)).arg(line).arg(text);
    }
    void refused(const QString &intro, const QString &error)
    {
        problems << QStringList{intro, kSeeBelow, error}.join(QLatin1Char('\n'));
    }
    void databaseFailure(const QString &error)
    {
        // The first failure stays, so that its consequences do not hide the cause.
        if (!failure)
            failure = Error{ErrorCode::Database, kWordListDataNotProcessed + QStringLiteral("\n\n") + error};
    }
    void cancelled()
    {
        // If the database has already failed, that failure is kept and the cancel is not recorded.
        if (!failure)
            failure = Error{ErrorCode::Cancelled, QStringLiteral("The corpus build has been cancelled.")};
    }

    // The error of a failed build, told through the events.
    Error tell(const WordListCreatorEvents &events) const
    {
        // A failure outranks collected problems, which are then not shown. A cancel is returned
        // without a warning, since the user asked for it.
        if (failure) {
            if (failure->code != ErrorCode::Cancelled && events.onWarning)
                events.onWarning(failure->text);
            return *failure;
        }
        // All problems go into one scrollable message and also into the returned error, so callers
        // without event handlers get the details too.
        const QString details = problems.join(QStringLiteral("\n\n"));
        if (events.onWarningScroll)
            events.onWarningScroll(kWordListErrorsMessage, details);
        return Error{ErrorCode::FileDamaged, kWordListErrorsMessage + QStringLiteral("\n\n") + details};
    }
};

// The temporary database of one build and its one transaction; until finish() the target is not touched, and
// destroying an unfinished build removes the temporary file.
class PartDatabase {
public:
    static std::unique_ptr<PartDatabase> create(const QString &target, const Progress &progress, Outcome &outcome)
    {
        // Uses `new` because std::make_unique cannot reach the private constructor. On the early
        // returns below `part` is destroyed, which removes a temporary file already made.
        std::unique_ptr<PartDatabase> part(new PartDatabase);
        auto file = PartFile::create(target);
        if (!file) {
            outcome.databaseFailure(file.errorText());
            return nullptr;
        }
        part->m_file = std::move(file).value();
        auto db = Database::open(part->m_file->path(), OpenMode::ReadWrite);
        if (!db) {
            outcome.databaseFailure(db.errorText());
            return nullptr;
        }
        // The connection moves into the object so that finish() can close it by resetting the
        // optional, while the file object lives on.
        part->m_db.emplace(std::move(db).value());
        // Private until it is renamed over the target, so neither a journal nor syncing per step is needed.
        if (Status st = part->m_db->exec("PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF;"
                                         "PRAGMA locking_mode = EXCLUSIVE; BEGIN");
            !st) {
            outcome.databaseFailure(st.errorText());
            return nullptr;
        }
        // SQLite calls the handler about every 10000 steps of its virtual machine. It keeps the
        // bare pointer, so `progress` must outlive the connection. The const_cast only satisfies
        // the C interface; cancelHandler() reads the object as const.
        sqlite3_progress_handler(part->m_db->handle(), 10000, cancelHandler, const_cast<Progress *>(&progress));
        return part;
    }

    Database &db() { return *m_db; }

    // Commits, closes and renames the file over the target.
    Status finish()
    {
        // On failure the target stays as it was, and destroying this object later removes the part
        // file.
        if (Status st = m_db->exec("COMMIT"); !st)
            return st;
        // The connection must be closed before the rename: Windows does not normally rename a file
        // that is open, and the database has to be complete on disk. db() must not be called after
        // this.
        m_db.reset();
        return m_file->commit();
    }

private:
    PartDatabase() = default;

    std::unique_ptr<PartFile> m_file; // destroyed last: removes the file unless committed
    std::optional<Database> m_db;
};

// Binds a checked value: the text as read, the number, or the column's default.
void bindChecked(Statement &stmt, int index, const TableColumn &column, const std::string &text,
                 const CheckedValue &checked)
{
    // `text` is used just for kind Text; the other two kinds carry their value in `checked` or in
    // the column.
    switch (checked.kind) {
    case CheckedValue::Number: sqlite3_bind_int64(stmt.handle(), index, checked.number); break;
    case CheckedValue::Default: stmt.bind(index, column.defaultValue); break;
    case CheckedValue::Text:
        // SQLITE_STATIC means that SQLite does not copy the bytes, which saves a copy per cell.
        // The record must therefore stay unchanged until the statement has run; both callers run
        // it before they read another record.
        sqlite3_bind_text(stmt.handle(), index, text.data(), int(text.size()), SQLITE_STATIC);
        break;
    }
}

// INSERT INTO the layout's table naming `columns`.
std::string insertSql(const TableLayout &layout, const std::vector<const TableColumn *> &columns)
{
    // Columns left out of `columns` get the DEFAULT of their table definition. The placeholders
    // follow the order of `columns`, so callers bind entry i to parameter i + 1.
    QStringList names, marks;
    for (const TableColumn *c : columns) {
        names << quoteIdentifier(c->name);
        marks << QStringLiteral("?");
    }
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(layout.tableName(), names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")))
        .toStdString();
}

// The first record of a file and the layout its header gives, or nothing (the problem told to `outcome`).
struct OpenedFile {
    // The reader stands just behind `first`. That record is kept because in a list without header
    // line it is already data.
    std::unique_ptr<ListFileReader> reader;
    ListRecord first;
    TableLayout layout;
};
std::optional<OpenedFile> openInput(const QString &path, WordListTable table, bool strict, const QString &readIntro,
                                    Outcome &outcome)
{
    auto reader = ListFileReader::open(path, strict);
    if (!reader) {
        outcome.readFailure(readIntro, path, reader.errorText());
        return std::nullopt;
    }
    OpenedFile file;
    file.reader = std::move(reader).value();
    // next() returns false for an empty file as well as for a read error; error() tells which.
    if (!file.reader->next(file.first)) {
        if (file.reader->error().isEmpty())
            outcome.inFile(path, QStringLiteral("the file is empty."));
        else
            outcome.readFailure(readIntro, path, file.reader->error());
        return std::nullopt;
    }
    auto layout = table_layout(table, file.first);
    if (!layout) {
        // The line comes from the record, as the layout's messages do not contain it.
        outcome.atLine(path, file.first.line, layout.errorText());
        return std::nullopt;
    }
    file.layout = std::move(layout).value();
    return file;
}

QString fieldCountProblem(const ListRecord &record, const TableLayout &layout)
{
    return QStringLiteral("the line has %1 field(s) where the first line has %2.")
        .arg(record.fields.size())
        .arg(layout.fieldCount);
}

// The table of a description file with its first data row.
void fillDescription(Database &db, const QString &path, WordListTable table, bool strict, const QString &readIntro,
                     const QString &refusedIntro, Outcome &outcome)
{
    // Reads the header and one data row; further rows of a description file are not looked at.
    std::optional<OpenedFile> file = openInput(path, table, strict, readIntro, outcome);
    if (!file)
        return;
    const TableLayout &layout = file->layout;
    if (Status st = db.exec(layout.createSql()); !st) {
        outcome.databaseFailure(st.errorText());
        return;
    }
    ListRecord row;
    // `row` is the first record below the header. Information files always have one, since
    // table_layout() accepts a missing header for lists alone.
    if (!file->reader->next(row)) {
        if (file->reader->error().isEmpty())
            outcome.inFile(path, QStringLiteral("the file holds no row below its header line."));
        else
            outcome.readFailure(readIntro, path, file->reader->error());
        return;
    }
    // Without this check the field numbers of the layout could point past the end of a short row.
    if (int(row.fields.size()) != layout.fieldCount) {
        outcome.atLine(path, row.line, fieldCountProblem(row, layout));
        return;
    }
    std::vector<const TableColumn *> columns;
    std::vector<CheckedValue> values;
    for (const TableColumn &c : layout.columns) {
        // A column the file lacks is left to its SQL default. A Fixed column is inserted even
        // then, and since `checked` starts as Default, it gets its default value.
        if (c.field < 0 && c.rule != ValueRule::Fixed)
            continue;
        CheckedValue checked{CheckedValue::Default};
        if (c.field >= 0) {
            if (const QString problem = check_value(c, row.fields[size_t(c.field)], &checked); !problem.isEmpty()) {
                outcome.atLine(path, row.line, problem);
                // Goes on with the next column, so that one report names all bad values of the
                // row.
                continue;
            }
        }
        columns.push_back(&c);
        values.push_back(checked);
    }
    // True also after problems in an earlier file. The part database will not be committed then,
    // so the insert would be wasted.
    if (outcome.failed())
        return;
    auto insert = db.prepare(insertSql(layout, columns));
    if (!insert) {
        outcome.databaseFailure(insert.errorText());
        return;
    }
    // Stands in for the text of a column without a field. It is static so that the reference
    // passed to bindChecked() stays valid until the statement runs.
    static const std::string kNoText;
    for (size_t i = 0; i < columns.size(); ++i) {
        const int field = columns[i]->field;
        bindChecked(*insert, int(i) + 1, *columns[i], field >= 0 ? row.fields[size_t(field)] : kNoText, values[i]);
    }
    if (Status st = insert->exec(); !st) {
        // fillComplex() gives no introduction for the corpus information file, so its error stands
        // alone.
        if (table == WordListTable::CorpusInfo)
            outcome.problems << st.errorText();
        else
            outcome.refused(refusedIntro, st.errorText());
    }
}

// What a list held.
struct ListTotals {
    // A copy of the file's layout, because the OpenedFile ends with fillList() while fillSimple()
    // still needs to know which columns the list had.
    TableLayout layout;
    qint64 rows = 0;
    qint64 tokens = 0;   // sum of freq
    qint64 maxRange = 0; // largest range
};

// The (type, pos, headword) key of each stored row as a 64-bit hash beside its row number: rows with equal hashes
// are compared by their texts afterwards, so repeated rows are found without sorting the table.
class RowKeys {
public:
    // `fields`: the record's fields of type, pos and headword (-1 where the file has none).
    explicit RowKeys(std::array<int, 3> fields) : m_fields(fields) {}

    void add(const ListRecord &record, qint64 rowid)
    {
        // The fields are mixed in one after the other, so the same words in different columns
        // normally give another hash. Equal keys always give equal hashes; different keys may
        // share one, and findRepeated() sorts that out by text.
        quint64 h = 1469598103934665603ULL;
        for (const int field : m_fields) {
            // A column the file lacks counts as empty in all rows and so does not influence which
            // rows look equal.
            const std::string_view text =
                field >= 0 ? std::string_view(record.fields[size_t(field)]) : std::string_view();
            h = (h ^ std::hash<std::string_view>()(text)) * 1099511628211ULL + 1;
        }
        m_keys.push_back({h, rowid});
    }

    // Reports rows that repeat an earlier row's key, with their lines (`lines[rowid - 1]`).
    void findRepeated(Database &db, const QString &path, const std::vector<qint64> &lines, Outcome &outcome)
    {
        // Brings equal hashes together and, within one hash, puts the rows in ascending order,
        // which the grouping below relies on.
        std::sort(m_keys.begin(), m_keys.end());
        auto texts = db.prepare("SELECT type, pos, headword FROM wordlist WHERE rowid = ?");
        if (!texts) {
            outcome.databaseFailure(texts.errorText());
            return;
        }
        struct Repeated {
            qint64 first, last, count;
            QStringList key;
        };
        std::vector<Repeated> repeated;
        // Walks from one run of equal hashes to the next: [i, end) is one run. A run of one row
        // cannot be a repeat and costs no query, which keeps the check cheap for a list without
        // repeats.
        for (size_t i = 0; i < m_keys.size();) {
            size_t end = i + 1;
            while (end < m_keys.size() && m_keys[end].first == m_keys[i].first)
                ++end;
            if (end - i > 1) {
                // The rows of one hash, grouped by their texts (in row order).
                std::vector<std::pair<QStringList, std::vector<qint64>>> groups;
                // Suppose rows 3, 8 and 12 share a hash and rows 3 and 12 hold the same texts. The
                // groups become {3, 12} and {8}; only the first has more than one row and is
                // recorded with first 3, last 12 and count 2.
                for (size_t k = i; k < end; ++k) {
                    texts->bind(1, m_keys[k].second);
                    QStringList key;
                    if (texts->step())
                        key = {texts->columnText(0), texts->columnText(1), texts->columnText(2)};
                    (void)texts->reset();
                    // Texts are compared exactly, so "The" and "the" are different forms.
                    auto group =
                        std::find_if(groups.begin(), groups.end(), [&](const auto &g) { return g.first == key; });
                    if (group == groups.end())
                        groups.push_back({key, {m_keys[k].second}});
                    else
                        group->second.push_back(m_keys[k].second);
                }
                for (const auto &[key, rows] : groups)
                    if (rows.size() > 1)
                        repeated.push_back({rows.front(), rows.back(), qint64(rows.size()), key});
            }
            i = end;
        }
        // The runs came in hash order, which means nothing to a reader; this restores the order of
        // the file.
        std::sort(repeated.begin(), repeated.end(),
                  [](const Repeated &a, const Repeated &b) { return a.first < b.first; });
        const auto lineOf = [&lines](qint64 rowid) {
            return rowid >= 1 && size_t(rowid) <= lines.size() ? lines[size_t(rowid - 1)] : 0;
        };
        const QStringList names = {QStringLiteral("type"), QStringLiteral("pos"), QStringLiteral("headword")};
        for (size_t r = 0; r < repeated.size(); ++r) {
            // On reaching the eleventh entry the list ends with one general sentence, so ten
            // repeated forms at most are named.
            if (r == size_t(kListedLineProblems)) {
                outcome.inFile(path, QStringLiteral("more rows repeat an earlier row."));
                break;
            }
            const Repeated &row = repeated[r];
            QStringList key;
            // Names just the columns that the file really has, as the others say nothing about the
            // row.
            for (int c = 0; c < 3; ++c)
                if (m_fields[size_t(c)] >= 0)
                    key << QStringLiteral("%1 \"%2\"").arg(names[c], row.key.value(c));
            outcome.atLine(path, lineOf(row.last),
                           QStringLiteral("the row repeats line %1 (%2)%3; each form may be listed once.")
                               .arg(lineOf(row.first))
                               .arg(key.join(QStringLiteral(", ")))
                               .arg(row.count > 2 ? QStringLiteral(", %1 rows in all").arg(row.count) : QString()));
        }
    }

private:
    std::array<int, 3> m_fields;
    std::vector<std::pair<quint64, qint64>> m_keys;
};

// Reads a list file into `wordlist`, checking every row. Progress moves from `from` to `to` as the file is read.
std::optional<ListTotals> fillList(Database &db, const QString &path, WordListTable table, bool strict,
                                   const QString &readIntro, const Progress &progress, int from, int to,
                                   Outcome &outcome)
{
    std::optional<OpenedFile> file = openInput(path, table, strict, readIntro, outcome);
    if (!file)
        return std::nullopt;
    ListTotals totals;
    // `layout` refers to this copy, and so do the column pointers below. They hold as long as
    // layout.columns is not changed.
    totals.layout = file->layout;
    const TableLayout &layout = totals.layout;
    if (Status st = db.exec(layout.createSql()); !st) {
        outcome.databaseFailure(st.errorText());
        return std::nullopt;
    }
    // A column the file lacks is not named in the INSERT, so a list without `range` stores 1 in
    // each row through the table's default.
    std::vector<const TableColumn *> columns;
    for (const TableColumn &c : layout.columns)
        if (c.field >= 0)
            columns.push_back(&c);
    auto insert = db.prepare(insertSql(layout, columns));
    if (!insert) {
        outcome.databaseFailure(insert.errorText());
        return std::nullopt;
    }
    // Both are fixed columns of the two list tables, so neither pointer is null, even when the
    // file has no range column. They are compared by address in the row loop.
    const TableColumn *freq = layout.column(QStringLiteral("freq"));
    const TableColumn *range = layout.column(QStringLiteral("range"));
    const bool storing = !outcome.failed(); // after a problem of an earlier file the rows are only checked

    ListFileReader &reader = *file->reader;
    std::vector<qint64> lines; // the line of each row, for repeated rows
    // Dereferences the result of column() directly, so it may be called only with names from the
    // fixed columns.
    const auto fieldOf = [&layout](const char *name) { return layout.column(QString::fromLatin1(name))->field; };
    RowKeys keys({fieldOf("type"), fieldOf("pos"), fieldOf("headword")});
    int listed = 0;
    qint64 unlisted = 0;
    qint64 seen = 0;
    ListRecord record;
    bool firstIsData = !layout.hasHeader;
    // Marks where this file's own problems begin, because `outcome` may already hold those of the
    // description files.
    const qsizetype problemsBefore = outcome.problems.size();
    while (true) {
        // openInput() has already read the first record; without this step a list without header
        // line would lose its first row.
        if (firstIsData) {
            record = std::move(file->first);
            firstIsData = false;
        } else if (!reader.next(record)) {
            break;
        }
        // Looks at the flag every 4096 rows. With `from` 66 and `to` 99, half a file read gives 66
        // + int(33 * 0.5) = 82.
        if (++seen % kRowsPerStep == 0) {
            if (progress.cancelled()) {
                outcome.cancelled();
                return std::nullopt;
            }
            progress.report(from + int(double(to - from) * reader.fraction()));
        }
        QString problem;
        // The range starts at 1 to agree with what the table stores by default. An empty range
        // cell is handled the same way further down.
        qint64 rowFreq = 0, rowRange = 1;
        if (int(record.fields.size()) != layout.fieldCount)
            problem = fieldCountProblem(record, layout);
        // Stops at the first problem, so a row is reported once. When the field count is wrong the
        // loop does not run at all, which keeps the indexing within the record.
        for (size_t i = 0; i < columns.size() && problem.isEmpty(); ++i) {
            const std::string &value = record.fields[size_t(columns[i]->field)];
            CheckedValue checked;
            problem = check_value(*columns[i], value, &checked);
            if (!problem.isEmpty())
                break;
            // Picks up the parsed numbers here, so that the totals need no second pass or query
            // over the table.
            if (columns[i] == freq)
                rowFreq = checked.number;
            else if (columns[i] == range)
                rowRange = checked.kind == CheckedValue::Number ? checked.number : 1;
            bindChecked(*insert, int(i) + 1, *columns[i], value, checked);
        }
        // Subtracts instead of adding, so the test itself cannot overflow; rowFreq is never
        // negative because parse_count() takes digits alone.
        if (problem.isEmpty() && totals.tokens > std::numeric_limits<qint64>::max() - rowFreq)
            problem = QStringLiteral("the frequencies add up to more than %1.").arg(std::numeric_limits<qint64>::max());
        if (!problem.isEmpty()) {
            // With 13 bad lines, ten are listed singly and `unlisted` ends at 3, which becomes one
            // closing message after the loop.
            if (listed++ < kListedLineProblems)
                outcome.atLine(path, record.line, problem);
            else
                ++unlisted;
            continue;
        }
        // Rows that are merely checked count too, so the overflow test goes on and a list is not
        // called empty because of problems in another file.
        ++totals.rows;
        totals.tokens += rowFreq;
        totals.maxRange = std::max(totals.maxRange, rowRange);
        if (!storing || outcome.problems.size() > problemsBefore)
            continue; // once a row is wrong the others are only checked
        // Appended before the insert so that lines.size() is the row number SQLite will assign:
        // the table is new, and rows enter it one by one without deletions. findRepeated() depends
        // on this match.
        lines.push_back(record.line);
        keys.add(record, qint64(lines.size()));
        Status st = insert->exec();
        // A statement must be reset before new values can be bound to it for the next row.
        if (st)
            st = insert->reset();
        // A cancel interrupts the insert through the progress handler and arrives here as an
        // ordinary error, so the flag is asked first to avoid blaming the data.
        if (!st) {
            if (progress.cancelled())
                outcome.cancelled();
            else
                outcome.refused(kListDataRefused, st.errorText());
            return std::nullopt;
        }
    }
    // The loop ends in the same way at the end of the file and at a read error, so the difference
    // is made here.
    if (!reader.error().isEmpty())
        outcome.readFailure(readIntro, path, reader.error());
    if (unlisted > 0)
        outcome.inFile(path, QStringLiteral("%1 more line(s) have errors.").arg(unlisted));
    // Told only when nothing else was reported; a file whose rows are all wrong, or that could not
    // be read, is not empty.
    if (outcome.problems.size() == problemsBefore && totals.rows == 0)
        outcome.inFile(path, QStringLiteral("the file holds no rows below its header line."));
    if (outcome.failed())
        return std::nullopt;
    // Runs only when all rows were stored, because it reads their texts back from the table.
    keys.findRepeated(db, path, lines, outcome);
    // A cancel during that search makes its queries fail, which leaves keys empty and may look
    // like repeats. Recording the cancel afterwards covers this, as a failure outranks problems in
    // tell().
    if (progress.cancelled())
        outcome.cancelled();
    if (outcome.failed())
        return std::nullopt;
    return totals;
}

// The names among type, pos and headword that a list has, in `order` (the file's order when empty), joined by
// `separator`.
QString formColumns(const TableLayout &layout, QChar separator, bool fileOrder)
{
    // A header "freq, headword, type" gives "type+headword" in the fixed order with "+", and
    // "headword_type" in file order with "_".
    const QStringList forms = {QStringLiteral("type"), QStringLiteral("pos"), QStringLiteral("headword")};
    QStringList present;
    // The test on `forms` matters for the file's order, where other columns appear; the test on
    // `field` matters for the fixed order, where the file may lack a name.
    for (const QString &name : fileOrder ? layout.fileColumns() : forms)
        if (const TableColumn *c = layout.column(name); forms.contains(name) && c && c->field >= 0)
            present << name;
    return present.join(separator);
}

// Creates the table of `table` with only its fixed columns and inserts one row by column name.
void insertDerived(Database &db, WordListTable table, const QList<QPair<QString, QVariant>> &values, Outcome &outcome)
{
    // `values` must contain all columns without a default, or the NOT NULL rule refuses the row.
    // Columns not named take their SQL defaults.
    const TableLayout layout = fixed_layout(table);
    if (Status st = db.exec(layout.createSql()); !st) {
        outcome.databaseFailure(st.errorText());
        return;
    }
    QStringList names, marks;
    for (const auto &[name, value] : values) {
        names << quoteIdentifier(name);
        marks << QStringLiteral("?");
    }
    auto insert =
        db.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                       .arg(layout.tableName(), names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")))
                       .toStdString());
    if (!insert) {
        outcome.databaseFailure(insert.errorText());
        return;
    }
    for (qsizetype i = 0; i < values.size(); ++i)
        insert->bind(int(i) + 1, values[i].second);
    // Counts as a database failure, not a file problem, since the values were computed here and no
    // line of a file can be named.
    if (Status st = insert->exec(); !st)
        outcome.databaseFailure(st.errorText());
}

// Runs one build beside the database path, in a folder made when missing: `fill(db, outcome)` writes the tables
// into the part database and returns the list's totals, or nothing after telling `outcome` what went wrong; then
// the commit and the rename over the target. The report, or the failure told through the events.
template<typename Fill>
Result<WordListBuildReport> runBuild(const QString &folder, const QString &dbPath, const Progress &progress,
                                     const WordListCreatorEvents &events, Fill &&fill)
{
    // Made absolute so that the report names the full path of the corpus.
    const QString target = QFileInfo(dbPath).absoluteFilePath();
    Outcome outcome;
    // mkpath() also succeeds when the folder already exists. Both checks come before the part file
    // is made, so a hopeless target costs no work.
    if (!QDir().mkpath(folder))
        outcome.databaseFailure(QStringLiteral("The folder %1 could not be created.").arg(native(folder)));
    else if (QFileInfo(target).isDir())
        outcome.databaseFailure(
            QStringLiteral("The corpus file %1 cannot be written: a folder of that name is in its place.")
                .arg(native(target)));
    if (outcome.failed())
        return outcome.tell(events);
    progress.report(0);
    // Owns the part file for the rest of this function. A return without finish() destroys it and
    // leaves an existing corpus untouched.
    std::unique_ptr<PartDatabase> part = PartDatabase::create(target, progress, outcome);
    if (!part)
        return outcome.tell(events);
    const std::optional<ListTotals> totals = fill(part->db(), outcome);
    // The last look at the flag before the commit; the periodic checks in the row loop may have
    // missed a late cancel.
    if (!outcome.failed() && progress.cancelled())
        outcome.cancelled();
    if (!outcome.failed()) {
        // Commits only when neither a problem nor a failure is known. An error here becomes a
        // failure and is told below.
        if (Status st = part->finish(); !st)
            outcome.databaseFailure(st.errorText());
    }
    // Once this test is passed `totals` holds a value, which the report below relies on.
    if (outcome.failed() || !totals)
        return outcome.tell(events);
    // Sent after the rename, so 100 means that the corpus is in place.
    progress.report(100);
    WordListBuildReport report;
    report.db_path = target;
    report.rows = totals->rows;
    return report;
}

// The tables of a simple build: the list, then the descriptions derived from it.
std::optional<ListTotals> fillSimple(Database &db, const SimpleWordListParams &params, const Progress &progress,
                                     Outcome &outcome)
{
    // The list must come first, since both description rows are computed from its totals and its
    // columns.
    std::optional<ListTotals> totals = fillList(db, params.wordlist_path, WordListTable::SimpleList,
                                                params.strict_decoding, kListReadFailure, progress, 0, 20, outcome);
    if (!totals)
        return std::nullopt;
    progress.report(20);
    // Without a range column the file count cannot be known.
    const qint64 fileCount = totals->layout.column(QStringLiteral("range"))->field >= 0 ? totals->maxRange : 0;
    // The list type uses the fixed order type, pos, headword, while the indexer type keeps the
    // order of the file's columns.
    const QString listType = formColumns(totals->layout, QLatin1Char('+'), false);
    const QString indexerType = formColumns(totals->layout, QLatin1Char('_'), true);
    progress.report(40);
    // token_count is the sum of the frequencies and file_count the largest range: ranges 3, 7 and
    // 5 give 7. `is_imported` is not named and so takes its default 1.
    insertDerived(db, WordListTable::ListInfo,
                  {{QStringLiteral("search_with_case"), qint64(0)},
                   {QStringLiteral("type_count"), totals->rows},
                   {QStringLiteral("token_count"), totals->tokens},
                   {QStringLiteral("file_count"), fileCount},
                   {QStringLiteral("list_type"), listType}},
                  outcome);
    if (outcome.failed())
        return std::nullopt;
    progress.report(60);
    QString name = params.db_name;
    // Takes the ending off whatever its case, so "my_list.DB" is recorded as "my_list".
    if (name.endsWith(QLatin1String(".db"), Qt::CaseInsensitive))
        name.chop(3);
    // `encoding` and `format` are not given here and take the defaults of the table.
    insertDerived(db, WordListTable::CorpusInfo,
                  {{QStringLiteral("type_count"), totals->rows},
                   {QStringLiteral("token_count"), totals->tokens},
                   {QStringLiteral("full_name"), name},
                   {QStringLiteral("short_name"), name},
                   {QStringLiteral("indexer_type"), indexerType},
                   {QStringLiteral("file_count"), fileCount}},
                  outcome);
    if (outcome.failed())
        return std::nullopt;
    progress.report(80);
    return totals;
}

// The tables of an advanced build. Every file is checked, so that one report names the problems of all three.
std::optional<ListTotals> fillComplex(Database &db, const ComplexWordListParams &params, const Progress &progress,
                                      Outcome &outcome)
{
    // Returns nothing: what went wrong is found in `outcome`, where file problems let the build go
    // on and a failure ends it.
    fillDescription(db, params.corpus_info_path, WordListTable::CorpusInfo, params.strict_decoding,
                    kCorpusInfoReadFailure, QString(), outcome);
    if (!outcome.failure)
        progress.report(33);
    // Tests `failure` and not failed(), so that the second file is checked even when the first has
    // problems.
    if (!outcome.failure)
        fillDescription(db, params.wordlist_info_path, WordListTable::ListInfo, params.strict_decoding,
                        kListInfoReadFailure, kListInfoRefused, outcome);
    if (outcome.failure)
        return std::nullopt;
    progress.report(66);
    // With problems from the description files the rows are checked but not stored, and the result
    // is empty. The progress ends at 99, because 100 is left for the finished rename.
    return fillList(db, params.wordlist_path, WordListTable::ComplexList, params.strict_decoding, kListDataReadFailure,
                    progress, 66, 99, outcome);
}

} // namespace

// The name is used as given; no ".db" is added here.
QString SimpleWordListParams::dbPath() const { return dbPathOf(save_to_path, db_name); }
QString ComplexWordListParams::dbPath() const { return dbPathOf(save_to_path, db_name); }

Result<WordListBuildReport> run_simple_word_list_creator(const SimpleWordListParams &params, Progress &progress,
                                                         const WordListCreatorEvents &events)
{
    // Capturing by reference is fine, because runBuild() calls the function before it returns and
    // does not keep it.
    return runBuild(params.save_to_path, params.dbPath(), progress, events,
                    [&](Database &db, Outcome &outcome) { return fillSimple(db, params, progress, outcome); });
}

Result<WordListBuildReport> run_complex_word_list_creator(const ComplexWordListParams &params, Progress &progress,
                                                          const WordListCreatorEvents &events)
{
    return runBuild(params.save_to_path, params.dbPath(), progress, events,
                    [&](Database &db, Outcome &outcome) { return fillComplex(db, params, progress, outcome); });
}
