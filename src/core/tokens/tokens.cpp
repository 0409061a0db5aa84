// Field table of the `Tokens` settings group, in the order of its members.
#include "tokens/tokens.h"

// Lists the members of the settings record in one table, so that code handling settings can walk
// them without naming each. The macro only shortens the entries. A member added to the struct does
// not appear here by itself and needs its own entry.
#define S(member) LEX_SETTING(member)

const Tokens::FieldTable &Tokens::fields()
{
    // A function-local static is built once, on the first call, even when threads race for it;
    // later calls return the same table, so the reference stays valid until the program exits.
    static const FieldTable table{
        S(tokenDefinition), S(radioButtonTypeCharacterClasses), S(radioButtonTypeUserDefined),
        S(radioButtonTypeRegex), S(plainTextEditRegex), S(plainTextEditUserDefChars), S(groupBoxLetters),
        S(checkBoxLUpper), S(checkBoxLLower), S(checkBoxLMod), S(checkBoxLOther), S(groupBoxNumbers),
        S(checkBoxNDec), S(checkBoxNLet), S(checkBoxNOther), S(groupBoxReplaceNumbers),
        S(comboBoxNumRepChar), S(radioButtonNumEachDigit), S(radioButtonNumAllDigits),
        S(groupBoxUnicodePunc), S(checkBoxUPCon), S(checkBoxUPDash), S(checkBoxUPOpen), S(checkBoxUPClose),
        S(checkBoxUPInit), S(checkBoxUPFinal), S(checkBoxUPOther), S(groupBoxCustomPunc), S(checkBoxCPApos),
        S(checkBoxCPHypen), S(checkBoxCPSingle), S(checkBoxCPDouble), S(groupBoxMarks), S(checkBoxMNonSpace),
        S(checkBoxMSpace), S(checkBoxMEnc), S(groupBoxSymbols), S(checkBoxSMath), S(checkBoxSCur),
        S(checkBoxSMod), S(checkBoxSOther), S(groupBoxUserAppendChar), S(plainTextEditUserAppendChars),
        S(groupBoxIgnoreHeader), S(lineEditHeaderStartTag), S(lineEditHeaderEndTag), S(groupBoxIgnoreFooter),
        S(lineEditFooterStartTag), S(groupBoxIgnoreNonEmbedTags), S(lineEditNonEmbedStartTag),
        S(lineEditNonEmbedEndTag), S(groupBoxIgnoreEmbedTags), S(lineEditEmbedTag),
        S(plainTextEditTestingArea), S(listWidgetTestingResults)};
    return table;
}
