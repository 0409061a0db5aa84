// Cuts the runs of the scripts written without spaces into words with ICU's word break iterator.
#include "tokens/word_breaks.h"

#include <array>
#include <unicode/brkiter.h>
#include <unicode/uchar.h>
#include <unicode/uscript.h>
#include <unicode/utext.h>
#include <unicode/uversion.h>

namespace {

// Below this code point no character belongs to a script written without spaces (Thai starts at U+0E00).
constexpr char32_t kFirstDictionaryCodePoint = 0x0E00;

// Costs up to seven ICU lookups for a code point of none of these scripts, so
// is_dictionary_script() asks here directly only above U+FFFF and uses the table of bmpBits()
// below that.
bool hasDictionaryScript(char32_t c)
{
    const UChar32 cp = UChar32(c);
    for (UScriptCode script :
         {USCRIPT_HAN, USCRIPT_HIRAGANA, USCRIPT_KATAKANA, USCRIPT_THAI, USCRIPT_LAO, USCRIPT_KHMER, USCRIPT_MYANMAR}) {
        if (uscript_hasScript(cp, script))
            return true;
    }
    return false;
}

// The answers for the Basic Multilingual Plane, one bit per code point, worked out once.
const std::array<quint64, 1024> &bmpBits()
{
    // A function-local static is initialised once even when several threads arrive together;
    // afterwards the table is only read. Its 1024 words of 64 bits cover the 65536 code points.
    static const std::array<quint64, 1024> bits = [] {
        std::array<quint64, 1024> b{};
        // The upper bits of a code point choose the word and the low six the bit: U+0E01 is bit 1
        // of word 56. Words 0 to 55 stay zero because the loop starts at U+0E00.
        for (char32_t c = kFirstDictionaryCodePoint; c < 0x10000; ++c) {
            if (hasDictionaryScript(c))
                b[c >> 6] |= quint64(1) << (c & 63);
        }
        return b;
    }();
    return bits;
}

// Characters that continue a run without a script of their own: combining marks (variation selectors among
// them) and the zero-width (non-)joiners.
bool continuesRun(char32_t c)
{
    // The joiners are format characters, not marks, so the category test below would end the run
    // at them.
    if (c == 0x200C || c == 0x200D)
        return true;
    const int8_t type = u_charType(UChar32(c));
    return type == U_NON_SPACING_MARK || type == U_COMBINING_SPACING_MARK || type == U_ENCLOSING_MARK;
}

// The code point at i and its length in UTF-16 units (a lone surrogate is itself).
std::pair<char32_t, qsizetype> codePointAt(QStringView text, qsizetype i)
{
    // The index must lie inside the text. The bounds test keeps a high surrogate in the last
    // position from reading past the end.
    const QChar c = text[i];
    if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
        return {QChar::surrogateToUcs4(c, text[i + 1]), 2};
    return {c.unicode(), 1};
}

} // namespace

QString word_breaks_icu_version()
{
    UVersionInfo version;
    u_getVersion(version);
    char text[U_MAX_VERSION_STRING_LENGTH];
    u_versionToString(version, text);
    return QString::fromLatin1(text);
}

bool is_dictionary_script(char32_t c)
{
    if (c < kFirstDictionaryCodePoint)
        return false;
    if (c < 0x10000)
        return (bmpBits()[c >> 6] >> (c & 63)) & 1;
    return hasDictionaryScript(c);
}

// Scans in two phases: skip to the first character of a listed script, then extend from there.
// With "ab漢字 c", from 0 gives [2, 4) and from 4 gives [6, 6), which tells callers that only the
// tail is left.
ScriptRun next_dictionary_run(QStringView text, qsizetype from)
{
    const qsizetype n = text.size();
    qsizetype i = from;
    while (i < n) {
        // Surrogates are 0xD800 and above, so a unit below the limit is a whole character and can
        // be skipped without decoding.
        if (text[i].unicode() < kFirstDictionaryCodePoint) {
            ++i;
            continue;
        }
        const auto [c, length] = codePointAt(text, i);
        if (!is_dictionary_script(c)) {
            i += length;
            continue;
        }
        const qsizetype start = i;
        i += length;
        while (i < n) {
            const auto [next, nextLength] = codePointAt(text, i);
            // The wider test applies only once a run has begun, so a mark without a listed script
            // never starts one. 葛 followed by the variation selector U+E0100 stays one run of 1 +
            // 2 = 3 units.
            if (!is_dictionary_script(next) && !continuesRun(next))
                break;
            i += nextLength;
        }
        return {start, i};
    }
    return {n, n};
}

// Keeps the ICU types out of the header. The initialiser puts the UText in a valid closed state,
// so the destructor may close it even if cut() never opened it.
struct DictionaryWordBreaker::Impl {
    std::unique_ptr<icu::BreakIterator> iterator;
    UText text = UTEXT_INITIALIZER;
    ~Impl() { utext_close(&text); }
};

DictionaryWordBreaker::DictionaryWordBreaker() : m_impl(std::make_unique<Impl>())
{
    UErrorCode status = U_ZERO_ERROR;
    m_impl->iterator.reset(icu::BreakIterator::createWordInstance(icu::Locale::getRoot(), status));
    // A null iterator makes cut() skip ICU and take its fallback, so construction itself reports
    // no error.
    if (U_FAILURE(status))
        m_impl->iterator.reset();
}

