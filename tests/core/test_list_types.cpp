// List types derived from a corpus's indexer type, their display form and the Word tool's sort options.
#include "db/list_types.h"
#include "engines/wordlist/wordlist_list_type.h"

#include <gtest/gtest.h>

// Runs tables of inputs through the list type helpers and compares whole results, so that a
// missing, extra or misplaced entry fails. The first table goes from an indexer type and a flag to
// the list types made from it, where the flag adds the forms with square brackets. The second test
// follows a finished list type on to its display form, its sort options and the key each option
// stands for.
TEST(ListTypes, FollowTheIndexerTypeInTheFixedOrder)
{
    struct Case {
        const char *indexerType;
        bool wordAndKeyword;
        QStringList expected;
    };
    const QList<Case> cases{
        {"word", false, {"type"}},
        {"type", true, {"type"}},
        {"type_pos", false, {"type", "type+pos", "pos"}},
        {"type_pos", true, {"type", "type+pos", "type+[pos]", "pos"}},
        {"type_headword", false, {"type", "type+headword", "headword"}},
        {"type_headword", true, {"type", "type+headword", "headword", "headword+[type]"}},
        {"type_pos_headword",
         false,
         {"type", "type+pos", "type+headword", "type+pos+headword", "pos", "headword", "headword+pos"}},
        {"type_pos_headword",
         true,
         {"type", "type+pos", "type+[pos]", "type+headword", "type+pos+headword", "pos", "headword", "headword+[type]",
          "headword+pos", "headword+[pos]", "headword+[type]+[pos]"}},
        // Other column names of a word list stay in front in their own order.
        {"Freq_type_POS", false, {"freq", "type", "type+pos", "pos"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.indexerType) + (c.wordAndKeyword ? " +flag" : ""));
        EXPECT_EQ(create_list_types(c.indexerType, c.wordAndKeyword).join(',').toStdString(),
                  c.expected.join(',').toStdString());
    }
}

TEST(ListTypes, DisplayFormAndWordSortOptions)
{
    EXPECT_EQ(list_type_display("type+pos"), "Type+POS");
    EXPECT_EQ(list_type_display("headword+[type]+[pos]"), "Headword+[Type]+[POS]");
    // A part in square brackets gives no option of its own: "type+[pos]" loses POS, while
    // "Type+POS" keeps it. Type brings TypeEnd with it, and Frequency and Range close the list
    // even for an empty list type.
    EXPECT_EQ(wordlist_sort_by_options("Type+POS"), QStringList({"Type", "TypeEnd", "POS", "Frequency", "Range"}));
    EXPECT_EQ(wordlist_sort_by_options("type+[pos]"), QStringList({"Type", "TypeEnd", "Frequency", "Range"}));
    EXPECT_EQ(wordlist_sort_by_options("Headword+[Type]"), QStringList({"Headword", "Frequency", "Range"}));
    EXPECT_EQ(wordlist_sort_by_options(""), QStringList({"Frequency", "Range"}));
    // An unknown option falls back to "freq" instead of giving an empty key.
    const std::pair<const char *, const char *> keys[] = {
        {"Type", "type"},      {"TypeEnd", "type_end"}, {"POS", "pos"},   {"Headword", "headword"},
        {"Frequency", "freq"}, {"Range", "range"},      {"bogus", "freq"}};
    for (const auto &[option, key] : keys)
        EXPECT_EQ(wordlist_sort_key(option), key) << option;
}
