// Builds the token definition (a regular expression) from the `Tokens` record, one class group at a time.
#include "tokens/get_regex.h"

#include <QSet>

namespace {

struct Box {
    bool ticked;
    const char *klass;
};

// "" when the group is off or nothing is ticked; the whole category when everything is; else the ticked classes.
QString classPart(bool groupOn, const char *whole, std::initializer_list<Box> boxes)
{
    // The group switch outranks its boxes: ticks in a group that is off have no effect.
    if (!groupOn)
        return QString();
    QString part;
    // Stays true until an unticked box is met. Letters with only upper and lower ticked give
    // "\p{Lu}\p{Ll}"; with all four ticked they give "\p{L}".
    bool all = true;
    for (const Box &b : boxes) {
        if (b.ticked)
            part += QLatin1String(b.klass);
        else
            all = false;
    }
    if (part.isEmpty())
        return QString();
    return all ? QLatin1String(whole) : part;
}

// Written as escapes so that the first entry, the ASCII hyphen U+002D, is a literal member of the
// class and cannot form a range with its neighbours.
constexpr const char *kHyphens =
    "\\u002D\\u007E\\u00AD\\u058A\\u05BE\\u1400\\u1806\\u2010\\u2011\\u2012\\u2013\\u2014\\u2015\\u2053\\u207B"
    "\\u208B\\u2212\\u2E17\\u2E3A\\u2E3B\\u301C\\u3030\\u30A0\\uFE31\\uFE32\\uFE58\\uFE63\\uFF0D";

bool isHex(QChar c)
{
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('a') && c <= QLatin1Char('f'))
           || (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
}

} // namespace

QString toEnginePattern(const QString &pattern)
{
    if (!pattern.contains(QLatin1String("\\u")))
        return pattern;
    QString out;
    // Each rewrite adds two characters, so the spare 8 cover four escapes before the buffer has to
    // grow.
    out.reserve(pattern.size() + 8);
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        // Copies an ordinary character, and also a lone backslash at the very end, which has no
        // partner to look at.
        if (c != QLatin1Char('\\') || i + 1 >= pattern.size()) {
            out += c;
            continue;
        }
        const QChar next = pattern.at(i + 1);
        if (next == QLatin1Char('u') && i + 5 < pattern.size() && isHex(pattern.at(i + 2)) && isHex(pattern.at(i + 3))
            && isHex(pattern.at(i + 4)) && isHex(pattern.at(i + 5))) {
            out += QLatin1String("\\x{");
            out += QStringView(pattern).mid(i + 2, 4);
            out += QLatin1Char('}');
            i += 5;
        } else {
            out += c;
            out += next;
            ++i;
        }
    }
    return out;
}

// \p{L} also covers titlecase letters (\p{Lt}), which have no box here, so ticking all four boxes
// matches slightly more than the four classes joined.
QString GetRegex::get_letter_regex(const Tokens &t)
{
    return classPart(t.groupBoxLetters, "\\p{L}",
                     {{t.checkBoxLUpper, "\\p{Lu}"},
                      {t.checkBoxLLower, "\\p{Ll}"},
                      {t.checkBoxLMod, "\\p{Lm}"},
                      {t.checkBoxLOther, "\\p{Lo}"}});
}

QString GetRegex::get_number_regex(const Tokens &t)
{
    return classPart(t.groupBoxNumbers, "\\p{N}",
                     {{t.checkBoxNDec, "\\p{Nd}"}, {t.checkBoxNLet, "\\p{Nl}"}, {t.checkBoxNOther, "\\p{No}"}});
}

QString GetRegex::get_unicode_punc_regex(const Tokens &t)
{
    return classPart(t.groupBoxUnicodePunc, "\\p{P}",
                     {{t.checkBoxUPCon, "\\p{Pc}"},
                      {t.checkBoxUPDash, "\\p{Pd}"},
                      {t.checkBoxUPOpen, "\\p{Ps}"},
                      {t.checkBoxUPClose, "\\p{Pe}"},
                      {t.checkBoxUPInit, "\\p{Pi}"},
                      {t.checkBoxUPFinal, "\\p{Pf}"},
                      {t.checkBoxUPOther, "\\p{Po}"}});
}

QString GetRegex::get_custom_punc_regex(const Tokens &t)
{
    if (!t.groupBoxCustomPunc)
        return QString();
    // Joined box by box rather than through classPart, since no single Unicode category stands for
    // these four boxes together.
    QString part;
    if (t.checkBoxCPApos)
        part += QLatin1String("\\u0027");
    if (t.checkBoxCPHypen)
        part += QLatin1String(kHyphens);
    if (t.checkBoxCPSingle)
        part += QLatin1String("\\u2018\\u2019");
    if (t.checkBoxCPDouble)
        part += QLatin1String("\\u201C\\u201D\\u0022");
    return part;
}

