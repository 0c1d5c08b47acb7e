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

    // Every proposal is ticked unless its description is taken.
    void setProposals(
        const QList<store::ProfileProposal> &proposals, const QStringList &existingDescriptions, int skipped);
    QList<store::ProfileProposal> ticked() const;

    QTableView &ListView_proposals() const { return *m_list; }

    static QString TakenText() { return tr("已经存在"); }

Q_SIGNALS:
    void chosen(const QList<store::ProfileProposal> &proposals);

private:
    QList<store::ProfileProposal> m_proposals;
    QStandardItemModel *m_model = nullptr;
    QTableView *m_list = nullptr;
    QLabel *m_note = nullptr;
};
