#include "prefswindow.h"

#include "app.h"
#include "fonts.h"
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

template <class W> W* place(W* widget, const char* name, const QRect& geometry)
{
    const QFont font = designFont(kTextPoints);
    widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(geometry);
    widget->setFont(font);
    return widget;
}

} // namespace

Prefs::Prefs(App& app, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_app(app)
{
    setObjectName(QStringLiteral("Prefs"));
    setWindowTitle(QStringLiteral("Preferences"));
    setWindowModality(Qt::ApplicationModal);
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(kContentSize);
    buildControls();
    Event_Open();
}

void Prefs::buildControls()
{
    // Every control is a child of the window itself, in window coordinates;
    // the group boxes come first so that the controls they frame lie above them.
    place(new QGroupBox(QStringLiteral("Startup:"), this), "StartupBox", {20, 14, 260, 66});
    EnableGrid = place(new QCheckBox(QStringLiteral("Enable Grid"), this), "EnableGrid", {36, 44, 130, 20});
    EnableGrid->setToolTip(QStringLiteral("Show the Grid at startup"));

    auto* keyboard = place(new QGroupBox(QStringLiteral("Keyboard Shortcuts:"), this), "KeyboardBox", {20, 92, 260, 96});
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
        connect(button, &QPushButton::clicked, this, [this, n = i + 1] { C_Action(n); });
        m_buttons[i] = button;
    }

    Save = place(new QPushButton(QStringLiteral("Save"), this), "Save", {20, 200, 69, 20});
    Save->setDefault(true);
    Cancel = place(new QPushButton(QStringLiteral("Cancel"), this), "Cancel", {211, 200, 69, 20});
    Cancel->setAutoDefault(false);
    connect(Save, &QPushButton::clicked, this, &Prefs::Save_Action);
    connect(Cancel, &QPushButton::clicked, this, &Prefs::Cancel_Action);

    // While a button waits, a key typed with the focus on any of these belongs to it.
    for (QWidget* focusable : {static_cast<QWidget*>(EnableGrid), static_cast<QWidget*>(Save),
                               static_cast<QWidget*>(Cancel)})
        focusable->installEventFilter(this);
}

void Prefs::Event_Open()
{
    fill();
}

void Prefs::fill()
{
    EnableGrid->setChecked(m_app.gridDefault());
    for (int n = 1; n <= 4; ++n)
        setCaption(n, m_app.KeyControl[n - 1]);
}

void Prefs::setCaption(int n, const QString& key)
{
    m_captions[n - 1] = key;
    // A lone "&" would be taken for a mnemonic mark and not be shown.
    keyButton(n)->setText(QString(key).replace(QLatin1Char('&'), QStringLiteral("&&")));
}

void Prefs::C_Action(int n)
{
    if (!keyButton(n)->isChecked()) {
        Which = 0;
        return;
    }
    Which = n;
    // Set by code, so the other buttons' handlers do not run.
    for (int m = 1; m <= 4; ++m)
        if (m != n)
            keyButton(m)->setChecked(false);
}

bool Prefs::Event_KeyDown(const QString& key)
{
    // A modifier alone or a special key has no text, a line break cannot be kept
    // in the line-based preferences file, and a control character would be an
    // invisible caption: the button goes on waiting.
    if (Which >= 1 && Which <= 4 && IsStorableKey(key.toStdString())) {
        setCaption(Which, key);
        keyButton(Which)->setChecked(false);
        Which = 0;
    }
    return false;
}

void Prefs::keyPressEvent(QKeyEvent* event)
{
    const bool waiting = Which != 0;
    Event_KeyDown(event->text());
    if (waiting) {
        // The key was meant for the waiting button: Return must not save and
        // Space must not press a focused button.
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

bool Prefs::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && Which != 0) {
        keyPressEvent(static_cast<QKeyEvent*>(event));
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void Prefs::Save_Action()
{
    m_app.KeyControl = m_captions;
    m_app.writePrefs(EnableGrid->isChecked(), m_app.KeyControl);
    close();
}

void Prefs::Cancel_Action()
{
    fill();
    for (QPushButton* button : m_buttons)
        button->setChecked(false);
    Which = 0;
    close();
}

} // namespace pw
