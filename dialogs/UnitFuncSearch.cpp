// SPDX-License-Identifier: MIT
#include "UnitFuncSearch.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

#include "store/Notices.h"

namespace {

constexpr int NameColumnWidth = 220;

} // namespace

TFormFuncSearch::TFormFuncSearch(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FormFuncSearch"));
    setWindowModality(Qt::WindowModal);
    resize(560, 420);

    m_model = new QStandardItemModel(0, 2, this);
    m_model->setHorizontalHeaderLabels({ tr("函数名称"), tr("描述") });
    m_list = new QTableView(this);
    m_list->setObjectName(QStringLiteral("ListView_funcs"));
    m_list->setModel(m_model);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->verticalHeader()->hide();
    m_list->horizontalHeader()->setStretchLastSection(true);
    m_list->setColumnWidth(0, NameColumnWidth);

    m_note = new QLabel(this);
    m_note->setObjectName(QStringLiteral("Label_note"));
    m_ok = new QPushButton(tr("确定"), this);
    m_ok->setObjectName(QStringLiteral("Button_ok"));
    m_ok->setDefault(true);
    auto *cancel = new QPushButton(tr("取消"), this);
    cancel->setObjectName(QStringLiteral("Button_cancel"));

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_note, 1);
    buttons->addWidget(m_ok);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_list, 1);
    layout->addLayout(buttons);

    connect(m_ok, &QPushButton::clicked, this, [this] { Button_okClick(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_list, &QTableView::doubleClicked, this, [this] { Button_okClick(); });
}

TFormFuncSearch::~TFormFuncSearch() = default;

QString TFormFuncSearch::truncatedNote(int limit)
{
    return tr("只列出前 %1 个函数, 请缩小范围.").arg(limit);
}

void TFormFuncSearch::setMatches(const QString &pattern, const sap::FunctionSearchResult &result)
{
    setWindowTitle(tr("RFC函数 [%1]").arg(pattern));
    m_model->removeRows(0, m_model->rowCount());
    for (const sap::FunctionMatch &match : result.matches) {
        auto *name = new QStandardItem(match.name);
        auto *text = new QStandardItem(match.text);
        m_model->appendRow({ name, text });
    }
    m_note->setText(result.truncated ? truncatedNote(int(result.matches.size())) : QString());
    // The name column fits the longest name, never narrower than at first.
    m_list->resizeColumnToContents(0);
    m_list->setColumnWidth(0, std::max(m_list->columnWidth(0), NameColumnWidth));
    if (m_model->rowCount() > 0)
        m_list->selectRow(0);
}

void TFormFuncSearch::Button_okClick()
{
    store::Guarded([this] {
        // selectedRows(0) yields the column 0 index of the selected row, so the name is found
        // whichever column was clicked. With an empty list nothing is selected and the dialog
        // stays open.
        const QModelIndexList rows = m_list->selectionModel()->selectedRows(0);
        if (rows.isEmpty())
            return;
        // The name is copied out before the dialog closes and before receivers of chosen() run, as
        // they may refill the list.
        const QString name = rows.first().data().toString();
        accept();
        Q_EMIT chosen(name);
    });
}
