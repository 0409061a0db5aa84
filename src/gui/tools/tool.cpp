// The interface every analysis tool (one tab of the main window) offers the main window.
#include "tools/tool.h"

#include <QMessageBox>

Tool::Tool(const QString &label, QWidget *parent) : QWidget(parent) { setObjectName(label); }

Tool::~Tool() = default;

void Tool::setCorpusPath(const QString &path) { m_corpusPath = path; }

Status Tool::save_datatables(const QString &zip_path)
{
    Q_UNUSED(zip_path);
    return Error{ErrorCode::Failed, QStringLiteral("No tables are available for saving.")};
}

void Tool::showWarning(const QString &message)
{
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Warning"), message, QMessageBox::Ok, this);
    box.exec();
}
