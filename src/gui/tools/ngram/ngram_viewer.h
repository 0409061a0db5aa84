// The N-Gram tool's results: the n-gram, its rank, raw and normalised counts and each open slot's type/token ratio
// and entropy, the two count labels, the filter words, the jump to KWIC and the way to the Open Slot Viewer.
#pragma once

#include "engines/ngram/ngram_params.h"
#include "widgets/frequency_table_viewer.h"

// How one result is shown, fixed when it arrives.
struct NgramDisplay {
    bool show_raw = true;           // Preferences checkBoxShowRawValues: Freq and Range
    bool show_norm = false;         // Preferences checkBoxShowNormValues: NormFreq and NormRange
    int float_precision = 3;        // global spinBoxFloatPrecision
    int norm_freq_scaler = 1000000; // global spinBoxNormFreq
};

// The viewer of "N-Gram", on the GUI thread, owned by its tool. It keeps the result it shows (shared with nobody
// else) and fills a page from it, so that millions of rows take no more than the result itself. A row is drawn from
// the result: its n-gram text, its counts, and for each inner slot x of a result with open slots the columns
// S<x>_TT and S<x>_Ent (empty where the slot is fixed). The cell of the n-gram carries the text and the row id of the
// statistics row (Qt::UserRole). A page is filtered by the global filter words on the fixed slots of each row.
// A double-click on an n-gram searches it in KWIC; with Shift held it asks for the Open Slot Viewer instead.
class NgramViewer : public FrequencyTableViewer {
    Q_OBJECT
public:
    explicit NgramViewer(SettingsGroup *preferences, QWidget *parent = nullptr);

    // The headers for a size and an open-slot count: Type, Rank, Freq, Range, NormFreq, NormRange, then with open
    // slots S<x>_TT and S<x>_Ent for each inner slot x.
    static QStringList headers(int size, int openSlots);
    // The columns of a search being started.
    void setupColumns(int size, int openSlots);
    // Sets the columns and the count labels from the result, then shows its rows from the first page
    // (signalNoHits without rows).
    void show_ngrams(const NgramResultPtr &result, const NgramDisplay &display);
    const NgramResultPtr &result() const { return m_result; }
    // clear_view, and the result let go.
    void clear_ngrams();

Q_SIGNALS:
    // A Shift double-click on the n-gram of a row with open slots: its text and each inner slot's forms (empty for a
    // fixed slot).
    void signalOpenSlots(const QString &entry, const QStringList &slotTypes);

protected:
    void fillLine(int tableRow, int line) override;
    bool lineShown(int line) const override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    NgramResultPtr m_result;
    NgramDisplay m_display;
    bool m_openSlots = false; // the result has open-slot columns
};
