// Tests of the token definition builder, the five text filters and the token testing area.
#include "tokens/get_regex.h"
#include "tokens/token_definition_filters.h"

#include <gtest/gtest.h>

// Checks how a Tokens settings object becomes a regular expression and how text is filtered and
// counted with it. Tests start from a default Tokens and change only the fields they need, so the
// defaults are part of what is expected. convertToTokenDefinition builds the pattern,
// compileTokenDefinition turns it into a regex or an error, and applyTokenFilters runs the filters
// over the text. testTokenDefinition joins these steps: it filters first, then matches with the
// pattern stored in tokenDefinition and counts. Failures come back as values in a Result or
// FilterResult.
TEST(TokenDefinition, BuiltPerModeAndClassGroups)
{
    struct Case {
        const char *name;
        std::function<void(Tokens &)> edit;
        QString expected;
    };
    // A group with all its boxes ticked is written as its general category, such as \p{L}. Once a
    // box is off, the ones still ticked are listed singly, as in \p{Lu}\p{Ll}.
    const Case cases[] = {
        {"defaults", [](Tokens &) {}, "[\\p{L}]+"},
        {"upper and lower only", [](Tokens &t) { t.checkBoxLMod = t.checkBoxLOther = false; }, "[\\p{Lu}\\p{Ll}]+"},
        {"numbers whole", [](Tokens &t) { t.groupBoxNumbers = true; }, "[\\p{L}\\p{N}]+"},
        {"numbers without Nl",
         [](Tokens &t) {
             t.groupBoxNumbers = true;
             t.checkBoxNLet = false;
         },
         "[\\p{L}\\p{Nd}\\p{No}]+"},
        {"letters group ticked but off",
         [](Tokens &t) {
             // The letter boxes are still ticked here, but the group switch overrides them.
             t.groupBoxLetters = false;
             t.groupBoxSymbols = true;
         },
         "[\\p{S}]+"},
        {"no letter box ticked",
         [](Tokens &t) {
             // A group that is on with no box ticked adds nothing to the class, and the other
             // groups still count.
             t.checkBoxLUpper = t.checkBoxLLower = t.checkBoxLMod = t.checkBoxLOther = false;
             t.groupBoxMarks = true;
             t.checkBoxMEnc = false;
         },
         "[\\p{Mn}\\p{Mc}]+"},
        {"all groups in order",
         [](Tokens &t) {
             // The order in the pattern is fixed: letters, numbers, Unicode punctuation, custom
             // punctuation, marks, symbols, user characters.
             t.groupBoxNumbers = t.groupBoxUnicodePunc = t.groupBoxCustomPunc = t.groupBoxMarks = true;
             t.groupBoxSymbols = true;
             t.checkBoxUPDash = false;
             t.checkBoxCPHypen = false;
             t.groupBoxUserAppendChar = true;
             // A repeated character is kept once, at its first place, so "#@#" adds "#@".
             t.plainTextEditUserAppendChars = "#@#";
         },
         "[\\p{L}\\p{N}\\p{Pc}\\p{Ps}\\p{Pe}\\p{Pi}\\p{Pf}\\p{Po}\\u0027\\u2018\\u2019\\u201C\\u201D\\u0022\\p{M}\\p{S}#@]+"},
        {"user characters",
         [](Tokens &t) {
             // The radio buttons are plain fields here and do not clear each other, so the old
             // choice is switched off by hand.
             t.radioButtonTypeCharacterClasses = false;
             t.radioButtonTypeUserDefined = true;
             t.plainTextEditUserDefChars = "abc";
         },
         "[abc]+"},
        {"user regex",
         [](Tokens &t) {
             t.radioButtonTypeCharacterClasses = false;
             t.radioButtonTypeRegex = true;
             // A user regex is passed on as typed, without the brackets and plus sign that user
             // characters get.
             t.plainTextEditRegex = "\\w+(?:'\\w+)?";
         },
         "\\w+(?:'\\w+)?"},
    };
    for (const Case &c : cases) {
        Tokens t;
        c.edit(t);
        EXPECT_EQ(convertToTokenDefinition(t), c.expected) << c.name;
        // The pattern must also reach the stored field, because testTokenDefinition reads that
        // field and does not rebuild the pattern from the boxes.
        EXPECT_EQ(updateValues(t).tokenDefinition, c.expected) << c.name;
    }
    Tokens hyphen;
    hyphen.groupBoxCustomPunc = true;
    // With the apostrophe and quote boxes off, the escapes left to count are those of the hyphen
    // box.
    hyphen.checkBoxCPApos = hyphen.checkBoxCPSingle = hyphen.checkBoxCPDouble = false;
    EXPECT_EQ(GetRegex::get_custom_punc_regex(hyphen).count("\\u"), 28);
}

