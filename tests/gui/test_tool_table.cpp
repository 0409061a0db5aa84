// The tool table: the ten tabs in order, each tool's settings key and the flags the shell acts on.
#include "gui_test_support.h"
#include "tools/search_tool.h"
#include "tools/tool.h"
#include "tools/tool_settings_page.h"
#include "tools/tool_table.h"

#include <QtTest>
#include <memory>

namespace {

// flagNames walks this list, so a flag without an entry here never shows up in a comparison.
// Adding a ToolFlag therefore means adding its name here too, or the table test cannot notice it.
const QList<std::pair<ToolFlag, QString>> kFlagNames = {
    {ToolFlag::ReadsListTypes, "ReadsListTypes"},
    {ToolFlag::TakesListType, "TakesListType"},
    {ToolFlag::HasSortByOptions, "HasSortByOptions"},
    {ToolFlag::SharesSearchOptions, "SharesSearchOptions"},
    {ToolFlag::WorksOnWordListCorpora, "WorksOnWordListCorpora"},
    {ToolFlag::UsesReferenceCorpus, "UsesReferenceCorpus"},
    {ToolFlag::HasDataTables, "HasDataTables"},
    {ToolFlag::JumpsToFileView, "JumpsToFileView"},
    {ToolFlag::JumpsToKwic, "JumpsToKwic"},
    {ToolFlag::JumpsToKwicCollocate, "JumpsToKwicCollocate"},
    {ToolFlag::KwicJumpTarget, "KwicJumpTarget"},
    {ToolFlag::FileViewJumpTarget, "FileViewJumpTarget"},
    {ToolFlag::AppliesGlobalSettingsWhenAdded, "AppliesGlobalSettingsWhenAdded"},
    {ToolFlag::ViewerFollowsGlobalFont, "ViewerFollowsGlobalFont"},
    {ToolFlag::SetUpAfterToolSettings, "SetUpAfterToolSettings"},
    {ToolFlag::AppliesPreferences, "AppliesPreferences"},
    {ToolFlag::TogglesFileNamesOnCtrlH, "TogglesFileNamesOnCtrlH"},
    {ToolFlag::ShowsApiNoticeOnTabClick, "ShowsApiNoticeOnTabClick"},
};

// Turns a flag set into readable names, so that a failed comparison prints words instead of a
// number. The names come out in the order of kFlagNames, and a set without flags gives an empty
// list.
QStringList flagNames(ToolFlags flags)
{
    QStringList names;
    for (const auto &[flag, name] : kFlagNames) {
        if (flags.testFlag(flag))
            names << name;
    }
    return names;
}

} // namespace

// The first test runs once per data row and checks one tool at a time; the second looks at the
// table as a whole, for the order of its rows and the roles that must not be shared.
class TestToolTable : public QObject {
    Q_OBJECT

    QTemporaryDir m_resources;

private Q_SLOTS:
    // Runs once, before the first test. The temporary folder is a member because QTemporaryDir
    // deletes its folder when destroyed, and it has to last through all the tests.
    void initTestCase() { gui_test::useResourceFolder(m_resources); }

