// The corpus library page of the corpus manager: the library tree and its choose button.
#include "corpus_manager/widget_pre_built_corpus_builder.h"

#include "corpus_manager/tree_widget_corpus_library.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

WidgetPreBuiltCorpusBuilder::WidgetPreBuiltCorpusBuilder(const CorpusLibraryFolders &library, QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    treeWidgetCorpusLibrary = new TreeWidgetCorpusLibrary(this);
    treeWidgetCorpusLibrary->set_corpus_library(library);
    pushButtonChooseCorpus = new QPushButton(QStringLiteral("Open As Target Corpus"), this);
    pushButtonChooseCorpus->setObjectName(QStringLiteral("pushButtonChooseCorpus"));
    layout->addWidget(treeWidgetCorpusLibrary, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(pushButtonChooseCorpus);
    layout->addLayout(buttons);

    connect(treeWidgetCorpusLibrary, &TreeWidgetCorpusLibrary::signalChosenCorpus, this,
            &WidgetPreBuiltCorpusBuilder::signalChosenCorpus);
    connect(pushButtonChooseCorpus, &QPushButton::clicked, this,
            [this] { treeWidgetCorpusLibrary->on_double_click(treeWidgetCorpusLibrary->currentItem()); });
}

void WidgetPreBuiltCorpusBuilder::set_default_active_status(int tab_index)
{
    const bool target = tab_index == 0;
    treeWidgetCorpusLibrary->set_default_active_status(target ? QStringLiteral("Target") : QStringLiteral("Reference"));
    pushButtonChooseCorpus->setText(target ? QStringLiteral("Open As Target Corpus")
                                           : QStringLiteral("Open As Reference Corpus"));
}

void WidgetPreBuiltCorpusBuilder::build_tree() { treeWidgetCorpusLibrary->build_tree(); }

void WidgetPreBuiltCorpusBuilder::set_full_path_to_active_status(const QString &path, const QString &role)
{
    const QString relative = treeWidgetCorpusLibrary->corpus_library().relative_path(path);
    if (!relative.isEmpty())
        treeWidgetCorpusLibrary->set_path_to_active_status(relative, role);
}

void WidgetPreBuiltCorpusBuilder::remove_active_status(const QString &role)
{
    treeWidgetCorpusLibrary->remove_active_status(role);
}

void WidgetPreBuiltCorpusBuilder::swap_corpora() { treeWidgetCorpusLibrary->swap_corpora(); }
