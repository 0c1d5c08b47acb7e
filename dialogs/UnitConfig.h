// SPDX-License-Identifier: MIT
#pragma once

#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace platform {
class AdoQuery;
}
namespace store {
struct ProfileEntry;
struct ProfileProposal;
struct SapProfile;
}

// The connection profile dialog. Created once at start-up, hidden; shown
// modeless by the workbench's configuration button. Lists the profiles of
// sapconfig, shows, adds, changes, deletes and tests them and keeps the one
// default profile.
class TFormConfig final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TFormConfig)

public:
    enum class EditState { Browse, Edit };

    explicit TFormConfig(QWidget *parent = nullptr);
    ~TFormConfig() override;

    // "" while browsing, "A" while adding, "E" while changing.
    const QString &EditMode() const { return m_editMode; }

    // Event routines; each runs its body guarded, so no exception leaves it.
    void FormActivate();
    void ListBox_cfgClick();
    void Button_addClick();
    void Button_editClick();
    void Button_delClick();
    void Button_saveClick();
    void Button_closeClick();
    void Button_testClick();
    // "导入…": profiles from SAP Logon's landscape file (UnitConfigImport.cpp).
    void Button_importClick();
    void ImportProfiles(const QString &landscapePath);

    static QString ImportUnreadableNotice() { return tr("文件格式不正确, 没有导入."); }
    static QString ImportEmptyNotice() { return tr("文件中没有可导入的SAP连接."); }

    void ClearFields();
    void SetEditState(EditState state);
    void ShowProfile(const QString &description);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildLayout();
    void writeImported(const QList<store::ProfileProposal> &proposals);
    void showProfile(const std::optional<store::SapProfile> &profile);
    void fillList(const QList<store::ProfileEntry> &entries, int selectedId);
    void reloadList(int selectedId);
    int selectedId() const;
    void clearListSelection();
    void refreshWorkbenchCaption();
    QList<QLineEdit *> visibleFields() const;

    QListWidget *ListBox_cfg = nullptr;
    QPushButton *Button_add = nullptr;
    QPushButton *Button_del = nullptr;
    QPushButton *Button_edit = nullptr;
    QPushButton *Button_import = nullptr;
    QLineEdit *Edit_depict = nullptr;
    QLineEdit *Edit_app = nullptr;
    QLineEdit *Edit_system = nullptr;
    QLineEdit *Edit_sysnum = nullptr;
    QLineEdit *Edit_id = nullptr;
    QLineEdit *Edit_client = nullptr;
    QLineEdit *Edit_user = nullptr;
    QLineEdit *Edit_pwd = nullptr;
    QCheckBox *CheckBox_default = nullptr;
    QPushButton *Button_close = nullptr;
    QPushButton *Button_save = nullptr;
    QPushButton *Button_test = nullptr;
    platform::AdoQuery *ADOQuery_cfg = nullptr;

    QString m_editMode;
};
