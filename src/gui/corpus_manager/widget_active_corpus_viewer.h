// Shows one active corpus (target or reference): its name and the description from `corpus_info`.
#pragma once

#include <QWidget>

class QLineEdit;
class QPushButton;
class QTableWidget;

// One instance per role, owned by the corpus manager, on the GUI thread. Validation opens its
// own short-lived read-only connection; a database that fails validation leaves the viewer as it was.
class WidgetActiveCorpusViewer : public QWidget {
    Q_OBJECT
public:
    explicit WidgetActiveCorpusViewer(const QString &swap_text, QWidget *parent = nullptr);

    // Checks the database, shows it and announces it; an empty path clears the viewer.
    bool validate_and_show_corpus(const QString &path);
    // Copies the shown database to a file the user picks.
    void save_corpus();
    // Drops the tools' stored results from the corpus file and shrinks it, with a busy dialog.
    void compact_corpus();
    // Copies the shown database to `destination`; the message box texts are returned in `message`.
    bool save_corpus_to(const QString &destination, QString *message);
    void set_swap_button_text(const QString &text);

    QString corpus_path;

    QLineEdit *lineEditActiveName = nullptr;
    QPushButton *pushButtonSwap = nullptr;
    QTableWidget *tableWidgetActiveDescription = nullptr;
    QPushButton *pushButtonCompactCorpus = nullptr;
    QPushButton *pushButtonSaveCorpus = nullptr;
    QPushButton *pushButtonActiveClear = nullptr;

Q_SIGNALS:
    void signal_corpus_activated(const QString &path);
    void signal_corpus_closed();
    void signal_corpus_swap();
};
