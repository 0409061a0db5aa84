// The few global settings the main window reads, with their built-in defaults.
#pragma once

#include <QStringList>

// Plain record owned by the main window (GUI thread). The settings store keeps these values in
// its Global groups under the same names and fills this record when it loads them.
struct ShellSettings {
    bool confirmClose = false;            // General: ask before closing the main window
    bool radioButtonRestoreYes = false;   // Restore: write the custom settings file at exit
    bool radioButtonFullPath = false;     // Files: file lists show stored names whole
    QStringList validExtensions = {       // Files: corpus file types offered by the file dialogs
        QStringLiteral(".txt"), QStringLiteral(".pdf"), QStringLiteral(".doc"),
        QStringLiteral(".docx"), QStringLiteral(".html"), QStringLiteral(".xhtml"),
        QStringLiteral(".xml"), QStringLiteral(".srt"), QStringLiteral(".sub"),
        QStringLiteral(".tsv"), QStringLiteral(".csv"), QStringLiteral(".epub")};
    QString comboBoxFontType;             // Fonts: interface font family (empty: the platform's)
    QString comboBoxFontSize;             // Fonts: point size as text (empty: the platform's)
    bool checkBoxFontBold = false;        // Fonts: bold interface font
    QStringList comboBoxListTypes;        // Tags: list types of the active target corpus
    QString tokenDefinition = QStringLiteral("[\\p{L}]+");   // Tokens: token definition in use
};
