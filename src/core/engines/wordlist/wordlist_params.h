// Parameter and result records of the word list engines.
#pragma once

#include "query/params.h"

#include <QByteArray>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

// The Word tool's main search record: the shared fields plus the list's own.
struct WordListParams : Params {
    int min_freq = 1;  // spinBoxWordMinFreq; 1 means no limit
    int min_range = 1; // spinBoxWordMinRange; 1 means no limit
    QString sort_by =
        QStringLiteral("freq"); // comboBoxWordSortBy as engine key: type, type_end, pos, headword, freq, range
    bool invert_order = false;  // checkBoxWordInvert
    QString corpus_format;      // corpus_info format; chooses the worker, not read by it
};

// The two records of the reader for word-list corpora.
struct WordListRefCorpus {
    QString corpus_path; // the tool's corpus path
};
struct WordListRefSort {
    QString sort_by = QStringLiteral("freq");   // comboBoxWordSortBy as engine key
    bool invert_order = false;                  // checkBoxWordInvert
    QString list_type = QStringLiteral("type"); // Preferences.comboBoxListType, lower-cased
};

// One row of a list: the list type's values, then rank, freq and range.
struct WordListRow {
    QStringList values; // the list type's columns in order (null where the stored value is NULL)
    qint64 rank = 0;    // competition rank under the sort condition (1, 1, 3)
    qint64 freq = 0;
    qint64 range = 0;
};

// What a word list run returns (and a worker emits as its result).
struct WordListResult {
    QStringList columns; // the list type's columns (brackets removed), "rank", "freq", "range"
    std::vector<WordListRow> rows;
    qint64 corpus_type_count = 0;  // distinct keys of the list type in the whole corpus
    qint64 corpus_token_count = 0; // tokens of the whole corpus
    qint64 corpus_file_count = 0;  // documents of the corpus
    qint64 type_count = 0;         // rows of the list (word-list corpora: the stored corpus count)
    qint64 token_count = 0;        // sum of freq over the rows (word-list corpora: the stored corpus count)

    // A cell by column name: text for the list type's columns, integer for rank, freq and range;
    // invalid for an unknown column or row.
    QVariant value(size_t row, const QString &column) const;
};
Q_DECLARE_METATYPE(WordListResult)

// Every form of a list type without square brackets with its corpus frequency, as run_wordlist lists them for an
// empty search text, and the form of every lexicon row. A form's text is its parts' values joined with "_"
// ("walk_VB" for type+pos), the word-form part `type` or `type_lc` by the case setting.
struct WordListForms {
    std::vector<qint32> form_of_type_id; // lexicon type_id -> form index; -1 for an id without lexicon row
    std::vector<qint64> freq;            // form index -> corpus frequency
    QByteArray texts;                    // the forms' texts in UTF-8, back to back, in order of their first row
    std::vector<qsizetype> ends;         // form index -> where its text ends in `texts`

    qint32 size() const { return qint32(freq.size()); }
    QString text(qint32 form) const
    {
        const qsizetype from = form == 0 ? 0 : ends[size_t(form - 1)];
        return QString::fromUtf8(texts.constData() + from, ends[size_t(form)] - from);
    }
};
