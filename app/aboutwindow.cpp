/*
 * Builds the About window: a fixed-size top-level window holding a canvas that paints the
 * application picture, and four plain-text labels made by one helper. The texts come from this
 * class's static methods and the version constant. Escape with no modifier closes it, and because
 * it deletes itself on close, each showing builds a new one.
 */
#include "aboutwindow.h"

#include "canvas.h"
#include "fonts.h"
#include "pictures.h"
#include "version.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>

namespace pw {

namespace {

// The credits label ends exactly at this size: it starts at y 140 and is 170 high, so 140 + 170 =
// 310.
constexpr QSize kContentSize(300, 310);

// The label is owned by parent and is not selectable. Plain text keeps a name or credit from being
// read as rich-text markup.
QLabel* makeText(QWidget* parent, const char* name, const QString& text, const QRect& geometry, int points,
                 bool bold = false)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(geometry);
    label->setFont(designFont(points, bold));
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    label->setPalette(palette);
    // Fills the label's own rectangle with the palette's window colour behind the black text.
    label->setAutoFillBackground(true);
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    label->setTextFormat(Qt::PlainText);
    return label;
}

/// The application's picture. A missing picture is a null pixmap: the canvas
/// then shows only its background.
class AboutPicture : public Canvas {
public:
    // A 128-pixel square at x 20 ends at x 148, just left of the text column at x 152.
    explicit AboutPicture(QWidget* parent) : Canvas(QStringLiteral("Canvas1"), {20, 0, 128, 128}, parent) { }

protected:
    void paint(QPainter& painter, const QRect& /*area*/) override
    {
        const QPixmap picture = icon();
        if (!picture.isNull())
            painter.drawPixmap(0, 0, picture);
    }
};

} // namespace

AboutWindow::AboutWindow(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("AboutWindow"));
    setWindowTitle(QStringLiteral("About Pixelwren"));
    // The window deletes itself when closed, so a QPointer to it becomes null.
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(kContentSize);

    new AboutPicture(this);

    makeText(this, "StaticText1", QStringLiteral("Pixelwren"), {152, 22, 128, 20}, 14, true);
    makeText(this, "StaticText2", rightsNotice(), {152, 86, 128, 20}, 12);
    makeText(this, "StaticText3", QStringLiteral("Version %1").arg(QLatin1String(kVersion)), {152, 54, 128, 20}, 12);
    // Only the credits label wraps. It is the one long text, spread over the full 300-pixel width.
    makeText(this, "StaticText4", credits(), {0, 140, 300, 170}, 11)->setWordWrap(true);
}

QString AboutWindow::rightsNotice()
{
    return QStringLiteral("\u00A9 The authors");
}

QString AboutWindow::credits()
{
    return QStringLiteral("Pixelwren edits the tile graphics of NES games: open a ROM or CHR file, pick its "
                          "tiles, paint them and write them back.\n\n"
                          "Built with the Qt toolkit.\n\n"
                          "Thanks to everyone who worked out the NES picture format and shared what they found.");
}

void AboutWindow::keyPressEvent(QKeyEvent* event)
{
    // Only a bare Escape closes the window. Any other key goes on to the base handler.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace pw
