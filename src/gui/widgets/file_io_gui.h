// The open and save dialogs of the program: filters built from the accepted extensions, remembered folders.
#pragma once

#include <QObject>
#include <QStringList>

class QWidget;

// The main window owns one instance for opening and one for saving and hands them on, so the remembered folders
// (both start at the home folder and last for the run) are shared. A cancelled dialog changes neither folder.
// GUI thread only.
class FileIOGUI : public QObject {
    Q_OBJECT
public:
    explicit FileIOGUI(const QStringList &validExtensions = {}, QObject *parent = nullptr);

    // Rebuilds the filter list: the groups "Documents", "Sub-Titles", "Table Files", "Image Files" (those with
    // members), then each known extension's own filter in the given order, then "All Files (*.*)".
    void setValidExtensions(const QStringList &extensions);
    const QStringList &filters() const { return m_filters; }
    QString openFolder() const { return m_openFolder; }
    QString saveFolder() const { return m_saveFolder; }

    // The chosen files, normalised and in natural file-browser order; empty when cancelled.
    QStringList openFiles(QWidget *parent, const QString &caption = QStringLiteral("Open file(s)"));
    QString openFile(QWidget *parent, const QString &caption = QStringLiteral("Open file"));
    // Every file below the chosen folder, at any depth, whose suffix is exactly one of the extensions.
    QStringList openDir(QWidget *parent, const QString &caption = QStringLiteral("Open File Directory"));
    QString getDirectoryName(QWidget *parent, const QString &caption = QStringLiteral("Open File Directory"));
    QString saveFile(QWidget *parent, const QString &caption = QStringLiteral("Save file"),
                     const QString &fileName = QString());

    // The files below `folder` whose suffix is exactly one of `extensions`, in natural file-browser order.
    static QStringList filesBelow(const QString &folder, const QStringList &extensions);

private:
    QStringList m_extensions;
    QStringList m_filters;
    QString m_openFolder;
    QString m_saveFolder;
};