// Defined here because the unique_ptr can only delete Impl where that type is complete.
DictionaryWordBreaker::~DictionaryWordBreaker() = default;

void DictionaryWordBreaker::cut(QStringView run, QList<qsizetype> &ends)
{
    ends.clear();
    UErrorCode status = U_ZERO_ERROR;
    if (m_impl->iterator && !run.isEmpty()) {
        // The UText refers to the caller's characters without copying them, so they must stay
        // alive during the call. Offsets in such a text count UTF-16 units and therefore fit
        // QStringView directly.
        utext_openUChars(&m_impl->text, reinterpret_cast<const UChar *>(run.utf16()), int64_t(run.size()), &status);
        if (U_SUCCESS(status))
            m_impl->iterator->setText(&m_impl->text, status);
        if (U_SUCCESS(status)) {
            // first() moves to offset 0, which is a start and not an end, so only the results of
            // next() are stored.
            m_impl->iterator->first();
            for (int32_t end = m_impl->iterator->next(); end != icu::BreakIterator::DONE;
                 end = m_impl->iterator->next())
                ends << qsizetype(end);
        }
    }
    // Callers slice from one end to the next and rely on the last one closing the run. A missing
    // or partial list is therefore replaced as a whole; an empty run gives the single end 0.
    if (ends.isEmpty() || ends.last() != run.size()) {
        ends.clear();
        ends << run.size();
    }
}

DictionaryTokenizer::DictionaryTokenizer(QRegularExpression definition)
    : m_definition(std::move(definition)), m_breaker(std::make_unique<DictionaryWordBreaker>())
{
}

DictionaryTokenizer::~DictionaryTokenizer() = default;

bool DictionaryTokenizer::isToken(QStringView piece) const
{
    // The key only borrows the piece's characters, so a lookup copies no text.
    const auto found = m_judged.constFind(QString::fromRawData(piece.data(), piece.size()));
    if (found != m_judged.constEnd())
        return found.value();
    // The loop passes over empty matches, since a definition such as [a-z]* can match nothing at
    // one position and a letter further on.
    bool token = false;
    QRegularExpressionMatchIterator it = m_definition.globalMatch(piece);
    while (!token && it.hasNext())
        token = it.next().capturedLength(0) > 0;
    // The stored key must be a deep copy: a borrowed one would point into the caller's text after
    // that is gone.
    m_judged.insert(piece.toString(), token);
    return token;
}

// Alternates between the text before a run and the run itself. The callback must not call
// forEachToken() on the same object, because that would overwrite m_ends while it is being walked.
bool DictionaryTokenizer::forEachToken(QStringView text, const std::function<bool(qsizetype, qsizetype)> &token) const
{
    qsizetype from = 0;
    while (true) {
        const ScriptRun run = next_dictionary_run(text, from);
        if (run.start > from) {
            // The definition sees only this slice, so anchors and lookarounds stop at its edges,
            // and match offsets need `from` added.
            QRegularExpressionMatchIterator it = m_definition.globalMatch(text.sliced(from, run.start - from));
            while (it.hasNext()) {
                const QRegularExpressionMatch m = it.next();
                if (!token(from + m.capturedStart(0), from + m.capturedEnd(0)))
                    return false;
            }
        }
        // Tested after the matching above, so that the text behind the last run still gives its
        // tokens.
        if (run.start == run.end)
            return true;
        m_breaker->cut(text.sliced(run.start, run.end - run.start), m_ends);
        qsizetype pieceStart = run.start;
        for (const qsizetype end : std::as_const(m_ends)) {
            const qsizetype pieceEnd = run.start + end;
            if (isToken(text.sliced(pieceStart, pieceEnd - pieceStart)) && !token(pieceStart, pieceEnd))
                return false;
            // Advances past rejected pieces too; otherwise the next token would begin with the
            // punctuation before it.
            pieceStart = pieceEnd;
        }
        from = run.end;
    }
}

// Finds the same stretches as forEachToken() but needs no breaker, since the runs are skipped
// whole.
void DictionaryTokenizer::forEachStretch(QStringView text, const std::function<void(qsizetype, qsizetype)> &stretch)
{
    qsizetype from = 0;
    while (true) {
        const ScriptRun run = next_dictionary_run(text, from);
        if (run.start > from)
            stretch(from, run.start);
        if (run.start == run.end)
            return;
        from = run.end;
    }
}

// Joining the pieces gives back the text, because nothing is dropped, not even punctuation.
QStringList split_dictionary_words(QStringView text, DictionaryWordBreaker &breaker)
{
    QStringList pieces;
    QList<qsizetype> ends;
    qsizetype from = 0;
    while (from < text.size()) {
        const ScriptRun run = next_dictionary_run(text, from);
        if (run.start > from)
            pieces << text.sliced(from, run.start - from).toString();
        if (run.start == run.end)
            break;
        breaker.cut(text.sliced(run.start, run.end - run.start), ends);
        qsizetype pieceStart = run.start;
        for (const qsizetype end : std::as_const(ends)) {
            pieces << text.sliced(pieceStart, run.start + end - pieceStart).toString();
            pieceStart = run.start + end;
        }
        from = run.end;
    }
    return pieces;
}
