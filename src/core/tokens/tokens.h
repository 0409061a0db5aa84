// The `Tokens` settings record: what a token is and which parts of a text are dropped before tokenising.
#pragma once

#include "settings/settings_group.h"

#include <QString>
#include <QStringList>

// Plain values with the defaults every run starts from (the group is not saved in settings files).
// Field names are the object names of the widgets of the "Token Definition Settings" dialog, which
// binds the process's instance (manager_settings().tokens) on the GUI thread; a build gets a copy.
struct Tokens : SettingsRecord<Tokens> {
    static constexpr const char *kGroupName = "Tokens";

    QString tokenDefinition = QStringLiteral("[\\p{L}]+"); // rebuilt from the fields below on every change

    bool radioButtonTypeCharacterClasses = true;              // mode "Character-Classes"
    bool radioButtonTypeUserDefined = false;                  // mode "User-Defined Characters"
    bool radioButtonTypeRegex = false;                        // mode "User-Defined Regex"
    QString plainTextEditRegex = QStringLiteral("[a-zA-Z]+"); // the user's regular expression
    QString plainTextEditUserDefChars =                       // the user's token characters
        QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ");

    bool groupBoxLetters = true; // "Letters"
    bool checkBoxLUpper = true;  // "Uppercase" Lu
    bool checkBoxLLower = true;  // "Lowercase" Ll
    bool checkBoxLMod = true;    // "Modifier" Lm
    bool checkBoxLOther = true;  // "Other" Lo

    bool groupBoxNumbers = false; // "Numbers"
    bool checkBoxNDec = true;     // "Decimal" Nd
    bool checkBoxNLet = true;     // "Letter" Nl
    bool checkBoxNOther = true;   // "Other" No

    bool groupBoxReplaceNumbers = false;              // "Number Replacement" (only while "Numbers" is on)
    QString comboBoxNumRepChar = QStringLiteral("0"); // "Replacement character", "0" to "9"
    bool radioButtonNumEachDigit = true;              // "Each digit": every number character replaced
    bool radioButtonNumAllDigits = false;             // "All digits": every run replaced by one character

    bool groupBoxUnicodePunc = false; // "Unicode Punctuation"
    bool checkBoxUPCon = true;        // "Connector" Pc
    bool checkBoxUPDash = true;       // "Dash" Pd
    bool checkBoxUPOpen = true;       // "Open" Ps
    bool checkBoxUPClose = true;      // "Close" Pe
    bool checkBoxUPInit = true;       // "Initial" Pi
    bool checkBoxUPFinal = true;      // "Final" Pf
    bool checkBoxUPOther = true;      // "Other" Po

    bool groupBoxCustomPunc = false; // "Custom Punctuation"
    bool checkBoxCPApos = true;      // "Apostrophe"
    bool checkBoxCPHypen = true;     // "Hyphen"
    bool checkBoxCPSingle = true;    // "Single quote"
    bool checkBoxCPDouble = true;    // "Double quote"

    bool groupBoxMarks = false;    // "Marks"
    bool checkBoxMNonSpace = true; // "Non-Spacing" Mn
    bool checkBoxMSpace = true;    // "Spacing" Mc
    bool checkBoxMEnc = true;      // "Enclosing" Me

    bool groupBoxSymbols = false; // "Symbols"
    bool checkBoxSMath = true;    // "Math" Sm
    bool checkBoxSCur = true;     // "Currency" Sc
    bool checkBoxSMod = true;     // "Modifier" Sk
    bool checkBoxSOther = true;   // "Other" So

    bool groupBoxUserAppendChar = false;  // "User-Appended Characters"
    QString plainTextEditUserAppendChars; // the appended characters

    // "Split words by dictionary (for scripts written without spaces)": runs of Chinese, Japanese, Thai, Lao,
    // Khmer and Burmese text are cut into dictionary words (tokens/word_breaks.h); other text keeps the
    // definition's tokens
    bool checkBoxWordBreaks = false;

    bool groupBoxIgnoreHeader = false;                              // "Ignore header"
    QString lineEditHeaderStartTag = QStringLiteral("<teiHeader>"); // header start tag
    QString lineEditHeaderEndTag = QStringLiteral("</teiHeader>");  // header end tag
    bool groupBoxIgnoreFooter = false;                              // "Ignore footer"
    QString lineEditFooterStartTag = QStringLiteral("<footer>");    // footer start tag
    bool groupBoxIgnoreNonEmbedTags = false;                        // "Ignore non-embedded tags"
    QString lineEditNonEmbedStartTag = QStringLiteral("<");         // tag start
    QString lineEditNonEmbedEndTag = QStringLiteral(">");           // tag end
    bool groupBoxIgnoreEmbedTags = false;                           // "Ignore embedded tags"
    QString lineEditEmbedTag = QStringLiteral("_");                 // "Tag marker"

    // "Token Testing Area" text and its results list
    QString plainTextEditTestingArea = QStringLiteral(
        "Test the token definition by typing or copying in a phrase, sentence, or passage and seeing what "
        "tokens are generated.");
    QStringList listWidgetTestingResults;

    static const FieldTable &fields();
};
