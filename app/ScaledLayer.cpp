// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ScaledLayer.h"

#include <QResizeEvent>
#include <algorithm>
#include <cmath>

namespace pilecalc::app {

ScaledLayer::ScaledLayer(const QString& name, QSize designSize, QWidget* parent)
    : QWidget(parent), m_designSize(designSize) {
    setObjectName(name);
}

// The placement is stored before the geometry is set at the present scale, so every later relayout
// moves the widget again. Placing the same widget twice adds a second entry, and relayout then
// applies both entries in order.
void ScaledLayer::place(QWidget* widget, const QRect& designRect) {
    m_placements.push_back({widget, designRect});
    widget->setGeometry(scaled(m_placements.back()));
}

// A linear search that returns the first placement of the widget, or an empty rectangle for a
// widget never placed here.
QRect ScaledLayer::designRect(const QWidget* widget) const {
    for (const auto& p : m_placements) {
        if (p.widget == widget) return p.design;
    }
    return {};
}

void ScaledLayer::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    relayout();
}

// Unlike scaled(), this always adds the centring offset, so it suits rectangles given in the
// layer's own design coordinates.
QRect ScaledLayer::toPixels(const QRect& d) const {
    return {static_cast<int>(std::lround(m_offset.x() + d.x() * m_scale)),
            static_cast<int>(std::lround(m_offset.y() + d.y() * m_scale)),
            static_cast<int>(std::lround(d.width() * m_scale)), static_cast<int>(std::lround(d.height() * m_scale))};
}

QRect ScaledLayer::scaled(const Placement& p) const {
    // Only the layer's own children are shifted by the centring offset; grandchildren
    // sit inside their scaled parent.
    const bool direct = p.widget && p.widget->parentWidget() == this;
    const double ox = direct ? m_offset.x() : 0.0;
    const double oy = direct ? m_offset.y() : 0.0;
    const int x = static_cast<int>(std::lround(ox + p.design.x() * m_scale));
    const int y = static_cast<int>(std::lround(oy + p.design.y() * m_scale));
    const int w = static_cast<int>(std::lround(p.design.width() * m_scale));
    const int h = static_cast<int>(std::lround(p.design.height() * m_scale));
    return {x, y, w, h};
}

void ScaledLayer::relayout() {
    // With an empty design size nothing is moved and the scale and the fonts keep their values.
    if (m_designSize.isEmpty()) return;
    const double sx = static_cast<double>(width()) / m_designSize.width();
    const double sy = static_cast<double>(height()) / m_designSize.height();
    // The smaller ratio keeps the aspect ratio, and 0.05 is the floor. Example: a 660 x 692 layer
    // with a 330 x 692 design gives sx 2 and sy 1, so the scale is 1 and the offset is
    // ((660-330)/2, 0) = (165, 0).
    m_scale = std::max(0.05, std::min(sx, sy));
    m_offset =
        QPointF((width() - m_designSize.width() * m_scale) / 2.0, (height() - m_designSize.height() * m_scale) / 2.0);
    const double fontFactor = m_scale / m_fontScale;
    const bool refont = std::abs(fontFactor - 1.0) > 1e-9;
    if (refont) {
        // Widgets without a font of their own inherit the layer's; those with one are
        // scaled one by one below, so no font is scaled twice.
        QFont layerFont = font();
        // A font sized in pixels reports a point size of -1 and is left as it is.
        if (layerFont.pointSizeF() > 0) {
            layerFont.setPointSizeF(layerFont.pointSizeF() * fontFactor);
            setFont(layerFont);
        }
    }
    for (const auto& p : m_placements) {
        // A deleted widget's QPointer reads null. Its placement stays in the list but is skipped.
        if (!p.widget) continue;
        p.widget->setGeometry(scaled(p));
        // WA_SetFont marks a widget whose font was set on it explicitly; only those are rescaled
        // here.
        if (refont && p.widget->testAttribute(Qt::WA_SetFont)) {
            QFont f = p.widget->font();
            if (f.pointSizeF() > 0) {
                f.setPointSizeF(f.pointSizeF() * fontFactor);
                p.widget->setFont(f);
            }
        }
    }
    m_fontScale = m_scale;
    emit rescaled();
}

void ScaledLayer::cutConnectionsFromChildren() {
    // findChildren searches recursively by default, so connections from all descendants to this
    // layer are cut, not only those from direct children.
    for (QObject* child : findChildren<QObject*>()) QObject::disconnect(child, nullptr, this, nullptr);
}

}  // namespace pilecalc::app