TEST(TokenDefinition, UnicodeEscapesCompileAndMatch)
{
    Tokens t;
    t.groupBoxCustomPunc = true;
    Result<QRegularExpression> re = compileTokenDefinition(convertToTokenDefinition(t));
    ASSERT_TRUE(re) << re.errorText().toStdString();
    QStringList tokens;
    // The text ends with a real backslash followed by u. It must split into "a", "u" and "b",
    // which shows that the escapes did not put a backslash into the class.
    auto it = re->globalMatch(QString::fromUtf8("rock-’n’-roll isn't “x”; a\\u b"));
    while (it.hasNext())
        tokens << it.next().captured(0);
    EXPECT_EQ(tokens,
              QStringList({QString::fromUtf8("rock-’n’-roll"), "isn't", QString::fromUtf8("“x”"), "a", "u", "b"}));
}

TEST(TokenDefinition, InvalidOrEmptyDefinitionGivesTheMessage)
{
    // In order: an unclosed class, a look-behind of unlimited length, an empty definition, and a
    // class that never closes because a leading ] counts as a plain character. The empty one would
    // compile as a regex, so it needs its own refusal.
    for (const QString &bad : {QString("[a-z"), QString("(?<=a+)b"), QString(), QString("[]+")}) {
        Result<QRegularExpression> re = compileTokenDefinition(bad);
        ASSERT_FALSE(re) << bad.toStdString();
        EXPECT_TRUE(re.errorText().startsWith(QString(kTokenDefinitionError) + "\n")) << re.errorText().toStdString();
    }
    // Every class group off leaves an empty class, which is refused rather than giving no tokens.
    Tokens t;
    t.groupBoxLetters = false;
    EXPECT_EQ(convertToTokenDefinition(t), "[]+");
}

TEST(TokenFilters, EachFilterAsSpecified)
{
    Tokens t;
    t.groupBoxIgnoreHeader = true;
    // Only the first header goes, even across a line break; the second stays with its tags.
    EXPECT_EQ(
        TokenDefinitionFilters::apply_ignore_header("<teiHeader>a\nb</teiHeader>x<teiHeader>c</teiHeader>y", t).text,
        "x<teiHeader>c</teiHeader>y");

    t = Tokens();
    t.groupBoxIgnoreFooter = true;
    // The cut runs from the first footer tag to the end of the text, and the line break before it
    // stays.
    EXPECT_EQ(TokenDefinitionFilters::apply_ignore_footer("body\n<footer>end\nmore<footer>", t).text, "body\n");

    t = Tokens();
    t.groupBoxIgnoreNonEmbedTags = true;
    // A tag broken over two lines is not taken for a tag.
    EXPECT_EQ(TokenDefinitionFilters::apply_ignore_non_embed_tags("<p>a</p> <b\nc> d", t).text, "a <b\nc> d");

    t = Tokens();
    t.groupBoxIgnoreEmbedTags = true;
    // The tag runs from the first underscore to the end of the word, so "cat_NN_cat" becomes
    // "cat".
    EXPECT_EQ(TokenDefinitionFilters::apply_ignore_embed_tags("The_DT cat_NN_cat sat", t).text, "The cat sat");

    // Filters whose group is off leave the text alone, even with broken tags.
    t = Tokens();
    t.lineEditHeaderStartTag = "(";
    EXPECT_TRUE(TokenDefinitionFilters::apply_ignore_header("(x", t).ok());
    t.groupBoxIgnoreHeader = true;
    const FilterResult broken = TokenDefinitionFilters::apply_ignore_header("(x", t);
    EXPECT_FALSE(broken.ok());
    // A failed filter hands back its input unchanged rather than an empty text.
    EXPECT_EQ(broken.text, "(x");
}

TEST(TokenFilters, NumberReplacementEachAndAllDigits)
{
    Tokens t;
    t.groupBoxReplaceNumbers = true;
    EXPECT_EQ(TokenDefinitionFilters::apply_number_filter("2024", t).text, "2024") << "needs the Numbers group too";
    t.groupBoxNumbers = true;
    // Ⅻ and ² are single characters of the number categories, so each becomes one 0, while the
    // four digits of 2024 become four.
    EXPECT_EQ(TokenDefinitionFilters::apply_number_filter("in 2024, Ⅻ and ²", t).text, "in 0000, 0 and 0");
    t.radioButtonNumEachDigit = false;
    t.radioButtonNumAllDigits = true;
    t.comboBoxNumRepChar = "9";
    // In this mode a whole run of digits becomes one replacement character.
    EXPECT_EQ(TokenDefinitionFilters::apply_number_filter("in 2024 or 1999", t).text, "in 9 or 9");
    t.checkBoxNDec = t.checkBoxNLet = t.checkBoxNOther = false;
    EXPECT_FALSE(TokenDefinitionFilters::apply_number_filter("2024", t).ok()) << "an empty numbers part is invalid";
}

