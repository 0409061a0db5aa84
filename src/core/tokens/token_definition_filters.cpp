// The five text filters applied before tokenising: header, footer, non-embedded tags, embedded tags, numbers.
#include "tokens/token_definition_filters.h"

#include "tokens/get_regex.h"
#include "tokens/word_breaks.h"

#include <QHash>
#include <algorithm>

namespace {

// The text with every match of `re` (or the first only) replaced by `with`. The engine giving up on a match
// at its backtracking limit fails the filter: a text filtered up to there would lose what it should keep or
// keep what it should lose.
FilterResult replaceMatches(const QString &text, const QRegularExpression &re, const QString &pattern,
                            const QString &with, bool firstOnly)
{
    // Replacing by position puts `with` in literally. The copy is needed because replace() works
    // in place and `text` is const.
    if (firstOnly) {
        const QRegularExpressionMatch m = re.match(text);
        // Must be tested before hasMatch(), which is false both for "no match" and for a match the
        // engine gave up on.
        if (!m.isValid())
            return {text, regexLimitMessage(pattern, text)};
        if (!m.hasMatch())
            return {text, QString()};
        return {QString(text).replace(m.capturedStart(), m.capturedLength(), with), QString()};
    }
    // Copies the stretch before each match, then the replacement. For "a12b3" with "[0-9]+" and
    // "#", the first round gives "a#" and last = 3, the second adds "b#" and last = 5, so the
    // result is "a#b#" with an empty tail.
    QString out;
    qsizetype last = 0;
    QRegularExpressionMatchIterator it = re.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        out += QStringView(text).sliced(last, m.capturedStart() - last);
        out += with;
        last = m.capturedEnd();
    }
    // The loop ends in the same way at the end of the text and when the engine gives up; only
    // isValid() tells them apart. The partial output is dropped and the message quotes the text
    // after the last good match.
    if (!it.isValid())
        return {text, regexLimitMessage(pattern, QStringView(text).sliced(last))};
    // Nothing was written or passed over, so the input is returned without building a new string.
    if (last == 0 && out.isEmpty())
        return {text, QString()};
    out += QStringView(text).sliced(last);
    return {out, QString()};
}

FilterResult removeMatches(const QString &text, const QString &pattern, bool dotAll, bool firstOnly)
{
    Result<QRegularExpression> re = compileTokenPattern(pattern, dotAll ? QRegularExpression::DotMatchesEverythingOption
                                                                        : QRegularExpression::NoPatternOption);
    // A tag text that is not a valid regular expression ends here, with the input handed back next
    // to the engine's message.
    if (!re)
        return {text, re.errorText()};
    return replaceMatches(text, re.value(), pattern, QString(), firstOnly);
}

} // namespace

FilterResult TokenDefinitionFilters::apply_ignore_header(const QString &text, const Tokens &t)
{
    if (!t.groupBoxIgnoreHeader)
        return {text, QString()};
    // The lazy ".*?" stops at the nearest end tag: with "<h>" and "</h>", "<h>x</h>y</h>" becomes
    // "y</h>".
    return removeMatches(text, t.lineEditHeaderStartTag + QLatin1String(".*?") + t.lineEditHeaderEndTag, true, true);
}

FilterResult TokenDefinitionFilters::apply_ignore_footer(const QString &text, const Tokens &t)
{
    if (!t.groupBoxIgnoreFooter)
        return {text, QString()};
    // The greedy ".*" also crosses line ends, so it runs to the end of the text: with "<end>",
    // "Body<end>rest" becomes "Body".
    return removeMatches(text, t.lineEditFooterStartTag + QLatin1String(".*"), true, true);
}

FilterResult TokenDefinitionFilters::apply_ignore_non_embed_tags(const QString &text, const Tokens &t)
{
    if (!t.groupBoxIgnoreNonEmbedTags)
        return {text, QString()};
    // With "<" and ">", "a<b>c<d>e" becomes "ace". The dot does not match a line feed here, so a
    // tag opened on one line and closed on the next stays.
    return removeMatches(text, t.lineEditNonEmbedStartTag + QLatin1String(".*?") + t.lineEditNonEmbedEndTag, false,
                         false);
}

FilterResult TokenDefinitionFilters::apply_ignore_embed_tags(const QString &text, const Tokens &t)
{
    if (!t.groupBoxIgnoreEmbedTags)
        return {text, QString()};
    // With the marker "_", "dog_NN runs_VB" becomes "dog runs". A marker followed directly by a
    // space or the end of the text stays, since \S+ needs at least one character.
    return removeMatches(text, t.lineEditEmbedTag + QLatin1String("\\S+"), false, false);
}

