// Shows a headword (grouping) list file as a three-column table: word, part of speech, lemma.
#pragma once

#include <QDialog>

class QPushButton;
class TableWidgetCopyContents;

// A modal preview on the GUI thread. The file is read once, in the constructor, with the given codec
// and the global decoding error mode; a file that cannot be read leaves the table empty and shows
// the reason in a warning box.
class HeadwordPreviewDialog : public QDialog {
    Q_OBJECT
public:
    HeadwordPreviewDialog(QWidget *parent, const QString &grouping_list_file,
                          const QString &encoding = QStringLiteral("utf-8-sig"));

    TableWidgetCopyContents *tableWidgetPreview = nullptr;
    QPushButton *pushButtonOK = nullptr;

private:
    void fill(const QString &path, const QString &encoding);
};
