// The Collocate tool's results: nine columns, the two count labels, the filter words and the jump to the KWIC
// lines of one collocate.
#pragma once

#include "widgets/frequency_table_viewer.h"

class QLabel;
struct CollocateResult;

// The viewer of "Collocate", on the GUI thread, owned by its tool. A row holds the collocate key, rank, freq_s,
// freq_lr, freq_l, freq_r, range, likelihood and effect, and the ids of its window tokens, which the key's cell
// carries (Qt::UserRole) for the jump. "FreqLR" is always hidden; likelihood and effect show with the global
// precision read when a page is drawn. Pages are filtered by the global filter words on the key.
class CollocateViewer : public FrequencyTableViewer {
    Q_OBJECT
public:
    explicit CollocateViewer(SettingsGroup *preferences, QWidget *parent = nullptr);

    // The nine headers, left to right; with right-to-left text the fifth and sixth read "FreqR" and "FreqL"
    // while their columns keep freq_l and freq_r.
    static QStringList headers(bool rightToLeft = false);
    // Sets the headers for the text direction, then shows the rows from the first page with the count labels
    // ("No hits found!" without rows).
    void show_collocates(const CollocateResult &result, bool rightToLeft);

    QLabel *labelTypes = nullptr;  // the number of rows
    QLabel *labelTokens = nullptr; // the sum of freq_lr

Q_SIGNALS:
    // A cell of the Collocate column was double-clicked: the key and the comma-separated corpus ids of its window
    // tokens, for the KWIC collocate view.
    void doubleClickCollocate(const QString &collocate, const QString &ids);

protected:
    void cellDoubleClicked(int row, int column, const QString &text) override;
    void fillRow(int tableRow, const QVariantList &values) override;
};
