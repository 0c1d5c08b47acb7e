// SPDX-License-Identifier: MIT
#include "UnitConfig.h"

#include <QCheckBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPalette>
#include <QPushButton>

#include <algorithm>
#include <optional>

#include "ActivationFilter.h"
#include "SystemColours.h"
#include "platform/AdoQuery.h"
#include "sap/SapLogon.h"
#include "store/Notices.h"
#include "store/PasswordProtection.h"
#include "store/Profiles.h"
#include "store/Session.h"
#include "store/Workbench.h"
#include "widgets/ReadablePalette.h"
#include "widgets/WaitCursor.h"

namespace {

// Drives the connection profile dialog as a small state machine: browsing shows stored profiles
// read-only, and adding or changing unlocks the same fields for typing. Activation loads the
// default profile and then the list, and a click or key in the list re-reads the selected profile
// from the store. Saving turns the fields into a profile, writes it, lets the workbench refresh
// its caption, adjusts the list row and falls back to browsing. The edit fields and m_editMode are
// the shared state, so the order in which handlers fill, clear and read them matters.
const QString AddMode = QStringLiteral("A");
const QString ChangeMode = QStringLiteral("E");

const QColor BrowseBackground(192, 192, 192);
const QColor EditBackground(Qt::white);

// A missing workbench counts as no database, just like an empty connection string.
bool hasDatabase()
{
    const auto *workbench = store::FormMain();
    return workbench && !workbench->DbConnectionString().isEmpty();
}

// The row id an entry of the list stands for.
constexpr int IdRole = Qt::UserRole;

int entryId(const QListWidgetItem &item)
{
    return item.data(IdRole).toInt();
}

// True when another row than the one with ownId (0: none) has this
// description, compared exactly.
bool isTakenByAnother(const QListWidget &list, const QString &description, int ownId)
{
    for (int row = 0; row < list.count(); ++row) {
        const QListWidgetItem &item = *list.item(row);
        if (item.text() == description && entryId(item) != ownId)
            return true;
    }
    return false;
}

} // namespace

TFormConfig::TFormConfig(QWidget *parent)
    : QWidget(parent,
        Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
            | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("FormConfig"));
    // This must come first: it creates the controls and the query, and SetEditState dereferences
    // them at once.
    buildLayout();
    SetEditState(EditState::Browse);
    // The callback may hold a bare this, because the filter is a child of the dialog and is
    // destroyed with it.
    dialogs::ActivationFilter::install(*this, [this] { FormActivate(); });
}

TFormConfig::~TFormConfig() = default;

