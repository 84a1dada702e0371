#pragma once

#include <QDialog>

#include <array>

class QCheckBox;
class QPushButton;

namespace pw {

class App;

/// The Preferences window: the grid default and the four colour shortcut keys.
/// A key is set by pressing one of the toggle buttons C1 to C4 and typing it;
/// a key that cannot be a colour key, or one another colour already has, ends
/// the wait and keeps the old key. The window deletes itself when Save or
/// Cancel closes it.
class PrefsWindow : public QDialog {
    Q_OBJECT
public:
    /// Fills the controls from app's settings.
    explicit PrefsWindow(App& app, QWidget* parent = nullptr);

    /// The button waiting for a key, 1 to 4, or 0 when none waits.
    int waitingButton() const { return m_waiting; }

    QCheckBox* gridCheckBox() const { return m_gridBox; }
    QPushButton* saveButton() const { return m_saveButton; }
    QPushButton* cancelButton() const { return m_cancelButton; }
    /// Toggle button n (1 to 4), the key of pixel value n - 1.
    QPushButton* keyButton(int n) const { return m_buttons[n - 1]; }
    /// The key of button n (1 to 4), exactly as typed (" " for Space).
    QString caption(int n) const { return m_captions[n - 1]; }

    /// What a waiting key button says.
    static QString waitingText();
    /// A key as its button shows it: "Space" for the space character.
    static QString keyName(const QString& key);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    /// A key pressed while the window has the focus (key is a Qt::Key, text what it types).
    void takeTypedKey(int key, const QString& text);
    /// Button n (1 to 4) was clicked; its pressed state has already flipped.
    void keyButtonClicked(int n);
    void save();
    void cancel();
    void fill();
    void setCaption(int n, const QString& key);
    void showCaption(int n);
    void startCapture(int n);
    void endCapture();
    void takeKey(const QString& key);
    /// The colour (1 to 4) other than button n whose key is key, or 0.
    int colourUsing(const QString& key, int n) const;

    App& m_app;
    int m_waiting = 0;
    QCheckBox* m_gridBox = nullptr;
    QPushButton* m_saveButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
    std::array<QPushButton*, 4> m_buttons{};
    std::array<QString, 4> m_captions;
    /// A modifier went down during the wait with no other key after it: let
    /// go alone, it ends the wait.
    bool m_loneModifier = false;
};

} // namespace pw
