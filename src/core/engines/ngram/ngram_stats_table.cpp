// Implements the writing and reading of ngram_<n>_stats and the rounding of its values.
#include "engines/ngram/ngram_stats_table.h"

#include "db/database.h"
#include "db/read_beside.h"
#include "engines/ngram/ngram_lexicon.h"

#include <charconv>
#include <cstring>
#include <deque>
#include <optional>
#include <unordered_map>

namespace {

// Writes n-gram counts and slot values into a table whose columns depend on n and on open slots,
// and reads such a table back into the same flat arrays. Writer and reader address columns by
// position, so both rest on the one column order. In the arrays each row owns n entries of cells
// and type_ids and, with open slots, n - 2 entries of open_slots, found through the row's own
// indexes. The rounding class stands apart: it keeps a private in-memory connection and remembers
// its results.
constexpr int kRowsPerInsert = 64;

// Slots count from 0, so for n = 4 slots 1 and 2 are inner; for n below 3 there is none.
bool isInner(int x, int n) { return x >= 1 && x <= n - 2; }

// Gives 2 + 2n names, plus 3 for each inner slot when openSlots is set: n = 3 gives 8 or 11.
// "range" is quoted because RANGE is an SQL keyword.
QStringList statsColumns(int n, bool openSlots)
{
    QStringList columns{QStringLiteral("freq"), QStringLiteral("\"range\"")};
    for (int x = 0; x < n; ++x) {
        columns << QStringLiteral("S%1_type").arg(x) << QStringLiteral("S%1_type_id").arg(x);
        if (openSlots && isInner(x, n))
            columns << QStringLiteral("S%1_types").arg(x) << QStringLiteral("S%1_entropy").arg(x)
                    << QStringLiteral("S%1_ttratio").arg(x);
    }
    return columns;
}

} // namespace

// The order must stay that of statsColumns: the INSERT names no columns, so a column moved only
// here would receive another one's values.
QString ngram_stats_table_sql(int n, bool openSlots)
{
    QStringList columns{QStringLiteral("freq INTEGER"), QStringLiteral("\"range\" INTEGER")};
    for (int x = 0; x < n; ++x) {
        columns << QStringLiteral("S%1_type TEXT").arg(x) << QStringLiteral("S%1_type_id TEXT").arg(x);
        if (openSlots && isInner(x, n))
            columns << QStringLiteral("S%1_types TEXT").arg(x) << QStringLiteral("S%1_entropy FLOAT").arg(x)
                    << QStringLiteral("S%1_ttratio FLOAT").arg(x);
    }
    return QStringLiteral("CREATE TABLE ngram_%1_stats (%2)").arg(n).arg(columns.join(QStringLiteral(", ")));
}

