// SPDX-License-Identifier: MIT
// What the profile dialog's tests share: a private database copy, a stand-in
// workbench, scripted boxes, a sleeper that only records (all in a fresh
// session of their own), and the dialog itself, driven through the object
// names of its controls.
#pragma once

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <memory>

#include "dialogs/UnitConfig.h"
#include "store/PasswordProtection.h"
#include "store/Session.h"
#include "support/DialogFixture.h"

// Made before the dialog's stand-ins, which install themselves in it.
struct FreshSessionFirst
{
    store::FreshSession fresh;
};

class ConfigFixture final : private FreshSessionFirst, public DialogFixture<TFormConfig>
{
public:
    ConfigFixture()
    {
        session().setSleeper([this](int milliseconds) {
            sleeps << milliseconds;
            events << QStringLiteral("sleep");
            cursorWhileSleeping = QGuiApplication::overrideCursor() != nullptr;
        });
        workbench.onRefreshCaption = [this] {
            events << QStringLiteral("refresh");
            defaultsAtRefresh = defaults();
        };
        other.setObjectName(QStringLiteral("OtherWindow"));
    }

    ~ConfigFixture() { form.reset(); }

    ConfigFixture(const ConfigFixture &) = delete;
    ConfigFixture &operator=(const ConfigFixture &) = delete;

    store::Session &session() { return fresh.session(); }

    // Every notice opens a modal window that takes the focus, and the focus
    // comes back to the dialog when it closes, as on a desktop.
    void showNoticesAsBoxes()
    {
        box.setWindowModality(Qt::ApplicationModal);
        box.resize(120, 60);
        notices.onNotice = [this](const QString &) {
            box.show();
            box.activateWindow();
            boxWasActive = QTest::qWaitForWindowActive(&box) && boxWasActive;
            box.hide();
            form->activateWindow();
            boxWasActive = QTest::qWaitForWindowActive(form.get()) && boxWasActive;
        };
    }

    template <typename T = QWidget> T *child(const char *name) const
    {
        auto *widget = form->findChild<T *>(QLatin1String(name));
        if (!widget)
            qFatal("The profile dialog has no %s", name);
        return widget;
    }

    QLineEdit *field(const char *name) const { return child<QLineEdit>(name); }
    QListWidget *list() const { return child<QListWidget>("ListBox_cfg"); }
    QCheckBox *defaultBox() const { return child<QCheckBox>("CheckBox_default"); }

    // A click as the user makes it: only on a button that is shown and enabled.
    [[nodiscard]] bool click(const char *name) const
    {
        auto *button = child<QPushButton>(name);
        if (!button->isVisible() || !button->isEnabled())
            return false;
        QTest::mouseClick(button, Qt::LeftButton);
        return true;
    }

    [[nodiscard]] bool clickEntry(int row) const
    {
        QListWidget *box = list();
        if (!box->isEnabled() || row < 0 || row >= box->count())
            return false;
        QTest::mouseClick(box->viewport(), Qt::LeftButton, {}, box->visualItemRect(box->item(row)).center());
        return true;
    }

    [[nodiscard]] bool type(const char *name, const QString &text) const
    {
        QLineEdit *edit = field(name);
        if (!edit->isEnabled())
            return false;
        edit->setText(text);
        return true;
    }

    [[nodiscard]] bool tick(bool ticked) const
    {
        if (!defaultBox()->isEnabled())
            return false;
        defaultBox()->setChecked(ticked);
        return true;
    }

    QStringList entries() const
    {
        QStringList texts;
        for (int row = 0; row < list()->count(); ++row)
            texts << list()->item(row)->text();
        return texts;
    }

    // The selected entry's text, or a null string with none selected.
    QString selectedEntry() const
    {
        const auto selected = list()->selectedItems();
        return selected.isEmpty() ? QString() : selected.first()->text();
    }

    // The descriptions that carry the default mark, in row order.
    QStringList defaults()
    {
        QStringList marked;
        for (const auto &row :
            db.rows(QStringLiteral("select depict from sapconfig where decheck = 'X' order by id")))
            marked << row.value(0).toString();
        return marked;
    }

    // Every profile row as SYSTEM, IP, NO, CLIENT, USERNAME, PASSWD, depict, decheck.
    QList<QVariantList> profiles()
    {
        return db.rows(QStringLiteral(
            "select SYSTEM, IP, NO, CLIENT, USERNAME, PASSWD, depict, decheck from sapconfig order by id"));
    }

    int addProfile(const QString &depict, const QString &password, bool isDefault,
        const QString &server = QStringLiteral("sap.example.com"))
    {
        return db.addProfile(depict, server, QStringLiteral("00"), QStringLiteral("001"),
            QStringLiteral("DEVELOPER"), store::ProtectPassword(password), isDefault);
    }

    QWidget box;
    bool boxWasActive = true;

    QList<int> sleeps;
    QStringList events; // "sleep" and "refresh", in order
    QStringList defaultsAtRefresh; // the default marks when RefreshCaption ran
    bool cursorWhileSleeping = false;
};
