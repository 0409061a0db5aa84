// One corpus pane of the main window: the corpus' name, file and token counts and its file list.
#include "shell/corpus_list_viewer.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QVBoxLayout>

namespace {

// Loads a corpus database into a small pane in separate steps: connect_to_db opens it, addMetaData
// reads the corpus_info row, and addFiles fills the list. The order matters, because addFiles
// decides by the format that addMetaData stored, and both need the connection. Results are
// gathered in local variables and shown after the query has succeeded, so a failure ends in a
// modal warning with the old contents still visible. The value labels made here double as storage:
// corpusName, fileCount and tokenCount read their text back.
QLabel *valueLabel(const QString &objectName, const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(objectName);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

} // namespace

CorpusListViewer::CorpusListViewer(const QString &corpus_kind, QWidget *parent) : QWidget(parent)
{
    // Any kind other than "Target" gets the reference name, so the exact spelling of the argument
    // matters.
    setObjectName(corpus_kind == QLatin1String("Target") ? QStringLiteral("tarCorpusViewer")
                                                         : QStringLiteral("refCorpusViewer"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    auto *header = new QLabel(corpus_kind + QStringLiteral(" Corpus"), this);
    header->setObjectName(QStringLiteral("labelCorpusKind"));
    header->setStyleSheet(QStringLiteral("font-weight: bold;")); // the application style sheet sets fonts
    layout->addWidget(header);

    auto *grid = new QGridLayout;
    m_name = valueLabel(QStringLiteral("labelCorpusName"), QString(), this);
    m_files = valueLabel(QStringLiteral("labelCorpusFiles"), QStringLiteral("0"), this);
    m_tokens = valueLabel(QStringLiteral("labelCorpusTokens"), QStringLiteral("0"), this);
    grid->addWidget(new QLabel(QStringLiteral("Name:"), this), 0, 0);
    grid->addWidget(m_name, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Files:"), this), 1, 0);
    grid->addWidget(m_files, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Tokens:"), this), 2, 0);
    grid->addWidget(m_tokens, 2, 1);
    grid->setColumnStretch(1, 1);
    layout->addLayout(grid);

    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("listWidgetCorpus"));
    // The stretch of 1 gives spare height to the list, while the header and the counts keep their
    // natural size.
    layout->addWidget(m_list, 1);
}

CorpusListViewer::~CorpusListViewer() = default;

void CorpusListViewer::connect_to_db(const QString &path)
{
    if (path.isEmpty())
        return;
    // The old connection is closed before the new one is opened, so after a failed open m_db is
    // empty and the load methods report m_openError instead of reading the previous corpus.
    m_db.reset();
    auto db = Database::open(path, OpenMode::ReadOnly);
    // The error text is fetched before the value is moved out of the result on the next lines.
    m_openError = db.errorText();
    if (db)
        m_db.emplace(std::move(db).value());
}

void CorpusListViewer::showModalWarning(const QString &message)
{
    // exec blocks until the box is dismissed, so the load methods return to their caller after the
    // user has seen the message.
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Warning"), message, QMessageBox::Ok, this);
    box.exec();
}

void CorpusListViewer::addMetaData()
{
    static const QString failure = QStringLiteral(
        "The corpus information could not be loaded. Make sure the database has the correct "
        "format. The error is shown below:\n");
    if (!m_db) {
        showModalWarning(failure + m_openError);
        return;
    }
    auto stmt = m_db->prepare("SELECT * FROM corpus_info");
    if (!stmt) {
        showModalWarning(failure + stmt.errorText());
        return;
    }
    // A false step means either an error or an empty table, and hasError tells the two apart for
    // the message. One row is read; further rows are ignored.
    if (!stmt->step()) {
        showModalWarning(failure
                         + (stmt->hasError() ? stmt->error().text : QStringLiteral("corpus_info holds no row")));
        return;
    }
    QString name, files, tokens, format;
    // Columns are matched by name, so their order in the table does not matter. A column that is
    // absent leaves its text empty and its label blank.
    for (int col = 0; col < stmt->columnCount(); ++col) {
        const QString column = stmt->columnName(col);
        if (column == QLatin1String("short_name"))
            name = stmt->columnText(col);
        else if (column == QLatin1String("file_count"))
            files = stmt->columnText(col);
        else if (column == QLatin1String("token_count"))
            tokens = stmt->columnText(col);
        else if (column == QLatin1String("format"))
            format = stmt->columnText(col);
    }
    m_name->setText(name);
    m_files->setText(files);
    m_tokens->setText(tokens);
    m_format = format;
    // Emitted after the labels and the format are set, so a receiver that queries this pane sees
    // the new corpus. A failed load returns earlier and emits nothing.
    Q_EMIT signalRawFiles(format == QLatin1String("raw_files"));
}

void CorpusListViewer::addFiles()
{
    // A word list has no files to show, so a single placeholder row stands in and the database is
    // not queried. This relies on addMetaData having stored the format of the current corpus.
    if (m_format == QLatin1String("word_list")) {
        m_list->clear();
        m_list->addItem(QStringLiteral("Word list only"));
        return;
    }
    static const QString failure = QStringLiteral(
        "The corpus data could not be loaded. Make sure the database has the correct format. "
        "The error is shown below:\n");
    if (!m_db) {
        showModalWarning(failure + m_openError);
        return;
    }
    auto stmt = m_db->prepare("SELECT doc_file_name FROM docs");
    if (!stmt) {
        showModalWarning(failure + stmt.errorText());
        return;
    }
    // Names are collected first and the list is replaced at the end, so an error halfway through
    // the rows does not leave a partial list.
    QStringList names;
    while (stmt->step()) {
        const QString stored = stmt->columnText(0);
        // With full paths off, a stored "texts/news/a01.txt" is listed as "a01.txt". The choice is
        // applied while loading, so a later setShowFullPath shows after the next addFiles.
        names << (m_fullPath ? stored : QFileInfo(stored).fileName());
    }
    // step also returns false at the normal end of the rows, so the error test has to follow the
    // loop.
    if (stmt->hasError()) {
        showModalWarning(failure + stmt->error().text);
        return;
    }
    m_list->clear();
    m_list->addItems(names);
}

// For a word list this is 1, because the placeholder row is counted.
int CorpusListViewer::getRange() const { return m_list->count(); }

void CorpusListViewer::setCurrentRow(int row) { m_list->setCurrentRow(row); }

// Does not emit signalRawFiles, so the enabled state of the tool tabs stays as the last load set
// it. The full-path choice is kept as well.
void CorpusListViewer::clear()
{
    m_name->clear();
    m_files->clear();
    m_tokens->clear();
    m_format.clear();
    m_list->clear();
    m_db.reset();
}

// These three return label text as shown: empty after clear, and "0" for the two counts before the
// first load.
QString CorpusListViewer::corpusName() const { return m_name->text(); }
QString CorpusListViewer::fileCount() const { return m_files->text(); }
QString CorpusListViewer::tokenCount() const { return m_tokens->text(); }