    // Each label's flags: the columns of "which tool has what" (list types, display type, data tables, jump
    // signal) and what the shell does with the tool (shared options, word-list corpora, reference corpus,
    // jump targets, settings re-applied, keys).
    void eachLabelHasItsFlags_data()
    {
        // The column names and types must match the QFETCH calls in the test function. The label
        // has no column of its own because it serves as the row's tag.
        QTest::addColumn<QString>("key");
        QTest::addColumn<QStringList>("flags");
        // KWIC, Cluster, N-Gram and Collocate build on these four flags. Word and Keyword have the
        // same four but spell them out, so changing this list changes the expectation for the
        // first four tools alone.
        const QStringList table{"ReadsListTypes", "TakesListType", "SharesSearchOptions", "HasDataTables"};
        QTest::newRow("KWIC") << "kwic" << table + QStringList{"JumpsToFileView",
                                                               "KwicJumpTarget",
                                                               "AppliesGlobalSettingsWhenAdded",
                                                               "ViewerFollowsGlobalFont",
                                                               "AppliesPreferences",
                                                               "TogglesFileNamesOnCtrlH"};
        QTest::newRow("Plot") << "plot"
                              << QStringList{"SharesSearchOptions", "HasDataTables", "JumpsToFileView",
                                             "SetUpAfterToolSettings"};
        QTest::newRow("File View") << "file"
                                   << QStringList{"ReadsListTypes", "TakesListType",      "SharesSearchOptions",
                                                  "JumpsToKwic",    "FileViewJumpTarget", "ViewerFollowsGlobalFont"};
        QTest::newRow("Cluster") << "cluster" << table + QStringList{"JumpsToKwic"};
        QTest::newRow("N-Gram") << "ngram" << table + QStringList{"JumpsToKwic"};
        QTest::newRow("Collocate") << "collocate" << table + QStringList{"JumpsToKwicCollocate"};
        QTest::newRow("Word") << "word"
                              << QStringList{"ReadsListTypes",      "TakesListType",          "HasSortByOptions",
                                             "SharesSearchOptions", "WorksOnWordListCorpora", "HasDataTables",
                                             "JumpsToKwic"};
        QTest::newRow("Keyword") << "keyword" << QStringList{"ReadsListTypes",      "TakesListType",
                                                             "SharesSearchOptions", "WorksOnWordListCorpora",
                                                             "UsesReferenceCorpus", "HasDataTables",
                                                             "JumpsToKwic"};
        QTest::newRow("Wordcloud") << "wordcloud" << QStringList{"AppliesPreferences"};
        QTest::newRow("ChatAI") << "chatai"
                                << QStringList{"TakesListType", "SetUpAfterToolSettings", "ShowsApiNoticeOnTabClick"};
    }
    void eachLabelHasItsFlags()
    {
        QFETCH(QString, key);
        QFETCH(QStringList, flags);
        // The tag given to newRow is the tool's label, so a mistyped tag ends as a failed lookup
        // below.
        const QString label = QString::fromLatin1(QTest::currentDataTag());
        const ToolRow *row = tool_row(label);
        // QVERIFY leaves the function when the pointer is null, which protects each use of the row
        // that follows.
        QVERIFY(row);
        QCOMPARE(row->label, label);
        QStringList actual = flagNames(row->flags);
        // Both lists are sorted because the expected rows do not follow the order of kFlagNames. A
        // missing, extra or doubled name still makes the lists differ.
        actual.sort();
        flags.sort();
        QCOMPARE(actual, flags);
        QCOMPARE(row->settingsKey, key);

        // The factory makes the tool of that label; the tool's own page, when it has one, announces the key.
        QWidget parent;
        // The tool belongs to the parent widget and goes with it at the end of the function. The
        // settings page is made without a parent, so the unique_ptr owns it; being declared later,
        // it is destroyed before the tool.
        Tool *tool = row->create(&parent);
        QVERIFY(tool);
        QCOMPARE(tool->parentWidget(), &parent);
        QCOMPARE(tool->label(), label);
        QCOMPARE(tool->objectName(), label);
        const std::unique_ptr<ToolSettingsPage> page(tool->createSettingsPage(nullptr));
        // Compares two truth values, so a page for a row that claims none fails just as a missing
        // page does.
        QCOMPARE(page != nullptr, row->hasSettingsPage());
        if (page)
            QCOMPARE(page->key(), key);
        // The tools sharing the search options have the shared search bar.
        QCOMPARE(qobject_cast<SearchTool *>(tool) != nullptr, row->has(ToolFlag::SharesSearchOptions));
    }

    // Ten rows in tab order; each flag of a single-tool role names exactly one tool; a tool has the flags of
    // its row, and a tool outside the table has none.
    void tabOrderAndSingleRoles()
    {
        QStringList labels;
        for (const ToolRow &row : tool_table())
            labels << row.label;
        QCOMPARE(labels, (QStringList{"KWIC", "Plot", "File View", "Cluster", "N-Gram", "Collocate", "Word", "Keyword",
                                      "Wordcloud", "ChatAI"}));
        // For these roles both no holder and two holders are errors, hence a count compared with 1
        // instead of a search for the first match.
        for (const ToolFlag flag :
             {ToolFlag::KwicJumpTarget, ToolFlag::FileViewJumpTarget, ToolFlag::AppliesGlobalSettingsWhenAdded}) {
            int count = 0;
            for (const ToolRow &row : tool_table())
                count += row.has(flag) ? 1 : 0;
            QCOMPARE(count, 1);
        }
        QWidget parent;
        // The first row is KWIC, as the label comparison above has just established.
        Tool *kwic = tool_table().first().create(&parent);
        QVERIFY(tool_has(kwic, ToolFlag::KwicJumpTarget) && !tool_has(kwic, ToolFlag::FileViewJumpTarget));
        // A label outside the table gives no row. The two checks at the end show that tool_has
        // answers false for such a tool and for a null pointer, so callers need not test for
        // either first.
        QVERIFY(!tool_row("Probe"));
        Tool probe(QStringLiteral("Probe"));
        QVERIFY(!tool_has(&probe, ToolFlag::SharesSearchOptions));
        QVERIFY(!tool_has(nullptr, ToolFlag::SharesSearchOptions));
    }
};

QTEST_MAIN(TestToolTable)
#include "test_tool_table.moc"
