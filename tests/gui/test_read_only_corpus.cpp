// A corpus the program may not write, opened in the main window as target and as reference: KWIC, Plot, File View
// (by search and by the jump from KWIC), Word, Collocate and Keyword answer, and the corpus file never changes.
#include "../support/kwic_fixture.h"
#include "db/result_store.h"
#include "gui_test_support.h"
#include "settings/settings_store.h"
#include "shell/main_window.h"
#include "tools/collocate/collocate.h"
#include "tools/file/file_view.h"
#include "tools/keyword/keywordlist.h"
#include "tools/kwic/kwic.h"
#include "tools/plot/plot.h"
#include "tools/search_controller.h"
#include "tools/wordlist/wordlist.h"

#include <QComboBox>
#include <QCryptographicHash>
#include <QPushButton>
#include <QtTest>

namespace {

// Makes one small corpus and its folder read-only, runs the search tools of the main window on it,
// and compares a digest of the corpus file taken before and after. initTestCase() builds and
// protects the corpus, the one test slot opens it first as target and later as reference, and
// cleanupTestCase() gives write permission back. Search results have to land in a separate file,
// whose place results_file_for() gives, so the protected folder must hold the same files at the
// end.
QByteArray fileDigest(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1).toHex()
                                       : QByteArray();
}

// setPermissions() replaces the whole set, so the wanted rights are put together from nothing each
// time. Switching protection off gives write permission to the owner only.
void protect(const QString &path, bool on)
{
    QFile::Permissions p = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
    // A folder needs the execute right as well, or the files in it could not be reached.
    if (QFileInfo(path).isDir())
        p |= QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;
    if (!on)
        p |= QFile::WriteOwner;
    QFile::setPermissions(path, p);
}

} // namespace

class TestReadOnlyCorpus : public QObject {
    Q_OBJECT

    QTemporaryDir m_resources;
    // The paths are filled once in initTestCase(). The second corpus lies outside the protected
    // folder and stays writable.
    QString m_folder;
    QString m_corpus;
    QString m_other;

    // Word and Keyword are started with an empty text, since they list words without a search
    // term.
    static bool searchFor(SearchTool *tool, const QString &text)
    {
        tool->controller()->comboBoxSearchTerm->setEditText(text);
        return gui_test::search(*tool);
    }

private Q_SLOTS:
    void initTestCase()
    {
        gui_test::useResourceFolder(m_resources);
        m_folder = m_resources.filePath("protected");
        QVERIFY(QDir().mkpath(m_folder));
        m_corpus = kwic_fixture::buildCorpus(m_folder, "whales",
                                             {{"moby.txt", "the whale and the sea the whale swam"},
                                              {"jonah.txt", "a whale swallowed jonah and the whale"}});
        m_other = kwic_fixture::buildCorpus(m_resources.path(), "ships", {{"s.txt", "the ship and the sea"}});
        QVERIFY(!m_corpus.isEmpty() && !m_other.isEmpty());
        // The folder is protected along with the file: in a writable folder, new files could still
        // be created beside the database.
        protect(m_corpus, true);
        protect(m_folder, true);
        // Makes sure the protection works for the user running the test. For an account that may
        // write regardless of permissions, the rest would prove nothing.
        QVERIFY(!corpus_file_writable(m_corpus));
    }

    void everyToolAnswersAndTheFileNeverChanges()
    {
        const QByteArray digest = fileDigest(m_corpus);
        std::unique_ptr<MainWindow> window(gui_test::startMainWindow());
        QVERIFY(window);
        (void)gui_test::takeMessageBoxes();
        window->update_tar_corpus(m_corpus);
        window->update_ref_corpus(m_other);

        auto *kwic = qobject_cast<Kwic *>(window->tool("KWIC"));
        QVERIFY(searchFor(kwic, "whale"));
        // "whale" occurs twice in moby.txt and twice in jonah.txt.
        QCOMPARE(kwic->tableViewer()->table()->rowCount(), 4);
        // The jump from a line opens its document in File View, with the hits marked.
        Q_EMIT kwic->tableViewer()->table()->cellDoubleClicked(0, 2);
        auto *file = qobject_cast<File *>(window->tool("File View"));
        // The jump loads its document while events are processed, so the result is waited for
        // rather than read at once.
        QTRY_VERIFY(file->result().has_value() && file->result()->hit_count > 0);

        auto *plot = qobject_cast<Plot *>(window->tool("Plot"));
        QVERIFY(searchFor(plot, "whale"));
        QVERIFY(!plot->save_contents().text.isEmpty());

        QVERIFY(searchFor(file, "the whale"));
        QVERIFY(file->result().has_value());
        QCOMPARE(file->result()->hit_count, 1); // both documents hold "the whale" once

        auto *word = qobject_cast<Wordlist *>(window->tool("Word"));
        QVERIFY(searchFor(word, QString()));
        QVERIFY(word->save_contents().text.contains(QStringLiteral("whale")));

        auto *collocate = qobject_cast<Collocate *>(window->tool("Collocate"));
        // Lets every value through, so that in so small a corpus no expected word is dropped for
        // weak statistics. It has to be set before the search starts.
        settings_store().collocate.preferences.comboBoxProbStatThreshold = QStringLiteral("All values");
        QVERIFY(searchFor(collocate, "whale"));
        QVERIFY(collocate->save_contents().text.contains(QStringLiteral("the")));

        // Keyword: the protected corpus as target, then as reference.
        auto *keyword = qobject_cast<Keywordlist *>(window->tool("Keyword"));
        settings_store().keyword.preferences.comboBoxProbStatThreshold = QStringLiteral("All values");
        QVERIFY(searchFor(keyword, QString()));
        QVERIFY(keyword->save_contents().text.contains(QStringLiteral("whale")));
        window->update_tar_corpus(m_other);
        window->update_ref_corpus(m_corpus);
        QVERIFY(searchFor(keyword, QString()));
        // "ship" occurs only in the second corpus, so finding it shows that the swapped target was
        // used.
        QVERIFY(keyword->save_contents().text.contains(QStringLiteral("ship")));

        QCOMPARE(gui_test::takeMessageBoxes(), QStringList());
        QCOMPARE(fileDigest(m_corpus), digest);
        // Hidden files are listed too, so a leftover journal or temporary file would make the
        // lists differ.
        QCOMPARE(QDir(m_folder).entryList(QDir::Files | QDir::Hidden),
                 QStringList({"jonah.txt", "moby.txt", "whales.db"}));
        QVERIFY(QFileInfo(results_file_for(m_corpus)).isFile());
    }

    void cleanupTestCase()
    {
        // Without write permission on the folder its files could not be deleted, and the temporary
        // directory could not clean up after itself.
        protect(m_folder, false);
        protect(m_corpus, false);
    }
};

QTEST_MAIN(TestReadOnlyCorpus)
#include "test_read_only_corpus.moc"
