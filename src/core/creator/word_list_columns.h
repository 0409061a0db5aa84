// The tables of a word-list corpus as its input files give them: columns recognised in a header line, the rules
// their values follow, and a preview of a file as the builder will read it.
#pragma once

#include "creator/list_file.h"
#include "result.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>
#include <string_view>
#include <vector>

// The table an input file fills, and so the columns it must or may have.
enum class WordListTable {
    SimpleList,  // `wordlist` of a simple word list: type, pos, headword, freq, range, then the file's own
    ComplexList, // `wordlist` of an advanced word list: type, freq, pos, headword, range, then the file's own
    CorpusInfo,  // `corpus_info` from a corpus information file
    ListInfo,    // `wordlist_info` from a word-list information file
};

// What a value of a column must be.
enum class ValueRule {
    Text,        // anything
    Form,        // a word form, tag or headword: no line break; the type may not be empty
    Count,       // a whole number of 0 or more, thousands optionally grouped by "," "'" or a blank
    Flag,        // 0 or 1 (False or True)
    ListType,    // type, pos and headword joined by "+"
    IndexerType, // type, pos and headword (or word) joined by "_"
    Fixed,       // not read from the file: the column's default is always stored
};

// One column of a table: its place in the file's records (-1 when the file lacks it) and its definition.
struct TableColumn {
    QString name;    // as stored
    QString sqlType; // "TEXT NOT NULL", "INTEGER DEFAULT 1", ...
    ValueRule rule = ValueRule::Text;
    bool required = false; // has no default: the file must give it, and a value in every row
    int field = -1;
    QVariant defaultValue; // stored for an empty value (and always for a Fixed column); invalid: none
};

// The table a file fills: its columns in table order (the fixed ones, then the file's others in file order).
struct TableLayout {
    WordListTable table = WordListTable::SimpleList;
    std::vector<TableColumn> columns;
    bool hasHeader = true; // false: a list of two columns without header line, read as type and freq
    int fieldCount = 0;    // fields per record

    QString tableName() const;
    const TableColumn *column(const QString &name) const;
    // The file's columns in file order, as stored.
    QStringList fileColumns() const;
    // CREATE TABLE with every column, names quoted.
    std::string createSql() const;
};

// The table with its fixed columns only, for a table the build derives itself.
TableLayout fixed_layout(WordListTable table);

// The layout for a file whose first record is `first`. A list's column names are lower-cased, "frequency"
// becoming "freq" and "doc_frequency" or "doc_freq" becoming "range"; an information file's names that match a
// fixed column (whatever their case) take its name, the others are kept as written. A list whose first line
// names no "type" and "freq" column but has two fields, the second a count, has no header line: its columns are
// type and freq. Fails, naming the problem, when required columns are missing or a name is empty, repeated or
// unusable.
Result<TableLayout> table_layout(WordListTable table, const ListRecord &first);

// How a checked value is stored.
struct CheckedValue {
    enum Kind { Text, Number, Default } kind = Text; // the text as read, `number`, or the column's default
    qint64 number = 0;
};
// Checks one value against its column's rule; the problem ("\"freq\" must be ...") or the empty text. An empty
// value of a column with a default takes the default.
QString check_value(const TableColumn &column, std::string_view value, CheckedValue *checked = nullptr);

// A whole number of 0 or more ("1234", "1,234", "1 234", "1'234"), or nothing.
std::optional<qint64> parse_count(std::string_view text);

// The start of an input file as the builder reads it, for the builder panel's preview.
struct WordListFilePreview {
    QString dialect;         // ListDialect::describe(), empty when the file cannot be read
    bool hasHeader = true;   // the first line names the columns
    QStringList columns;     // the columns in file order, as they will be stored
    QList<QStringList> rows; // the first records, in file order
    QString problem;         // the first problem found ("line 3: ..."), or empty
};
// Reads the dialect, the header and up to `maxRows` records (checking their values).
WordListFilePreview preview_word_list_file(const QString &path, WordListTable table, bool strictDecoding,
                                           int maxRows = 5);
