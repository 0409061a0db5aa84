// Implements the filter preview dialog.
#include "dialogs/filter_preview_dialog.h"

#include "settings/settings_store.h"

#include <QDialogButtonBox>
#include <QTextEdit>
#include <QVBoxLayout>
#include <algorithm>

// Builds the whole dialog in its constructor: it copies the word set into a sorted list, shows
// that as plain text and wires OK to accept(). The words are read once, so later changes to the
// set do not reach an open dialog.
FilterPreviewDialog::FilterPreviewDialog(const TextSet &words, QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Filter Word List Preview"));
    setWindowFlags((windowFlags() & ~Qt::WindowContextHelpButtonHint) | Qt::WindowMaximizeButtonHint);
    const FontsSettings &fonts = settings_store().global.fonts;
    setStyleSheet(QStringLiteral("font: %1pt '%2'").arg(fonts.comboBoxFontSize, fonts.comboBoxFontType));

    textEditFilterViewer = new QTextEdit(this);
    textEditFilterViewer->setObjectName(QStringLiteral("textEditFilterViewer"));
    textEditFilterViewer->setReadOnly(true);
    // QString's operator< compares code units, not locale order, so "Zoo" comes before "apple".
    QStringList sorted(words.cbegin(), words.cend());
    std::sort(sorted.begin(), sorted.end());
    textEditFilterViewer->setPlainText(sorted.join(QLatin1Char('\n')));

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(textEditFilterViewer);
    layout->addWidget(buttons);
    resize(400, 500);
}
