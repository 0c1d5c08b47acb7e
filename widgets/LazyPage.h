// SPDX-License-Identifier: MIT
#pragma once

#include <QWidget>

#include <functional>

namespace widgets {

// A page whose contents are made the first time it is shown, or earlier when
// code needs them (ensureBuilt). Until then it is an empty widget, and a window
// with several such pages starts without paying for the ones not in view. The
// builder runs once, while the page is still hidden, so what it makes appears
// with the page and not a moment after it.
class LazyPage final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LazyPage)

public:
    using Builder = std::function<void(QWidget &page)>;

    explicit LazyPage(Builder builder, QWidget *parent = nullptr);
    ~LazyPage() override;

    void ensureBuilt();
    bool isBuilt() const { return !m_builder; }

    void setVisible(bool visible) override;

private:
    Builder m_builder; // empty once it has run
};

} // namespace widgets
