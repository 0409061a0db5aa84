// The corpus lower-casing: full Unicode lower-casing with the final-sigma rule, alike in UTF-16 and UTF-8.
#include "tokens/lower_case.h"

#include <gtest/gtest.h>

TEST(LowerCase, FullUnicodeLowerCasingWithTheFinalSigmaRule)
{
    struct Case {
        const char *text;
        const char *lowered;
    };
    const Case cases[] = {
        {"ΟΔΟΣ", "οδος"},               // final sigma at the end of a word
        {"ΣΟΦΙΑ", "σοφια"},             // a sigma followed by a letter is no final sigma
        {"ΟΔΟΣ-ΟΔΟΣ", "οδος-οδος"},     // each word ends at the hyphen
        {"ΟΔΟΣ_NN ", "οδος_nn "},       // a list-type cell: the word ends at the underscore
        {"ΑΣ'Σ", "ασ'ς"},               // an apostrophe does not end a word
        {"Σ", "σ"},                     // a sigma without a letter before it stays σ
        {"οδοσ", "οδοσ"},               // small letters stay as written
        {"İstanbul", "i\u0307stanbul"}, // capital I with dot: i and a combining dot above
        {"Straße", "straße"},           // lower-casing is not case folding:
        {"STRASSE", "strasse"},         // the two stay different words
        {"Ё", "ё"},
        {"БОГ Бог", "бог бог"},
        {"ÉLAN Ǆ", "élan ǆ"},
        {"The CAT", "the cat"},
        {"", ""},
    };
    for (const Case &c : cases) {
        const QString text = QString::fromUtf8(c.text);
        const QString lowered = QString::fromUtf8(c.lowered);
        EXPECT_EQ(lower_case(text), lowered) << c.text;
        EXPECT_EQ(lower_case_utf8(text.toUtf8()), lowered.toUtf8()) << c.text;
    }
    EXPECT_NE(lower_case(QStringLiteral("Straße")), lower_case(QStringLiteral("STRASSE")));
}
