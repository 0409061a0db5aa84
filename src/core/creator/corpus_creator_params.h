// Parameter records of the raw-file corpus creator: the job record and the two information records.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

// The token definition used when nothing else is chosen: one or more letters.
inline const QString kDefaultTokenDefinition = QStringLiteral("[\\p{L}]+");
// The token definition recorded for the two tagged indexers.
inline const QString kTaggedTokenDefinition = QStringLiteral("\\s+");

// The three indexers, by the names stored in `corpus_info`.
inline const QString kSimpleWordIndexer = QStringLiteral("simple_word_indexer");
inline const QString kSimpleWordPosHeadwordIndexer = QStringLiteral("simple_word_pos_headword_indexer");
inline const QString kSimpleWordBibertagIndexer = QStringLiteral("simple_word_bibertag_indexer");

// One key and its text value; stored as one column of `corpus_info`.
struct InfoEntry {
    QString key;
    QString value;
    bool operator==(const InfoEntry &) const = default;
};
// The information record: ordered pairs, stored as the columns of `corpus_info` in this order.
using InfoRecord = QList<InfoEntry>;

// The text form of a flag as stored in `corpus_info` ("True" / "False").
QString info_flag(bool value);

// Information record of a corpus built in the corpus manager's raw-files panel.
struct CorpusManagerInfo {
    QString full_name = QStringLiteral("my_corpus");  // lineEditCorpusName
    QString short_name = QStringLiteral("my_corpus"); // lineEditCorpusName, first 16 characters
    QString encoding = QStringLiteral("utf_8_sig");   // radioButtonEncodingUTF8, or comboBoxEncodingOtherName's codec
    QString token_definition =
        kDefaultTokenDefinition; // Tokens tokenDefinition; "\s+" for the tagged indexers (comboBoxIndexer)
    QString word_breaks;         // Tokens checkBoxWordBreaks: "dictionary" (simple word indexer only), or empty
    bool ignore_header = false;  // Tokens groupBoxIgnoreHeader
    bool ignore_items = false;   // Tokens groupBoxIgnoreNonEmbedTags
    bool number_replace = false; // Tokens groupBoxReplaceNumbers
    QString format = QStringLiteral("raw_files");  // fixed
    QString indexer_type = QStringLiteral("type"); // comboBoxIndexer: "type", else "type_pos_headword"
    QString indexer = kSimpleWordIndexer;          // comboBoxIndexer

    // The record for a corpus name and indexer: short name, token definition, word breaks and indexer type
    // derived as the panel derives them (`tokenDefinition` and `dictionaryWordBreaks` are used by the simple
    // word indexer only).
    static CorpusManagerInfo forCorpus(const QString &name, const QString &indexer,
                                       const QString &encoding = QStringLiteral("utf_8_sig"),
                                       const QString &tokenDefinition = kDefaultTokenDefinition,
                                       bool dictionaryWordBreaks = false);
    // The keys in order; `word_breaks` (with `word_breaks_icu`, the ICU version that cuts the words) follows
    // `token_definition` only when it is set, so that a corpus built without it has the description it always had.
    InfoRecord record() const;
};

// Information record of the quick corpus ("temp.db") of the File menu.
struct QuickCorpusInfo {
    QString full_name = QStringLiteral("temp");         // fixed
    QString short_name = QStringLiteral("temp");        // fixed
    QString encoding = QStringLiteral("utf_8_sig");     // fixed
    QString token_definition = kDefaultTokenDefinition; // Tokens tokenDefinition
    QString word_breaks;                                // Tokens checkBoxWordBreaks: "dictionary", or empty
    bool number_replace = false;                        // fixed
    QString format = QStringLiteral("raw_files");       // fixed
    QString indexer_type = QStringLiteral("word");      // fixed
    QString indexer = kSimpleWordIndexer;               // fixed

    InfoRecord record() const;
};

// Everything one corpus build needs. Copied by the worker when the job starts.
struct CorpusCreatorParams {
    QString db_name;                 // lineEditCorpusName + ".db" ("temp.db" for the quick corpus)
    QString save_to_path;            // folder of the database (the resource folder's "corpora/user")
    InfoRecord info;                 // the information record (CorpusManagerInfo or QuickCorpusInfo)
    QStringList corpus_files;        // listWidgetFilesList, in list order
    QStringList metadata_files;      // listWidgetFilesMetadataList, in list order
    QString grouping_list_file;      // lineEditHeadwordPath; empty: no headword list
    bool auto_metadata_docs = false; // accepted and not used
    bool row_processor = false;      // radioButtonTextPerRow: one document per line
    bool strict_decoding = true;     // Files radioButtonShowEncodingErrors: decoding errors are read errors
    // Tokens text filters (groupBoxIgnoreHeader ... groupBoxReplaceNumbers), applied to each
    // file's text in place; returns the failing filter's message, or an empty text. Unset: no filters.
    std::function<QString(QString &text)> filter_text;

    // The full path of the database: save_to_path joined with db_name.
    QString dbPath() const;
    // The value of an information key, or a null text when the record has no such key.
    QString infoValue(const QString &key) const;
    // The record's codec name for reading the files ("utf_8_sig" when it has none).
    QString encoding() const;

    // The record of the quick corpus: "temp.db" in `saveToPath` built from `files`.
    static CorpusCreatorParams quickCorpus(const QStringList &files, const QString &saveToPath,
                                           const QString &tokenDefinition = kDefaultTokenDefinition,
                                           bool dictionaryWordBreaks = false);
    // The record of a corpus built in the corpus manager: "<full_name>.db" in `saveToPath`.
    static CorpusCreatorParams corpusManager(const CorpusManagerInfo &info, const QStringList &files,
                                             const QString &saveToPath);
};
