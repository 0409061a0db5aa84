// The tables of a word-list corpus as its input files give them: recognised columns, value rules and previews.
#include "creator/word_list_columns.h"

#include "db/database.h"

#include <QRegularExpression>
#include <limits>

namespace {

// A list's own columns and an information file's extra columns.
const QString kExtraText = QStringLiteral("TEXT NOT NULL");
// More columns than any list or description needs (SQLite allows 2000 per table).
constexpr int kMaxColumns = 500;

// The order of the columns is the order in the created table. Both list tables must keep `type`
// first, because table_layout() sets columns[0] to field 0 for a list without header line.
std::vector<TableColumn> fixedColumns(WordListTable table)
{
    using R = ValueRule;
    // The fallback goes both into the SQL default and into defaultValue, so a column left out of
    // an INSERT and one bound as Default store the same value. It is pasted between single quotes
    // without escaping and must not contain one.
    const auto text = [](const char *name, const char *fallback, R rule = R::Text) {
        return TableColumn{QString::fromLatin1(name),
                           QStringLiteral("TEXT DEFAULT '%1'").arg(QLatin1String(fallback)),
                           rule,
                           false,
                           -1,
                           QString::fromLatin1(fallback)};
    };
    // A required count has no default, so an empty cell reaches the Count rule and is refused. An
    // optional one stores 1 for an empty cell, the same value SQLite fills in when the column is
    // left out.
    const auto count = [](const char *name, bool required, R rule = R::Count) {
        return required ? TableColumn{QString::fromLatin1(name), QStringLiteral("INTEGER NOT NULL"), rule, true, -1, {}}
                        : TableColumn{
                            QString::fromLatin1(name), QStringLiteral("INTEGER DEFAULT 1"), rule, false, -1, qint64(1)};
    };
    // Without a default an empty type is refused by the Form rule, while `pos` and `headword`
    // below have one and accept an empty cell.
    const TableColumn type{QStringLiteral("type"), QStringLiteral("TEXT NOT NULL"), R::Form, true, -1, {}};
    const TableColumn pos = text("pos", "", R::Form);
    const TableColumn headword = text("headword", "", R::Form);
    switch (table) {
    case WordListTable::SimpleList: return {type, pos, headword, count("freq", true), count("range", false)};
    case WordListTable::ComplexList: return {type, count("freq", true), pos, headword, count("range", false)};
    case WordListTable::CorpusInfo: {
        // With the Fixed rule a `format` column in the file is accepted but its value is ignored;
        // the default is stored.
        TableColumn format = text("format", "word_list", R::Fixed);
        return {count("type_count", true),
                count("token_count", true),
                text("full_name", "my_wordist_corpus"),
                text("short_name", "my_wordist_corpus"),
                text("encoding", "utf-8-sig"),
                text("indexer_type", "type_pos_headword", R::IndexerType),
                format,
                count("file_count", false)};
    }
    case WordListTable::ListInfo:
        return {count("search_with_case", true, R::Flag),
                count("type_count", true),
                count("token_count", true),
                count("file_count", true),
                count("is_imported", false, R::Flag),
                text("list_type", "type", R::ListType)};
    }
    return {};
}

bool isList(WordListTable table) { return table == WordListTable::SimpleList || table == WordListTable::ComplexList; }

// A list's column name as stored: lower case, with the recognised other names of freq and range.
QString listColumnName(const QString &written)
{
    // Lower-casing comes before the comparison, so " Doc_Freq " becomes "range". A header with
    // both "freq" and "frequency" yields the same name twice, which table_layout() then refuses.
    const QString name = written.trimmed().toLower();
    if (name == QLatin1String("frequency"))
        return QStringLiteral("freq");
    if (name == QLatin1String("doc_frequency") || name == QLatin1String("doc_freq"))
        return QStringLiteral("range");
    return name;
}

QString quoted(const QString &text) { return QLatin1Char('"') + text + QLatin1Char('"'); }

// Parts joined by `separator`, each one of `allowed`.
bool isJoinedNames(std::string_view value, char separator, const QStringList &allowed)
{
    // Blanks around the whole value and letter case are ignored, but the single parts are not
    // trimmed: "Type+POS" passes, while "type + pos" fails on the part "type ".
    const QString text = QString::fromUtf8(value.data(), qsizetype(value.size())).trimmed().toLower();
    if (text.isEmpty())
        return false;
    // split() keeps empty parts, so "type+" fails too, because the empty part is not among the
    // allowed names.
    const QStringList parts = text.split(QLatin1Char(separator));
    QStringList seen;
    for (const QString &part : parts) {
        // A repeated part is refused as well: "type+type" names nothing new.
        if (!allowed.contains(part) || seen.contains(part))
            return false;
        seen << part;
    }
    return true;
}

} // namespace

