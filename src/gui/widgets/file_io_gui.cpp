// Implements the open and save dialogs with their filters and remembered folders.
#include "widgets/file_io_gui.h"

#include "library/corpus_library.h"

#include <QDir>
#include <QDirIterator>
#include <QFileDialog>
#include <QFileInfo>

namespace {

// Builds Qt filter strings from a list of extensions and runs the file dialogs with them.
// setValidExtensions looks each extension up in a fixed table and fills the filter list, which the
// file dialogs join with ";;". The extension list itself is kept as well, because openDir has no
// filter to rely on and matches names through filesBelow. The dialogs for opening share one
// remembered folder and saveFile has the other, each updated only after a choice was made.
struct KnownExtension {
    const char *extension;
    const char *filter; // its own filter's name
    const char *group;  // nullptr: no group
};

// The group texts must match the literals looped over in setValidExtensions. An entry with another
// group text would get its own filter but appear in no group.
const KnownExtension kKnown[] = {
    {".txt", "Text Documents", "Documents"},
    {".doc", "Word Documents", "Documents"},
    {".docx", "Word Documents", "Documents"},
    {".pdf", "PDF Documents", "Documents"},
    {".html", "HTML Files", "Documents"},
    {".xml", "XML Files", "Documents"},
    {".xhtml", "XHTML Files", "Documents"},
    {".epub", "EPUB Files", "Documents"},
    {".srt", "SRT Files", "Sub-Titles"},
    {".sub", "SUB Files", "Sub-Titles"},
    {".csv", "CSV Table Files", "Table Files"},
    {".tsv", "TSV Table Files", "Table Files"},
    {".png", "PNG Files", "Image Files"},
    {".svg", "SVG Files", "Image Files"},
    {".ini", "Config Files", nullptr},
    {".db", "Database Files", nullptr},
    {".zip", "ZIP Files", nullptr},
};

// The comparison is exact, with the leading dot and in lower case, so "txt" or ".TXT" gives
// nullptr. Such an extension adds no filter, yet filesBelow still matches it.
const KnownExtension *known(const QString &extension)
{
    for (const KnownExtension &k : kKnown)
        if (extension == QLatin1String(k.extension))
            return &k;
    return nullptr;
}

// Gives "*.txt *.TXT" for ".txt", because name filters can be case-sensitive. Mixed forms such as
// ".Txt" are not listed.
QString patterns(const QString &extension)
{
    return QLatin1Char('*') + extension + QStringLiteral(" *") + extension.toUpper();
}

} // namespace

FileIOGUI::FileIOGUI(const QStringList &validExtensions, QObject *parent)
    : QObject(parent), m_openFolder(QDir::homePath()), m_saveFolder(QDir::homePath())
{
    setValidExtensions(validExtensions);
}

// For {".txt", ".csv"} the list becomes "Documents (*.txt *.TXT)", "Table Files (*.csv *.CSV)",
// "Text Documents (*.txt *.TXT)", "CSV Table Files (*.csv *.CSV)" and "All Files (*.*)". Calling
// it again replaces the whole list.
void FileIOGUI::setValidExtensions(const QStringList &extensions)
{
    m_extensions = extensions;
    m_filters.clear();
    // The order here is the order of the groups in the dialog, whatever the order of the
    // extensions. Group names are compared with qstrcmp, as == on two const char pointers would
    // compare addresses.
    for (const char *group : {"Documents", "Sub-Titles", "Table Files", "Image Files"}) {
        QStringList members;
        for (const QString &e : extensions)
            if (const KnownExtension *k = known(e); k && k->group && qstrcmp(k->group, group) == 0)
                members << patterns(e);
        if (!members.isEmpty())
            m_filters << QString::fromLatin1(group) + QStringLiteral(" (") + members.join(QLatin1Char(' '))
                             + QLatin1Char(')');
    }
    for (const QString &e : extensions)
        if (const KnownExtension *k = known(e))
            m_filters << QString::fromLatin1(k->filter) + QStringLiteral(" (") + patterns(e) + QLatin1Char(')');
    m_filters << QStringLiteral("All Files (*.*)");
}

QStringList FileIOGUI::openFiles(QWidget *parent, const QString &caption)
{
    QStringList files =
        QFileDialog::getOpenFileNames(parent, caption, m_openFolder, m_filters.join(QStringLiteral(";;")));
    for (QString &f : files)
        f = QDir::cleanPath(QDir::fromNativeSeparators(f));
    // Sorted after the separators are unified, so all paths compare in one form. The folder
    // remembered next is that of the first file in this order.
    natural_sort(files);
    if (!files.isEmpty())
        m_openFolder = QFileInfo(files.first()).absolutePath();
    return files;
}

QString FileIOGUI::openFile(QWidget *parent, const QString &caption)
{
    const QString file =
        QFileDialog::getOpenFileName(parent, caption, m_openFolder, m_filters.join(QStringLiteral(";;")));
    if (file.isEmpty())
        return {};
    m_openFolder = QFileInfo(file).absolutePath();
    return QDir::cleanPath(QDir::fromNativeSeparators(file));
}

QString FileIOGUI::getDirectoryName(QWidget *parent, const QString &caption)
{
    const QString folder = QFileDialog::getExistingDirectory(parent, caption, m_openFolder);
    // A result that is not an existing folder is treated like a cancelled dialog and leaves the
    // remembered folder as it was.
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return {};
    m_openFolder = folder;
    return folder;
}

QStringList FileIOGUI::openDir(QWidget *parent, const QString &caption)
{
    const QString folder = QFileDialog::getExistingDirectory(parent, caption, m_openFolder);
    if (folder.isEmpty())
        return {};
    m_openFolder = folder;
    return filesBelow(folder, m_extensions);
}

QStringList FileIOGUI::filesBelow(const QString &folder, const QStringList &extensions)
{
    QStringList files;
    // Without FollowSymlinks the walk does not descend into linked folders, which also keeps it
    // out of link cycles. Hidden files are left out, since QDir::Hidden is not set.
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString name = QFileInfo(path).fileName();
        // Only the part from the last dot counts: "a.tar.gz" is tested as ".gz", and a name
        // without a dot is skipped. The test is case-sensitive, so "A.TXT" needs ".TXT" in the
        // list.
        const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
        if (dot >= 0 && extensions.contains(name.mid(dot)))
            files << QFileInfo(path).absoluteFilePath();
    }
    natural_sort(files);
    return files;
}

QString FileIOGUI::saveFile(QWidget *parent, const QString &caption, const QString &fileName)
{
    // filePath joins the proposed name to the remembered folder. An empty name leaves just the
    // folder, and an absolute one is used as it stands, ignoring the folder.
    const QString file = QFileDialog::getSaveFileName(parent, caption, QDir(m_saveFolder).filePath(fileName),
                                                      m_filters.join(QStringLiteral(";;")));
    if (file.isEmpty())
        return {};
    m_saveFolder = QFileInfo(file).absolutePath();
    return file;
}
