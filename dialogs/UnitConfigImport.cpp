// SPDX-License-Identifier: MIT
// "导入…": profiles from SAP Logon's landscape file, chosen by the user
// before anything is written.
#include "UnitConfig.h"

#include <QFileDialog>
#include <QFileInfo>

#include "UnitLandscapeImport.h"
#include "store/LandscapeFile.h"
#include "store/Notices.h"
#include "store/PasswordProtection.h"
#include "store/Profiles.h"

void TFormConfig::Button_importClick()
{
    store::Guarded([this] {
        const QString standard = store::DefaultLandscapePath();
        if (!standard.isEmpty() && QFileInfo(standard).isFile()) {
            ImportProfiles(standard);
            return;
        }
        // One file dialog, made on first use, remembers the folder between imports.
        auto *dialog = findChild<QFileDialog *>(QStringLiteral("FileDialog_landscape"));
        if (!dialog) {
            dialog = new QFileDialog(this, QStringLiteral("SAP Logon"), store::LandscapePickerFolder(),
                QStringLiteral("SAPUILandscape.xml (*.xml);;* (*)"));
            dialog->setObjectName(QStringLiteral("FileDialog_landscape"));
            dialog->setFileMode(QFileDialog::ExistingFile);
            connect(dialog, &QFileDialog::fileSelected, this,
                [this](const QString &path) { ImportProfiles(path); });
        }
        dialog->open();
    });
}

void TFormConfig::ImportProfiles(const QString &path)
{
    store::Guarded([&] {
        const store::LandscapeRead read = store::ReadLandscapeFile(path);
        if (!read.ok) {
            store::ShowNotice(ImportUnreadableNotice());
            return;
        }
        // Refused, not cut: a text longer than its field holds is no landscape's.
        if (read.refused > 0)
            store::ShowNotice(tr("%1 个服务的文本超出字段长度, 没有导入.").arg(read.refused));
        if (read.proposals.isEmpty()) {
            store::ShowNotice(read.loadBalanced.isEmpty() ? ImportEmptyNotice()
                                                          : ImportEmptyNotice() + u'\n'
                        + TFormLandscapeImport::LoadBalancedNote(read.loadBalanced));
            return;
        }
        auto *choice = findChild<TFormLandscapeImport *>();
        if (!choice) {
            choice = new TFormLandscapeImport(this);
            connect(choice, &TFormLandscapeImport::chosen, this,
                [this](const QList<store::ProfileProposal> &proposals) { writeImported(proposals); });
        }
        choice->setProposals(read, store::ProfileDescriptions(*ADOQuery_cfg));
        choice->open();
    });
}

void TFormConfig::writeImported(const QList<store::ProfileProposal> &proposals)
{
    store::Guarded([&] {
        if (proposals.isEmpty())
            return;
        // The descriptions are checked again: the table may have changed while the user chose.
        const QStringList taken = store::ProfileDescriptions(*ADOQuery_cfg);
        QList<store::SapProfile> imported;
        for (const store::ProfileProposal &p : proposals) {
            if (taken.contains(p.description)) {
                store::ShowNotice(tr("连接参数已经存在,请更改描述."));
                return;
            }
            imported.append({ p.system, p.server, p.systemNumber, p.client, QString(),
                store::ProtectPassword(QString()), p.description, false });
        }
        if (!store::WriteProfiles(*ADOQuery_cfg, imported)) {
            store::ShowNotice(tr("导入失败."));
            return;
        }
        reloadList(selectedId());
        store::ShowNotice(tr("导入成功."));
    });
}