QString TableLayout::tableName() const
{
    switch (table) {
    case WordListTable::CorpusInfo: return QStringLiteral("corpus_info");
    case WordListTable::ListInfo: return QStringLiteral("wordlist_info");
    default: return QStringLiteral("wordlist");
    }
}

const TableColumn *TableLayout::column(const QString &name) const
{
    for (const TableColumn &c : columns)
        if (c.name == name)
            return &c;
    return nullptr;
}

QStringList TableLayout::fileColumns() const
{
    // Relies on table_layout() having given each field index from 0 to fieldCount - 1 to exactly
    // one column; otherwise a place would stay empty.
    QStringList names(fieldCount);
    for (const TableColumn &c : columns)
        if (c.field >= 0)
            names[c.field] = c.name;
    return names;
}

std::string TableLayout::createSql() const
{
    QStringList defs;
    // Names need quoting because extra columns carry whatever the file's header says, such as
    // blanks or SQL keywords. The type text comes from this file's own constants.
    for (const TableColumn &c : columns)
        defs << quoteIdentifier(c.name) + QLatin1Char(' ') + c.sqlType;
    return QStringLiteral("CREATE TABLE %1 (%2)").arg(tableName(), defs.join(QStringLiteral(", "))).toStdString();
}

std::optional<qint64> parse_count(std::string_view text)
{
    // Trims blanks and tabs at both ends by hand; a no-break space at an end stays and makes the
    // number invalid.
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    if (text.empty())
        return std::nullopt;
    // Digits, or groups of three after a first group of one to three, all split by the same separator
    // (",", "'", a blank, a no-break or a narrow no-break space).
    qint64 value = 0;
    // Counts the digits since the last separator, or since the start while `grouped` is false.
    int groupDigits = 0;
    std::string_view separator;
    bool grouped = false;
    size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            // Tests for overflow before multiplying, since signed overflow is undefined. The
            // largest qint64 is 9223372036854775807: after 922337203685477580 a digit 7 gives the
            // limit 922337203685477580 and passes, while an 8 gives 922337203685477579 and is
            // refused.
            if (value > (std::numeric_limits<qint64>::max() - (c - '0')) / 10)
                return std::nullopt;
            value = value * 10 + (c - '0');
            ++groupDigits;
            ++i;
            // Refuses "1,2345" at its fourth digit after the separator.
            if (grouped && groupDigits > 3)
                return std::nullopt;
            continue;
        }
        std::string_view sep;
        // Separators are compared as byte strings, because the no-break space takes two bytes in
        // UTF-8 and the narrow one three; `i` later moves on by that length.
        for (std::string_view s : {std::string_view(","), std::string_view("'"), std::string_view(" "),
                                   std::string_view("\xC2\xA0"), std::string_view("\xE2\x80\xAF")}) {
            if (text.substr(i, s.size()) == s) {
                sep = s;
                break;
            }
        }
        // Refuses another character ("-5", "1.5"), a separator with no digits before it (",123"),
        // a first group longer than three ("1234,567"), a later group that is not three long
        // ("1,23,456") and a change of separator ("1,234 567").
        if (sep.empty() || groupDigits == 0 || (!grouped && groupDigits > 3) || (grouped && groupDigits != 3)
            || (grouped && sep != separator))
            return std::nullopt;
        separator = sep;
        grouped = true;
        groupDigits = 0;
        i += sep.size();
    }
    // The last group has no separator after it to trigger the check above, so "1,23" and "1," are
    // caught here.
    if (grouped && groupDigits != 3)
        return std::nullopt;
    return value;
}

