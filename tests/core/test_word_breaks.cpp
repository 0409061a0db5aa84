// Dictionary word breaks: the tokens of scripts written without spaces, the files built with and without the
// option, the query cut into the corpus' words, and the hits, lines, marks and counts of the engines over them.
#include "corpus_fixture.h"
#include "creator/indexers.h"
#include "engines/cluster/cluster_engine.h"
#include "engines/file/file_engine.h"
#include "engines/ngram/ngram_engine.h"
#include "engines/wordlist/wordlist_engine.h"
#include "kwic_fixture.h"
#include "query/dictionary_terms.h"
#include "tokens/get_regex.h"
#include "tokens/token_definition_filters.h"
#include "tokens/word_breaks.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using corpus_fixture::readBytes;
using corpus_fixture::rows;
using corpus_fixture::writeFile;

namespace {

// The tokens of a text, each as its type and, after "|", the text up to the next token (shown only where it is
// not empty), joined with blanks.
class Collect final : public TokenSink {
public:
    QStringList tokens;
    QString text; // every entry's type and following text, in order: the text again
    bool add(const TokenEntry &e) override
    {
        text += e.type.toString() + e.following.toString();
        if (!e.type.isEmpty())
            tokens << (e.following.isEmpty() ? e.type.toString()
                                             : e.type.toString() + QLatin1Char('|') + e.following.toString());
        else if (!e.following.isEmpty() && tokens.isEmpty())
            tokens << QLatin1Char('|') + e.following.toString();
        return true;
    }
};

Collect tokenize(const QString &text, bool dictionary, const QString &definition = kDefaultTokenDefinition)
{
    auto indexer = Indexer::create(kSimpleWordIndexer, definition, dictionary ? kDictionaryWordBreaks : QString());
    Collect out;
    if (!indexer) {
        ADD_FAILURE() << indexer.errorText().toStdString();
        return out;
    }
    (*indexer)->tokenize(text, out);
    return out;
}

// Builds "<name>.db" in `folder` from (file name, text) pairs, with or without dictionary word breaks.
corpus_fixture::BuildRun buildIn(const QTemporaryDir &dir, const QString &folder, const QString &name,
                                 const QList<QPair<QString, QString>> &files, bool dictionary,
                                 const QString &definition = kDefaultTokenDefinition)
{
    QStringList paths;
    for (const auto &[file, text] : files)
        paths << writeFile(dir, file, text.toUtf8());
    const CorpusManagerInfo info =
        CorpusManagerInfo::forCorpus(name, kSimpleWordIndexer, QStringLiteral("utf_8_sig"), definition, dictionary);
    return corpus_fixture::build(CorpusCreatorParams::corpusManager(info, paths, dir.filePath(folder)));
}

const QString kNumbers = QStringLiteral("[\\p{L}\\p{N}]+");

TEST(WordBreaks, TokensOfScriptsWrittenWithoutSpaces)
{
    struct Case {
        const char *label;
        QString text;
        QString definition;
        QString tokens;
    };
    const QList<Case> cases{
        {"simplified Chinese", "我们是中国的学生。", kDefaultTokenDefinition, "我们 是 中国 的 学生|。"},
        {"simplified Chinese", "北京是中国的首都。", kDefaultTokenDefinition, "北京 是 中国 的 首都|。"},
        {"traditional Chinese", "我們是中國的學生。", kDefaultTokenDefinition, "我們 是 中國 的 學生|。"},
        {"traditional Chinese", "臺灣的天氣很熱。", kDefaultTokenDefinition, "臺灣 的 天氣 很 熱|。"},
        {"Japanese kanji and kana", "私の名前は田中です。", kDefaultTokenDefinition, "私 の 名前 は 田中 です|。"},
        {"Japanese kanji and kana", "猫が好きです。", kDefaultTokenDefinition, "猫 が 好き です|。"},
        {"Japanese katakana", "カタカナのテストです", kDefaultTokenDefinition, "カタカナ の テスト です"},
        // Thai vowel signs and tone marks are combining marks: they stay inside their words.
        {"Thai", "ภาษาไทยเป็นภาษาที่สวยงาม", kDefaultTokenDefinition, "ภาษา ไทย เป็น ภาษา ที่ สวยงาม"},
        {"Thai", "ผมชอบกินข้าว สวัสดีครับ", kDefaultTokenDefinition, "ผม ชอบ กิน ข้าว|  สวัสดี ครับ"},
        // Latin letters and digits next to the runs keep the definition's tokens, cut off at the runs' edges.
        {"mixed", "abc中国2024年iPhone手机", kDefaultTokenDefinition, "abc 中国|2024 年 iPhone 手机"},
        {"mixed with numbers", "abc中国2024年iPhone手机", kNumbers, "abc 中国 2024 年 iPhone 手机"},
        {"mixed with a blank", "Hello 世界！", kDefaultTokenDefinition, "Hello|  世界|！"},
        {"text before the first token", "「我们」", kDefaultTokenDefinition, "|「 我们|」"},
        // Punctuation inside a run is a token where the definition takes punctuation.
        {"punctuation tokens", "我们，学生。", QStringLiteral("[\\p{L}\\p{P}]+"), "我们 ， 学生 。"},
        // A definition that takes no Chinese letters makes no Chinese token.
        {"a definition of Latin letters", "我们abc", QStringLiteral("[a-z]+"), "|我们 abc"},
    };
    for (const Case &c : cases) {
        const Collect out = tokenize(c.text, true, c.definition);
        EXPECT_EQ(out.tokens.join(QLatin1Char(' ')), c.tokens) << c.label << ": " << c.text.toStdString();
        EXPECT_EQ(out.text, c.text) << c.label << ": the rows give back the text, no blank put in";
    }
}

TEST(WordBreaks, TextWithoutSuchScriptKeepsTheDefinitionsTokens)
{
    // Latin, Cyrillic, Greek, Arabic, Devanagari, Hangul (written with spaces), full-width Latin, and a
    // definition that can match the empty text.
    const QStringList texts{"The cat sat on the mat, didn't it?",
                            "Привет, мир. Γειά σου κόσμε.",
                            "مرحبا بالعالم नमस्ते दुनिया",
                            "한국어 텍스트입니다",
                            "ＡＢＣ １２３ abc",
                            "  "};
    for (const QString &definition : {kDefaultTokenDefinition, kNumbers, QStringLiteral("a*")}) {
        for (const QString &text : texts) {
            EXPECT_EQ(tokenize(text, true, definition).tokens, tokenize(text, false, definition).tokens)
                << definition.toStdString() << ": " << text.toStdString();
        }
    }
}

TEST(WordBreaks, TokenTestingAreaCountsTheDictionaryWords)
{
    Tokens t;
    t.checkBoxWordBreaks = true;
    auto counted = testTokenDefinition(QStringLiteral("我们是学生，我们是中国人。The end"), t);
    ASSERT_TRUE(counted) << counted.errorText().toStdString();
    EXPECT_EQ(counted.value(), (QStringList{"我们\t2", "是\t2", "The\t1", "end\t1", "中国人\t1", "学生\t1"}));
    t.checkBoxWordBreaks = false;
    EXPECT_EQ(testTokenDefinition(QStringLiteral("我们是学生"), t).value(), QStringList{"我们是学生\t1"});
}

TEST(WordBreaks, LatinCorpusIsTheSameFileWithAndWithoutTheOption)
{
    QTemporaryDir dir;
    const QList<QPair<QString, QString>> files{{"a.txt", "The cat sat on the mat.\nA dog, a cat."},
                                               {"b.txt", "Привет, мир. 한국어 텍스트. ＡＢＣ"}};
    const auto off = buildIn(dir, "off", "t", files, false);
    const auto on = buildIn(dir, "on", "t", files, true);
    ASSERT_TRUE(off.report && on.report) << on.report.errorText().toStdString();
    const QByteArray bytes = readBytes(off.report->db_path);
    ASSERT_FALSE(bytes.isEmpty());
    EXPECT_TRUE(bytes == readBytes(on.report->db_path)) << "the option changed a corpus without such a script";
    EXPECT_EQ(on.progress, off.progress);
    EXPECT_EQ(on.processed, off.processed);
}

// The option is recorded after the token definition, with the ICU version that cut the words, only in a corpus
// that holds such text; a build that meets the first such text late starts over without telling twice.
TEST(WordBreaks, DescriptionRecordsTheOptionOfACorpusWithSuchText)
{
    QTemporaryDir dir;
    QList<QPair<QString, QString>> files;
    for (int i = 0; i < 12; ++i)
        files.append(
            {QStringLiteral("e%1.txt").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("The cat sat on the mat.")});
    files.append({QStringLiteral("z.txt"), QStringLiteral("我们是中国的学生。")});
    const auto run = buildIn(dir, "on", "t", files, true);
    ASSERT_TRUE(run.report) << run.report.errorText().toStdString();
    const QString db = run.report->db_path;
    EXPECT_EQ(rows(db, "SELECT name FROM pragma_table_info('corpus_info')").join(QLatin1Char(',')),
              "full_name,short_name,file_count,token_count,type_count,encoding,token_definition,word_breaks,"
              "word_breaks_icu,ignore_header,ignore_items,number_replace,format,indexer_type,indexer");
    EXPECT_EQ(rows(db, "SELECT word_breaks, word_breaks_icu, file_count, token_count FROM corpus_info"),
              QStringList{"dictionary|" + word_breaks_icu_version() + "|13|77"});
    EXPECT_EQ(rows(db, "SELECT group_concat(type, ' ') FROM corpus WHERE doc_id = 12 AND type != ''"),
              QStringList{"我们 是 中国 的 学生"});
    EXPECT_EQ(run.processed.size(), 13);
    EXPECT_EQ(run.progress, (QList<int>{0, 10, 20, 30, 40, 50, 60, 100}));

    const auto off = buildIn(dir, "off", "t", {{"z.txt", "我们是中国的学生。"}}, false);
    ASSERT_TRUE(off.report);
    EXPECT_EQ(rows(off.report->db_path,
                   "SELECT count(*) FROM pragma_table_info('corpus_info') WHERE name LIKE "
                   "'word_breaks%'"),
              QStringList{"0"});
    EXPECT_EQ(rows(off.report->db_path, "SELECT group_concat(type, ' ') FROM corpus WHERE doc_id = 0 AND type != ''"),
              QStringList{"我们是中国的学生"});
}

TEST(WordBreaks, OnlyTheSimpleWordIndexerTakesWordBreaks)
{
    EXPECT_FALSE(Indexer::create(kSimpleWordPosHeadwordIndexer, kTaggedTokenDefinition, kDictionaryWordBreaks));
    EXPECT_FALSE(Indexer::create(kSimpleWordIndexer, kDefaultTokenDefinition, QStringLiteral("icu")));
    const CorpusManagerInfo tagged = CorpusManagerInfo::forCorpus(
        "t", kSimpleWordBibertagIndexer, QStringLiteral("utf_8_sig"), kDefaultTokenDefinition, true);
    EXPECT_TRUE(tagged.word_breaks.isEmpty());
    // The quick corpus takes the option from the token settings as the corpus manager does.
    const CorpusCreatorParams quick = CorpusCreatorParams::quickCorpus({QStringLiteral("a.txt")}, QStringLiteral("out"),
                                                                       kDefaultTokenDefinition, true);
    EXPECT_EQ(quick.infoValue(kWordBreaksKey), kDictionaryWordBreaks);
    EXPECT_EQ(quick.info.at(4).key, kWordBreaksKey); // right after the token definition
}

TEST(WordBreaks, QueryTermsAreCutIntoTheCorpusWords)
{
    DictionaryWordBreaker breaker;
    struct Case {
        QString typed;
        bool regex;
        QString cut;
    };
    const QList<Case> cases{
        {"中国的学生", false, "中国 的 学生"},
        {"  我们的学校  学生 ", false, "  我们 的 学校  学生 "},
        {"abc中国", false, "abc 中国"},
        {"中国||我们的", false, "中国||我们 的"},
        {"中国的||学*", false, "中国 的||学*"},
        {"中国 + 学生", false, "中国 + 学生"},
        {"the cat", false, "the cat"},
        // Not plain words: kept as typed.
        {"中国的*", false, "中国的*"},
        {"{中国的}", false, "{中国的}"},
        {"中国的_NN", false, "中国的_NN"},
        {"中国\\?的", false, "中国\\?的"},
        {"中国的学生", true, "中国的学生"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(cut_terms_by_dictionary(c.typed, c.regex, breaker), c.cut) << c.typed.toStdString();
}

// A small Chinese corpus whose sentences are searched for two-character words; the expected lines are written
// out by hand from the sentences.
class ChineseCorpus : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto run = buildIn(dir, "out", "zh",
                                 {{"1.txt", "我们是中国的学生。"},
                                  {"2.txt", "北京是中国的首都。"},
                                  {"3.txt", "中国人民很勤劳。"},
                                  {"4.txt", "我爱中国。"},
                                  {"5.txt", "学生们在学校学习。"},
                                  {"6.txt", "老师和学生都来了。"},
                                  {"7.txt", "我们的学校很大。"}},
                                 true);
        ASSERT_TRUE(run.report) << run.report.errorText().toStdString();
        db = run.report->db_path;
    }
    QTemporaryDir dir;
    QString db;
};

// Each line: file, then left context, hit and right context as KWIC shows them.
QStringList kwicLines(const QString &db, const QString &query, const ContextParams &context = {})
{
    KwicParams p = kwic_fixture::kwicParams(db, query, 5);
    p.sort_option = QStringLiteral("No sort");
    p.use_context = !context.search_query.isEmpty();
    const auto run = kwic_fixture::runKwic(p, context);
    EXPECT_TRUE(run.warnings.isEmpty()) << run.warnings.join('\n').toStdString();
    QStringList out;
    for (int i = 0; i < run.lines.hit_count(); ++i)
        out << run.lines.file_name(i) + ": " + run.lines.left_text(i) + "[" + run.lines.hit_text(i) + "]"
                   + run.lines.right_text(i);
    out.sort();
    return out;
}

TEST_F(ChineseCorpus, KwicFindsTheWordsAndShowsTheSourceText)
{
    EXPECT_EQ(kwicLines(db, "中国"), (QStringList{"1.txt: 我们是[中国]的学生。", "2.txt: 北京是[中国]的首都。",
                                                  "3.txt: [中国]人民很勤劳。", "4.txt: 我爱[中国。]"}));
    EXPECT_EQ(kwicLines(db, "学生"), (QStringList{"1.txt: 我们是中国的[学生。]", "5.txt: [学生]们在学校学习。",
                                                  "6.txt: 老师和[学生]都来了。"}));
    EXPECT_EQ(kwicLines(db, "学校"), (QStringList{"5.txt: 学生们在[学校]学习。", "7.txt: 我们的[学校]很大。"}));
    // Typed as one term, a phrase of the corpus' words.
    EXPECT_EQ(kwicLines(db, "中国的学生"), QStringList{"1.txt: 我们是[中国的学生。]"});
    EXPECT_EQ(kwicLines(db, "我们的学校"), QStringList{"7.txt: [我们的学校]很大。"});
    EXPECT_EQ(kwicLines(db, "我们||学校"), (QStringList{"1.txt: [我们]是中国的学生。", "5.txt: 学生们在[学校]学习。",
                                                        "7.txt: [我们]的学校很大。", "7.txt: 我们的[学校]很大。"}));
    // A one-character word does not match inside the two-character ones.
    EXPECT_EQ(kwicLines(db, "国"), QStringList{});
    ContextParams near;
    near.search_query = QStringLiteral("我们");
    near.span_left = 3;
    near.span_right = 3;
    EXPECT_EQ(kwicLines(db, "学校", near), QStringList{"7.txt: 我们的[学校]很大。"});
}

TEST_F(ChineseCorpus, FileViewMarksTheWordsOfAHit)
{
    FileParams p;
    p.corpus_path = db;
    p.search_query = QStringLiteral("中国的学生");
    p.doc_id = 0;
    p.list_type = p.list_types.emplace_back(QStringLiteral("type"));
    RunContext ctx;
    const std::optional<FileResult> result = run_file(p, {}, {}, ctx);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->hit_ids, (QList<FileHit>{{3, 4, 5}}));
    QString text = result->file_contents.join(QString());
    text.remove(QRegularExpression("<[^>]*>"));
    EXPECT_EQ(text, "我们是中国的学生。");
}

