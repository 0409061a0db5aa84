// Fuzz target: the five text filters and the token definition built from the token settings.
#include "fuzz_input.h"
#include "tokens/get_regex.h"
#include "tokens/token_definition_filters.h"

#include <cstdlib>

// Option bits: 0 ignore header, 1 ignore footer, 2 ignore non-embedded tags, 3 ignore embedded tags,
// 4 numbers with number replacement, 5 each digit (else all digits), 6 the user characters mode
// (else character classes), 7 every class group on.
// Fields: header start tag, header end tag, footer start tag, tag start, tag end, embedded tag marker,
// user characters; then the text (the rest, line feeds included).
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const FuzzInput in(data, size);
    Tokens t;
    t.groupBoxIgnoreHeader = in.flag(0);
    t.groupBoxIgnoreFooter = in.flag(1);
    t.groupBoxIgnoreNonEmbedTags = in.flag(2);
    t.groupBoxIgnoreEmbedTags = in.flag(3);
    t.groupBoxNumbers = t.groupBoxReplaceNumbers = in.flag(4);
    t.radioButtonNumEachDigit = in.flag(5);
    t.radioButtonNumAllDigits = !in.flag(5);
    t.lineEditHeaderStartTag = in.field(0);
    t.lineEditHeaderEndTag = in.field(1);
    t.lineEditFooterStartTag = in.field(2);
    t.lineEditNonEmbedStartTag = in.field(3);
    t.lineEditNonEmbedEndTag = in.field(4);
    t.lineEditEmbedTag = in.field(5);
    if (in.flag(6)) {
        t.radioButtonTypeCharacterClasses = false;
        t.radioButtonTypeUserDefined = true;
        t.plainTextEditUserDefChars = in.field(6);
    } else if (in.flag(7)) {
        t.groupBoxUnicodePunc = t.groupBoxCustomPunc = t.groupBoxMarks = t.groupBoxSymbols = true;
        t.groupBoxUserAppendChar = true;
        t.plainTextEditUserAppendChars = in.field(6);
    }
    const QString text = in.tail(7);
    t = updateValues(t);

    const Result<QString> filtered = applyTokenFilters(text, t);
    // Filters only remove text or put one replacement character for one or more number characters.
    if (filtered && filtered->size() > text.size())
        abort();
    (void)testTokenDefinition(text, t);
    return 0;
}
