// SPDX-License-Identifier: MIT
#pragma once

#include <QDialog>
#include <QStringList>

#include "store/LandscapeFile.h"

class QLabel;
class QStandardItemModel;
class QTableView;

// The profiles proposed from SAP Logon's landscape file, for the user to tick
// before anything is written. A proposal whose description a profile (or an
// earlier proposal) already has cannot be ticked. Shown window-modal without
// a nested event loop; "导入" emits chosen() with the ticked proposals.
class TFormLandscapeImport final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TFormLandscapeImport)

public:
    explicit TFormLandscapeImport(QWidget *parent = nullptr);
    ~TFormLandscapeImport() override;

    // Every proposal is ticked unless its description is taken; the note
    // names the services that are not proposed.
    void setProposals(const store::LandscapeRead &read, const QStringList &existingDescriptions);
    QList<store::ProfileProposal> ticked() const;

    QTableView &ListView_proposals() const { return *m_list; }

    static QString TakenText() { return tr("已经存在"); }
    // The load-balanced services, each with its message server and logon
    // group: a profile needs one application server of that group.
    static QString LoadBalancedNote(const QList<store::LoadBalancedService> &services);

Q_SIGNALS:
    void chosen(const QList<store::ProfileProposal> &proposals);

private:
    QList<store::ProfileProposal> m_proposals;
    QStandardItemModel *m_model = nullptr;
    QTableView *m_list = nullptr;
    QLabel *m_note = nullptr;
};