FilterResult TokenDefinitionFilters::apply_number_filter(const QString &text, const Tokens &t)
{
    // Both groups are needed because the pattern is built from the boxes of the numbers group.
    if (!(t.groupBoxNumbers && t.groupBoxReplaceNumbers))
        return {text, QString()};
    // An empty numbers part gives "[]", which does not compile and is reported like any bad pattern.
    const QString pattern = QLatin1Char('[') + GetRegex::get_number_regex(t)
                            + (t.radioButtonNumAllDigits ? QLatin1String("]+") : QLatin1String("]"));
    Result<QRegularExpression> re = compileTokenPattern(pattern);
    if (!re)
        return {text, re.errorText()};
    // With "#" as the replacement, "2024" becomes "#" in the all-digits mode and "####" otherwise.
    return replaceMatches(text, re.value(), pattern, t.comboBoxNumRepChar, false);
}

Result<QString> applyTokenFilters(const QString &text, const Tokens &t)
{
    using Filter = FilterResult (*)(const QString &, const Tokens &);
    struct Step {
        Filter filter;
        const char *message;
    };
    // The order affects the result. Header and footer are cut while their markers are still in the
    // text, since a tag filter for "<" and ">" would remove a marker such as "<end>". Numbers come
    // last, so digits inside tags are unchanged when the tag patterns look for them.
    static constexpr Step steps[] = {
        {&TokenDefinitionFilters::apply_ignore_header,
         "The ignore header setting could not be processed. Please check the setting."},
        {&TokenDefinitionFilters::apply_ignore_footer,
         "The ignore footer setting could not be processed. Please check the setting."},
        {&TokenDefinitionFilters::apply_ignore_non_embed_tags,
         "The ignore non-embedded tag setting could not be processed. Please check the setting."},
        {&TokenDefinitionFilters::apply_ignore_embed_tags,
         "The ignore embedded tag setting could not be processed. Please check the setting."},
        {&TokenDefinitionFilters::apply_number_filter,
         "The replace number setting could not be processed. Please check the setting."},
    };
    QString current = text;
    for (const Step &s : steps) {
        FilterResult r = s.filter(current, t);
        // The filter's own error text is replaced by the fixed message of its step, and the later
        // filters do not run.
        if (!r.ok())
            return Error{ErrorCode::Failed, QLatin1String(s.message)};
        // Each filter works on the output of the one before; a filter whose group is off passes
        // the text on unchanged.
        current = std::move(r.text);
    }
    return current;
}

std::function<QString(QString &text)> makeTextFilter(const Tokens &t)
{
    // The record is captured by value, so the function can outlive `t` and later changes to the
    // settings do not reach it.
    return [t](QString &text) {
        Result<QString> filtered = applyTokenFilters(text, t);
        if (!filtered)
            return filtered.errorText();
        // Assigned only after all five filters succeed, so on failure the caller's text is
        // untouched.
        text = std::move(filtered.value());
        return QString();
    };
}

Result<QStringList> testTokenDefinition(const QString &text, const Tokens &t)
{
    Result<QString> filtered = applyTokenFilters(text, t);
    if (!filtered)
        return filtered.error();
    // Uses the stored tokenDefinition and does not rebuild it, so a record whose other fields have
    // changed needs updateValues first.
    Result<QRegularExpression> re = compileTokenDefinition(t.tokenDefinition);
    if (!re)
        return Error{ErrorCode::Failed, QLatin1String(kTokenDefinitionError)};

    QHash<QString, int> counts;
    QStringList order;
    // `order` holds each distinct token once and `counts` its frequency. Empty matches, which a
    // pattern such as "a*" produces, are skipped.
    const auto count = [&](const QString &token) {
        if (token.isEmpty())
            return;
        if (!counts.contains(token))
            order.append(token);
        ++counts[token];
    };
    const QString &kept = filtered.value();
    auto it = re->globalMatch(kept);
    qsizetype end = 0;
    // Runs in both modes: with word breaks on it counts nothing, but still finds out whether the
    // engine can finish matching this text. `end` records how far it got for the error message.
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        end = m.capturedEnd(0);
        if (!t.checkBoxWordBreaks)
            count(m.captured(0));
    }
    if (!it.isValid())
        return Error{ErrorCode::Failed, QLatin1String(kTokenDefinitionError) + QLatin1Char('\n')
                                            + regexLimitMessage(t.tokenDefinition, QStringView(kept).sliced(end))};
    if (t.checkBoxWordBreaks) {
        DictionaryTokenizer(*re).forEachToken(kept, [&](qsizetype start, qsizetype stop) {
            count(kept.mid(start, stop - start));
            return true;
        });
    }
    // Tokens are distinct, so the text comparison settles every tie and the order does not depend
    // on the hash. With b twice and c and a once each, the rows run b, a, c. Text compares by
    // UTF-16 code unit, which puts "Z" before "a".
    std::sort(order.begin(), order.end(), [&](const QString &a, const QString &b) {
        const int ca = counts.value(a), cb = counts.value(b);
        return ca != cb ? ca > cb : a < b;
    });
    QStringList rows;
    rows.reserve(order.size());
    for (const QString &token : order)
        rows.append(token + QLatin1Char('\t') + QString::number(counts.value(token)));
    return rows;
}
