// The Open Slot Viewer: the forms an n-gram row's open slots hold, most frequent first.
#pragma once

#include <QDialog>
#include <QList>
#include <QPair>

class QLabel;
class QTableWidget;

// A modal dialog of the N-Gram tool, created for one row and discarded, GUI thread only. Shown in the global font;
// it can be maximized and has no context-help button.
class OpenSlotViewerDialog : public QDialog {
    Q_OBJECT
public:
    // `entry`: the row's n-gram text; `slotTypes`: for each inner slot 1 .. n-2 its forms with their counts
    // ("front(12); spite(3)"), empty for a fixed slot.
    OpenSlotViewerDialog(const QString &entry, const QStringList &slotTypes, QWidget *parent = nullptr);

    // The forms of one slot's text with their counts, the largest count first (equal counts in their order).
    static QList<QPair<QString, qint64>> forms(const QString &types);

    QLabel *labelEntry = nullptr;
    QTableWidget *tableWidgetSlots = nullptr;
};
