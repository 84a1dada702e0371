#include "prefswindow.h"

#include "app.h"
#include "bandedgroupbox.h"
#include "dialogs.h"
#include "fonts.h"
#include "messages.h"
#include "prefs.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace pw {

namespace {

constexpr QSize kContentSize(300, 240);
constexpr int kTextPoints = 12;

/// Where each key button and its label sit; C1 and C3 are a pixel apart in height.
struct KeyPlace {
    QRect label;
    QRect button;
};
constexpr std::array<KeyPlace, 4> kKeyPlaces{{
    {{36, 122, 60, 20}, {96, 121, 40, 22}},
    {{36, 154, 60, 20}, {96, 153, 40, 22}},
    {{163, 122, 60, 20}, {223, 122, 40, 22}},
    {{163, 154, 60, 20}, {223, 153, 40, 22}},
}};

bool isModifier(int key)
{
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Meta:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
    case Qt::Key_Mode_switch:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_ScrollLock: return true;
    default: return false;
    }
}

// A dead accent or Compose: the character it makes comes with a later key.
bool startsComposing(int key)
{
    return key == Qt::Key_Multi_key || (key >= Qt::Key_Dead_Grave && key <= Qt::Key_Dead_Longsolidusoverlay);
}

// Keys for moving about and editing, which a colour key would take from the
// user; some of them type a character (a keypad with Num Lock off does not).
bool isEditingKey(int key)
{
    if (key >= Qt::Key_F1 && key <= Qt::Key_F35)
        return true;
    switch (key) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Insert:
    case Qt::Key_Delete:
    case Qt::Key_Escape:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Backspace:
    case Qt::Key_Return:
    case Qt::Key_Enter: return true;
    default: return false;
    }
}

template <class W> W* place(W* widget, const char* name, const QRect& geometry)
{
    const QFont font = designFont(kTextPoints);
    widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(geometry);
    widget->setFont(font);
    return widget;
}

} // namespace

