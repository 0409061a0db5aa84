// Fuzz target: the three indexers and the headword list reader on arbitrary text.
#include "creator/corpus_creator_params.h"
#include "creator/headword_grouper.h"
#include "creator/indexers.h"
#include "fuzz_input.h"
#include "tokens/word_breaks.h"

#include <cstdlib>
#include <tuple>

namespace {

// Reads every view of every entry (so that the sanitizer sees any read outside the text) and checks that
// the simple word indexer's types and gaps give back the text.
class CheckingSink final : public TokenSink {
public:
    QString joined;
    qsizetype entries = 0;
    bool add(const TokenEntry &e) override
    {
        ++entries;
        joined += e.type.toString() + e.following.toString();
        (void)(e.raw.toString() + e.pos.toString() + e.headword.toString());
        return true;
    }
};

const std::shared_ptr<const Indexer> &indexer(int index)
{
    static const std::vector<std::shared_ptr<const Indexer>> all = [] {
        std::vector<std::shared_ptr<const Indexer>> list;
        const QString dictionary = kDictionaryWordBreaks;
        for (const auto &[name, definition, breaks] : std::initializer_list<std::tuple<QString, QString, QString>>{
                 {kSimpleWordIndexer, QStringLiteral("[\\p{L}]+"), QString()},
                 {kSimpleWordIndexer, QStringLiteral("[\\p{L}\\p{N}\\u0027\\u002D]+"), QString()},
                 {kSimpleWordIndexer, QStringLiteral("x*"), QString()}, // matches the empty text between characters
                 {kSimpleWordIndexer, QStringLiteral("\\S+"), QString()},
                 // Dictionary word breaks: runs of Han, kana, Thai, Lao, Khmer and Myanmar cut by ICU.
                 {kSimpleWordIndexer, QStringLiteral("[\\p{L}]+"), dictionary},
                 {kSimpleWordIndexer, QStringLiteral("x*"), dictionary},
                 {kSimpleWordPosHeadwordIndexer, QString(), QString()},
                 {kSimpleWordBibertagIndexer, QString(), QString()}}) {
            auto created = Indexer::create(name, definition, breaks);
            if (!created)
                abort();
            list.push_back(*created);
        }
        return list;
    }();
    return all[size_t(index) % all.size()];
}

} // namespace

// Option bits 0-2: the indexer (see indexer(): the first six are simple word indexers); bit 3: the rest is UTF-16 code units, not UTF-8.
// The rest: the text, also read as a headword list.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const FuzzInput in(data, size);
    const int which = in.choice(8, 0) & 7;
    const QString text = in.flag(3) ? in.restAsUtf16() : QString::fromUtf8(in.rest());
    const Indexer &idx = *indexer(which);
    CheckingSink sink;
    if (!idx.tokenize(text, sink) || sink.entries == 0)
        abort();
    if (which < 6 && sink.joined != text)
        abort();
    (void)idx.hasToken(text);
    (void)idx.detectedIndexerType(text);

    const HeadwordGrouper grouper = HeadwordGrouper::fromText(text);
    (void)grouper.headwordFor(text.left(8));
    return 0;
}
