#pragma once

#include <QWidget>

namespace pw {

/// The About window: the application's picture, name, version, rights notice
/// and credits. It has no behaviour of its own and deletes itself when closed,
/// so the next About command makes a fresh one.
class AboutWindow : public QWidget {
    Q_OBJECT
public:
    explicit AboutWindow(QWidget* parent = nullptr);

    /// The texts shown, for anyone who needs to quote them.
    static QString rightsNotice();
    static QString credits();

protected:
    /// Escape closes it, as it closes a dialog.
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace pw
