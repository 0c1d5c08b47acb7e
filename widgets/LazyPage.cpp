// SPDX-License-Identifier: MIT
#include "LazyPage.h"

#include <utility>

namespace widgets {

LazyPage::LazyPage(Builder builder, QWidget *parent)
    : QWidget(parent)
    , m_builder(std::move(builder))
{ }

LazyPage::~LazyPage() = default;

void LazyPage::ensureBuilt()
{
    if (!m_builder)
        return;
    // Taken first: a builder that asks for the page again finds it built.
    const Builder builder = std::exchange(m_builder, nullptr);
    builder(*this);
}

void LazyPage::setVisible(bool visible)
{
    // Every way of showing the page passes here (a tab chosen by the user or
    // by code, the window shown with the page current), before it is visible.
    if (visible)
        ensureBuilt();
    QWidget::setVisible(visible);
}

} // namespace widgets
