// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/AboutWindow.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QStyleOptionButton>

#include "app/ControlKit.h"
#include "app/FigureField.h"
#include "app/FontColour.h"
#include "app/QrCode.h"
#include "app/ScaledLayer.h"
#include "app/ScreenFit.h"
#include "platform/Shell.h"

#ifndef PILECALC_WEBSITE_URL
// Each address macro is used only when the build defines none of its own; the static accessors
// below wrap it as a QString, so every link and the QR code read the same value.
#define PILECALC_WEBSITE_URL "https://example.org/pilecalc"
#endif
#ifndef PILECALC_MAIL
#define PILECALC_MAIL "pilecalc@example.org"
#endif
#ifndef PILECALC_ORGANISATION_URL
#define PILECALC_ORGANISATION_URL "https://example.org"
#endif
#ifndef PILECALC_UPDATE_URL
#define PILECALC_UPDATE_URL "https://example.org/pilecalc/update.zip"
#endif

using namespace pilecalc::app;

namespace {

// This design size is used three times: it fixes the window, sets the layer's design space, and is
// what keepFittedToScreen fits. The QRect places below are in these units.
constexpr QSize kAboutSize(260, 330);

// A narrow button whose caption wraps, so "更新" stands one character above the other.
class WrappingButton : public QPushButton {
  public:
    using QPushButton::QPushButton;

  protected:
    // Qt's push button never wraps its caption. So the frame is drawn with the text cleared, which
    // keeps it from being painted twice. The caption is then drawn over the whole rect, wrapping
    // at any character, and in a 20-unit-wide button the two characters stack.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        QStyleOptionButton option;
        initStyleOption(&option);
        option.text.clear();
        style()->drawControl(QStyle::CE_PushButton, &option, &painter, this);
        painter.setPen(palette().color(QPalette::ButtonText));
        painter.drawText(rect(), Qt::AlignCenter | Qt::TextWordWrap | Qt::TextWrapAnywhere, text());
    }
};

// Hover emphasis turns bold and underline on or off together, so pointerLeft undoes exactly what
// pointerOver set.
void setBoldUnderline(QLabel* label, bool on) {
    QFont font = label->font();
    font.setBold(on);
    font.setUnderline(on);
    label->setFont(font);
}

}  // namespace

QString AboutWindow::websiteAddress() { return QStringLiteral(PILECALC_WEBSITE_URL); }
QString AboutWindow::mailAddress() { return QStringLiteral(PILECALC_MAIL); }
QString AboutWindow::organisationAddress() { return QStringLiteral(PILECALC_ORGANISATION_URL); }
QString AboutWindow::updateAddress() { return QStringLiteral(PILECALC_UPDATE_URL); }
// This is the text lb_danwei shows at rest; while the pointer is over it, pointerOver swaps in
// organisationAddress().
QString AboutWindow::organisationText() { return QStringLiteral("(嵌岩桩计算程序开发组)"); }

