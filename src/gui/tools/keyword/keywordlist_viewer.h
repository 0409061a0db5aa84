// The Keyword tool's results: fourteen columns with raw and normalised values, the two count labels, the
// filter words and the jump to KWIC.
#pragma once

#include "widgets/frequency_table_viewer.h"

class QLabel;
struct KeywordListResult;

// How one result is shown, fixed when it arrives.
struct KeywordlistDisplay {
    QString list_type;              // lower case ("type+[pos]")
    bool show_raw = true;           // Preferences checkBoxShowRawValues: counts, likelihood and effect
    bool show_norm = false;         // Preferences checkBoxShowNormValues: the four normalised columns
    int float_precision = 3;        // global spinBoxFloatPrecision
    int norm_freq_scaler = 1000000; // global spinBoxNormFreq
};

// The viewer of "Keyword", on the GUI thread, owned by its tool. A row holds type, pos, headword (null
// where the list type has none), rank, the four counts, likelihood and effect; the normalised values are
// computed for the shown page only, against the target's and the reference's token and file counts. Pages
// are filtered by the global filter words on the type value where the rows carry word forms there. A double
// click on a Type cell emits doubleClickAction, the word for a KWIC search on the target.
class KeywordlistViewer : public FrequencyTableViewer {
    Q_OBJECT
public:
    explicit KeywordlistViewer(SettingsGroup *preferences, QWidget *parent = nullptr);

    // The fourteen headers, left to right.
    static const QStringList &headers();
    // Sets the column visibility, then shows the rows from the first page with the count labels
    // ("No hits found!" without rows).
    void show_keywords(const KeywordListResult &result, const KeywordlistDisplay &display);

    QLabel *labelTypes = nullptr;  // hit_type_count/tar_type_count
    QLabel *labelTokens = nullptr; // hit_token_count/tar_token_count

protected:
    void fillRow(int tableRow, const QVariantList &values) override;

private:
    KeywordlistDisplay m_display;
    qint64 m_tarTokens = 0;
    qint64 m_refTokens = 0;
    qint64 m_tarFiles = 0;
    qint64 m_refFiles = 0;
};