QString check_value(const TableColumn &column, std::string_view value, CheckedValue *checked)
{
    // Success is the empty text. The preview passes no `checked` because it wants just the
    // verdict, so the pointer may be null.
    const auto done = [&](CheckedValue v) {
        if (checked)
            *checked = v;
        return QString();
    };
    const auto shown = [&] { return quoted(QString::fromUtf8(value.data(), qsizetype(value.size()))); };
    // Must come before the rules: it lets an empty cell of an optional column pass rules that
    // would refuse it. A cell holding a blank is not empty, so in an optional count it still
    // reaches parse_count() and is refused.
    if (column.rule == ValueRule::Fixed || (value.empty() && column.defaultValue.isValid()))
        return done({CheckedValue::Default});
    switch (column.rule) {
    case ValueRule::Text:
    // An empty initialiser means kind Text: the value is stored as it was read.
    case ValueRule::Fixed: return done({});
    case ValueRule::Form:
        if (value.find_first_of("\r\n") != std::string_view::npos)
            return QStringLiteral("%1 holds a line break (is a double quote left open?).").arg(quoted(column.name));
        // Can only be reached by a Form column without a default, which among the fixed columns is
        // `type`.
        if (value.empty())
            return QStringLiteral("%1 is empty.").arg(quoted(column.name));
        return done({});
    case ValueRule::Count: {
        const std::optional<qint64> number = parse_count(value);
        if (!number)
            return QStringLiteral("%1 must be a whole number of 0 or more, not %2.").arg(quoted(column.name), shown());
        return done({CheckedValue::Number, *number});
    }
    case ValueRule::Flag: {
        // The words are turned into numbers, so "True" is stored as 1.
        const QString text = QString::fromUtf8(value.data(), qsizetype(value.size())).trimmed().toLower();
        if (text == QLatin1String("0") || text == QLatin1String("false"))
            return done({CheckedValue::Number, 0});
        if (text == QLatin1String("1") || text == QLatin1String("true"))
            return done({CheckedValue::Number, 1});
        return QStringLiteral("%1 must be 0 or 1 (False or True), not %2.").arg(quoted(column.name), shown());
    }
    case ValueRule::ListType:
        if (!isJoinedNames(value, '+', {QStringLiteral("type"), QStringLiteral("pos"), QStringLiteral("headword")}))
            return QStringLiteral("%1 must name type, pos or headword, several joined by \"+\" (type+pos), not %2.")
                .arg(quoted(column.name), shown());
        // The check ignores case and outer blanks, but the value is stored as written, not in its
        // lower-case form.
        return done({});
    case ValueRule::IndexerType:
        if (!isJoinedNames(
                value, '_',
                {QStringLiteral("type"), QStringLiteral("pos"), QStringLiteral("headword"), QStringLiteral("word")}))
            return QStringLiteral("%1 must name type, pos or headword, several joined by \"_\" (type_pos), not %2.")
                .arg(quoted(column.name), shown());
        return done({});
    }
    return done({});
}

TableLayout fixed_layout(WordListTable table)
{
    // All fields stay at -1 and fieldCount at 0, since no file stands behind this layout yet.
    TableLayout layout;
    layout.table = table;
    layout.columns = fixedColumns(table);
    return layout;
}

Result<TableLayout> table_layout(WordListTable table, const ListRecord &first)
{
    TableLayout layout = fixed_layout(table);
    layout.fieldCount = int(first.fields.size());
    // The messages name neither file nor line; the callers put these in front.
    const auto fail = [](const QString &text) { return Error{ErrorCode::FileDamaged, text}; };
    if (layout.fieldCount > kMaxColumns)
        return fail(QStringLiteral("the first line has %1 fields; at most %2 columns are read.")
                        .arg(layout.fieldCount)
                        .arg(kMaxColumns));

    // `written` keeps the file's own spelling for the messages, `names` holds what will be stored.
    QStringList written;
    for (const std::string &f : first.fields)
        written << QString::fromUtf8(f.data(), qsizetype(f.size())).trimmed();
    QStringList names;
    for (const QString &w : written)
        names << (isList(table) ? listColumnName(w) : w);

    // A list lacking either name comes here. The first record "the", "1,234" is taken as data,
    // because its second field parses as a count; "type", "count" does not parse and is reported
    // as a bad header.
    if (isList(table) && !(names.contains(QLatin1String("type")) && names.contains(QLatin1String("freq")))) {
        // Two fields and a count in the second: a list without header line.
        if (layout.fieldCount == 2 && parse_count(first.fields[1])) {
            layout.hasHeader = false;
            // Field 0 is the type and field 1 the frequency. The other fixed columns keep -1 and
            // get their defaults. The caller still holds `first` and must process it as a row.
            layout.columns[0].field = 0;
            for (TableColumn &c : layout.columns)
                if (c.name == QLatin1String("freq"))
                    c.field = 1;
            return layout;
        }
        return fail(QStringLiteral("the first line must name the columns, among them \"type\" and \"freq\" "
                                   "(or \"frequency\"); it reads: %1.")
                        .arg(written.join(QStringLiteral(", "))));
    }

    QStringList taken;
    for (int i = 0; i < layout.fieldCount; ++i) {
        const QString &name = names[i];
        if (name.isEmpty())
            return fail(QStringLiteral("column %1 of the header line has no name.").arg(i + 1));
        // Format characters (Cf), such as a zero-width space, are invisible, so a name with one
        // would look like another name without matching it.
        static const QRegularExpression control(QStringLiteral("[\\p{Cc}\\p{Cf}]"));
        if (name.contains(control))
            return fail(QStringLiteral("the name of column %1 holds control characters.").arg(i + 1));
        // Compares without case because SQLite treats column names that way: "Note" and "note" in
        // one table would make CREATE TABLE fail.
        if (taken.contains(name, Qt::CaseInsensitive))
            return fail(QStringLiteral("the column %1 is named twice.").arg(quoted(name)));
        taken << name;
        bool fixed = false;
        // A match sets just the field number and keeps the fixed column's name, type and rule, so
        // "Type_Count" in an information file is stored as type_count.
        for (TableColumn &c : layout.columns) {
            if (c.name.compare(name, Qt::CaseInsensitive) == 0) {
                c.field = i;
                fixed = true;
                break;
            }
        }
        if (!fixed)
            layout.columns.push_back({name, kExtraText, ValueRule::Text, false, i, {}});
    }
    // Lists cannot fail here, since `type` and `freq` were found above. For information files this
    // stops a build before a NOT NULL column would be left without a value.
    QStringList missing;
    for (const TableColumn &c : layout.columns)
        if (c.required && c.field < 0)
            missing << quoted(c.name);
    if (!missing.isEmpty())
        return fail(QStringLiteral("the header line must name the column(s) %1; it reads: %2.")
                        .arg(missing.join(QStringLiteral(", ")), written.join(QStringLiteral(", "))));
    return layout;
}