AboutWindow::AboutWindow(QWidget* parent)
    // A popup: it goes away with Esc, its "关闭" or a click anywhere outside it, and a
    // click on the main window then reaches the control under it.
    : QWidget(parent, Qt::Popup), m_opener(&pilecalc::platform::openAddress) {
    setObjectName(QStringLiteral("AboutWindow"));
    setWindowTitle(QStringLiteral("关于"));
    setFixedSize(kAboutSize);
    // The layer spans the whole window and scales every control from its design rect, so each
    // child below is placed through the layer, not moved directly.
    m_layout = new ScaledLayer(QStringLiteral("AboutLayout"), kAboutSize, this);
    m_layout->setGeometry(rect());
    // L serves as both layer and parent for every make call that follows.
    ScaledLayer* L = m_layout;

    lb_mokuaiming = makeLabel(L, L, "lb_mokuaiming", QRect(0, 16, 265, 33), QStringLiteral("嵌岩桩承载力计算"));
    QFont title = lb_mokuaiming->font();
    title.setPointSizeF(18);
    title.setBold(true);
    lb_mokuaiming->setFont(title);
    lb_mokuaiming->setAlignment(Qt::AlignCenter);
    setFontColour(lb_mokuaiming, kBlue);
    lb_fubiaoti = makeLabel(L, L, "lb_fubiaoti", QRect(0, 48, 265, 17), QStringLiteral("(依据JTS167-4-2012)"));
    setFontSize(lb_fubiaoti, 14);
    lb_fubiaoti->setAlignment(Qt::AlignCenter);
    lb_banquan = makeLabel(L, L, "lb_banquan", QRect(32, 72, 217, 25), QStringLiteral("版权所有：2024-2025"));
    lb_sheji = makeLabel(L, L, "lb_sheji", QRect(32, 104, 100, 25), QStringLiteral("设计：开发组"));
    lb_zhucheshi1 = makeLabel(L, L, "lb_zhucheshi1", QRect(122, 96, 128, 25), QStringLiteral("结构专业"));
    setFontSize(lb_zhucheshi1, 10);
    lb_zhuceshi2 = makeLabel(L, L, "lb_zhuceshi2", QRect(122, 112, 128, 25), QStringLiteral("岩土专业"));
    setFontSize(lb_zhuceshi2, 10);
    lb_danwei = makeLabel(L, L, "lb_danwei", QRect(32, 128, 218, 25), organisationText());
    setFontSize(lb_danwei, 10);
    setFontColour(lb_danwei, kBlack);
    lb_danwei->setAlignment(Qt::AlignCenter);
    lb_wangzhilb = makeLabel(L, L, "lb_wangzhilb", QRect(32, 152, 50, 25), QStringLiteral("网址："));
    lb_wangzhi = makeLabel(L, L, "lb_wangzhi", QRect(70, 152, 146, 25), websiteAddress());
    setFontColour(lb_wangzhi, kBlue);
    // The update button is built by hand rather than with makeButton, so it gets no tooltip or
    // radius 10 from there. It is placed before its radius is set because setCornerRadius caps the
    // radius at half the smaller side: here floor(20/2) = 10 at scale 1, so the radius of 5 holds.
    cbt_update = new WrappingButton(QStringLiteral("更新"), L);
    cbt_update->setObjectName(QStringLiteral("cbt_update"));
    setFontSize(cbt_update, 10);
    L->place(cbt_update, QRect(216, 156, 20, 40));
    setCornerRadius(L, cbt_update, 5);
    lb_lianxi = makeLabel(L, L, "lb_lianxi", QRect(32, 176, 50, 25), QStringLiteral("邮箱："));
    lb_lianxiUr = makeLabel(L, L, "lb_lianxiUr", QRect(70, 176, 146, 25), mailAddress());
    setFontColour(lb_lianxiUr, kBlue);
    ImageQQ = makeLabel(L, L, "ImageQQ", QRect(72, 212, 100, 100), QString());
    ImageQQ->setScaledContents(true);
    // A code a phone can read: it opens the web address shown above it.
    ImageQQ->setPixmap(QPixmap::fromImage(drawQrCode(websiteAddress(), 168)));
    // The window has no title-bar buttons; this is the way to put it away.
    cbt_close = makeButton(L, L, "cbt_close", QRect(188, 286, 56, 26), QStringLiteral("关闭"));
    setCornerRadius(L, cbt_close, 5);

    // An address longer than its place shrinks rather than running under "更新".
    for (QLabel* link : {lb_wangzhi, lb_lianxiUr}) keepLineWhole(link, L);
    // Mouse tracking delivers MouseMove without a button held, which eventFilter treats like
    // Enter, so the hover look also returns after a click.
    for (QLabel* link : {lb_wangzhi, lb_lianxiUr, lb_danwei}) {
        link->setMouseTracking(true);
        link->setCursor(Qt::PointingHandCursor);
        link->installEventFilter(this);
    }
    connect(cbt_update, &QPushButton::clicked, this, &AboutWindow::cbt_updateClick);
    // Closing only hides the window, so its widgets and the opener stay as they were for the next
    // showing.
    connect(cbt_close, &QPushButton::clicked, this, &QWidget::hide);

    keepFittedToScreen(this, kAboutSize);
    // The layer is set to rect() again because keepFittedToScreen runs after the first setGeometry
    // and the window's size may differ by then.
    m_layout->setGeometry(rect());
}

void AboutWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The comparison skips setGeometry when the layer already matches, so a resize to the same
    // rect does not lay the children out again.
    if (m_layout->geometry() != rect()) m_layout->setGeometry(rect());
}

void AboutWindow::setAddressOpenerForTesting(std::function<void(const QString&)> opener) {
    m_opener = std::move(opener);
}

void AboutWindow::open(const QString& address) {
    // An empty opener, which a test may pass, turns every link and the update button into no-ops.
    if (m_opener) m_opener(address);
}

void AboutWindow::lb_wangzhiClick() { open(websiteAddress()); }
// mailAddress() carries no scheme, so the mail link adds "mailto:" here.
void AboutWindow::lb_lianxiUrClick() { open(QStringLiteral("mailto:") + mailAddress()); }
void AboutWindow::lb_danweiClick() { open(organisationAddress()); }
void AboutWindow::cbt_updateClick() { open(updateAddress()); }

void AboutWindow::pointerOver(QLabel* link) {
    // This runs on every MouseMove as well, so each step must leave the same state when repeated;
    // setting the same text and font again changes nothing.
    if (link == lb_danwei) lb_danwei->setText(organisationAddress());
    setBoldUnderline(link, true);
    setFontColour(link, kRed);
}

void AboutWindow::pointerLeft(QLabel* link) {
    setBoldUnderline(link, false);
    if (link == lb_danwei) {
        lb_danwei->setText(organisationText());
        // Each link returns to the colour the constructor gave it: black for the organisation
        // line, blue for the two addresses.
        setFontColour(link, kBlack);
    } else {
        setFontColour(link, kBlue);
    }
}

bool AboutWindow::eventFilter(QObject* watched, QEvent* event) {
    auto* link = qobject_cast<QLabel*>(watched);
    // Only the three link labels react; any other watched object goes straight to the base filter.
    if (link && (link == lb_wangzhi || link == lb_lianxiUr || link == lb_danwei)) {
        switch (event->type()) {
            case QEvent::MouseMove:
            case QEvent::Enter:
                pointerOver(link);
                break;
            case QEvent::Leave:
                pointerLeft(link);
                break;
            // A link fires on release, not on press; each branch checks a different label, so
            // exactly one of them opens.
            case QEvent::MouseButtonRelease:
                if (link == lb_wangzhi) lb_wangzhiClick();
                if (link == lb_lianxiUr) lb_lianxiUrClick();
                if (link == lb_danwei) lb_danweiClick();
                break;
            default:
                break;
        }
    }
    // Every event, handled or not, goes on to the base filter, so the label still gets its own
    // events.
    return QWidget::eventFilter(watched, event);
}

// Esc puts the window away, as its "关闭" button does.
void AboutWindow::keyPressEvent(QKeyEvent* event) {
    // Only a bare Esc hides the window; Esc with a modifier and all other keys go to QWidget.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        hide();
        return;
    }
    QWidget::keyPressEvent(event);
}

void AboutWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The gradient runs from the top edge to the current height, so it still covers the window
    // after a fitted resize.
    QLinearGradient glow(0, 0, 0, height());
    glow.setColorAt(0, QColor::fromRgba(0xFFF48D72));
    // The last two stops share one colour, so from about 52% of the height downward the background
    // is flat.
    glow.setColorAt(0.5186, QColor::fromRgba(0xFFFEE9E9));
    glow.setColorAt(1, QColor::fromRgba(0xFFFEE9E9));
    painter.fillRect(rect(), glow);
}
