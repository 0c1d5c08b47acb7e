// SPDX-License-Identifier: MIT
#include "UnitLandscapeImport.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

#include "store/Notices.h"

TFormLandscapeImport::TFormLandscapeImport(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FormLandscapeImport"));
    setWindowTitle(tr("导入SAP Logon连接"));
    setWindowModality(Qt::WindowModal);
    resize(640, 320);

    m_model = new QStandardItemModel(0, 5, this);
    m_model->setHorizontalHeaderLabels(
        { tr("描述"), tr("实例编号"), tr("应用服务器"), tr("系统编号"), tr("客户端") });
    m_list = new QTableView(this);
    m_list->setObjectName(QStringLiteral("ListView_proposals"));
    m_list->setModel(m_model);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->verticalHeader()->hide();
    // The short columns take what their texts need, the description and the
    // server share the rest: the client column stays in view at any width.
    QHeaderView *header = m_list->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::ResizeToContents);
    header->setSectionResizeMode(0, QHeaderView::Stretch);
    header->setSectionResizeMode(2, QHeaderView::Stretch);

    m_note = new QLabel(this);
    m_note->setObjectName(QStringLiteral("Label_note"));
    m_note->setWordWrap(true);
    m_note->setTextInteractionFlags(Qt::TextSelectableByMouse); // the hosts, to copy
    auto *ok = new QPushButton(tr("导入"), this);
    ok->setObjectName(QStringLiteral("Button_ok"));
    auto *cancel = new QPushButton(tr("取消"), this);
    cancel->setObjectName(QStringLiteral("Button_cancel"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_note, 1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_list, 1);
    layout->addLayout(buttons);

    connect(ok, &QPushButton::clicked, this, [this] {
        store::Guarded([this] {
            const QList<store::ProfileProposal> proposals = ticked();
            accept();
            Q_EMIT chosen(proposals);
        });
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

TFormLandscapeImport::~TFormLandscapeImport() = default;

void TFormLandscapeImport::setProposals(
    const store::LandscapeRead &read, const QStringList &existingDescriptions)
{
    const QList<store::ProfileProposal> &proposals = read.proposals;
    m_proposals = proposals;
    m_model->removeRows(0, m_model->rowCount());
    // Descriptions compare exactly, as the profile dialog compares them when adding.
    QSet<QString> taken(existingDescriptions.cbegin(), existingDescriptions.cend());
    for (const store::ProfileProposal &proposal : proposals) {
        QList<QStandardItem *> row;
        for (const QString &text : { proposal.description, proposal.system, proposal.server,
                 proposal.systemNumber, proposal.client })
            row << new QStandardItem(text);
        const bool free = !taken.contains(proposal.description);
        row.first()->setCheckable(free);
        row.first()->setCheckState(free ? Qt::Checked : Qt::Unchecked);
        if (!free) {
            row.first()->setText(proposal.description + QStringLiteral(" (") + TakenText() + u')');
            for (QStandardItem *item : row)
                item->setEnabled(false);
        }
        taken.insert(proposal.description);
        m_model->appendRow(row);
    }
    QStringList note;
    if (read.skipped > 0)
        note << tr("%1 个服务没有应用服务器, 未列出.").arg(read.skipped);
    if (!read.loadBalanced.isEmpty())
        note << LoadBalancedNote(read.loadBalanced);
    m_note->setText(note.join(u'\n'));
}

QString TFormLandscapeImport::LoadBalancedNote(const QList<store::LoadBalancedService> &services)
{
    QStringList lines { tr("负载均衡的服务未列出 (连接参数只能指定应用服务器, 请选用其登录组中的一个):") };
    for (const store::LoadBalancedService &service : services) {
        const QString server = service.messageServer.isEmpty() ? tr("文件中未定义") : service.messageServer;
        lines << tr("%1 (%2): 消息服务器 %3, 登录组 %4")
                     .arg(service.description, service.system, server, service.group);
    }
    return lines.join(u'\n');
}

QList<store::ProfileProposal> TFormLandscapeImport::ticked() const
{
    QList<store::ProfileProposal> out;
    for (int row = 0; row < m_model->rowCount(); ++row) {
        const QStandardItem *item = m_model->item(row, 0);
        // The tick lives in column 0, and taken rows are both unticked and disabled there. An
        // empty result is possible and is emitted like any other.
        if (item->isEnabled() && item->checkState() == Qt::Checked)
            out << m_proposals.at(row);
    }
    return out;
}