WordListFilePreview preview_word_list_file(const QString &path, WordListTable table, bool strictDecoding, int maxRows)
{
    // There is no error return: whatever goes wrong is put into `problem`, together with the
    // dialect, columns and rows gathered up to then.
    WordListFilePreview preview;
    auto reader = ListFileReader::open(path, strictDecoding);
    if (!reader) {
        preview.problem = reader.errorText();
        return preview;
    }
    ListFileReader &r = **reader;
    // Read on the interface thread: a few blocks at most, whatever the file's size.
    r.limitReading(qint64(4) << 20);
    preview.dialect = r.dialect().describe();
    ListRecord first;
    // next() returns false at the end, on an error and at the limit alike, so the three are told
    // apart afterwards, the error first.
    if (!r.next(first)) {
        preview.problem = !r.error().isEmpty() ? r.error()
                          : r.reachedLimit()   ? QStringLiteral("The first 4 MiB of the file hold no complete line.")
                                               : QStringLiteral("The file is empty.");
        return preview;
    }
    auto layout = table_layout(table, first);
    if (!layout) {
        preview.problem = QStringLiteral("line %1: %2").arg(first.line).arg(layout.errorText());
        return preview;
    }
    preview.hasHeader = layout->hasHeader;
    preview.columns = layout->fileColumns();
    ListRecord record;
    const bool firstIsData = !layout->hasHeader;
    while (preview.rows.size() < maxRows) {
        // A list without header line shows its first record as row one. Setting first.line to 0
        // marks the record as used after its content is moved out.
        if (firstIsData && preview.rows.isEmpty() && first.line > 0) {
            record = std::move(first);
            first.line = 0;
        } else if (!r.next(record)) {
            // Rows read before the error stay in the preview, and an earlier problem is not
            // replaced.
            if (!r.error().isEmpty() && preview.problem.isEmpty())
                preview.problem = r.error();
            break;
        }
        QStringList row;
        for (const std::string &f : record.fields)
            row << QString::fromUtf8(f.data(), qsizetype(f.size()));
        preview.rows << row;
        // After the first problem the remaining rows are still shown, but no longer checked.
        if (!preview.problem.isEmpty())
            continue;
        // This check must precede the loop below, which indexes the record by the layout's field
        // numbers.
        if (int(record.fields.size()) != layout->fieldCount) {
            preview.problem = QStringLiteral("line %1 has %2 fields where the first line has %3.")
                                  .arg(record.line)
                                  .arg(record.fields.size())
                                  .arg(layout->fieldCount);
            continue;
        }
        for (const TableColumn &c : layout->columns) {
            if (c.field < 0)
                continue;
            if (const QString problem = check_value(c, record.fields[size_t(c.field)]); !problem.isEmpty()) {
                preview.problem = QStringLiteral("line %1: %2").arg(record.line).arg(problem);
                break;
            }
        }
    }
    return preview;
}
