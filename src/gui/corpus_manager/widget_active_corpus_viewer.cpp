// Shows one active corpus: validation against `corpus_info`, description table, save a copy, close and swap.
#include "corpus_manager/widget_active_corpus_viewer.h"

#include "db/corpus_compact.h"
#include "db/database.h"
#include "library/corpus_library.h"
#include "widgets/busy_job.h"
#include "widgets/message_box.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>

namespace {

void warn(QWidget *parent, const QString &text) { open_warning(parent, text); }

} // namespace

// Builds the viewer in its empty state: a two-column table without rows, its header hidden until
// validate_and_show_corpus fills it. Close and swap are only forwarded as signals, because the
// roles are managed outside the viewer, whereas save and compact act on corpus_path directly.
WidgetActiveCorpusViewer::WidgetActiveCorpusViewer(const QString &swap_text, QWidget *parent) : QWidget(parent)
{
    auto *layout = new QGridLayout(this);
    lineEditActiveName = new QLineEdit(this);
    lineEditActiveName->setObjectName(QStringLiteral("lineEditActiveName"));
    lineEditActiveName->setReadOnly(true);
    pushButtonSwap = new QPushButton(swap_text, this);
    pushButtonSwap->setObjectName(QStringLiteral("pushButtonSwap"));
    tableWidgetActiveDescription = new QTableWidget(0, 2, this);
    tableWidgetActiveDescription->setObjectName(QStringLiteral("tableWidgetActiveDescription"));
    tableWidgetActiveDescription->setHorizontalHeaderLabels(
        {QStringLiteral("Category"), QStringLiteral("Description")});
    tableWidgetActiveDescription->horizontalHeader()->setStretchLastSection(true);
    tableWidgetActiveDescription->horizontalHeader()->setVisible(false);
    tableWidgetActiveDescription->verticalHeader()->setVisible(false);
    // The table is a read-only view of corpus_info; edits typed here would have no way back to the
    // database.
    tableWidgetActiveDescription->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Long descriptions wrap instead of ending in an ellipsis, which is why the row heights are
    // recomputed after each fill.
    tableWidgetActiveDescription->setTextElideMode(Qt::ElideNone);
    tableWidgetActiveDescription->setWordWrap(true);
    pushButtonSaveCorpus = new QPushButton(QStringLiteral("Save (to file)"), this);
    pushButtonSaveCorpus->setObjectName(QStringLiteral("pushButtonSaveCorpus"));
    pushButtonCompactCorpus = new QPushButton(QStringLiteral("Compact corpus"), this);
    pushButtonCompactCorpus->setObjectName(QStringLiteral("pushButtonCompactCorpus"));
    pushButtonCompactCorpus->setToolTip(
        QStringLiteral("Removes the search results the tools have stored in the corpus file and shrinks the file"));
    pushButtonActiveClear = new QPushButton(QStringLiteral("Close"), this);
    pushButtonActiveClear->setObjectName(QStringLiteral("pushButtonActiveClear"));

    layout->addWidget(new QLabel(QStringLiteral("Corpus name"), this), 0, 0);
    layout->addWidget(lineEditActiveName, 0, 1);
    layout->addWidget(pushButtonSwap, 0, 2);
    layout->addWidget(new QLabel(QStringLiteral("Description"), this), 1, 0, 1, 3);
    layout->addWidget(tableWidgetActiveDescription, 2, 0, 1, 3);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(pushButtonCompactCorpus);
    buttons->addWidget(pushButtonSaveCorpus);
    buttons->addWidget(pushButtonActiveClear);
    layout->addLayout(buttons, 3, 0, 1, 3);

    connect(pushButtonSwap, &QPushButton::clicked, this, &WidgetActiveCorpusViewer::signal_corpus_swap);
    connect(pushButtonActiveClear, &QPushButton::clicked, this, &WidgetActiveCorpusViewer::signal_corpus_closed);
    connect(pushButtonSaveCorpus, &QPushButton::clicked, this, &WidgetActiveCorpusViewer::save_corpus);
    connect(pushButtonCompactCorpus, &QPushButton::clicked, this, &WidgetActiveCorpusViewer::compact_corpus);
}