// The table must already exist with the same n and open-slot layout. No transaction is opened
// here, so after a failure the rows of earlier statements stay unless the caller's transaction
// undoes them.
Status write_ngram_stats(Database &db, const NgramResult &result, size_t from)
{
    const int n = result.ngram_size;
    const bool openSlots = !result.open_slots.empty();
    const int columns = int(statsColumns(n, openSlots).size());
    // Passing -1 reads the variable limit without changing it. With n = 5 and open slots a row has
    // 21 columns; a limit of 999 then allows 47 rows instead of 64. The outer max keeps the batch
    // from becoming 0, which would stall the loop below.
    const int perInsert =
        std::max(1, std::min(kRowsPerInsert, sqlite3_limit(db.handle(), SQLITE_LIMIT_VARIABLE_NUMBER, -1) / columns));
    auto sql = [&](int rows) {
        QString marks = QStringLiteral("(?");
        for (int c = 1; c < columns; ++c)
            marks += QStringLiteral(",?");
        marks += QLatin1Char(')');
        QStringList all;
        for (int r = 0; r < rows; ++r)
            all << marks;
        return QStringLiteral("INSERT INTO ngram_%1_stats VALUES %2").arg(n).arg(all.join(QLatin1Char(',')));
    };
    // Full batches use this statement and the remainder the one-row statement: 100 rows at 47 a
    // batch make two batches and six single inserts.
    auto many = db.prepare(sql(perInsert).toStdString());
    if (!many)
        return many.status();
    auto one = db.prepare(sql(1).toStdString());
    if (!one)
        return one.status();

    // The forms as UTF-8, bound without a copy.
    std::vector<QByteArray> forms;
    forms.reserve(size_t(result.forms.size()));
    for (const QString &form : result.forms)
        forms.push_back(form.toUtf8());
    // Open slots' texts made for the rows of one statement, alive (and in place) until it has run.
    std::deque<QByteArray> made;
    // `first` is the number of parameters taken by earlier rows of the statement: with 11 columns
    // the third row starts at 22 and its freq is parameter 23. Every column has to be bound, NULLs
    // too, because sqlite3_reset keeps old bindings and a skipped one would repeat an earlier
    // row's value.
    auto bindRow = [&](sqlite3_stmt *stmt, int first, const NgramRow &row) {
        int at = first;
        sqlite3_bind_int64(stmt, ++at, row.freq);
        sqlite3_bind_int64(stmt, ++at, row.range);
        // row.cells counts groups of n, not entries: group 5 with n = 3 covers entries 15 to 17.
        const size_t cells = size_t(row.cells) * size_t(n);
        for (int x = 0; x < n; ++x) {
            const qint32 form = result.cells[cells + size_t(x)];
            if (form < 0) {
                sqlite3_bind_null(stmt, ++at);
                sqlite3_bind_null(stmt, ++at);
            } else {
                const QByteArray &text = forms[size_t(form)];
                sqlite3_bind_text(stmt, ++at, text.constData(), int(text.size()), SQLITE_STATIC);
                // The column's TEXT affinity stores the number as its text, as the type id column of ngram_<n>
                // gives it.
                sqlite3_bind_int64(stmt, ++at, result.type_ids[cells + size_t(x)]);
            }
            if (!openSlots || !isInner(x, n))
                continue;
            // open_slots has no entries for the two outer slots, hence x - 1. Unlike row.cells,
            // row.open is already an entry offset and is not multiplied.
            const NgramResult::Inner &inner = result.open_slots[size_t(row.open) + size_t(x - 1)];
            if (!inner.open) {
                for (int k = 0; k < 3; ++k)
                    sqlite3_bind_null(stmt, ++at);
                continue;
            }
            made.push_back(inner.values.types.toUtf8());
            sqlite3_bind_text(stmt, ++at, made.back().constData(), int(made.back().size()), SQLITE_STATIC);
            sqlite3_bind_double(stmt, ++at, inner.values.entropy);
            sqlite3_bind_double(stmt, ++at, inner.values.ttratio);
        }
    };
    // The made texts can go once the step has read them, since each parameter is bound anew before
    // the next step.
    auto run = [&](sqlite3_stmt *stmt) -> Status {
        const int rc = sqlite3_step(stmt);
        sqlite3_reset(stmt);
        made.clear();
        if (rc != SQLITE_DONE)
            return Error{ErrorCode::Failed, db.lastErrorText()};
        return {};
    };
    size_t i = from;
    for (; i + size_t(perInsert) <= result.rows.size(); i += size_t(perInsert)) {
        for (int r = 0; r < perInsert; ++r)
            bindRow(many->handle(), r * columns, result.rows[i + size_t(r)]);
        if (Status st = run(many->handle()); !st)
            return st;
    }
    for (; i < result.rows.size(); ++i) {
        bindRow(one->handle(), 0, result.rows[i]);
        if (Status st = run(one->handle()); !st)
            return st;
    }
    return {};
}