PrefsWindow::PrefsWindow(App& app, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_app(app)
{
    setObjectName(QStringLiteral("Prefs"));
    setWindowTitle(QStringLiteral("Preferences"));
    setWindowModality(Qt::ApplicationModal);
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(kContentSize);
    buildControls();
    fill();
}

void PrefsWindow::buildControls()
{
    // Every control is a child of the window itself, in window coordinates;
    // the group boxes come first so that the controls they frame lie above them.
    place(new BandedGroupBox(QStringLiteral("Startup:"), this), "StartupBox", {20, 14, 260, 66});
    m_gridBox = place(new QCheckBox(QStringLiteral("Enable Grid"), this), "EnableGrid", {36, 44, 130, 20});
    m_gridBox->setToolTip(QStringLiteral("Show the Grid at startup"));

    auto* keyboard
        = place(new BandedGroupBox(QStringLiteral("Keyboard Shortcuts:"), this), "KeyboardBox", {20, 92, 260, 96});
    keyboard->setToolTip(QStringLiteral("Changes the shortcuts for switching colors"));
    const char* labelNames[] = {"StaticText1", "StaticText2", "StaticText3", "StaticText4"};
    for (int i = 0; i < 4; ++i)
        place(new QLabel(QStringLiteral("Color %1:").arg(i + 1), this), labelNames[i], kKeyPlaces[i].label);

    const char* buttonNames[] = {"C1", "C2", "C3", "C4"};
    for (int i = 0; i < 4; ++i) {
        auto* button = place(new QPushButton(this), buttonNames[i], kKeyPlaces[i].button);
        button->setCheckable(true);
        // The typed key must reach the window, so the buttons never hold the focus.
        button->setFocusPolicy(Qt::NoFocus);
        connect(button, &QPushButton::clicked, this, [this, n = i + 1] { keyButtonClicked(n); });
        m_buttons[i] = button;
    }

    m_saveButton = place(new QPushButton(QStringLiteral("Save"), this), "Save", {20, 200, 69, 20});
    m_saveButton->setDefault(true);
    m_cancelButton = place(new QPushButton(QStringLiteral("Cancel"), this), "Cancel", {211, 200, 69, 20});
    m_cancelButton->setAutoDefault(false);
    connect(m_saveButton, &QPushButton::clicked, this, &PrefsWindow::save);
    connect(m_cancelButton, &QPushButton::clicked, this, &PrefsWindow::cancel);

    // While a button waits, a key typed with the focus on any of these belongs
    // to it; the window itself is among them, or Tab would move the focus
    // before the key handler saw it.
    for (QWidget* focusable : {static_cast<QWidget*>(this), static_cast<QWidget*>(m_gridBox),
                               static_cast<QWidget*>(m_saveButton), static_cast<QWidget*>(m_cancelButton)})
        focusable->installEventFilter(this);
}

void PrefsWindow::fill()
{
    m_gridBox->setChecked(m_app.gridDefault());
    for (int n = 1; n <= 4; ++n)
        setCaption(n, m_app.keys()[n - 1]);
}

QString PrefsWindow::waitingText()
{
    return QStringLiteral("Press a key\u2026");
}

QString PrefsWindow::keyName(const QString& key)
{
    return key == QStringLiteral(" ") ? QStringLiteral("Space") : key;
}

void PrefsWindow::setCaption(int n, const QString& key)
{
    m_captions[n - 1] = key;
    showCaption(n);
}

void PrefsWindow::showCaption(int n)
{
    QPushButton* button = keyButton(n);
    const KeyPlace& place = kKeyPlaces[n - 1];
    if (m_waiting != n) {
        // A lone "&" would be taken for a mnemonic mark and not be shown.
        button->setText(keyName(m_captions[n - 1]).replace(QLatin1Char('&'), QStringLiteral("&&")));
        button->setGeometry(place.button);
        return;
    }
    // The prompt is wider than the key button: while it waits, the button
    // takes its whole row, over its own label (the one the user just chose).
    button->setText(waitingText());
    QRect row = place.button;
    row.setLeft(place.label.left());
    button->setGeometry(row);
    button->raise();
}

void PrefsWindow::startCapture(int n)
{
    m_waiting = n;
    m_loneModifier = false;
    showCaption(n);
}

void PrefsWindow::endCapture()
{
    const int n = m_waiting;
    if (n == 0)
        return;
    m_waiting = 0;
    m_loneModifier = false;
    // Set by code, so the button's own handler does not run.
    keyButton(n)->setChecked(false);
    showCaption(n);
}

void PrefsWindow::keyButtonClicked(int n)
{
    if (!keyButton(n)->isChecked()) {
        endCapture();
        return;
    }
    endCapture(); // the button that waited before, if any
    startCapture(n);
}

int PrefsWindow::colourUsing(const QString& key, int n) const
{
    // The editor matches the keys without regard to case, so "X" is taken
    // when another colour has "x".
    for (int m = 1; m <= 4; ++m)
        if (m != n && m_captions[m - 1].compare(key, Qt::CaseInsensitive) == 0)
            return m;
    return 0;
}

void PrefsWindow::takeKey(const QString& key)
{
    const int n = m_waiting;
    const int other = colourUsing(key, n);
    if (other == 0)
        m_captions[n - 1] = key;
    endCapture();
    if (other != 0)
        dialogs().alert(this, messages::keyInUse(keyName(key), other));
}

void PrefsWindow::takeTypedKey(int key, const QString& text)
{
    if (m_waiting == 0)
        return;
    if (isModifier(key)) {
        m_loneModifier = true;
        return;
    }
    if (startsComposing(key))
        return;
    m_loneModifier = false;
    // Beside the keys for moving and editing, a line break cannot be kept in
    // the line-based preferences file, and any other control character
    // (Ctrl+letter) would be an invisible caption.
    if (isEditingKey(key) || !IsStorableKey(text.toStdString()))
        endCapture();
    else
        takeKey(text);
}

void PrefsWindow::keyPressEvent(QKeyEvent* event)
{
    if (m_waiting != 0) {
        // The key was meant for the waiting button: Return must not save,
        // Escape must not close and Space must not press a focused button.
        takeTypedKey(event->key(), event->text());
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        // Cancel is not bound to Escape.
        event->ignore();
        return;
    }
    QDialog::keyPressEvent(event);
}

void PrefsWindow::keyReleaseEvent(QKeyEvent* event)
{
    if (m_waiting == 0) {
        QDialog::keyReleaseEvent(event);
        return;
    }
    // Shift (or another modifier) pressed and let go with nothing else: not a
    // key that a colour can have.
    if (m_loneModifier && isModifier(event->key()))
        endCapture();
    event->accept();
}

bool PrefsWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (m_waiting != 0 && event->type() == QEvent::KeyPress) {
        keyPressEvent(static_cast<QKeyEvent*>(event));
        return true;
    }
    if (m_waiting != 0 && event->type() == QEvent::KeyRelease) {
        keyReleaseEvent(static_cast<QKeyEvent*>(event));
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void PrefsWindow::save()
{
    m_app.writePrefs(m_gridBox->isChecked(), m_captions);
    close();
}

void PrefsWindow::cancel()
{
    endCapture();
    fill();
    close();
}

} // namespace pw
