// The headword list preview: reads the list file line by line and splits each line at tabs into a row.
#include "corpus_manager/headword_preview_dialog.h"

#include "settings/settings_store.h"
#include "text/file_io.h"
#include "widgets/message_box.h"
#include "widgets/table_widget_copy_contents.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QVBoxLayout>

// Builds a read-only table window and, given a file path, fills it from that file before the
// constructor returns. Reading, splitting and the error message all happen in the fill step, which
// relies on the table already existing and on sorting being off.
HeadwordPreviewDialog::HeadwordPreviewDialog(QWidget *parent, const QString &grouping_list_file,
                                             const QString &encoding)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("HeadwordPreviewDialog"));
    setWindowTitle(QStringLiteral("Headword/Lemma/Grouping List Preview"));
    setWindowFlags((windowFlags() & ~Qt::WindowContextHelpButtonHint) | Qt::WindowMaximizeButtonHint);
    const FontsSettings &fonts = settings_store().global.fonts;
    // The quotes keep a family name with spaces together, as in "font: 10pt 'Times New Roman'".
    setStyleSheet(QStringLiteral("font: ") + fonts.comboBoxFontSize + QStringLiteral("pt '") + fonts.comboBoxFontType
                  + QLatin1Char('\''));

    tableWidgetPreview = new TableWidgetCopyContents(this);
    tableWidgetPreview->setObjectName(QStringLiteral("tableWidgetPreview"));
    tableWidgetPreview->setColumnCount(3);
    tableWidgetPreview->setHorizontalHeaderLabels(
        {QStringLiteral("Word"), QStringLiteral("POS"), QStringLiteral("Lemma")});
    tableWidgetPreview->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tableWidgetPreview->horizontalHeader()->setStretchLastSection(true);
    // With sorting on, a table widget may move a row as soon as an item is set, and the row's
    // remaining cells could land elsewhere. It is switched on only after filling.
    tableWidgetPreview->setSortingEnabled(false);
    pushButtonOK = new QPushButton(QStringLiteral("OK"), this);
    pushButtonOK->setObjectName(QStringLiteral("pushButtonOK"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(tableWidgetPreview, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(pushButtonOK);
    layout->addLayout(buttons);
    connect(pushButtonOK, &QPushButton::clicked, this, &QDialog::accept);
    resize(600, 500);

    // An empty path skips the reading and leaves just the column headings.
    if (!grouping_list_file.isEmpty())
        fill(grouping_list_file, encoding);
    tableWidgetPreview->setSortingEnabled(true);
}

void HeadwordPreviewDialog::fill(const QString &path, const QString &encoding)
{
    const DecodeErrors mode =
        settings_store().global.files.radioButtonShowEncodingErrors ? DecodeErrors::Strict : DecodeErrors::Ignore;
    // The reader turns CR LF and CR into LF, so splitting at LF drops every line end.
    Result<QString> text = FileIO::readText(path, encoding, mode);
    // On failure the warning appears while the dialog is still being constructed; construction
    // then completes with an empty table.
    if (!text) {
        open_warning(this, QStringLiteral("The headword list could not be read. See the error below:\n\n")
                               + text.error().text);
        return;
    }
    // "a\nb\n" splits into "a", "b" and an empty string, and only that last one is dropped. Blank
    // lines elsewhere remain as rows, and an empty file gives none.
    QStringList lines = text.value().split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast(); // the line end of the last line starts no row
    QList<QVariantList> rows;
    rows.reserve(lines.size());
    for (const QString &line : std::as_const(lines)) {
        QVariantList cells;
        // Empty parts are kept so columns do not shift: "ran\t\trun" leaves POS blank and puts
        // "run" under Lemma. A line without tabs yields a single cell.
        for (const QString &cell : line.split(QLatin1Char('\t')))
            cells << cell;
        rows << cells;
    }
    tableWidgetPreview->addListRows(rows);
}