TEST_F(ChineseCorpus, WordListCountsTheWords)
{
    WordListParams p;
    p.corpus_path = db;
    p.list_type = QStringLiteral("type");
    p.sort_by = QStringLiteral("freq");
    RunContext ctx;
    const WordListResult list = run_wordlist(p, {}, {}, ctx);
    QStringList counted;
    for (size_t i = 0; i < list.rows.size(); ++i) {
        if (list.value(i, "freq").toInt() > 1)
            counted << list.value(i, "type").toString() + " " + list.value(i, "freq").toString();
    }
    counted.sort();
    EXPECT_EQ(counted, (QStringList{"中国 4", "学校 2", "学生 3", "我们 2", "是 2", "的 3"}));
}

// A phrase typed as one term is the words of the corpus to Cluster and N-Gram too (their size checks included).
TEST_F(ChineseCorpus, ClustersAndNgramsOfAPhrase)
{
    ClusterParams cluster;
    cluster.corpus_path = db;
    cluster.search_query = QStringLiteral("中国的");
    cluster.size = 3;
    cluster.list_type = QStringLiteral("type");
    RunContext ctx;
    QStringList warnings;
    ctx.onWarning = [&](const QString &w) { warnings << w; };
    const ClusterResult clusters = run_cluster(cluster, {}, {}, ctx);
    QStringList rows;
    for (const ClusterRow &row : clusters.rows)
        rows << row.texts.join(QLatin1Char('|')) + " " + QString::number(row.freq);
    rows.sort();
    EXPECT_EQ(rows, (QStringList{"中国|的|学生 1", "中国|的|首都 1"}));
    cluster.size = 1; // the phrase is two words: longer than the clusters
    run_cluster(cluster, {}, {}, ctx);
    EXPECT_EQ(warnings.size(), 1);

    NgramParams base;
    base.corpus_path = db;
    base.ngram_size = 2;
    NgramSearchParams search;
    search.corpus_path = db;
    search.search_query = QStringLiteral("中国的");
    const NgramResult ngrams = run_ngram(base, search, ctx);
    ASSERT_EQ(ngrams.rows.size(), 1u);
    EXPECT_EQ(ngrams.text(0) + " " + QString::number(ngrams.rows[0].freq), "中国 的 2");
    EXPECT_EQ(warnings.size(), 1);
}

} // namespace
