// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/FontTrackBar.h"

#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionSlider>
#include <algorithm>
#include <cmath>

namespace pilecalc::app {

// The exact size starts equal to the whole value of the slider.
FontTrackBar::FontTrackBar(QWidget* parent) : QSlider(Qt::Horizontal, parent) {
    m_exact = value();
    // Keys, the wheel and setValue move in whole steps; the exact size follows them.
    connect(this, &QSlider::valueChanged, this, [this](int whole) {
        // While the pointer or setExactValue drives setValue, the rounded echo is ignored, so the
        // fraction is not overwritten.
        if (!m_fromPointer) setExact(whole);
    });
}

// Maps a pointer x to a fractional value, with the handle centred on the pointer. Example: groove
// at x 0 and 110 wide, handle 10 wide, so span 100. With x 55: (55 − 0 − 5) / 100 = 0.5, which on
// a 8–24 range gives 16.
double FontTrackBar::valueAt(double x) const {
    QStyleOptionSlider option;
    initStyleOption(&option);
    const QRect groove = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, this);
    const QRect handle = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
    const double span = groove.width() - handle.width();
    // A groove no wider than the handle leaves no travel, so the whole value is returned.
    if (span <= 0) return value();
    // The handle's centre follows the pointer.
    const double along = std::clamp((x - groove.x() - handle.width() / 2.0) / span, 0.0, 1.0);
    return minimum() + along * (maximum() - minimum());
}

void FontTrackBar::setExact(double points) {
    // A difference within 1e-9 is treated as no change, so no signal is sent.
    if (std::abs(points - m_exact) < 1e-9) return;
    m_exact = points;
    emit exactValueChanged(points);
}

void FontTrackBar::setExactValue(double points) {
    // Clamped to the slider's range before rounding, so the whole value and the exact value agree
    // in range.
    points = std::clamp(points, double(minimum()), double(maximum()));
    const bool changed = std::abs(points - m_exact) > 1e-9;
    m_exact = points;
    m_fromPointer = true;
    setValue(static_cast<int>(std::lround(points)));
    m_fromPointer = false;
    if (changed) emit exactValueChanged(points);
}

// A left press jumps the handle to the pointer instead of paging, then drags from there.
void FontTrackBar::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QSlider::mousePressEvent(event);
        return;
    }
    m_dragging = true;
    setSliderDown(true);
    // The press is handled as a move, so the value follows the press point at once.
    mouseMoveEvent(event);
    event->accept();
}

void FontTrackBar::mouseMoveEvent(QMouseEvent* event) {
    if (!m_dragging) {
        QSlider::mouseMoveEvent(event);
        return;
    }
    const double points = valueAt(event->position().x());
    const bool changed = std::abs(points - m_exact) > 1e-9;
    // The exact size first, so that whoever hears of the whole value reads the exact one.
    m_exact = points;
    m_fromPointer = true;
    setValue(static_cast<int>(std::lround(points)));
    m_fromPointer = false;
    if (changed) emit exactValueChanged(points);
    event->accept();
}

// Release ends the drag; m_exact keeps the last fractional size.
void FontTrackBar::mouseReleaseEvent(QMouseEvent* event) {
    if (!m_dragging) {
        QSlider::mouseReleaseEvent(event);
        return;
    }
    m_dragging = false;
    setSliderDown(false);
    event->accept();
}

}  // namespace pilecalc::app