// The job leaves its result in report, while the status from run_busy_job says how the dialog
// ended. Cancellation is looked for in the status first, then success or failure is read from the
// report.
void WidgetActiveCorpusViewer::compact_corpus()
{
    if (corpus_path.isEmpty())
        return;
    // Starts as an error, so that if the job never assigns it, the code below takes the failure
    // branch instead of reading sizes that do not exist.
    Result<CompactReport> report = Error{ErrorCode::Failed, QString()};
    // The job works on its own copy of the path, so a change to the public corpus_path meanwhile
    // cannot redirect it.
    const QString path = corpus_path;
    const Status status = run_busy_job(this, QStringLiteral("Compacting the corpus..."), [&](const Progress &progress) {
        report = ::compact_corpus(path, progress);
        return report.status();
    });
    // The user's own cancellation needs no message, so it leaves before the failure warning.
    if (!status && status.error().code == ErrorCode::Cancelled)
        return;
    if (!report) {
        warn(this, QStringLiteral("The corpus could not be compacted. It is unchanged. See the error below:\n\n")
                       + report.errorText());
        return;
    }
    open_information(this, QStringLiteral("The corpus has been compacted: %1 before, %2 after.")
                               .arg(corpus_size_text(report->size_before), corpus_size_text(report->size_after)));
}

void WidgetActiveCorpusViewer::set_swap_button_text(const QString &text) { pushButtonSwap->setText(text); }

// Checks run from the file inwards: it opens, corpus_info exists, it has a format column, and it
// has a row. Members and widgets are touched only after the last check, so each false return
// leaves the previous corpus on display. A true return has always emitted signal_corpus_activated,
// with an empty path when the viewer was cleared.
bool WidgetActiveCorpusViewer::validate_and_show_corpus(const QString &path)
{
    // An empty path is a valid request meaning "no corpus". It resets path, name and table
    // together and announces the empty path, so listeners drop the old corpus as well.
    if (path.isEmpty()) {
        corpus_path.clear();
        lineEditActiveName->clear();
        tableWidgetActiveDescription->horizontalHeader()->setVisible(false);
        tableWidgetActiveDescription->setRowCount(0);
        Q_EMIT signal_corpus_activated(QString());
        return true;
    }
    const QString loadError = QStringLiteral(
        "The corpus could not be loaded. Make sure the database has the correct format. See the error below:\n\n");
    const QString incomplete = QStringLiteral("The corpus database 'info' table is not complete.\n");
    // Opening a missing file read-only fails here instead of creating an empty database.
    auto db = Database::open(path, OpenMode::ReadOnly);
    if (!db) {
        warn(this, loadError + db.errorText());
        return false;
    }
    auto columnsStmt = db->prepare("SELECT name FROM pragma_table_info('corpus_info')");
    if (!columnsStmt) {
        warn(this, loadError + columnsStmt.errorText());
        return false;
    }
    QStringList columns;
    while (columnsStmt->step())
        columns << columnsStmt->columnText(0);
    // The step loop ends in the same way at the last row and on an error, so the error has to be
    // asked for separately. Otherwise an unreadable file would be reported as one lacking the
    // table.
    if (columnsStmt->hasError()) {
        warn(this, loadError + columnsStmt->error().text);
        return false;
    }
    const QString formatHelp =
        QStringLiteral("Make sure the database has the correct format. See the error below:\n\n");
    if (columns.isEmpty()) {
        warn(this, incomplete + formatHelp + QStringLiteral("no such table: corpus_info"));
        return false;
    }
    if (!columns.contains(QStringLiteral("format"))) {
        warn(this, incomplete + formatHelp + QStringLiteral("no such column: format"));
        return false;
    }
    // SELECT * lets a corpus carry any further description columns; they are shown in table order
    // without being known here. Only the first row is used.
    auto rowStmt = db->prepare("SELECT * FROM corpus_info LIMIT 1");
    if (!rowStmt) {
        warn(this, incomplete + formatHelp + rowStmt.errorText());
        return false;
    }
    // A false step means either a failed read or an empty table, and the message tells the two
    // apart.
    if (!rowStmt->step()) {
        warn(this, incomplete + formatHelp
                       + (rowStmt->hasError() ? rowStmt->error().text : QStringLiteral("the table has no row")));
        return false;
    }
    // The texts are collected before any widget changes, which keeps the reading of the database
    // apart from the display.
    QList<QPair<QString, QString>> entries;
    for (int c = 0; c < rowStmt->columnCount(); ++c) {
        const QString name = rowStmt->columnName(c);
        const QVariant value = rowStmt->columnValue(c);
        QString text;
        // Columns with "count" in their name are shown as whole numbers, so a token count stored
        // as the real 1250.0 appears as 1250. A count stored as text fails the type test and is
        // shown as it stands.
        if (name.contains(QLatin1String("count"))
            && (value.typeId() == QMetaType::LongLong || value.typeId() == QMetaType::Double))
            text = QString::number(value.toLongLong());
        else if (value.typeId() == QMetaType::QByteArray)
            text = QString::fromUtf8(value.toByteArray());
        else
            text = value.toString();
        entries.append({name, text});
    }
    // All checks have passed; from here to the signal nothing can fail, so path, name and table
    // change together.
    corpus_path = path;
    lineEditActiveName->setText(QFileInfo(path).fileName());
    tableWidgetActiveDescription->horizontalHeader()->setVisible(true);
    tableWidgetActiveDescription->setRowCount(int(entries.size()));
    for (int r = 0; r < entries.size(); ++r) {
        // The table takes ownership of each item and deletes it when the row is removed or the
        // item replaced.
        tableWidgetActiveDescription->setItem(r, 0, new QTableWidgetItem(entries[r].first));
        tableWidgetActiveDescription->setItem(r, 1, new QTableWidgetItem(entries[r].second));
    }
    // The first column is fitted before the rows, because its width determines what the stretched
    // second column keeps, and with it how many lines the wrapped text needs.
    tableWidgetActiveDescription->resizeColumnToContents(0);
    tableWidgetActiveDescription->resizeRowsToContents();
    Q_EMIT signal_corpus_activated(path);
    return true;
}

