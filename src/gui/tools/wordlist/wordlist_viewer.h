// The Word tool's results: eight columns with raw and normalised values, the two count labels, the
// filter words and the jump to KWIC.
#pragma once

#include "widgets/frequency_table_viewer.h"

class QLabel;
struct WordListResult;

// How one result is shown, fixed when it arrives.
struct WordlistDisplay {
    QString list_type;              // lower case ("type+[pos]")
    bool show_raw = true;           // Preferences checkBoxShowRawValues: Freq and Range
    bool show_norm = false;         // Preferences checkBoxShowNormValues: NormFreq and NormRange
    int float_precision = 3;        // global spinBoxFloatPrecision
    int norm_freq_scaler = 1000000; // global spinBoxNormFreq
};

// The viewer of "Word", on the GUI thread, owned by its tool. A row holds type, pos, headword (null
// where the list type has none), rank, freq and range; the normalised values are computed for the
// shown page only. Pages are filtered by the global filter words (Filters group) where the rows carry
// word forms in their type column. A double click on a Type cell emits doubleClickAction.
class WordlistViewer : public FrequencyTableViewer {
    Q_OBJECT
public:
    explicit WordlistViewer(SettingsGroup *preferences, QWidget *parent = nullptr);

    // The eight headers, left to right.
    static const QStringList &headers();
    // Sets the column visibility and the count labels, then shows the rows from the first page
    // (signalNoHits without rows).
    void show_wordlist(const WordListResult &result, const WordlistDisplay &display);

    QLabel *labelEntries = nullptr;   // type_count/corpus_type_count
    QLabel *labelTotalFreq = nullptr; // token_count/corpus_token_count

protected:
    void fillRow(int tableRow, const QVariantList &values) override;

private:
    WordlistDisplay m_display;
    qint64 m_corpusTokenCount = 0;
    qint64 m_corpusFileCount = 0;
};