QString GetRegex::get_mark_regex(const Tokens &t)
{
    return classPart(t.groupBoxMarks, "\\p{M}",
                     {{t.checkBoxMNonSpace, "\\p{Mn}"}, {t.checkBoxMSpace, "\\p{Mc}"}, {t.checkBoxMEnc, "\\p{Me}"}});
}

QString GetRegex::get_symbol_regex(const Tokens &t)
{
    return classPart(t.groupBoxSymbols, "\\p{S}",
                     {{t.checkBoxSMath, "\\p{Sm}"},
                      {t.checkBoxSCur, "\\p{Sc}"},
                      {t.checkBoxSMod, "\\p{Sk}"},
                      {t.checkBoxSOther, "\\p{So}"}});
}

QString GetRegex::get_appended_regex(const Tokens &t)
{
    if (!t.groupBoxUserAppendChar)
        return QString();
    // Each distinct character once (first-seen order); a surrogate pair stays one character.
    QString part;
    // Compared by code point, not by UTF-16 unit: "abca" gives "abc", and two characters that
    // share a high surrogate remain distinct.
    QSet<uint> seen;
    const QList<uint> points = t.plainTextEditUserAppendChars.toUcs4();
    for (uint cp : points) {
        if (seen.contains(cp))
            continue;
        seen.insert(cp);
        const char32_t c = char32_t(cp);
        part += QString::fromUcs4(&c, 1);
    }
    return part;
}

QString convertToTokenDefinition(const Tokens &t)
{
    // User characters win over the regex mode, and the class groups are used when neither button
    // is set.
    if (t.radioButtonTypeUserDefined)
        return QLatin1Char('[') + t.plainTextEditUserDefChars + QLatin1String("]+");
    if (t.radioButtonTypeRegex)
        return t.plainTextEditRegex;
    // With no class selected the result is "[]+". PCRE2 reads that "]" as a member of a class that
    // is never closed, so the definition is not empty but fails to compile.
    return QLatin1Char('[') + GetRegex::get_letter_regex(t) + GetRegex::get_number_regex(t)
           + GetRegex::get_unicode_punc_regex(t) + GetRegex::get_custom_punc_regex(t) + GetRegex::get_mark_regex(t)
           + GetRegex::get_symbol_regex(t) + GetRegex::get_appended_regex(t) + QLatin1String("]+");
}

Tokens updateValues(Tokens t)
{
    t.tokenDefinition = convertToTokenDefinition(t);
    return t;
}

Result<QRegularExpression> compileTokenPattern(const QString &pattern, QRegularExpression::PatternOptions extra)
{
    QRegularExpression re(toEnginePattern(pattern), QRegularExpression::UseUnicodePropertiesOption | extra);
    if (!re.isValid())
        return Error{ErrorCode::Failed, QStringLiteral("%1 at position %2 of the pattern \"%3\"")
                                            .arg(re.errorString())
                                            .arg(re.patternErrorOffset())
                                            .arg(pattern)};
    // Prepares the pattern for matching now instead of during its first uses.
    re.optimize();
    return re;
}

QString regexLimitMessage(const QString &pattern, QStringView subject)
{
    // Counted in UTF-16 units: a subject of 40 is shown whole, one of 41 is cut to 40 and gets
    // "...".
    constexpr qsizetype kShown = 40;
    const QString shown =
        subject.size() > kShown ? subject.first(kShown).toString() + QStringLiteral("...") : subject.toString();
    // Both values go into one arg() call, which fills the places in a single pass, so a "%2" typed
    // inside the pattern is not replaced by the subject.
    return QStringLiteral(
               "The regular expression \"%1\" needs more backtracking than the regular-expression "
               "engine allows (on \"%2\"), so it cannot tell whether it matches. Write it so that a "
               "repetition does not repeat another one (a+ rather than (a+)+, a* rather than (a|aa)*).")
        .arg(pattern, shown);
}

Result<QRegularExpression> compileTokenDefinition(const QString &definition)
{
    // An empty pattern would compile and match the empty string at every position, so the engine
    // reports no error and it has to be refused here.
    if (definition.isEmpty())
        return Error{ErrorCode::Failed,
                     QLatin1String(kTokenDefinitionError) + QStringLiteral("\nThe token definition is empty.")};
    Result<QRegularExpression> re = compileTokenPattern(definition);
    if (!re)
        return Error{ErrorCode::Failed, QLatin1String(kTokenDefinitionError) + QLatin1Char('\n') + re.errorText()};
    return re;
}
