// The five text filters applied before tokenising: header, footer, non-embedded tags, embedded tags, numbers.
#include "tokens/token_definition_filters.h"

#include "tokens/get_regex.h"

#include <QHash>
#include <algorithm>

namespace {

FilterResult removeMatches(const QString &text, const QString &pattern, bool dotAll, bool firstOnly)
{
    Result<QRegularExpression> re = compileTokenPattern(pattern, dotAll ? QRegularExpression::DotMatchesEverythingOption
                                                                        : QRegularExpression::NoPatternOption);
    if (!re)
        return {text, re.errorText()};
    if (!firstOnly)
        return {QString(text).remove(re.value()), QString()};
    const QRegularExpressionMatch m = re->match(text);
    if (!m.hasMatch())
        return {text, QString()};
    return {QString(text).remove(m.capturedStart(), m.capturedLength()), QString()};
}

} // namespace

FilterResult TokenDefinitionFilters::apply_ignore_header(const QString &text, const Tokens &t)
{
    if (!t.groupBoxIgnoreHeader)
        return {text, QString()};
    return removeMatches(text, t.lineEditHeaderStartTag + QLatin1String(".*?") + t.lineEditHeaderEndTag, true, true);
}

FilterResult TokenDefinitionFilters::apply_ignore_footer(const QString &text, const Tokens &t)
{
    if (!t.groupBoxIgnoreFooter)
        return {text, QString()};
    return removeMatches(text, t.lineEditFooterStartTag + QLatin1String(".*"), true, true);
}

FilterResult TokenDefinitionFilters::apply_ignore_non_embed_tags(const QString &text, const Tokens &t)
{
    if (!t.groupBoxIgnoreNonEmbedTags)
        return {text, QString()};
    return removeMatches(text, t.lineEditNonEmbedStartTag + QLatin1String(".*?") + t.lineEditNonEmbedEndTag, false,
                         false);
}

FilterResult TokenDefinitionFilters::apply_ignore_embed_tags(const QString &text, const Tokens &t)
{
    if (!t.groupBoxIgnoreEmbedTags)
        return {text, QString()};
    return removeMatches(text, t.lineEditEmbedTag + QLatin1String("\\S+"), false, false);
}

FilterResult TokenDefinitionFilters::apply_number_filter(const QString &text, const Tokens &t)
{
    if (!(t.groupBoxNumbers && t.groupBoxReplaceNumbers))
        return {text, QString()};
    // An empty numbers part gives "[]", which does not compile and is reported like any bad pattern.
    const QString pattern = QLatin1Char('[') + GetRegex::get_number_regex(t)
                            + (t.radioButtonNumAllDigits ? QLatin1String("]+") : QLatin1String("]"));
    Result<QRegularExpression> re = compileTokenPattern(pattern);
    if (!re)
        return {text, re.errorText()};
    return {QString(text).replace(re.value(), t.comboBoxNumRepChar), QString()};
}

Result<QString> applyTokenFilters(const QString &text, const Tokens &t)
{
    using Filter = FilterResult (*)(const QString &, const Tokens &);
    struct Step {
        Filter filter;
        const char *message;
    };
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
        if (!r.ok())
            return Error{ErrorCode::Failed, QLatin1String(s.message)};
        current = std::move(r.text);
    }
    return current;
}

std::function<QString(QString &text)> makeTextFilter(const Tokens &t)
{
    return [t](QString &text) {
        Result<QString> filtered = applyTokenFilters(text, t);
        if (!filtered)
            return filtered.errorText();
        text = std::move(filtered.value());
        return QString();
    };
}

Result<QStringList> testTokenDefinition(const QString &text, const Tokens &t)
{
    Result<QString> filtered = applyTokenFilters(text, t);
    if (!filtered)
        return filtered.error();
    Result<QRegularExpression> re = compileTokenDefinition(t.tokenDefinition);
    if (!re)
        return Error{ErrorCode::Failed, QLatin1String(kTokenDefinitionError)};

    QHash<QString, int> counts;
    QStringList order;
    auto it = re->globalMatch(filtered.value());
    while (it.hasNext()) {
        const QString token = it.next().captured(0);
        if (token.isEmpty())
            continue;
        if (!counts.contains(token))
            order.append(token);
        ++counts[token];
    }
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
