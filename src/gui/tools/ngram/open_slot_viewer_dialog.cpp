// Implements the Open Slot Viewer.
#include "tools/ngram/open_slot_viewer_dialog.h"

#include "settings/settings_store.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QRegularExpression>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

// Shows the forms and counts packed into one string per inner slot as pairs of table columns. The
// constructor builds the whole dialog: forms() parses and sorts each string, the longest list sets
// the number of rows, and the cells are then filled pair by pair. Labels count from 1, so list
// entry 0 becomes S1, and an empty string leaves its two columns empty.
OpenSlotViewerDialog::OpenSlotViewerDialog(const QString &entry, const QStringList &slotTypes, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("OpenSlotViewerDialog"));
    setWindowTitle(QStringLiteral("Open Slot Viewer"));
    setWindowFlags((windowFlags() & ~Qt::WindowContextHelpButtonHint) | Qt::WindowMaximizeButtonHint);
    setModal(true);
    const FontsSettings &fonts = settings_store().global.fonts;
    setStyleSheet(QStringLiteral("font: ") + fonts.comboBoxFontSize + QStringLiteral("pt '") + fonts.comboBoxFontType
                  + QLatin1Char('\''));

    auto *layout = new QVBoxLayout(this);
    auto *entryRow = new QHBoxLayout;
    entryRow->addWidget(new QLabel(QStringLiteral("Entry: "), this));
    labelEntry = new QLabel(entry, this);
    labelEntry->setObjectName(QStringLiteral("labelEntry"));
    entryRow->addWidget(labelEntry, 1);
    layout->addLayout(entryRow);

    // Two columns per slot: its forms and their counts.
    tableWidgetSlots = new QTableWidget(this);
    tableWidgetSlots->setObjectName(QStringLiteral("tableWidgetSlots"));
    tableWidgetSlots->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tableWidgetSlots->setColumnCount(int(slotTypes.size()) * 2);
    QStringList headers;
    QList<QList<QPair<QString, qint64>>> lists;
    qsizetype rows = 0;
    for (qsizetype s = 0; s < slotTypes.size(); ++s) {
        headers << QStringLiteral("S%1").arg(s + 1) << QStringLiteral("S%1 freq").arg(s + 1);
        lists << forms(slotTypes[s]);
        // The lists can differ in length: with 5 and 2 forms the table has 5 rows, and the shorter
        // pair has no items in its last 3.
        rows = std::max(rows, lists.back().size());
    }
    tableWidgetSlots->setHorizontalHeaderLabels(headers);
    tableWidgetSlots->setRowCount(int(rows));
    for (qsizetype s = 0; s < lists.size(); ++s) {
        for (qsizetype r = 0; r < lists[s].size(); ++r) {
            tableWidgetSlots->setItem(int(r), int(2 * s), new QTableWidgetItem(lists[s][r].first));
            auto *count = new QTableWidgetItem;
            // Set through the display role, the count stays a number in the item instead of
            // becoming text.
            count->setData(Qt::DisplayRole, lists[s][r].second);
            count->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            tableWidgetSlots->setItem(int(r), int(2 * s + 1), count);
        }
    }
    tableWidgetSlots->resizeColumnsToContents();
    layout->addWidget(tableWidgetSlots, 1);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
    resize(600, 500);
}

QList<QPair<QString, qint64>> OpenSlotViewerDialog::forms(const QString &types)
{
    // Each piece is a form and its count in parentheses at its very end, pieces joined by "; "; the count is read
    // from the end, so that a form holding digits in parentheses or "; " keeps them.
    static const QRegularExpression piece(QStringLiteral("^(.*)\\((\\d+)\\)$"),
                                          QRegularExpression::DotMatchesEverythingOption);
    QList<QPair<QString, qint64>> out;
    QString rest = types;
    while (!rest.isEmpty()) {
        // The last piece ends at the end of the text; it starts after the last "; " that follows a count.
        static const QRegularExpression separator(QStringLiteral("\\(\\d+\\); "));
        qsizetype start = 0;
        // The last match wins. In "front(12); spite(3)" the separator ends at 11, so "spite(3)" is
        // read and the text is cut to 9 characters, "front(12)". The next pass finds no separator,
        // starts at 0 and empties the text, which ends the outer loop.
        for (auto it = separator.globalMatch(rest); it.hasNext();)
            start = it.next().capturedEnd();
        const QRegularExpressionMatch match = piece.match(rest.mid(start));
        // Text that does not end in a count stops the parse; the pieces already read behind it are
        // kept.
        if (!match.hasMatch())
            break;
        // Reading runs backwards, so prepending restores the order of the text, which the stable
        // sort then keeps among equal counts.
        out.prepend({match.captured(1), match.captured(2).toLongLong()});
        rest.truncate(std::max<qsizetype>(start - 2, 0));
    }
    std::stable_sort(out.begin(), out.end(), [](const auto &a, const auto &b) { return a.second > b.second; });
    return out;
}