bool TFormConfig::eventFilter(QObject *watched, QEvent *event)
{
    // Moving through the list with the keyboard shows the profile, as a click does.
    if (watched == ListBox_cfg && event->type() == QEvent::KeyRelease) {
        // The release is used, not the press: this filter runs before the list handles an event,
        // so on the press the old row would still be selected.
        switch (static_cast<QKeyEvent *>(event)->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Home:
        case Qt::Key_End:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            ListBox_cfgClick();
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TFormConfig::ClearFields()
{
    for (auto *field : visibleFields())
        field->clear();
    // Edit_id is not among visibleFields and needs its own clearing, or the row key of the profile
    // shown before would stay behind.
    Edit_id->clear();
    CheckBox_default->setChecked(false);
}

void TFormConfig::SetEditState(EditState state)
{
    const bool editing = state == EditState::Edit;
    for (auto *field : visibleFields()) {
        field->setEnabled(editing);
        QPalette palette = field->palette();
        widgets::SetBaseAndText(palette, editing ? EditBackground : BrowseBackground);
        palette.setColor(QPalette::Disabled, QPalette::Text, dialogs::GrayTextColour());
        field->setPalette(palette);
    }
    CheckBox_default->setEnabled(editing);
    Button_save->setVisible(editing);
    Button_close->setVisible(editing);
    for (QWidget *browseControl : { static_cast<QWidget *>(Button_add), static_cast<QWidget *>(Button_del),
             static_cast<QWidget *>(Button_edit), static_cast<QWidget *>(Button_import),
             static_cast<QWidget *>(ListBox_cfg) })
        browseControl->setEnabled(!editing);
    if (!editing) {
        m_editMode.clear();
        setWindowTitle(tr("Config"));
    }
}

void TFormConfig::ShowProfile(const QString &description)
{
    showProfile(store::ReadProfile(*ADOQuery_cfg, description));
}

void TFormConfig::showProfile(const std::optional<store::SapProfile> &profile)
{
    if (!profile) {
        ClearFields();
        return;
    }
    Edit_system->setText(profile->system);
    Edit_client->setText(profile->client);
    Edit_app->setText(profile->server);
    Edit_sysnum->setText(profile->systemNumber);
    Edit_user->setText(profile->user);
    QString unreadable;
    try {
        Edit_pwd->setText(store::UnprotectPassword(profile->password));
    } catch (const store::UnreadablePassword &error) {
        Edit_pwd->clear();
        unreadable = QString::fromUtf8(error.what());
    }
    Edit_depict->setText(profile->description);
    CheckBox_default->setChecked(profile->isDefault);
    Edit_id->setText(QString::number(profile->id));
    if (!unreadable.isEmpty())
        store::ShowError(unreadable);
}

void TFormConfig::fillList(const QList<store::ProfileEntry> &entries, int selectedId)
{
    ListBox_cfg->clear();
    for (const store::ProfileEntry &entry : entries) {
        auto *item = new QListWidgetItem(entry.description, ListBox_cfg);
        item->setData(IdRole, entry.id);
        if (entry.id == selectedId)
            ListBox_cfg->setCurrentItem(item);
    }
    if (ListBox_cfg->selectedItems().isEmpty())
        clearListSelection();
}

void TFormConfig::reloadList(int selectedId)
{
    fillList(store::ProfileEntries(*ADOQuery_cfg), selectedId);
}

int TFormConfig::selectedId() const
{
    const auto selected = ListBox_cfg->selectedItems();
    return selected.isEmpty() ? 0 : entryId(*selected.first());
}

// Qt keeps the current row and the selection apart, so both are reset.
void TFormConfig::clearListSelection()
{
    ListBox_cfg->setCurrentRow(-1);
    ListBox_cfg->clearSelection();
}

void TFormConfig::refreshWorkbenchCaption()
{
    // After every write, not only after one that set the default: unticking
    // or deleting may leave no default, and the caption and the logons must
    // not go on naming it. A failed re-read is reported and the write's own
    // report still follows.
    store::Guarded([] {
        if (auto *workbench = store::FormMain())
            workbench->RefreshCaption();
    });
}

void TFormConfig::FormActivate()
{
    store::Guarded([this] {
        // A profile being added or changed keeps what was typed: only a
        // browsing dialog shows the default profile and the list anew.
        if (!m_editMode.isEmpty())
            return;
        const auto *workbench = store::FormMain();
        const QString current = workbench ? workbench->CurrentProfile() : QString();
        const QList<store::ProfileEntry> entries = store::ProfileEntries(*ADOQuery_cfg);
        // The default is shown by its row: an older file may hold a second
        // profile with the same description.
        const auto isCurrentDefault
            = [&](const store::ProfileEntry &e) { return e.isDefault && e.description == current; };
        if (const auto it = std::find_if(entries.begin(), entries.end(), isCurrentDefault);
            it != entries.end())
            showProfile(store::ReadProfileById(*ADOQuery_cfg, it->id));
        else
            ShowProfile(current);
        fillList(entries, Edit_id->text().toInt());
    });
}

void TFormConfig::ListBox_cfgClick()
{
    store::Guarded([this] {
        const auto selected = ListBox_cfg->selectedItems();
        if (ListBox_cfg->count() == 0 || selected.isEmpty() || selected.first()->text().isEmpty())
            return;
        showProfile(store::ReadProfileById(*ADOQuery_cfg, entryId(*selected.first())));
    });
}

void TFormConfig::Button_addClick()
{
    store::Guarded([this] {
        SetEditState(EditState::Edit);
        ClearFields();
        m_editMode = AddMode;
        setWindowTitle(tr("添加连接参数"));
    });
}

void TFormConfig::Button_editClick()
{
    store::Guarded([this] {
        SetEditState(EditState::Edit);
        m_editMode = ChangeMode;
        setWindowTitle(tr("修改连接参数"));
    });
}

// Leaves the edit state, not the dialog. Unsaved input is replaced by re-reading the selected
// profile.
void TFormConfig::Button_closeClick()
{
    store::Guarded([this] {
        SetEditState(EditState::Browse);
        ListBox_cfgClick();
    });
}

void TFormConfig::Button_testClick()
{
    store::Guarded([this] {
        if (Edit_depict->text().isEmpty())
            return;
        const auto tested = sap::SapTestConnection(Edit_system->text(), Edit_client->text(), Edit_app->text(),
            Edit_sysnum->text(), Edit_user->text(), Edit_pwd->text());
        const bool connected = tested.ok();
        const QString &why = tested.failure();
        // The fixed text first; below it what went wrong, so that a wrong
        // password, an inactive service and an unreachable host look different.
        QString text = connected ? tr("sap连接成功.") : tr("sap连接失败.");
        if (!connected && !why.isEmpty())
            text += u'\n' + why;
        // And which way it tried: SOAP-RFC to which address, or RFC through SAP's library.
        if (const QString transport = sap::LastTransport(); !transport.isEmpty())
            text += u'\n' + sap::TransportLabel() + transport;
        store::ShowNotice(text);
    });
}

void TFormConfig::Button_delClick()
{
    store::Guarded([this] {
        const QString description = Edit_depict->text();
        if (description.isEmpty())
            return;
        if (CheckBox_default->isChecked()) {
            store::ShowNotice(tr("默认连接参数不能被删除,请更改默认连接状态."));
            return;
        }
        if (!store::Confirm(store::Question::WarningOkCancel, tr("确定删除[%1]连接参数吗?").arg(description)))
            return;
        // Only the row shown goes, even where another has the same description.
        bool isNumber = false;
        const int id = Edit_id->text().toInt(&isNumber);
        if (!isNumber || !store::DeleteProfile(*ADOQuery_cfg, id)) {
            store::ShowNotice(tr("参数删除失败."));
            return;
        }
        refreshWorkbenchCaption();
        store::ShowNotice(tr("参数删除成功."));
        ClearFields();
        reloadList(0);
    });
}

void TFormConfig::Button_saveClick()
{
    store::Guarded([this] {
        // The button is shown only while adding or changing.
        if (m_editMode != AddMode && m_editMode != ChangeMode)
            return;
        const QString description = Edit_depict->text();
        if (description.isEmpty()) {
            store::ShowNotice(tr("描述不能为空."));
            return;
        }
        const bool adding = m_editMode == AddMode;
        bool isNumber = adding;
        const int id = adding ? 0 : Edit_id->text().toInt(&isNumber);
        // A change is checked as an add is: two rows with one description
        // could no longer be told apart by the user.
        if (isNumber && isTakenByAnother(*ListBox_cfg, description, id)) {
            store::ShowNotice(tr("连接参数已经存在,请更改描述."));
            return;
        }
        const bool isDefault = CheckBox_default->isChecked();
        const QString failedText = adding ? tr("参数添加失败.") : tr("参数修改失败.");
        if (isDefault && !hasDatabase()) {
            store::ShowNotice(tr("参数保存失败."));
            return;
        }

        std::optional<widgets::WaitCursor> waitCursor(std::in_place);
        store::SapProfile profile { Edit_system->text(), Edit_app->text(), Edit_sysnum->text(),
            Edit_client->text(), Edit_user->text(), store::ProtectPassword(Edit_pwd->text()), description,
            isDefault, id };
        // A failed write keeps the previous default.
        QString lockedBy;
        if (!isNumber || !store::WriteProfile(*ADOQuery_cfg, profile, &lockedBy)) {
            waitCursor.reset();
            // A lock is named: the user can close the other program and save again.
            store::ShowNotice(lockedBy.isEmpty() ? failedText : failedText + u'\n' + lockedBy);
            return;
        }

        // The workbench re-reads the default through its own connection.
        if (isDefault)
            store::Sleep(6000);
        refreshWorkbenchCaption();
        // The list is read anew, so that it shows the table as it now is;
        // after an add the entry selected before stays selected.
        reloadList(selectedId());
        waitCursor.reset();
        store::ShowNotice(adding ? tr("参数添加成功.") : tr("参数修改成功."));
        Button_closeClick();
    });
}