// Lexicon form numbers are used as indexes into result.forms, so that list must be empty on entry.
Status read_ngram_stats(Database &db, const NgramLexicon &lexicon, NgramResult &result)
{
    const int n = result.ngram_size;
    const QString table = QStringLiteral("ngram_%1_stats").arg(n);
    // The layout is taken from the table itself: slot 1 is the first inner slot and exists as such
    // from n = 3 on.
    const bool openSlots = n >= 3 && db.columnNames(table).contains(QStringLiteral("S1_types"));
    auto stmt = db.prepare(QStringLiteral("SELECT rowid, %1 FROM %2 ORDER BY rowid")
                               .arg(statsColumns(n, openSlots).join(','), table)
                               .toStdString());
    if (!stmt)
        return stmt.status();
    sqlite3_stmt *h = stmt->handle();
    for (const std::string &text : lexicon.form_texts())
        result.forms << QString::fromUtf8(text.data(), qsizetype(text.size()));
    std::unordered_map<std::string, qint32> others; // texts the lexicon lacks
    auto formOf = [&](int column) -> qint32 {
        if (sqlite3_column_type(h, column) == SQLITE_NULL)
            return -1;
        const QByteArrayView text = column_bytes(h, column);
        const std::string_view view(text.data(), size_t(text.size()));
        if (const qint32 form = lexicon.form_of(view); form >= 0)
            return form;
        // A new text gets the current size of forms as its number, which is where it is then
        // appended; a repeated text gets its first number again. After 100 lexicon forms the first
        // unknown text is 100.
        const auto [it, added] = others.try_emplace(std::string(view), qint32(result.forms.size()));
        if (added)
            result.forms << QString::fromUtf8(text.data(), text.size());
        return it->second;
    };
    auto typeIdOf = [&](int column) -> qint32 {
        if (sqlite3_column_type(h, column) == SQLITE_NULL)
            return -1;
        const QByteArrayView text = column_bytes(h, column);
        qint32 value = -1;
        // On text that is no number from_chars leaves value untouched, so the result stays -1, as
        // for NULL.
        std::from_chars(text.data(), text.data() + text.size(), value);
        return value;
    };
    int rc;
    while ((rc = sqlite3_step(h)) == SQLITE_ROW) {
        NgramRow row;
        row.rowid = qint32(sqlite3_column_int64(h, 0));
        row.freq = sqlite3_column_int64(h, 1);
        row.range = qint32(sqlite3_column_int64(h, 2));
        // Taken before this row's cells are appended: 15 entries with n = 3 make this group 5.
        row.cells = qint32(result.cells.size() / size_t(n));
        if (openSlots) {
            row.open = qint32(result.open_slots.size());
            result.open_slots.resize(result.open_slots.size() + size_t(n - 2));
        }
        int column = 3;
        for (int x = 0; x < n; ++x) {
            result.cells.push_back(formOf(column++));
            result.type_ids.push_back(typeIdOf(column++));
            if (!openSlots || !isInner(x, n))
                continue;
            NgramResult::Inner &inner = result.open_slots[size_t(row.open) + size_t(x - 1)];
            // A NULL in the types column marks a fixed slot; its three columns are still stepped
            // over below.
            inner.open = sqlite3_column_type(h, column) != SQLITE_NULL;
            if (inner.open) {
                const QByteArrayView types = column_bytes(h, column);
                inner.values.types = QString::fromUtf8(types.data(), types.size());
                inner.values.entropy = sqlite3_column_double(h, column + 1);
                inner.values.ttratio = sqlite3_column_double(h, column + 2);
            }
            column += 3;
        }
        result.rows.push_back(row);
    }
    // Rows read before a failure remain in result, so the caller must look at the status.
    if (rc != SQLITE_DONE)
        return Error{ErrorCode::Failed, db.lastErrorText()};
    return {};
}

// Members are destroyed in reverse order, so the statement goes before the connection it was
// prepared on.
struct SqliteRound::Impl {
    std::optional<Database> db;
    std::optional<Statement> round;
    int decimals = 0;
    std::unordered_map<quint64, double> known;
};

// If opening or preparing fails, `round` stays empty and values are later returned unrounded.
SqliteRound::SqliteRound(int decimals) : d(std::make_unique<Impl>())
{
    d->decimals = decimals;
    if (auto db = Database::open(QStringLiteral(":memory:"), OpenMode::Create)) {
        d->db.emplace(std::move(*db));
        if (auto stmt = d->db->prepare("SELECT ROUND(?1, ?2)"))
            d->round = std::move(*stmt);
    }
}

SqliteRound::~SqliteRound() = default;

double SqliteRound::operator()(double value)
{
    // The key is the bit pattern, not the number: a NaN can then be found again, though it never
    // equals itself, and 0.0 and -0.0 are kept apart.
    quint64 bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    if (const auto it = d->known.find(bits); it != d->known.end())
        return it->second;
    double rounded = value;
    if (d->round) {
        sqlite3_stmt *h = d->round->handle();
        sqlite3_bind_double(h, 1, value);
        sqlite3_bind_int(h, 2, d->decimals);
        if (sqlite3_step(h) == SQLITE_ROW)
            rounded = sqlite3_column_double(h, 0);
        sqlite3_reset(h);
    }
    d->known.emplace(bits, rounded);
    return rounded;
}