TEST(TokenFilters, ChainRunsInOrderAndReportsTheFailingFilter)
{
    Tokens t;
    t.groupBoxIgnoreHeader = true;
    t.groupBoxIgnoreNonEmbedTags = true;
    // Were the tag filter to run first, it would strip the header's tags and leave the "h" in the
    // text.
    t.groupBoxIgnoreEmbedTags = true;
    // The header goes first, so the non-embedded-tag filter never sees its tags.
    EXPECT_EQ(applyTokenFilters("<teiHeader>h</teiHeader><s>cat_NN sat</s>", t).value(), "cat sat");

    // Each edit breaks one filter only, so the message shows which one failed.
    struct Case {
        std::function<void(Tokens &)> breakIt;
        const char *message;
    };
    const Case cases[] = {
        {[](Tokens &x) {
             x.groupBoxIgnoreHeader = true;
             x.lineEditHeaderEndTag = "[";
         },
         "The ignore header setting could not be processed. Please check the setting."},
        {[](Tokens &x) {
             x.groupBoxIgnoreFooter = true;
             x.lineEditFooterStartTag = "(";
         },
         "The ignore footer setting could not be processed. Please check the setting."},
        {[](Tokens &x) {
             x.groupBoxIgnoreNonEmbedTags = true;
             x.lineEditNonEmbedStartTag = "*";
         },
         "The ignore non-embedded tag setting could not be processed. Please check the setting."},
        {[](Tokens &x) {
             x.groupBoxIgnoreEmbedTags = true;
             x.lineEditEmbedTag = "(";
         },
         "The ignore embedded tag setting could not be processed. Please check the setting."},
        {[](Tokens &x) {
             x.groupBoxNumbers = x.groupBoxReplaceNumbers = true;
             x.checkBoxNDec = x.checkBoxNLet = x.checkBoxNOther = false;
         },
         "The replace number setting could not be processed. Please check the setting."},
    };
    for (const Case &c : cases) {
        Tokens x;
        c.breakIt(x);
        // The sample holds no tags, so the tag filters fail on their patterns and not on anything
        // found in the text.
        Result<QString> r = applyTokenFilters("text 12", x);
        ASSERT_FALSE(r) << c.message;
        EXPECT_EQ(r.errorText(), c.message);
    }
}

TEST(TokenTestArea, CountsByDescendingCountThenText)
{
    Tokens t;
    EXPECT_EQ(testTokenDefinition("the cat the", t).value(), QStringList({"the\t2", "cat\t1"}));
    // Tokens with equal counts are ordered by their text: a and b both occur twice, so a comes
    // first.
    EXPECT_EQ(testTokenDefinition("b a c a b", t).value(), QStringList({"a\t2", "b\t2", "c\t1"}));

    t.groupBoxIgnoreEmbedTags = true;
    // Filtering comes before counting, so both forms fall together as "dog".
    EXPECT_EQ(testTokenDefinition("dog_NN dog_VB", t).value(), QStringList({"dog\t2"}));

    // A definition the regex engine gives up on part-way is an error, not the counts of the part before.
    t.tokenDefinition = "(a+)+b|[a-z]+";
    // With no b after the 40 letters, the nested repeats can split them in about 2^39 ways, so the
    // limit is reached before the second alternative is tried. "start" has already matched by
    // then.
    const Result<QStringList> givenUp = testTokenDefinition("start " + QString(40, 'a') + " end", t);
    ASSERT_FALSE(givenUp);
    EXPECT_TRUE(givenUp.errorText().startsWith(kTokenDefinitionError));
    EXPECT_TRUE(givenUp.errorText().contains("needs more backtracking")) << givenUp.errorText().toStdString();

    t.tokenDefinition = "[a-";
    EXPECT_EQ(testTokenDefinition("x", t).errorText(), kTokenDefinitionError);
    // The definition is still broken and the embedded tag group still on, so both steps would
    // fail. The filter's message wins because the filters run first.
    t.lineEditEmbedTag = "(";
    EXPECT_EQ(testTokenDefinition("x", t).errorText(),
              "The ignore embedded tag setting could not be processed. Please check the setting.");
}