// The interactive half of saving: it picks the destination and shows the outcome, while
// save_corpus_to does the copying without any dialog. Cancelling the file dialog gives an empty
// name and ends quietly.
void WidgetActiveCorpusViewer::save_corpus()
{
    if (corpus_path.isEmpty()) {
        warn(this, QStringLiteral("No corpus is active."));
        return;
    }
    const QString destination = QFileDialog::getSaveFileName(
        this, QStringLiteral("Save Corpus"), QFileInfo(corpus_path).fileName(), QStringLiteral("Database (*.db)"));
    if (destination.isEmpty())
        return;
    QString message;
    if (save_corpus_to(destination, &message))
        open_information(this, message);
    else
        warn(this, message);
}

// The message is written on every path, success included, so the pointer must not be null.
bool WidgetActiveCorpusViewer::save_corpus_to(const QString &destination, QString *message)
{
    const QFileInfo src(corpus_path);
    const QFileInfo dst(destination);
    // The canonical paths catch a destination that reaches the source through a symbolic link.
    // They are empty for a file that does not exist yet, so the absolute paths are compared as
    // well.
    if (src.canonicalFilePath() == dst.canonicalFilePath() || src.absoluteFilePath() == dst.absoluteFilePath()) {
        *message = QStringLiteral("The destination file is the same as the source file.");
        return false;
    }
    // Copy to a temporary name beside the destination first, so a failed copy leaves any old file whole.
    const QString partial = destination + QStringLiteral(".part");
    // QFile::copy refuses to overwrite, so a .part file left from an earlier attempt would make
    // this copy fail.
    QFile::remove(partial);
    const bool copied = QFile::copy(corpus_path, partial);
    // The order relies on short-circuiting: the old destination is removed only once the copy is
    // complete. The removal is needed because QFile::rename does not replace an existing file.
    if (!copied || (QFile::exists(destination) && !QFile::remove(destination))
        || !QFile::rename(partial, destination)) {
        QFile::remove(partial);
        *message = QStringLiteral("The file at the save location is currently being used by another process.");
        return false;
    }
    *message = QStringLiteral("The corpus has been saved.");
    return true;
}
